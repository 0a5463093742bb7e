// The tray icon control's behaviour, free of Windows: the shell's
// notification record byte for byte, the tool-tip cut, the two states
// (in the tray or not) and what the shell's mouse callback turns into.
// tray_icon_win32.cpp carries the decisions out with Shell_NotifyIconA.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drovana::pellix {

// The record as Shell_NotifyIconA takes it in its first, ANSI form.
constexpr std::size_t kRecordSize = 88;
constexpr std::size_t kTipOffset = 24;
constexpr std::size_t kTipField = 64;
// The shell shows the tip up to its zero, which must fit in the field.
constexpr std::size_t kTipMaxLength = kTipField - 1;
using NotifyRecord = std::array<std::uint8_t, kRecordSize>;

// The only icon the control owns, and the message the shell calls back
// with. 512 is also WM_MOUSEMOVE: see IsOwnCallback.
constexpr std::uint32_t kIconId = 0;
constexpr std::uint32_t kCallbackMessage = 512;

enum ShellCommand : std::uint32_t { kShellAdd = 0, kShellModify = 1, kShellDelete = 2 };

enum RecordFlags : std::uint32_t {
  kFlagMessage = 1,
  kFlagIcon = 2,
  kFlagTip = 4,
  kFlagsAdd = kFlagMessage | kFlagIcon | kFlagTip,  // 7
  kFlagsUpdate = kFlagIcon | kFlagTip,              // 6
  kFlagsRemove = 0,
};

// PellixButtonConstants: the shell's mouse messages as MouseClick reports them.
enum PellixButtonConstants : std::int32_t {
  PELLIX_LBUTTONDOWN = 513,
  PELLIX_LBUTTONUP = 514,
  PELLIX_LBUTTONDBLCLICK = 515,
  PELLIX_RBUTTONDOWN = 516,
  PELLIX_RBUTTONUP = 517,
  PELLIX_RBUTTONDBLCLICK = 518,
};

struct RecordFields {
  std::uint32_t window = 0;
  std::uint32_t id = kIconId;
  std::uint32_t flags = 0;
  std::uint32_t callbackMessage = kCallbackMessage;
  std::uint32_t icon = 0;
  std::string tip;  // ANSI bytes
};

// Little-endian fields; the tip is cut to kTipMaxLength bytes, followed by
// its zero and padded with blanks to the end of its field.
NotifyRecord BuildRecord(const RecordFields& fields);

// Converts UTF-16 text to the ANSI code page.
using AnsiConverter = std::function<std::string(std::u16string_view)>;

// The tool tip as the record carries it: the longest leading part of at
// most kTipMaxLength characters whose ANSI form fits in kTipMaxLength bytes
// (a double-byte code page needs two bytes for some characters). A
// surrogate pair is never split.
std::string FitToolTip(std::u16string_view tip, const AnsiConverter& toAnsi);

// What to ask of the shell.
struct ShellCall {
  ShellCommand command;
  NotifyRecord record;
};

// The two states. The record is kept between calls: an update or a removal
// changes only the fields it names.
class TrayIcon {
 public:
  // AddToTray: only when not in the tray.
  std::optional<ShellCall> Add(std::uint32_t window, std::uint32_t icon, std::string_view tip);
  // UpdateTray: pushes icon and tip, only when in the tray.
  std::optional<ShellCall> Update(std::uint32_t icon, std::string_view tip);
  // RemoveFromTray: only when in the tray.
  std::optional<ShellCall> Remove();
  // The shell started again and has forgotten every icon: add ours again,
  // as it was last shown, if it is meant to be in the tray.
  std::optional<ShellCall> ShellRestarted();

  bool InTray() const { return inTray_; }

 private:
  ShellCall Call(ShellCommand command) const;

  bool inTray_ = false;
  RecordFields fields_;
};

// TrayIcon accepts pictures of the icon kind (OLE picture type 3) only.
constexpr std::int16_t kPictureTypeIcon = 3;
constexpr bool AcceptsPicture(std::int16_t pictureType) { return pictureType == kPictureTypeIcon; }

// Whether a message with number 512 at the control's window is the shell's
// callback for our icon rather than anything else.
constexpr bool IsOwnCallback(std::uint32_t message, std::uint32_t wParam) {
  return message == kCallbackMessage && wParam == kIconId;
}

// The events one callback raises. The callback's second parameter holds the
// mouse message where a mouse-move holds its position, so the control's own
// coordinates of that "move" are the message number (x) and the high word
// (y), in twips.
struct CallbackEvents {
  std::int32_t message;  // MouseMove's Button, and MouseClick's when click is set
  float x;
  float y;
  bool click;  // a press, release or double-click: 513 to 518
};
CallbackEvents TranslateCallback(std::uint32_t lParam, float twipsPerPixelX, float twipsPerPixelY);

// Twips per screen pixel at a resolution in dots per inch (15 at 96, and
// at a resolution the system cannot tell).
float TwipsPerPixel(std::int32_t dotsPerInch);

}  // namespace drovana::pellix
