#include "library/line_reader.h"

#include "common/number_text.h"

namespace drovana {

std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The last line needs no line end.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

bool LineReader::NextRecord(std::string& name) {
  while (!AtEnd() && lines_[next_].empty()) ++next_;
  if (AtEnd()) return false;
  name = SingleLine(lines_[next_++]);
  return true;
}

std::string_view LineReader::Line() {
  if (AtEnd()) throw Stop{"Input past end of file"};
  return lines_[next_++];
}

std::string LineReader::Text() { return SingleLine(Line()); }

std::int32_t LineReader::Number() {
  const auto value = ReadInt32(Line());
  if (!value) throw Stop{"Overflow"};
  return *value;
}

void LineReader::Actions(ActionList& actions) { StringToActions(actions, Line()); }

std::int32_t LineReader::Count() {
  const std::int32_t count = Number();
  if (count < 0 || static_cast<std::uint64_t>(count) > LinesLeft()) throw Stop{"Subscript out of range"};
  return count;
}

}  // namespace drovana
