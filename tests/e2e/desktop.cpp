#include "desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace drovana::e2e {

std::wstring ProgramDirectory() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory(path, length);
  return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

std::string ReadFile(const std::wstring& path) {
  // Shared for deletion too: the tests poll the program's files while it
  // saves them, and a save replaces the file, which a reader that does not
  // share deletion keeps it from (the save would fail).
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

void WriteFile(const std::wstring& path, std::string_view bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

DWORD RunToEnd(const std::wstring& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return ~DWORD{0};
  }
  DWORD exitCode = ~DWORD{0};
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}

Process::Process(const std::wstring& commandLine, const std::wstring& directory) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &process_)) {
    ADD_FAILURE() << "cannot start a program, error " << GetLastError();
    process_ = {};
  }
}

Process::~Process() {
  if (!Started()) return;
  if (!Ended()) {
    TerminateProcess(process_.hProcess, 9);
    WaitForSingleObject(process_.hProcess, kWaitMilliseconds);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::optional<DWORD> Process::WaitForEnd(DWORD milliseconds) {
  if (!Started() || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

bool Process::Kill() {
  return Started() && TerminateProcess(process_.hProcess, 9) &&
         WaitForSingleObject(process_.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0;
}

bool operator==(const ProbeRecord& a, const ProbeRecord& b) {
  return a.message == b.message && a.x == b.x && a.y == b.y;
}

void PrintTo(const ProbeRecord& record, std::ostream* out) {
  *out << "{0x" << std::hex << record.message << std::dec << ", " << record.x << ", " << record.y << "}";
}

std::unique_ptr<Probe> Probe::Start(const std::wstring& role, int slot) {
  static int started = 0;
  // A caption no earlier run can have left behind.
  const std::wstring caption =
      L"Drovana e2e " + role + L" " + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++started);
  std::wstring commandLine = L"\"" + ProgramDirectory() + L"drovana_e2e_probe.exe\" " + role + L" \"" + caption +
                             L"\" " + std::to_wstring(slot);

  std::unique_ptr<Probe> probe(new Probe);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &probe->process_)) {
    ADD_FAILURE() << "cannot start the probe, error " << GetLastError();
    return nullptr;
  }
  const bool appeared = WaitUntil([&] {
    probe->window_ = FindWindowW(kProbeWindowClass, caption.c_str());
    return probe->window_ != nullptr || WaitForSingleObject(probe->process_.hProcess, 0) == WAIT_OBJECT_0;
  });
  if (probe->window_ == nullptr) {
    DWORD exitCode = 0;
    GetExitCodeProcess(probe->process_.hProcess, &exitCode);
    ADD_FAILURE() << "the probe's window did not appear: "
                  << (appeared ? "the probe ended with exit code " + std::to_string(exitCode) : "time-out");
    return nullptr;
  }
  return probe;
}

Probe::~Probe() {
  if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (process_.hProcess != nullptr) {
    if (WaitForSingleObject(process_.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the probe did not end; killing it";
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, kWaitMilliseconds);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
}

bool Probe::Kill() {
  if (!TerminateProcess(process_.hProcess, 9)) return false;
  const HWND window = window_;
  window_ = nullptr;
  return WaitForSingleObject(process_.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0 &&
         WaitUntil([&] { return !IsWindow(window); });
}

LRESULT Probe::Send(UINT command, WPARAM wParam, LPARAM lParam) const {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window_, command, wParam, lParam, SMTO_NORMAL, kWaitMilliseconds, &result)) {
    ADD_FAILURE() << "the probe did not answer command 0x" << std::hex << command;
    return -1;
  }
  return static_cast<LRESULT>(result);
}

std::vector<ProbeRecord> Probe::Records() const {
  std::vector<ProbeRecord> records;
  const std::size_t count = RecordCount();
  for (std::size_t i = 0; i < count; ++i) {
    const WPARAM index = i;
    records.push_back({static_cast<UINT>(Send(kProbeRecordField, index, 0)),
                       static_cast<LONG>(Send(kProbeRecordField, index, 1)),
                       static_cast<LONG>(Send(kProbeRecordField, index, 2))});
  }
  return records;
}

std::size_t Probe::RecordCount() const {
  const LRESULT count = Send(kProbeRecordCount);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

bool Probe::WaitForRecord(const ProbeRecord& record, std::size_t from) const {
  return WaitUntil([&] {
    const std::vector<ProbeRecord> records = Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      if (records[i] == record) return true;
    }
    return false;
  });
}

std::vector<ProbeRecord> RightClickRecords(POINT down, POINT up) {
  return {{WM_RBUTTONDOWN, down.x, down.y}, {WM_RBUTTONUP, up.x, up.y}, {WM_CONTEXTMENU, up.x, up.y}};
}

std::vector<ProbeRecord> Probe::NewButtonRecords() {
  std::vector<ProbeRecord> buttons;
  for (const ProbeRecord& record : NewRecords()) {
    if (record.message != WM_MOUSEMOVE) buttons.push_back(record);
  }
  return buttons;
}

std::vector<ProbeRecord> Probe::NewRecords() {
  // Posted messages are handled in the order they were posted: once the
  // mark is handled, so is everything posted before it.
  static WPARAM token = 0;
  const WPARAM mark = ++token;
  PostMessageW(window_, kProbeMark, mark, 0);
  if (!WaitUntil([&] { return Send(kProbeLastMark) == static_cast<LRESULT>(mark); })) {
    ADD_FAILURE() << "the probe did not reach the mark";
  }
  std::vector<ProbeRecord> records = Records();
  if (taken_ > records.size()) taken_ = records.size();
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(taken_));
  taken_ += records.size();
  return records;
}

namespace {

// The mouse is driven at the X server, as a real one would be: Wine reads
// the motion like any other X input. Input injected into Wine instead
// (SendInput) warps the X pointer behind its back, and the X events of
// those warps come back late and move the cursor to old positions.
//
// Wine starts a Unix program given by its Unix path but gives no handle
// that can be waited for, so a shell runs xdotool and then writes its exit
// status into a file of its own: the input is at the X server once that
// file exists. An input that returned early could land after the next one
// (a move to where the pointer already is makes no event to wait for).
bool Xdotool(const std::string& arguments) {
  char program[MAX_PATH] = "/usr/bin/xdotool";
  GetEnvironmentVariableA("DROVANA_E2E_XDOTOOL", program, MAX_PATH);
  char folder[MAX_PATH] = "/tmp";
  GetEnvironmentVariableA("DROVANA_E2E_SYNC", folder, MAX_PATH);
  static unsigned count = 0;
  const std::string name = "xdotool-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
  const std::string unixDone = std::string(folder) + "/" + name;
  // The default prefix maps drive Z: to the Unix root.
  std::string done = "Z:" + unixDone;
  std::replace(done.begin(), done.end(), '/', '\\');

  const std::string quoted = "'" + unixDone + "'";
  std::string commandLine = "/bin/sh -c \"'" + std::string(program) + "' " + arguments + "; echo $? >" + quoted +
                            ".tmp && mv " + quoted + ".tmp " + quoted + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << commandLine << ", error " << GetLastError();
    return false;
  }
  // No handles to close: for a Unix program Wine fills the record with
  // whatever was on its stack, and closing those values closed handles of
  // this process (once its standard output, silencing the test's report).

  std::string status;
  const bool ended = WaitUntil([&] {
    std::ifstream in(done);
    return in && std::getline(in, status);
  });
  DeleteFileA(done.c_str());
  if (!ended) {
    ADD_FAILURE() << "xdotool " << arguments << " did not end";
    return false;
  }
  if (status != "0") {
    ADD_FAILURE() << "xdotool " << arguments << " failed with status " << status;
    return false;
  }
  return true;
}

}  // namespace

namespace {

std::string MoveArguments(POINT point) {
  return "mousemove " + std::to_string(point.x) + " " + std::to_string(point.y);
}

std::string ButtonArgument(MouseButton button) { return std::to_string(static_cast<int>(button)); }

// The X server has the pointer there; Wine learns it from the X event.
bool WaitForPointer(POINT point) {
  if (!WaitUntil([&] {
        POINT cursor = {};
        return GetCursorPos(&cursor) && cursor.x == point.x && cursor.y == point.y;
      })) {
    ADD_FAILURE() << "the pointer did not reach " << point.x << ", " << point.y;
    return false;
  }
  return true;
}

}  // namespace

bool MovePointer(POINT point) { return Xdotool(MoveArguments(point)) && WaitForPointer(point); }

bool PressButton(MouseButton button) { return Xdotool("mousedown " + ButtonArgument(button)); }

bool ReleaseButton(MouseButton button) { return Xdotool("mouseup " + ButtonArgument(button)); }

bool ClickButton(MouseButton button) { return Xdotool("click " + ButtonArgument(button)); }

bool PressAndMove(MouseButton button, POINT point) {
  return Xdotool("mousedown " + ButtonArgument(button) + " " + MoveArguments(point)) && WaitForPointer(point);
}

bool TurnWheel() { return Xdotool("click " + std::to_string(4)); }

bool PressKey(const std::string& name) { return Xdotool("key " + name); }

bool HoldKey(const std::string& name, bool down) { return Xdotool((down ? "keydown " : "keyup ") + name); }

bool TypeText(const std::string& text) { return Xdotool("type '" + text + "'"); }

bool Draw(POINT from, int dx, int dy, int steps) {
  for (int i = 1; i <= steps; ++i) {
    if (!MovePointer({from.x + dx * i / steps, from.y + dy * i / steps})) return false;
  }
  return true;
}

}  // namespace drovana::e2e
