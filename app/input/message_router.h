// What the main window does with the messages the hook library posts and
// with other programs' requests, before passing every message on to the
// window's own procedure.
#pragma once

#include <cstdint>
#include <string>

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

enum class MouseButton { kLeft, kMiddle, kRight };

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

class MessageRouter : public MainWindowMessages {
 public:
  MessageRouter(Recognizer& recognizer, DebugTrace& trace, InputPanel& panel, ExternalRequestHandler& requests);

  // Acts on one message of the main window. The caller passes every
  // message on to the window's previous procedure afterwards, acted on or
  // not, and returns that procedure's result.
  void MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override;

  // One non-zero movement: the trace starts afresh with the delta, then
  // the quantiser adds a line per direction.
  void ProcessMove(std::int32_t dx, std::int32_t dy);

 private:
  Recognizer& recognizer_;
  DebugTrace& trace_;
  InputPanel& panel_;
  ExternalRequestHandler& requests_;
  // The previous move's position. The first move is measured from (0, 0).
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
};

}  // namespace drovana
