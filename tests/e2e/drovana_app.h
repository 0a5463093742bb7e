// Drovana.exe as a user runs it, for the end-to-end tests: in a folder of
// its own (it keeps its files beside itself), found by its windows, read
// through its tree and message boxes, and driven with the real pointer.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace drovana::e2e {

// The ground of Drovana's icon, by which the tests find it in the
// notification area.
constexpr COLORREF kDrovanaIconColour = RGB(0x4B, 0x2E, 0x83);

// The default settings, but for the time-out: what the program writes on
// its first exit.
std::string SettingsFile(int timeout = 200);

class DrovanaApp {
 public:
  // A new, empty folder for one run, with Drovana.exe, its hook library
  // and Pellix.dll beside each other; the helper programs' folder is the
  // tests' own.
  static std::wstring NewFolder(const std::wstring& name);

  // Starts Drovana.exe of `folder` with `arguments`.
  explicit DrovanaApp(std::wstring folder, const std::wstring& arguments = {});

  const std::wstring& folder() const { return folder_; }
  Process& process() { return process_; }
  std::string File(const std::wstring& name) const { return ReadFile(folder_ + name); }

  // A visible top-level window of this run, of the class and caption.
  HWND WaitForWindow(const char* className, const char* caption);
  HWND WaitForMainWindow();
  // The main window, once start-up has ended and it shows.
  [[nodiscard]] bool Started();
  // Start-up has ended, the window shown or not (with --tray): the hook is
  // in and its moves reach recognition. The tray icon comes before that.
  [[nodiscard]] bool Recognising();

  // A message box of this run: its text, and a button pressed.
  HWND WaitForMessageBox();
  static std::string MessageText(HWND box);
  [[nodiscard]] bool Answer(HWND box, int button);
  // Waits for a message box with exactly `text` and presses `button`.
  [[nodiscard]] bool AnswerMessage(const std::string& text, int button);

  // The tree as it shows: a group's text, each of its patterns' texts
  // indented by two blanks.
  std::vector<std::string> Tree();
  std::string SelectedNode();
  // Clicks the node at `index` of Tree() with the pointer.
  [[nodiscard]] bool ClickNode(std::size_t index);
  // Clicks the toolbar button at 1-based `position`.
  [[nodiscard]] bool ClickToolbar(int position);
  // Chooses the view in the combo box as a user would: opens it and
  // clicks the entry.
  [[nodiscard]] bool ChooseView(int index);
  // The same for any drop-down list of this run.
  [[nodiscard]] bool ChooseComboEntry(HWND combo, int index);

  // The icon in the notification area, clicked with a button.
  std::optional<POINT> TrayIcon();
  [[nodiscard]] bool ClickTray(MouseButton button);

  // The main window's handle, for windows the program owns.
  HWND window() const { return window_; }

 private:
  std::wstring folder_;
  Process process_;
  HWND window_ = nullptr;
};

// A popup menu on the screen (of whatever program), and a click on its
// `entry` of `count`, counted from 1 without the spacers, once it shows
// all of them.
HWND WaitForMenu();
[[nodiscard]] bool ChooseMenuEntry(int entry, int count);
// Waits until the menu on the screen shows exactly `count` entries.
[[nodiscard]] bool MenuShowsEntries(int count);
// The tray icon's menu: "Show Main Window", "Display Window", "Exit".
constexpr int kTrayMenuEntries = 3;

// A click at the point.
[[nodiscard]] bool Click(POINT point, MouseButton button = MouseButton::kLeft);
// A click at the centre of a window.
[[nodiscard]] bool ClickWindow(HWND window);

// A message sent to another program's window, with a deadline; its
// result, or 0 when it got none.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The items of another program's list box, and of its combo box's list.
std::vector<std::string> ListItems(HWND list);
std::vector<std::string> ComboItems(HWND combo);
// The text of another program's control.
std::string ControlText(HWND control);
// The screen's colour at a point.
COLORREF PixelAt(POINT point);

// Waits until no process runs the program of `exeName` (a helper the
// library starts), so that whatever it was started for is done.
[[nodiscard]] bool WaitForNoProcess(const wchar_t* exeName);

}  // namespace drovana::e2e
