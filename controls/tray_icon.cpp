#include "tray_icon.h"

#include <algorithm>

namespace drovana::pellix {
namespace {

void PutWord(NotifyRecord& record, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

NotifyRecord BuildRecord(const RecordFields& fields) {
  NotifyRecord record{};
  PutWord(record, 0, kRecordSize);
  PutWord(record, 4, fields.window);
  PutWord(record, 8, fields.id);
  PutWord(record, 12, fields.flags);
  PutWord(record, 16, fields.callbackMessage);
  PutWord(record, 20, fields.icon);
  const std::size_t length = std::min(fields.tip.size(), kTipMaxLength);
  std::copy_n(fields.tip.begin(), length, record.begin() + kTipOffset);
  record[kTipOffset + length] = 0;
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(kTipOffset + length + 1), record.end(), std::uint8_t{' '});
  return record;
}

std::string FitToolTip(std::u16string_view tip, const AnsiConverter& toAnsi) {
  std::size_t length = std::min(tip.size(), kTipMaxLength);
  for (;;) {
    if (length > 0 && IsHighSurrogate(tip[length - 1])) --length;
    std::string ansi = toAnsi(tip.substr(0, length));
    if (ansi.size() <= kTipMaxLength || length == 0) {
      if (ansi.size() > kTipMaxLength) ansi.resize(kTipMaxLength);
      return ansi;
    }
    --length;
  }
}

std::optional<ShellCall> TrayIcon::Add(std::uint32_t window, std::uint32_t icon, std::string_view tip) {
  if (inTray_) return std::nullopt;
  fields_.window = window;
  fields_.id = kIconId;
  fields_.callbackMessage = kCallbackMessage;
  fields_.icon = icon;
  fields_.tip = tip;
  fields_.flags = kFlagsAdd;
  inTray_ = true;
  return Call(kShellAdd);
}

std::optional<ShellCall> TrayIcon::Update(std::uint32_t icon, std::string_view tip) {
  if (!inTray_) return std::nullopt;
  fields_.icon = icon;
  fields_.tip = tip;
  fields_.flags = kFlagsUpdate;
  return Call(kShellModify);
}

std::optional<ShellCall> TrayIcon::Remove() {
  if (!inTray_) return std::nullopt;
  fields_.flags = kFlagsRemove;
  inTray_ = false;
  return Call(kShellDelete);
}

std::optional<ShellCall> TrayIcon::ShellRestarted() {
  if (!inTray_) return std::nullopt;
  fields_.flags = kFlagsAdd;
  return Call(kShellAdd);
}

ShellCall TrayIcon::Call(ShellCommand command) const { return {command, BuildRecord(fields_)}; }

CallbackEvents TranslateCallback(std::uint32_t lParam, float twipsPerPixelX, float twipsPerPixelY) {
  // The words a mouse-move would carry as its signed x and y.
  const auto low = static_cast<std::int16_t>(lParam & 0xFFFF);
  const auto high = static_cast<std::int16_t>(lParam >> 16);
  const std::int32_t message = low;
  const bool click = message > static_cast<std::int32_t>(kCallbackMessage) && message <= PELLIX_RBUTTONDBLCLICK;
  return {message, static_cast<float>(low) * twipsPerPixelX, static_cast<float>(high) * twipsPerPixelY, click};
}

float TwipsPerPixel(std::int32_t dotsPerInch) {
  return dotsPerInch > 0 ? 1440.0f / static_cast<float>(dotsPerInch) : 15.0f;
}

}  // namespace drovana::pellix
