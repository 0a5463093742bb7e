// A program registers a command through Drovana's shared memory and request
// message, and receives that command's message when the user draws the
// gesture the library gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "desktop.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the client writes in text mode
    lines.push_back(line);
  }
  return lines;
}

// A program of the test folder, started and waited for.
class Program {
 public:
  explicit Program(const std::wstring& commandLine) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring line = commandLine;
    started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramDirectory().c_str(),
                              &startup, &process_) != FALSE;
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 9);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool Started() const { return started_; }
  bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

 private:
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

TEST(ExternalCommand, ARegisteredCommandIsPostedWhenItsGestureIsDrawn) {
  const std::wstring folder = ProgramDirectory();
  // The user gave "Say hello" the gesture right, then down, in a Direct
  // group, in an earlier run; a time-out long enough for a slow machine.
  WriteFile(folder + L"startup.ini", " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 5000 \r\n-.05 \r\n");
  WriteFile(folder + L"patterns.ini", "");
  WriteFile(folder + L"externals.ini",
            "Drovana Sample\r\n 1 \r\nSample\r\n 2 \r\n\r\n 1 \r\nSay hello\r\n 0 \r\n 0 \r\n 0 \r\n31\r\n");
  const std::wstring log = folder + L"sample-client.log";
  DeleteFileW(log.c_str());

  auto host = std::make_unique<Program>(L"\"" + folder + L"drovana_e2e_gesture_host.exe\"");
  ASSERT_TRUE(host->Started());
  HWND hostWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (hostWindow = FindWindowA(nullptr, "Drovana Control Window")) != nullptr; }));

  auto client = std::make_unique<Program>(L"\"" + folder + L"drovana-sample-client.exe\" " + log);
  ASSERT_TRUE(client->Started());
  ASSERT_TRUE(WaitUntil([&] { return Lines(ReadFile(log)) == std::vector<std::string>{"registered"}; }))
      << ReadFile(log);

  ASSERT_TRUE(MovePointer({200, 300}));
  ASSERT_TRUE(Draw({200, 300}, 320, 0, 4));
  ASSERT_TRUE(Draw({520, 300}, 0, 320, 4));
  const std::string posted = "message 32769 wParam 7 lParam -7";
  ASSERT_TRUE(WaitUntil([&] { return Lines(ReadFile(log)).size() >= 2; })) << ReadFile(log);

  // The client handles what was posted to it before it is closed.
  HWND clientWindow = FindWindowA(nullptr, "Drovana Sample Client");
  ASSERT_NE(clientWindow, nullptr);
  PostMessageA(clientWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return client->Ended(); }));
  EXPECT_THAT(Lines(ReadFile(log)), ElementsAre("registered", posted));

  // The registration reached the library: the host saves it on closing,
  // with the user's gesture kept.
  PostMessageA(hostWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return host->Ended(); }));
  EXPECT_EQ(ReadFile(folder + L"externals.ini"),
            "Drovana Sample\r\n 1 \r\nSample\r\n 2 \r\n\r\n 1 \r\nSay hello\r\n 32769 \r\n 7 \r\n-7 \r\n31\r\n");
}

TEST(ExternalCommand, TheSampleClientWritesToALogPathGivenInQuotes) {
  const std::wstring folder = ProgramDirectory();
  WriteFile(folder + L"startup.ini", " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 5000 \r\n-.05 \r\n");
  WriteFile(folder + L"patterns.ini", "");
  WriteFile(folder + L"externals.ini", "");
  const std::wstring logFolder = folder + L"sample logs";
  ASSERT_TRUE(CreateDirectoryW(logFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring log = logFolder + L"\\the client.log";
  DeleteFileW(log.c_str());

  auto host = std::make_unique<Program>(L"\"" + folder + L"drovana_e2e_gesture_host.exe\"");
  ASSERT_TRUE(host->Started());
  HWND hostWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (hostWindow = FindWindowA(nullptr, "Drovana Control Window")) != nullptr; }));

  auto client = std::make_unique<Program>(L"\"" + folder + L"drovana-sample-client.exe\" \"" + log + L"\"");
  ASSERT_TRUE(client->Started());
  EXPECT_TRUE(WaitUntil([&] { return Lines(ReadFile(log)) == std::vector<std::string>{"registered"}; }))
      << "the log: \"" << ReadFile(log) << "\"";
  const HWND clientWindow = FindWindowA(nullptr, "Drovana Sample Client");
  if (clientWindow != nullptr) PostMessageA(clientWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return client->Ended(); }));
  PostMessageA(hostWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return host->Ended(); }));
}

}  // namespace
}  // namespace drovana::e2e
