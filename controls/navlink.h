// The hyperlink label's behaviour, free of Windows: its two properties,
// what a click does, and how the label's mouse messages become the
// control's events. navlink_win32.cpp draws it and calls the shell.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace drovana::pellix {

inline constexpr char16_t kDefaultHyperLink[] = u"http://";

// A click on the label: open the link with the shell, then raise Click;
// an empty link does neither.
struct ClickOutcome {
  bool open;
  bool raiseClick;
};
constexpr ClickOutcome OnLinkClick(std::u16string_view hyperLink) {
  return hyperLink.empty() ? ClickOutcome{false, false} : ClickOutcome{true, true};
}

// The window messages the label translates.
namespace mouse_message {
constexpr std::uint32_t kMove = 0x200;
constexpr std::uint32_t kLeftDown = 0x201;
constexpr std::uint32_t kLeftUp = 0x202;
constexpr std::uint32_t kLeftDoubleClick = 0x203;
constexpr std::uint32_t kRightDown = 0x204;
constexpr std::uint32_t kRightUp = 0x205;
constexpr std::uint32_t kRightDoubleClick = 0x206;
constexpr std::uint32_t kMiddleDown = 0x207;
constexpr std::uint32_t kMiddleUp = 0x208;
constexpr std::uint32_t kMiddleDoubleClick = 0x209;
}  // namespace mouse_message

// A mouse message's key-state word (MK_ flags).
namespace key_state {
constexpr std::uint32_t kLeft = 0x01;
constexpr std::uint32_t kRight = 0x02;
constexpr std::uint32_t kShift = 0x04;
constexpr std::uint32_t kControl = 0x08;
constexpr std::uint32_t kMiddle = 0x10;
}  // namespace key_state

// Basic's mouse buttons and shift keys.
enum LinkButton : std::int16_t { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4 };
enum LinkShift : std::int16_t { kShiftShift = 1, kShiftControl = 2, kShiftAlt = 4 };

enum class LinkEventKind { kMouseDown, kMouseMove, kMouseUp, kClick, kDblClick };

struct LinkEvent {
  LinkEventKind kind;
  std::int16_t button = 0;  // MouseMove: the buttons held
  std::int16_t shift = 0;
  float x = 0;  // twips, from the control's top left corner
  float y = 0;
};

bool operator==(const LinkEvent& a, const LinkEvent& b);

struct MouseInput {
  std::uint32_t message;
  std::uint32_t keyState;
  bool alt;           // the Alt key, which the key-state word leaves out
  std::int32_t x, y;  // pixels, client coordinates
  bool inside;        // the point lies on the control
};

// Turns the label's mouse messages into the control's events in Basic's
// order: a click is MouseDown, MouseUp, Click; a double-click then adds
// DblClick and MouseUp (its second press raises no MouseDown). Click comes
// only for a left press and release both on the control.
class LinkMouse {
 public:
  explicit LinkMouse(float twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}
  std::vector<LinkEvent> Translate(const MouseInput& input);
  // Whether the label should hold the mouse capture: a button is down.
  bool Pressed() const { return buttonsDown_ != 0; }
  // The label lost the mouse capture while buttons were down: a menu or a
  // message box that a handler opened took the mouse, or the system
  // cancelled modes. The releases go elsewhere and never come here, so
  // the label forgets the buttons and the armed click; held on to, they
  // would make the next plain move capture the mouse again, and every
  // later click in the host would land on the label.
  void CaptureLost();

 private:
  float twipsPerPixel_;
  std::int16_t buttonsDown_ = 0;
  bool clickArmed_ = false;  // a left press on the control, not yet released
};

// Where the label's events go: the shell and the host's handlers. Each of
// them may run a message loop (ShellExecute's, a handler's menu or message
// box) in which the host lets go of the control and its window goes.
class LinkOutlet {
 public:
  virtual ~LinkOutlet() = default;
  // The label still exists.
  virtual bool Alive() const = 0;
  // The shell's default action for the link; its failure is not reported.
  virtual void Open(std::u16string_view hyperLink) = 0;
  virtual void Raise(const LinkEvent& event) = 0;
};

// Raises the events in order; before Click, opens the link (OnLinkClick
// says whether). Nothing more goes out once the label is gone, which is
// checked after every call that may have let it go.
void DeliverLinkEvents(std::span<const LinkEvent> events, std::u16string_view hyperLink, LinkOutlet& outlet);

}  // namespace drovana::pellix
