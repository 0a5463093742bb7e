// What the main window does with the messages the hook library posts and
// with other programs' requests, before passing every message on to the
// window's own procedure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input/deferred_dispatch.h"
#include "input/pause.h"
#include "input/trigger_press.h"
#include "library/preferences.h"
#include "recognition/ports.h"
#include "recognition/recognizer.h"

namespace drovana {

// The private messages: the hook library's (screen x in wParam, y in
// lParam) and other programs' requests.
enum : std::uint32_t {
  MSG_MOUSE_MOVE = 0x400,
  MSG_LEFT_DOWN = 0x401,
  MSG_LEFT_UP = 0x402,
  MSG_MIDDLE_DOWN = 0x403,
  MSG_MIDDLE_UP = 0x404,
  MSG_RIGHT_DOWN = 0x405,
  MSG_RIGHT_UP = 0x406,
  MSG_EXTERNAL = 0x40A,
};

// Input that the hook library does not post: the fourth and fifth mouse
// buttons (from the low-level hook a mouse-button trigger installs) and the
// trigger keys (which the program watches itself). Keys: wParam 0 Ctrl,
// 1 Shift, 2 Alt.
enum : std::uint32_t {
  MSG_X1_DOWN = 0x8101,
  MSG_X1_UP = 0x8102,
  MSG_X2_DOWN = 0x8103,
  MSG_X2_UP = 0x8104,
  MSG_KEY_DOWN = 0x8105,
  MSG_KEY_UP = 0x8106,
  // From the low-level hook only: it passed the held trigger's press on,
  // and what follows is a drag.
  MSG_TRIGGER_DRAG = 0x8107,
  // From the low-level hook (and the replay's `paused-press`): gestures
  // pause, and it passed the next press of the trigger straight on to the
  // window under the pointer.
  MSG_TRIGGER_PAUSED = 0x8108,
};

// The low-level hook's events, posted by its thread: wParam is the message
// of the event (MSG_MOUSE_MOVE, a button's), lParam for a move the screen
// position, x in the low and y in the high signed word.
inline constexpr std::uint32_t MSG_LOW_LEVEL = 0x8200;

enum class MouseButton { kLeft, kMiddle, kRight };
enum class TriggerKey : std::int32_t { kCtrl = 0, kShift = 1, kAlt = 2 };

// The trigger a key is, and the key a key trigger is (nothing for the
// others).
Trigger TriggerOf(TriggerKey key);
std::optional<TriggerKey> KeyOf(Trigger trigger);

// What a mouse-button trigger passed on to the window under the pointer:
// the low-level hook's thread does it; the replay prints it.
class PassedOn {
 public:
  enum class Kind { kClick, kPress };
  virtual ~PassedOn() = default;
  virtual void Passed(Kind kind, Trigger button) = 0;
};

// What a pause asks of the desktop, and tells it.
class PausePort {
 public:
  virtual ~PausePort() = default;
  // The window in front now. Asked while a preference can pause, at a
  // gesture's first stroke and at a trigger's press: the window in front
  // can change unannounced (a program that goes full screen by itself, a
  // desktop that does not tell of a new window in front, or tells late).
  virtual FrontWindow FrontNow() = 0;
  // Gestures paused for `reason`, or (nothing) go on again.
  virtual void PauseChanged(const std::optional<std::string>& reason) = 0;
};

// The trail: the pointer's path, drawn over the desktop while a trigger is
// held for a gesture.
class TrailDisplay {
 public:
  virtual ~TrailDisplay() = default;
  // A trail starts at `at`, over the monitor there.
  virtual void Begin(ScreenPoint at) = 0;
  // It goes on to `to`: only the new piece is drawn.
  virtual void Extend(ScreenPoint to) = 0;
  // It is gone, at once.
  virtual void End() = 0;
};

// The live input on the options window: the pointer's position and the
// three button indicators (green while down, red once up).
class InputPanel {
 public:
  virtual ~InputPanel() = default;
  virtual void ShowCoordinates(std::int32_t x, std::int32_t y) = 0;
  virtual void ShowButton(MouseButton button, bool down) = 0;
};

// "x, y" as the coordinates label shows it: "512, 384", "-20, 7".
std::string FormatCoordinates(std::int32_t x, std::int32_t y);

// Other programs' requests, by the wParam of MSG_EXTERNAL: 0, 1 or 2.
class ExternalRequestHandler {
 public:
  virtual ~ExternalRequestHandler() = default;
  virtual void RegisterApplication(std::int32_t lParam) = 0;
  virtual void RegisterExternalPattern(std::int32_t lParam) = 0;
  virtual void UnregisterExternalPattern(std::int32_t lParam) = 0;
};

// What acts on the main window's messages before its own procedure does.
class MainWindowMessages {
 public:
  virtual ~MainWindowMessages() = default;
  virtual void MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) = 0;
};

struct RouterPorts {
  DebugTrace& trace;
  InputPanel& panel;
  ExternalRequestHandler& requests;
  PassedOn& passed;
  PausePort& pause;
  TrailDisplay& trail;
};

class MessageRouter : public MainWindowMessages, public GestureOrigin, private GestureGate {
 public:
  // Reads the preferences at every event, so a change applies at once.
  MessageRouter(Recognizer& recognizer, DeferredDispatch& dispatch, const Preferences& preferences, RouterPorts ports);

  // Acts on one message of the main window. The caller passes every
  // message on to the window's previous procedure afterwards, acted on or
  // not, and returns that procedure's result.
  void MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override;

  // One non-zero movement: the trace starts afresh with the delta, then
  // the quantiser adds a line per direction.
  void ProcessMove(std::int32_t dx, std::int32_t dy);

  // The time of the event being handled, in milliseconds: a trigger's
  // press decides by it.
  void SetTime(std::int64_t now) { now_ = now; }
  // Time passes without input: a trigger held still may become a drag.
  void Tick(std::int64_t now);
  // Whether a press held still becomes a drag by the time here (the
  // default, and the replay's way), or only when MSG_TRIGGER_DRAG says so:
  // the low-level hook's thread times the hold itself, and this side,
  // which sees its events later and at its own pace, must not decide
  // otherwise.
  void TimeTheHold(bool timed);
  // Forgets a trigger held: recognition was switched off, or the trigger
  // changed.
  void ReleaseTrigger();

  // The window in front changed. While gestures pause, no stroke reaches
  // the gestures and a trigger's press starts none; a gesture under way is
  // dropped, though a press held goes on to its release as it began.
  void SetFront(FrontWindow front);
  const FrontWindow& front() const { return front_; }
  // Decides the pause anew (the preferences changed): a pause that begins
  // refuses the rest of the gesture under way, and what it deferred.
  void Reconsider();
  // Why gestures pause now; nothing while they go on.
  const std::optional<std::string>& pause() const { return paused_; }
  // Whether a trigger is held for a gesture.
  bool holding() const { return held_.has_value(); }
  // Where the last gesture began: where its trigger was pressed, or else
  // where its first stroke started.
  ScreenPoint Origin() const override { return origin_; }

 private:
  // A non-zero movement to (x, y), on its way to recognition through the
  // trigger's gate.
  void Moved(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y);
  void Button(Trigger button, bool down);
  void Key(TriggerKey key, bool down);
  void Press();
  void Release();
  // Acts on a press's verdict once it turns to a drag.
  void Decided(TriggerPress::Verdict verdict);
  // The trail, while the preference is on and a trigger held draws one.
  void EndTrail();
  // The trace of a move that goes no further, and why.
  void Ignore(std::int32_t dx, std::int32_t dy, TraceLine::Reason reason);
  // While a preference can pause, looks at the window in front: at a
  // trigger's press and a gesture's first stroke.
  void LookAtFront();
  // A gesture's first stroke: refused while gestures pause. Motion is
  // quantised all the same, so that the next gesture looks again.
  bool MayBegin(std::int32_t strokeX, std::int32_t strokeY) override;

  Recognizer& recognizer_;
  DeferredDispatch& dispatch_;
  const Preferences& preferences_;
  RouterPorts ports_;
  // The previous move's position. The first move is measured from (0, 0).
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
  std::int64_t now_ = 0;
  // The trigger that is held, if any: the gesture runs while it is.
  std::optional<Trigger> held_;
  TriggerPress press_;
  bool dragging_ = false;  // the held press was passed on
  // Whether a press held still becomes a drag by the time here; when not,
  // the low-level hook decides each press, and this side follows.
  bool timed_ = true;
  bool passNext_ = false;  // the hook passed the next press on, paused
  FrontWindow front_;
  std::optional<std::string> paused_;
  ScreenPoint origin_;
  bool trailing_ = false;  // a trail is drawn
};

}  // namespace drovana
