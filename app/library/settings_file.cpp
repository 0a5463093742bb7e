#include "library/settings_file.h"

#include <cmath>
#include <limits>

#include "common/number_text.h"
#include "library/line_reader.h"

namespace drovana {

void ApplyDefaults(Settings& settings) {
  const Settings defaults;
  if (settings.MinActionLength == 0) settings.MinActionLength = defaults.MinActionLength;
  if (settings.AngleTolerance == 0.0) settings.AngleTolerance = defaults.AngleTolerance;
  if (settings.Timeout == 0) settings.Timeout = defaults.Timeout;
  if (settings.OrientationCorrection == 0.0) settings.OrientationCorrection = defaults.OrientationCorrection;
}

namespace {

constexpr const char* kOverflow = "Overflow";

double ReadDouble(LineReader& in) {
  const NumberScan scan = ScanNumber(in.Line());
  if (scan.overflow) throw LineReader::Stop{kOverflow};
  return scan.value;
}

float ReadSingle(LineReader& in) {
  const double value = ReadDouble(in);
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw LineReader::Stop{kOverflow};
  return static_cast<float>(value);
}

// "True" or "False" in any letter case, or a number: 0 is false.
bool ReadTruth(LineReader& in) {
  const std::string_view line = in.Line();
  const auto is = [&line](std::string_view word) {
    std::size_t start = line.find_first_not_of(' ');
    std::size_t end = line.find_last_not_of(' ');
    if (start == std::string_view::npos) return false;
    const std::string_view trimmed = line.substr(start, end - start + 1);
    if (trimmed.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char c = trimmed[i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  const NumberScan scan = ScanNumber(line);
  if (!scan.digits || !scan.complete) throw LineReader::Stop{"Type mismatch"};
  if (scan.overflow) throw LineReader::Stop{kOverflow};
  return scan.value != 0;
}

}  // namespace

std::optional<SettingsError> ReadSettings(std::string_view bytes, Settings& settings, DisplayPlacement& display) {
  LineReader in(bytes);
  int line = 0;
  try {
    ++line, display.Left = ReadSingle(in);
    ++line, display.Top = ReadSingle(in);
    ++line, display.Width = ReadSingle(in);
    ++line, display.Height = ReadSingle(in);
    ++line, display.Visible = ReadTruth(in);
    ++line, settings.AngleTolerance = ReadDouble(in);
    ++line, settings.MinActionLength = in.Number();
    ++line;
    const std::int32_t timeout = in.Number();
    // The timer refuses what it cannot count; the line is not applied.
    if (timeout < 0 || timeout > kMaxTimeout) throw LineReader::Stop{"Invalid property value"};
    settings.Timeout = timeout;
    ++line, settings.OrientationCorrection = ReadDouble(in);
  } catch (const LineReader::Stop& stop) {
    return SettingsError{line, stop.reason};
  }
  return std::nullopt;
}

std::string WriteSettings(const Settings& settings, const DisplayPlacement& display) {
  std::string out;
  for (const std::string& line : {
           FormatNumberLine(display.Left),
           FormatNumberLine(display.Top),
           FormatNumberLine(display.Width),
           FormatNumberLine(display.Height),
           std::string(display.Visible ? "True" : "False"),
           FormatNumberLine(settings.AngleTolerance),
           FormatNumberLine(settings.MinActionLength),
           FormatNumberLine(settings.Timeout),
           FormatNumberLine(settings.OrientationCorrection),
       }) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void LoadSettings(FileStore& store, Settings& settings, DisplayPlacement& display, MessageBoxes& messages) {
  const ReadResult file = store.Read(kSettingsFile);
  std::string description;
  if (file.status == ReadResult::Status::kMissing) {
    description = "File not found";
  } else if (file.status == ReadResult::Status::kFailed) {
    description = file.reason;
  } else if (const auto error = ReadSettings(file.bytes, settings, display)) {
    description = error->description;
  } else {
    return;
  }
  messages.Show(description, MessageIcon::kNone);
  messages.Show("Drovana could not initialise correctly. Defaults will be used as necessary.",
                MessageIcon::kInformation);
}

void SaveSettings(FileStore& store, const Settings& settings, const DisplayPlacement& display, MessageBoxes& messages) {
  const std::string reason = store.Write(kSettingsFile, WriteSettings(settings, display));
  if (!reason.empty()) messages.Show(SaveFailureText({store.PathOf(kSettingsFile), reason}), MessageIcon::kNone);
}

}  // namespace drovana
