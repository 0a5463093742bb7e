// What the end-to-end tests of Drovana.exe share: a fixture that gives each
// test a folder and a run of the program, the library files they start
// with, the helper that patterns start, and gestures drawn with the real
// pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"

namespace drovana::e2e {

// Paths and names of the tests are ASCII.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

// The time-out the tests run with: long enough that a loaded machine moves
// the pointer through a stroke in time, short enough to rest between
// gestures.
constexpr int kTimeout = 1000;

// The user holds the pointer still for longer than the time-out: whatever
// was drawn before is forgotten. The pause is the input, not a wait for
// the program.
void Rest();

// The pointer goes to `start`, rests, and draws the codes in one motion,
// each stroke 320 pixels in its direction.
[[nodiscard]] bool DrawGesture(POINT start, const std::vector<int>& codes);
// The strokes alone, from the pointer at `start`, each in `steps` moves.
[[nodiscard]] bool DrawStrokes(POINT start, const std::vector<int>& codes, int steps);
// The same with `button` held, pressed as the first move starts (a press
// held still for long is the window's drag, not a gesture) and released
// after the last.
[[nodiscard]] bool DrawHeld(MouseButton button, POINT start, const std::vector<int>& codes, int steps);

// A group of "patterns.ini" with its patterns.
struct PatternLine {
  std::string name;
  std::string data;
  std::string actions;
  int disable = 0;
};
std::string GroupLines(const std::string& name, int behaviour, const std::string& actions,
                       const std::vector<PatternLine>& patterns);

// A window of the test's own, registered with Drovana as another program
// registers itself; the commands' messages arrive here.
class ClientWindow {
 public:
  ClientWindow();
  ~ClientWindow();
  ClientWindow(const ClientWindow&) = delete;
  ClientWindow& operator=(const ClientWindow&) = delete;

  HWND window() const { return window_; }

  // Waits for a message posted to the window.
  [[nodiscard]] bool WaitForMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Whether a message came since the last look.
  bool AnyMessage(UINT message);

 private:
  HWND window_ = nullptr;
};

class DrovanaTest : public ::testing::Test {
 protected:
  // A folder of its own for each test, named after it.
  void SetUp() override;
  // A run a failed test left behind is ended, so that its hook and icon do
  // not reach into the next test.
  void TearDown() override;

  void Write(const std::wstring& name, const std::string& bytes) { WriteFile(folder_ + name, bytes); }
  std::string Read(const std::wstring& name) { return ReadFile(folder_ + name); }

  // The settings and library files of an earlier run.
  void WriteFiles(const std::string& patterns, const std::string& externals = {});

  DrovanaApp& Start(const std::wstring& arguments = {});

  // A command line that appends `text` to `file` in the run's folder.
  std::string Marker(const std::string& file, const std::string& text);
  // What the markers wrote, once every marker that was started has ended.
  std::vector<std::string> Marked(const std::string& file);
  [[nodiscard]] bool WaitForMarks(const std::string& file, std::size_t count);

  // What drovana-replay prints for the trace `name` of the run's folder,
  // run on the folder's files: the lines that start with one of
  // `prefixes`. Fails the test when the replay does.
  std::vector<std::string> Replayed(const std::wstring& name, const std::vector<std::string>& prefixes);

  // Exit from the tray menu; the question, when the window shows, answered
  // Yes. The program must end.
  [[nodiscard]] bool ExitFromTray(bool asks = true);

  std::wstring folder_;
  std::unique_ptr<DrovanaApp> app_;
};

}  // namespace drovana::e2e
