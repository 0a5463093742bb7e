// frmOptions, "General Options": the four settings, "Enable Drovana" and the
// debug panel. The panel is what the core writes its trace, the pointer's
// position and the button states to; the window is made, hidden, by the
// first such write, and shows them only while it is visible.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "forms/options_window.h"
#include "forms/ports.h"
#include "forms/ui_win32.h"
#include "input/message_router.h"
#include "recognition/trace_buffer.h"

namespace drovana::win32 {

class OptionsForm : public FormWindow, public DebugTrace, public InputPanel {
 public:
  // `enable` is called with the check box's new state when the user
  // clicks it; `hook` tells the hook's real state, which the box shows.
  // `preferences` opens the preferences window over the one it is given.
  OptionsForm(HINSTANCE instance, HookSwitch& hook, std::function<void(bool)> enable,
              std::function<void(HWND)> preferences);
  // The settings the boxes edit and the timer Apply sets: they belong to
  // the program, which is made after its ports. Until then the window is
  // not made.
  void Attach(Settings& settings, GestureTimer& timer) {
    settings_ = &settings;
    timer_ = &timer;
  }
  ~OptionsForm() override;
  OptionsForm(const OptionsForm&) = delete;
  OptionsForm& operator=(const OptionsForm&) = delete;

  // The mouse path: each only notes what it is told. The list is filled
  // from the notes at most once per screen refresh, and only while shown.
  void Clear() override;
  void Add(const TraceLine& line) override;
  void ShowCoordinates(std::int32_t x, std::int32_t y) override;
  void ShowButton(MouseButton button, bool down) override;

  // Shows the window over `owner`, which takes no input until the user
  // closes it with OK or Cancel.
  void ShowModal(HWND owner);
  // Closes it for good; the next write makes it anew, hidden.
  void Unload();

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Create();
  void Noted() {
    if (window_ == nullptr) Create();
    ++written_;
  }
  void Refresh();
  void ShowTexts(const OptionTexts& texts);
  void ShowHookState();
  void OnCommand(int id, int code);

  HINSTANCE instance_;
  Settings* settings_ = nullptr;
  GestureTimer* timer_ = nullptr;
  HookSwitch& hook_;
  std::function<void(bool)> enable_;
  std::function<void(HWND)> preferences_;

  TraceBuffer trace_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  bool coordinates_ = false;                 // any position noted yet
  std::array<bool, 3> buttons_{};            // down, by MouseButton
  std::uint64_t written_ = 0;                // notes so far
  std::uint64_t shown_ = ~std::uint64_t{0};  // notes the window shows
  std::array<bool, 3> shownButtons_{};

  std::unique_ptr<OptionsWindow> model_;
  bool loading_ = false;  // boxes set by the program, not typed
  bool closed_ = false;
};

}  // namespace drovana::win32
