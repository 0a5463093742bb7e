#include "input/message_router.h"

#include <limits>
#include <utility>

#include "common/saturate.h"

namespace drovana {

Trigger TriggerOf(TriggerKey key) {
  static constexpr Trigger kKeys[] = {Trigger::kCtrl, Trigger::kShift, Trigger::kAlt};
  return kKeys[static_cast<int>(key)];
}

std::optional<TriggerKey> KeyOf(Trigger trigger) {
  for (const TriggerKey key : {TriggerKey::kCtrl, TriggerKey::kShift, TriggerKey::kAlt}) {
    if (TriggerOf(key) == trigger) return key;
  }
  return std::nullopt;
}

std::string FormatCoordinates(std::int32_t x, std::int32_t y) { return std::to_string(x) + ", " + std::to_string(y); }

MessageRouter::MessageRouter(Recognizer& recognizer, DeferredDispatch& dispatch, const Preferences& preferences,
                             RouterPorts ports)
    : recognizer_(recognizer), dispatch_(dispatch), preferences_(preferences), ports_(ports) {
  recognizer_.SetGate(this);
}

namespace {

std::int32_t SaturatingDifference(std::int32_t a, std::int32_t b) { return SaturateToInt32(std::int64_t{a} - b); }

}  // namespace

void MessageRouter::MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
  switch (message) {
    case MSG_MOUSE_MOVE: {
      ports_.panel.ShowCoordinates(wParam, lParam);
      const std::int32_t dx = SaturatingDifference(wParam, lastX_);
      const std::int32_t dy = SaturatingDifference(lParam, lastY_);
      // Stored before the move is processed: a gesture it completes may
      // open a menu or a message box, whose message loop hands us the next
      // moves before this call returns. They are measured from here, and
      // nothing is written back over them afterwards.
      lastX_ = wParam;
      lastY_ = lParam;
      if (dx != 0 || dy != 0) Moved(dx, dy, wParam, lParam);
      break;
    }
    case MSG_LEFT_DOWN:
      ports_.panel.ShowButton(MouseButton::kLeft, true);
      break;
    case MSG_LEFT_UP:
      ports_.panel.ShowButton(MouseButton::kLeft, false);
      break;
    case MSG_MIDDLE_DOWN:
      ports_.panel.ShowButton(MouseButton::kMiddle, true);
      Button(Trigger::kMiddle, true);
      break;
    case MSG_MIDDLE_UP:
      ports_.panel.ShowButton(MouseButton::kMiddle, false);
      Button(Trigger::kMiddle, false);
      break;
    case MSG_RIGHT_DOWN:
      ports_.panel.ShowButton(MouseButton::kRight, true);
      Button(Trigger::kRight, true);
      break;
    case MSG_RIGHT_UP:
      ports_.panel.ShowButton(MouseButton::kRight, false);
      Button(Trigger::kRight, false);
      break;
    case MSG_X1_DOWN:
    case MSG_X1_UP:
      Button(Trigger::kX1, message == MSG_X1_DOWN);
      break;
    case MSG_X2_DOWN:
    case MSG_X2_UP:
      Button(Trigger::kX2, message == MSG_X2_DOWN);
      break;
    case MSG_TRIGGER_DRAG:
      if (held_ && IsMouseButton(*held_)) Decided(press_.Drag());
      break;
    case MSG_TRIGGER_PAUSED:
      passNext_ = true;
      break;
    case MSG_KEY_DOWN:
    case MSG_KEY_UP:
      if (wParam >= 0 && wParam <= 2) Key(static_cast<TriggerKey>(wParam), message == MSG_KEY_DOWN);
      break;
    case MSG_EXTERNAL:
      if (wParam == 0) {
        ports_.requests.RegisterApplication(lParam);
      } else if (wParam == 1) {
        ports_.requests.RegisterExternalPattern(lParam);
      } else if (wParam == 2) {
        ports_.requests.UnregisterExternalPattern(lParam);
      }
      break;
    default:
      break;
  }
}

void MessageRouter::ProcessMove(std::int32_t dx, std::int32_t dy) {
  ports_.trace.Clear();
  ports_.trace.Add(TraceLine::Delta(dx, dy));
  ports_.trace.Add(TraceLine::Testing());
  recognizer_.QuantiseMove(dx, dy);
}

void MessageRouter::Ignore(std::int32_t dx, std::int32_t dy, TraceLine::Reason reason) {
  ports_.trace.Clear();
  ports_.trace.Add(TraceLine::Delta(dx, dy));
  ports_.trace.Add(TraceLine::Ignored(reason, static_cast<std::uint8_t>(preferences_.trigger)));
}

void MessageRouter::Moved(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y) {
  const Trigger trigger = preferences_.trigger;
  if (trigger != Trigger::kNone) {
    if (held_ != trigger) return Ignore(dx, dy, TraceLine::Reason::kTriggerUp);
    if (IsMouseButton(trigger)) {
      Decided(press_.Move(x, y, now_));
      if (dragging_) return Ignore(dx, dy, TraceLine::Reason::kDrag);
    }
    if (trailing_) ports_.trail.Extend({x, y});
  }
  if (preferences_.steady) {
    // Held back, a move does not reach the quantiser, and it restarts the
    // time-out only if it takes the pointer further on its way: a
    // trembling hand at rest still ends a gesture, a slow one goes on.
    const std::optional<Delta> steady = recognizer_.Steady().Filter(dx, dy);
    if (!steady) {
      Ignore(dx, dy, TraceLine::Reason::kSteady);
      if (recognizer_.Steady().Advancing()) recognizer_.Moving();
      return;
    }
    dx = steady->dx;
    dy = steady->dy;
  }
  ProcessMove(dx, dy);
}

void MessageRouter::Button(Trigger button, bool down) {
  if (button != preferences_.trigger) return;
  if (!down) {
    if (held_ == button) Release();
    return;
  }
  // Paused, the press goes straight on to the window under the pointer,
  // and so does its release. The low-level hook, which holds presses back,
  // decided that as the press happened: this side follows it.
  LookAtFront();
  const bool passed = std::exchange(passNext_, false) || (timed_ && paused_);
  if (passed) {
    if (held_ == button) ReleaseTrigger();
    return;
  }
  // A second press without a release between (a release the source lost)
  // starts the gesture anew.
  held_ = button;
  press_.Press(lastX_, lastY_, now_);
  Press();
}

void MessageRouter::Key(TriggerKey key, bool down) {
  const Trigger trigger = TriggerOf(key);
  if (trigger != preferences_.trigger) return;
  if (!down) {
    if (held_ == trigger) Release();
    return;
  }
  // A key held down repeats its press: the gesture goes on.
  if (held_ == trigger) return;
  LookAtFront();
  if (paused_) return;
  held_ = trigger;
  Press();
}

void MessageRouter::Press() {
  dragging_ = false;
  origin_ = {lastX_, lastY_};
  // Without a trigger there is no trail: it would flash with every quick
  // motion of the pointer.
  EndTrail();
  if (preferences_.trail) {
    trailing_ = true;
    ports_.trail.Begin(origin_);
  }
  recognizer_.BeginGesture();
  recognizer_.HoldGesture(true);
  if (IsMouseButton(*held_)) dispatch_.Defer();
}

void MessageRouter::Release() {
  const Trigger button = *held_;
  held_.reset();
  EndTrail();
  recognizer_.HoldGesture(false);
  if (!IsMouseButton(button)) {
    recognizer_.theTimer_Timer();
    return;
  }
  const bool dragging = dragging_;
  const TriggerPress::Verdict verdict = press_.Release(now_);
  if (dragging) return;  // ended when it became a drag
  recognizer_.theTimer_Timer();
  switch (verdict) {
    case TriggerPress::Verdict::kGesture:
      dispatch_.RunDeferred();
      break;
    case TriggerPress::Verdict::kClick:
      dispatch_.DropDeferred();
      ports_.passed.Passed(PassedOn::Kind::kClick, button);
      break;
    default:
      // The hold time passed unnoticed before the release: the press went
      // on as a drag then.
      dispatch_.DropDeferred();
      ports_.passed.Passed(PassedOn::Kind::kPress, button);
      break;
  }
}

void MessageRouter::Decided(TriggerPress::Verdict verdict) {
  if (verdict != TriggerPress::Verdict::kDrag || dragging_) return;
  // The press is passed on: what follows is the user's drag, not a
  // gesture, and nothing drawn so far runs.
  dragging_ = true;
  EndTrail();
  recognizer_.theTimer_Timer();
  dispatch_.DropDeferred();
  ports_.passed.Passed(PassedOn::Kind::kPress, *held_);
}

void MessageRouter::Tick(std::int64_t now) {
  now_ = now;
  if (held_ && IsMouseButton(*held_)) Decided(press_.Tick(now));
}

void MessageRouter::TimeTheHold(bool timed) {
  timed_ = timed;
  passNext_ = false;
  // Untimed, a press is a drag only when it is told so.
  press_ = TriggerPress(timed ? TriggerLimits{} : TriggerLimits{.hold = std::numeric_limits<std::int64_t>::max()});
}

void MessageRouter::EndTrail() {
  if (!trailing_) return;
  trailing_ = false;
  ports_.trail.End();
}

void MessageRouter::ReleaseTrigger() {
  passNext_ = false;
  EndTrail();
  if (!held_) return;
  held_.reset();
  dragging_ = false;
  recognizer_.HoldGesture(false);
  dispatch_.DropDeferred();
}

void MessageRouter::SetFront(FrontWindow front) {
  front_ = std::move(front);
  Reconsider();
}

void MessageRouter::Reconsider() {
  if (!preferences_.trail) EndTrail();
  std::optional<std::string> reason = PauseReason(preferences_, front_);
  if (reason == paused_) return;
  const bool began = !paused_ && reason;
  const bool ended = paused_ && !reason;
  paused_ = std::move(reason);
  ports_.pause.PauseChanged(paused_);
  if (began) {
    // What was drawn before the pause runs nothing, and neither does the
    // rest of that gesture. A press held goes on to its release, so that
    // it reaches the window as it began.
    recognizer_.Refuse(true);
    dispatch_.DropDeferred();
    EndTrail();
  } else if (ended) {
    // The next stroke starts a gesture of its own.
    recognizer_.Refuse(false);
  }
}

void MessageRouter::LookAtFront() {
  if (!WatchesForeground(preferences_)) return;
  FrontWindow front = ports_.pause.FrontNow();
  if (front == front_) return;
  front_ = std::move(front);
  Reconsider();
}

bool MessageRouter::MayBegin(std::int32_t strokeX, std::int32_t strokeY) {
  // A gesture drawn with a trigger began where the trigger was pressed.
  if (!held_) origin_ = {SaturatingDifference(lastX_, strokeX), SaturatingDifference(lastY_, strokeY)};
  LookAtFront();
  if (!paused_) return true;
  ports_.trace.Add(TraceLine::Ignored(TraceLine::Reason::kPaused));
  return false;
}

}  // namespace drovana
