#include "drovana_test.h"

#include "forms/main_window.h"
#include "screen.h"

namespace drovana::e2e {

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

void Rest() { Sleep(kTimeout + 500); }

namespace {

POINT Stroke(int code) {
  static const POINT kDirections[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
  return {kDirections[code].x * 320, kDirections[code].y * 320};
}

}  // namespace

bool DrawGesture(POINT start, const std::vector<int>& codes) {
  if (!MovePointer(start)) return false;
  Rest();
  return DrawStrokes(start, codes, 2);
}

namespace {

// Where the pointer goes, move by move, to draw the codes from `start`.
std::vector<POINT> StrokePoints(POINT start, const std::vector<int>& codes, int steps) {
  std::vector<POINT> points;
  POINT at = start;
  for (const int code : codes) {
    const POINT by = Stroke(code);
    for (int i = 1; i <= steps; ++i) points.push_back({at.x + by.x * i / steps, at.y + by.y * i / steps});
    at = {at.x + by.x, at.y + by.y};
  }
  return points;
}

}  // namespace

bool DrawStrokes(POINT start, const std::vector<int>& codes, int steps) {
  for (const POINT point : StrokePoints(start, codes, steps)) {
    if (!MovePointer(point)) return false;
  }
  return true;
}

bool DrawHeld(MouseButton button, POINT start, const std::vector<int>& codes, int steps) {
  const std::vector<POINT> points = StrokePoints(start, codes, steps);
  if (points.empty() || !PressAndMove(button, points.front())) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!MovePointer(points[i])) return false;
  }
  return ReleaseButton(button);
}

std::string GroupLines(const std::string& name, int behaviour, const std::string& actions,
                       const std::vector<PatternLine>& patterns) {
  std::string lines = name + "\r\n " + std::to_string(behaviour) + " \r\n" + actions + "\r\n " +
                      std::to_string(patterns.size()) + " \r\n";
  for (const PatternLine& p : patterns) {
    lines += p.name + "\r\n 0 \r\n" + p.data + "\r\n " + std::to_string(p.disable) + " \r\n" + p.actions + "\r\n";
  }
  return lines;
}

ClientWindow::ClientWindow()
    : window_(CreateWindowExA(0, "STATIC", "Drovana E2E Test Client", 0, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr)) {}

ClientWindow::~ClientWindow() { DestroyWindow(window_); }

bool ClientWindow::WaitForMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WaitUntil([&] {
    MSG msg = {};
    while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) {
      if (msg.message == message && msg.wParam == wParam && msg.lParam == lParam) return true;
    }
    return false;
  });
}

bool ClientWindow::AnyMessage(UINT message) {
  MSG msg = {};
  bool any = false;
  while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) any = any || msg.message == message;
  return any;
}

void DrovanaTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = DrovanaApp::NewFolder(Widen(std::string(test->test_suite_name()) + "." + test->name()));
}

void DrovanaTest::TearDown() {
  // What the screen showed when the test failed, beside the tests.
  if (HasFailure()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    SaveAreaShot(Widen(std::string("failed-") + test->test_suite_name() + "." + test->name() + ".bmp"),
                 {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  }
  if (app_ != nullptr && !app_->process().Ended()) {
    EXPECT_TRUE(app_->process().Kill());
  }
}

void DrovanaTest::WriteFiles(const std::string& patterns, const std::string& externals) {
  Write(L"startup.ini", SettingsFile(kTimeout));
  Write(L"patterns.ini", patterns);
  Write(L"externals.ini", externals);
}

DrovanaApp& DrovanaTest::Start(const std::wstring& arguments) {
  app_ = std::make_unique<DrovanaApp>(folder_, arguments);
  return *app_;
}

std::vector<std::string> DrovanaTest::Replayed(const std::wstring& name, const std::vector<std::string>& prefixes) {
  const std::wstring output = folder_ + L"replayed.txt";
  const std::wstring command = L"cmd.exe /c \"\"" + ProgramDirectory() + L"drovana-replay.exe\" --dir \"" +
                               folder_.substr(0, folder_.size() - 1) + L"\" \"" + folder_ + name + L"\" > \"" + output +
                               L"\"\"";
  EXPECT_EQ(RunToEnd(command), 0U) << Read(name);
  std::vector<std::string> lines;
  for (const std::string& line : Lines(ReadFile(output))) {
    for (const std::string& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) {
        lines.push_back(line);
        break;
      }
    }
  }
  return lines;
}

std::string DrovanaTest::Marker(const std::string& file, const std::string& text) {
  return "\"" + Narrow(ProgramDirectory()) + "drovana_e2e_marker.exe\" \"" + Narrow(folder_) + file + "\" " + text;
}

std::vector<std::string> DrovanaTest::Marked(const std::string& file) {
  EXPECT_TRUE(WaitForNoProcess(L"drovana_e2e_marker.exe"));
  return Lines(Read(Widen(file)));
}

bool DrovanaTest::WaitForMarks(const std::string& file, std::size_t count) {
  return WaitUntil([&] { return Lines(Read(Widen(file))).size() >= count; });
}

bool DrovanaTest::ExitFromTray(bool asks) {
  if (!app_->ClickTray(MouseButton::kRight) || !ChooseMenuEntry(3, kTrayMenuEntries)) return false;
  if (asks && !app_->AnswerMessage(kExitQuestion, IDYES)) return false;
  const std::optional<DWORD> code = app_->process().WaitForEnd();
  EXPECT_EQ(code, std::optional<DWORD>(0));
  return code == std::optional<DWORD>(0);
}

}  // namespace drovana::e2e
