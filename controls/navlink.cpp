#include "navlink.h"

namespace drovana::pellix {

bool operator==(const LinkEvent& a, const LinkEvent& b) {
  return a.kind == b.kind && a.button == b.button && a.shift == b.shift && a.x == b.x && a.y == b.y;
}

std::vector<LinkEvent> LinkMouse::Translate(const MouseInput& input) {
  namespace m = mouse_message;
  std::int16_t shift = 0;
  if ((input.keyState & key_state::kShift) != 0) shift |= kShiftShift;
  if ((input.keyState & key_state::kControl) != 0) shift |= kShiftControl;
  if (input.alt) shift |= kShiftAlt;
  const float x = static_cast<float>(input.x) * twipsPerPixel_;
  const float y = static_cast<float>(input.y) * twipsPerPixel_;
  const auto event = [&](LinkEventKind kind, std::int16_t button) { return LinkEvent{kind, button, shift, x, y}; };

  std::int16_t button = 0;
  switch (input.message) {
    case m::kMove: {
      std::int16_t held = 0;
      if ((input.keyState & key_state::kLeft) != 0) held |= kButtonLeft;
      if ((input.keyState & key_state::kRight) != 0) held |= kButtonRight;
      if ((input.keyState & key_state::kMiddle) != 0) held |= kButtonMiddle;
      return {event(LinkEventKind::kMouseMove, held)};
    }
    case m::kLeftDown:
      buttonsDown_ |= kButtonLeft;
      clickArmed_ = input.inside;
      return {event(LinkEventKind::kMouseDown, kButtonLeft)};
    case m::kLeftDoubleClick:
      buttonsDown_ |= kButtonLeft;
      clickArmed_ = false;
      return {{LinkEventKind::kDblClick}};
    case m::kLeftUp: {
      buttonsDown_ &= static_cast<std::int16_t>(~kButtonLeft);
      std::vector<LinkEvent> events = {event(LinkEventKind::kMouseUp, kButtonLeft)};
      if (clickArmed_ && input.inside) events.push_back({LinkEventKind::kClick});
      clickArmed_ = false;
      return events;
    }
    case m::kRightDown:
    case m::kRightDoubleClick:
      button = kButtonRight;
      break;
    case m::kMiddleDown:
    case m::kMiddleDoubleClick:
      button = kButtonMiddle;
      break;
    case m::kRightUp:
      buttonsDown_ &= static_cast<std::int16_t>(~kButtonRight);
      return {event(LinkEventKind::kMouseUp, kButtonRight)};
    case m::kMiddleUp:
      buttonsDown_ &= static_cast<std::int16_t>(~kButtonMiddle);
      return {event(LinkEventKind::kMouseUp, kButtonMiddle)};
    default:
      return {};
  }
  // The other buttons' presses, double-clicks included.
  buttonsDown_ |= button;
  return {event(LinkEventKind::kMouseDown, button)};
}

void DeliverLinkEvents(std::span<const LinkEvent> events, std::u16string_view hyperLink, LinkOutlet& outlet) {
  for (const LinkEvent& event : events) {
    if (!outlet.Alive()) return;
    if (event.kind == LinkEventKind::kClick) {
      const ClickOutcome outcome = OnLinkClick(hyperLink);
      if (outcome.open) {
        outlet.Open(hyperLink);
        if (!outlet.Alive()) return;
      }
      if (!outcome.raiseClick) continue;
    }
    outlet.Raise(event);
  }
}

void LinkMouse::CaptureLost() {
  buttonsDown_ = 0;
  clickArmed_ = false;
}

}  // namespace drovana::pellix
