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

void TrayIcon::Add(std::uint32_t window, std::uint32_t icon, std::string_view tip) {
  if (state_ == State::kIn) return;
  fields_.window = window;
  fields_.id = kIconId;
  fields_.callbackMessage = kCallbackMessage;
  fields_.icon = icon;
  fields_.tip = tip;
  AddNow();
}

void TrayIcon::Update(std::uint32_t icon, std::string_view tip) {
  if (state_ == State::kOut) return;
  fields_.icon = icon;
  fields_.tip = tip;
  // Never a modify for an icon the shell has not taken.
  if (state_ == State::kIn && Tell(kShellModify, kFlagsUpdate)) return;
  AddNow();
}

void TrayIcon::Remove() {
  if (state_ == State::kOut) return;
  Stop();
  state_ = State::kOut;
  // Also while waiting: an add the shell gave up on may have gone through
  // late. A delete of an icon the shell does not know does no harm.
  Tell(kShellDelete, kFlagsRemove);
}

void TrayIcon::ShellRestarted() {
  if (state_ == State::kOut) return;
  AddNow();
}

void TrayIcon::RetryDue() {
  if (state_ != State::kWaiting || retriesLeft_ == 0) return;
  --retriesLeft_;
  // A refused add may still have gone through after the shell gave up on
  // it, and then a second add is refused as a duplicate: the icon is there
  // if a modify of the whole record is taken.
  if (Tell(kShellAdd, kFlagsAdd) || Tell(kShellModify, kFlagsAdd)) {
    state_ = State::kIn;
    return;
  }
  if (retriesLeft_ > 0) shell_.StartRetryTimer(kRetryMilliseconds);
}

void TrayIcon::AddNow() {
  if (Tell(kShellAdd, kFlagsAdd)) {
    Stop();
    state_ = State::kIn;
  } else {
    Wait();
  }
}

bool TrayIcon::Tell(ShellCommand command, std::uint32_t flags) {
  fields_.flags = flags;
  return shell_.Notify(command, BuildRecord(fields_));
}

void TrayIcon::Wait() {
  state_ = State::kWaiting;
  retriesLeft_ = kRetryLimit;
  shell_.StartRetryTimer(kRetryMilliseconds);
}

void TrayIcon::Stop() {
  if (state_ == State::kWaiting && retriesLeft_ > 0) shell_.StopRetryTimer();
  retriesLeft_ = 0;
}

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
