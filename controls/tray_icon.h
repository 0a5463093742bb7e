// The tray icon control's behaviour, free of Windows: the shell's
// notification record byte for byte, the tool-tip cut, the states (in the
// tray, out of it, or waiting for the shell to take the icon) and what the
// shell's mouse callback turns into. tray_icon_win32.cpp carries the
// decisions out with Shell_NotifyIconA and a window timer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The shell and the control's timer, as the tray icon uses them.
class TrayShell {
 public:
  virtual ~TrayShell() = default;
  // Shell_NotifyIconA; whether the shell took the command. The shell gives
  // up on a command while it is busy, as it is at sign-in, exactly when a
  // program started with the session adds its icon; it refuses a modify
  // for an icon it does not know, and an add for one it knows.
  virtual bool Notify(ShellCommand command, const NotifyRecord& record) = 0;
  // TrayIcon::RetryDue once, after `milliseconds`, in place of any earlier
  // request.
  virtual void StartRetryTimer(std::uint32_t milliseconds) = 0;
  virtual void StopRetryTimer() = 0;
};

// A refused add is tried again every two seconds for a minute. A shell
// that comes up later announces it ("TaskbarCreated"), which adds the icon
// as well.
constexpr std::uint32_t kRetryMilliseconds = 2000;
constexpr int kRetryLimit = 30;

// The control's icon in the tray. Only an add the shell took puts the icon
// in the tray; until then it is waiting and the add is tried again. The
// record is kept between calls: an update or a removal changes only the
// fields it names.
class TrayIcon {
 public:
  enum class State {
    kOut,      // initial, and after Remove
    kWaiting,  // added by the host, refused by the shell so far
    kIn,       // in the tray
  };

  explicit TrayIcon(TrayShell& shell) : shell_(shell) {}

  // AddToTray: unless in the tray. Tried at once, also while waiting.
  void Add(std::uint32_t window, std::uint32_t icon, std::string_view tip);
  // UpdateTray: pushes icon and tip, unless out. A modify the shell
  // refuses (it lost the icon) becomes an add; while waiting, an add.
  void Update(std::uint32_t icon, std::string_view tip);
  // RemoveFromTray: unless out.
  void Remove();
  // The shell started again and has forgotten every icon: add ours again,
  // as it was last shown, if it is meant to be in the tray.
  void ShellRestarted();
  // The retry timer ran out.
  void RetryDue();

  State state() const { return state_; }
  bool InTray() const { return state_ == State::kIn; }

 private:
  // An add of the record; waits and retries if the shell refuses it.
  void AddNow();
  bool Tell(ShellCommand command, std::uint32_t flags);
  void Wait();
  void Stop();

  TrayShell& shell_;
  State state_ = State::kOut;
  int retriesLeft_ = 0;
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
