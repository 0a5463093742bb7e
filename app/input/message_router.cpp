#include "input/message_router.h"

#include <algorithm>
#include <limits>

namespace drovana {

std::string FormatCoordinates(std::int32_t x, std::int32_t y) { return std::to_string(x) + ", " + std::to_string(y); }

MessageRouter::MessageRouter(Recognizer& recognizer, DebugTrace& trace, InputPanel& panel,
                             ExternalRequestHandler& requests)
    : recognizer_(recognizer), trace_(trace), panel_(panel), requests_(requests) {}

namespace {

// Any program can post these messages with any numbers; a difference that
// leaves 32 bits sticks at the limit instead of wrapping.
std::int32_t SaturatingDifference(std::int32_t a, std::int32_t b) {
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void MessageRouter::MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
  switch (message) {
    case MSG_MOUSE_MOVE: {
      panel_.ShowCoordinates(wParam, lParam);
      const std::int32_t dx = SaturatingDifference(wParam, lastX_);
      const std::int32_t dy = SaturatingDifference(lParam, lastY_);
      // Stored before the move is processed: a gesture it completes may
      // open a menu or a message box, whose message loop hands us the next
      // moves before this call returns. They are measured from here, and
      // nothing is written back over them afterwards.
      lastX_ = wParam;
      lastY_ = lParam;
      if (dx != 0 || dy != 0) ProcessMove(dx, dy);
      break;
    }
    case MSG_LEFT_DOWN:
      panel_.ShowButton(MouseButton::kLeft, true);
      break;
    case MSG_LEFT_UP:
      panel_.ShowButton(MouseButton::kLeft, false);
      break;
    case MSG_MIDDLE_DOWN:
      panel_.ShowButton(MouseButton::kMiddle, true);
      break;
    case MSG_MIDDLE_UP:
      panel_.ShowButton(MouseButton::kMiddle, false);
      break;
    case MSG_RIGHT_DOWN:
      panel_.ShowButton(MouseButton::kRight, true);
      break;
    case MSG_RIGHT_UP:
      panel_.ShowButton(MouseButton::kRight, false);
      break;
    case MSG_EXTERNAL:
      if (wParam == 0) {
        requests_.RegisterApplication(lParam);
      } else if (wParam == 1) {
        requests_.RegisterExternalPattern(lParam);
      } else if (wParam == 2) {
        requests_.UnregisterExternalPattern(lParam);
      }
      break;
    default:
      break;
  }
}

void MessageRouter::ProcessMove(std::int32_t dx, std::int32_t dy) {
  trace_.Clear();
  trace_.Add(TraceLine::Delta(dx, dy));
  trace_.Add(TraceLine::Testing());
  recognizer_.QuantiseMove(dx, dy);
}

}  // namespace drovana
