// drovana_wine_bench.exe: the real mouse path under Wine, measured.
//
//   drovana_wine_bench.exe EVENTS RATE REPETITIONS DROVANA-PID HOST-PID WINESERVER-PID EXPLORER-PID
//
// scripts/bench_wine.sh runs it. Drovana.exe (running, its main window
// showing) and drovana_wine_host.exe (running, its hook not installed) must
// be up, named by their Unix pids with the session's wineserver's and
// explorer.exe's; each has its own copy of the hook library, so each has its
// own shared block. This program shows a topmost "pad" window under which the pointer moves, and moves the
// pointer with SendInput: EVENTS absolute moves at RATE a second, 4 pixels
// each, round a 400-pixel square, so that every side completes a stroke
// (and repeats it) as a user's drawing does. Its own thread retrieves the
// pad's mouse messages, which is where the system calls the hook (WH_MOUSE
// runs on the retrieving thread) and where the hook posts to its target.
//
// Each repetition measures three receivers of those messages, in turn:
//   drovana-hidden  Drovana, options window hidden (as it normally runs)
//   drovana-shown   Drovana, options window shown (its live trace list and
//                   coordinates label repaint, at most every 16 ms)
//   host            drovana_wine_host.exe, whose window only counts them
// For each: the receiver's CPU time (the kernel's accounting, see CpuTime)
// while the moves are sent and for 500 ms after, less its idle cost (see
// Measurement), divided by the messages the hook posted to it. That number is modelled here from
// the messages the pad retrieved, with the hook's own repeat test (a
// message equal to the previous one in number and position is not posted);
// the host's own count checks the model.
//
// Under Wine, moves queued faster than the pad's thread takes them are
// merged into one, and SendInput's warps of the X pointer may come back as
// moves of their own: what the pad retrieves varies from run to run, which
// is why the posted messages are counted and not assumed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/main_window.h"
#include "forms/main_window_ids.h"
#include "wine_bench_protocol.h"

namespace {

using drovana::wine_bench::kHostClass;
using drovana::wine_bench::kHostCount;
using drovana::wine_bench::kHostHookMe;
using drovana::wine_bench::kHostUnhookMe;

constexpr RECT kPad = {0, 0, 560, 560};
constexpr int kSquareLeft = 80;
constexpr int kSquareTop = 80;
constexpr int kSquareSide = 400;
constexpr int kStep = 4;

void Fail(const char* what) {
  std::printf("drovana_wine_bench: %s (error %lu)\n", what, GetLastError());
  std::fflush(stdout);
  std::exit(1);
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}

// The square, one point per event.
std::vector<POINT> Path() {
  std::vector<POINT> path;
  const int steps = kSquareSide / kStep;
  for (int i = 0; i < steps; ++i) path.push_back({kSquareLeft + i * kStep, kSquareTop});
  for (int i = 0; i < steps; ++i) path.push_back({kSquareLeft + kSquareSide, kSquareTop + i * kStep});
  for (int i = 0; i < steps; ++i) path.push_back({kSquareLeft + kSquareSide - i * kStep, kSquareTop + kSquareSide});
  for (int i = 0; i < steps; ++i) path.push_back({kSquareLeft, kSquareTop + kSquareSide - i * kStep});
  return path;
}

// What the pad's thread retrieved, and what the hook made of it.
struct Retrieved {
  long long mouse = 0;   // mouse messages retrieved
  long long posted = 0;  // those the hook posted (not repeats, in its table)
  UINT lastMessage = 0;
  POINT last = {};
};
Retrieved retrieved;

bool Posts(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
    default:
      return false;
  }
}

// Handles what the thread has queued; true if a mouse message was among it.
bool Pump() {
  bool mouse = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
      mouse = true;
      ++retrieved.mouse;
      // The hook's repeat test, on the point it is given (the message's).
      if (message.message != retrieved.lastMessage || message.pt.x != retrieved.last.x ||
          message.pt.y != retrieved.last.y) {
        retrieved.lastMessage = message.message;
        retrieved.last = message.pt;
        if (Posts(message.message)) ++retrieved.posted;
      }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return mouse;
}

// Pumps until no mouse message has come for `quiet` milliseconds.
void PumpUntilQuiet(DWORD quiet) {
  ULONGLONG lastMouse = GetTickCount64();
  while (GetTickCount64() - lastMouse < quiet) {
    if (Pump()) lastMouse = GetTickCount64();
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// A Unix process's CPU time in nanoseconds: the sum over its threads of
// the kernel's own accounting (/proc/PID/task/TID/schedstat, through Wine's
// drive Z:). GetProcessTimes cannot serve: under Wine 8 its times for
// another process are not that process's (they tracked this program's own
// load: 320 ms for a host that the kernel saw use at most 60 ms).
unsigned long long CpuTime(unsigned long pid) {
  const std::string tasks = "Z:\\proc\\" + std::to_string(pid) + "\\task\\";
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((tasks + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) Fail("cannot read a measured process's threads in /proc");
  unsigned long long total = 0;
  do {
    if (entry.cFileName[0] == '.') continue;
    const HANDLE file = CreateFileA((tasks + entry.cFileName + "\\schedstat").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;  // a thread that has just ended
    char text[128] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    total += std::strtoull(text, nullptr, 10);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return total;
}

// Retrieves this thread's messages for `milliseconds`.
void PumpFor(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  while (GetTickCount64() < until) {
    Pump();
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// The middle button, pressed or released where the pointer is.
void SendMiddle(bool down) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
  if (SendInput(1, &input, sizeof input) != 1) Fail("SendInput");
}

void SendMove(POINT point) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Normalised to 0..65535, rounded up so that the system's x * width / 65536
  // lands on the pixel.
  input.mi.dx = static_cast<LONG>((static_cast<long long>(point.x) * 65536 + width - 1) / width);
  input.mi.dy = static_cast<LONG>((static_cast<long long>(point.y) * 65536 + height - 1) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  if (SendInput(1, &input, sizeof input) != 1) Fail("SendInput");
}

// A receiver's CPU time is what it used from just before the first move to
// 500 ms after the pad retrieved the last, less what it uses idle in as
// long (measured over 2 s just before: the options window, for one, has a
// 16 ms refresh timer that costs whether or not anything moves).
struct Measurement {
  double cpuMs = 0;       // beyond idle
  double serverMs = 0;    // the wineserver's, meanwhile, beyond idle
  double idleMsPerS = 0;  // the receiver's idle cost
  long long mouse = 0;
  long long posted = 0;
  long long hostCounted = -1;  // the host's own count; -1 for Drovana
  double seconds = 0;
  double PerEvent() const { return posted > 0 ? cpuMs * 1000.0 / static_cast<double>(posted) : 0; }
  double ServerPerEvent() const { return posted > 0 ? serverMs * 1000.0 / static_cast<double>(posted) : 0; }
};

// The Unix pids of the session's processes that carry input: the
// wineserver and explorer.exe, which owns the virtual desktop's X window and
// turns the X events of the pointer's warps into input of its own.
struct Session {
  unsigned long server = 0;
  unsigned long explorer = 0;
};

// Waits (at most 60 s) until the session has drained what earlier input
// left behind: under load the X events of the warps come back for seconds
// after the last SendInput, and would be counted in the next measurement.
void WaitForQuietSession(const Session& session) {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  unsigned long long server = CpuTime(session.server), explorer = CpuTime(session.explorer);
  int quiet = 0;
  while (quiet < 2 && GetTickCount64() < deadline) {
    const ULONGLONG until = GetTickCount64() + 250;
    while (GetTickCount64() < until) {
      Pump();
      MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    const unsigned long long serverNow = CpuTime(session.server), explorerNow = CpuTime(session.explorer);
    quiet = serverNow - server < 5000000 && explorerNow - explorer < 5000000 ? quiet + 1 : 0;
    server = serverNow;
    explorer = explorerNow;
  }
}

// Sends `events` moves at `rate` a second and measures the process `pid`
// and the wineserver. With `squares`, the middle button is pressed where
// each square starts and released where it ends: each is a gesture of its
// own, drawn with the middle button as its trigger.
Measurement Measure(unsigned long pid, const Session& session, HWND host, int events, int rate, bool squares) {
  static const std::vector<POINT> path = Path();
  const unsigned long server = session.server;
  SendMove(path[0]);
  PumpUntilQuiet(300);
  WaitForQuietSession(session);
  const unsigned long long idleBefore = CpuTime(pid);
  const unsigned long long idleServerBefore = CpuTime(server);
  const ULONGLONG idleStart = GetTickCount64();
  PumpFor(2000);
  const double idleRate =
      static_cast<double>(CpuTime(pid) - idleBefore) / static_cast<double>(GetTickCount64() - idleStart);
  const double idleServerRate =
      static_cast<double>(CpuTime(server) - idleServerBefore) / static_cast<double>(GetTickCount64() - idleStart);

  const unsigned long long before = CpuTime(pid);
  const unsigned long long serverBefore = CpuTime(server);
  const ULONGLONG start = GetTickCount64();
  const LRESULT countBefore = host != nullptr ? SendMessageW(host, kHostCount, 0, 0) : 0;
  const Retrieved first = retrieved;

  LARGE_INTEGER frequency, t0, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&t0);
  int sent = 0;
  while (sent < events) {
    QueryPerformanceCounter(&now);
    const long long due = std::min<long long>(events, (now.QuadPart - t0.QuadPart) * rate / frequency.QuadPart + 1);
    while (sent < due) {
      const std::size_t along = static_cast<std::size_t>(sent) % path.size();
      SendMove(path[along]);
      if (squares && along == 0) SendMiddle(true);
      if (squares && along + 1 == path.size()) SendMiddle(false);
      ++sent;
    }
    Pump();
    MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  if (squares && events % path.size() != 0) SendMiddle(false);
  QueryPerformanceCounter(&now);
  PumpUntilQuiet(300);
  PumpFor(500);
  const unsigned long long after = CpuTime(pid);
  const unsigned long long serverAfter = CpuTime(server);
  const auto elapsed = static_cast<double>(GetTickCount64() - start);

  Measurement m;
  m.cpuMs = (static_cast<double>(after - before) - idleRate * elapsed) / 1e6;
  m.serverMs = (static_cast<double>(serverAfter - serverBefore) - idleServerRate * elapsed) / 1e6;
  m.idleMsPerS = idleRate / 1e3;
  m.mouse = retrieved.mouse - first.mouse;
  m.posted = retrieved.posted - first.posted;
  m.seconds = static_cast<double>(now.QuadPart - t0.QuadPart) / static_cast<double>(frequency.QuadPart);
  if (host != nullptr) m.hostCounted = SendMessageW(host, kHostCount, 0, 0) - countBefore;
  return m;
}

HWND FindOptions() {
  const HWND options = FindWindowA(drovana::win32::kOptionsWindowClass, drovana::win32::kOptionsWindowCaption);
  return options != nullptr && IsWindowVisible(options) ? options : nullptr;
}

// The options window as the Options button opens it, moved beside the pad
// so that all of it shows.
HWND OpenOptions(HWND drovana) {
  PostMessageA(drovana, WM_COMMAND, drovana::win32::kToolbarCommandBase + drovana::kOptionsButton, 0);
  if (!WaitUntil([] { return FindOptions() != nullptr; }, 10000)) Fail("the options window did not open");
  const HWND options = FindOptions();
  RECT frame;
  GetWindowRect(options, &frame);
  SetWindowPos(options, nullptr, GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left), 0, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return options;
}

void ClickButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) Fail("a button of the options window is missing");
  SendMessageW(button, BM_CLICK, 0, 0);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

LRESULT CALLBACK PadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  int events = 0, rate = 0, repetitions = 0;
  unsigned long drovanaPid = 0, hostPid = 0;
  Session session;
  char mode[16] = "";
  const int read = std::sscanf(commandLine, "%d %d %d %lu %lu %lu %lu %15s", &events, &rate, &repetitions, &drovanaPid,
                               &hostPid, &session.server, &session.explorer, mode);
  const bool squares = read == 8 && std::string(mode) == "squares";
  if (read < 7 || (read == 8 && !squares) || events < 1 || rate < 1 || repetitions < 1) {
    Fail(
        "usage: drovana_wine_bench.exe EVENTS RATE REPETITIONS DROVANA-PID HOST-PID WINESERVER-PID EXPLORER-PID "
        "[squares] (Unix pids)");
  }

  HWND drovana = nullptr;
  HWND host = nullptr;
  WaitUntil(
      [&] {
        drovana = FindWindowA(drovana::win32::kMainWindowClass, drovana::win32::kMainWindowCaption);
        host = FindWindowW(kHostClass, nullptr);
        return drovana != nullptr && IsWindowVisible(drovana) && host != nullptr;
      },
      30000);
  if (drovana == nullptr) Fail("Drovana's main window did not appear");
  if (host == nullptr) Fail("the counting host's window did not appear");
  // Drovana's main window away from the pad: only the pad may retrieve
  // the moves, or the count of what the hook posted would miss some.
  SetWindowPos(drovana, nullptr, 600, 320, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  WNDCLASSW padClass = {};
  padClass.lpfnWndProc = PadProc;
  padClass.hInstance = instance;
  padClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  padClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  padClass.lpszClassName = L"DrovanaWineBenchPad";
  RegisterClassW(&padClass);
  const HWND pad =
      CreateWindowExW(WS_EX_TOPMOST, padClass.lpszClassName, L"pad", WS_POPUP | WS_BORDER | WS_VISIBLE, kPad.left,
                      kPad.top, kPad.right - kPad.left, kPad.bottom - kPad.top, nullptr, nullptr, instance, nullptr);
  if (pad == nullptr) Fail("cannot create the pad");
  SetForegroundWindow(pad);
  PumpUntilQuiet(300);

  std::printf("drovana_wine_bench: %d moves at %d a second, %d repetitions%s\n", events, rate, repetitions,
              squares ? ", a gesture (the middle button held) a square" : "");
  std::printf("%-4s %-15s %8s %8s %8s %8s %9s %9s %9s %10s %10s\n", "rep", "receiver", "seconds", "mouse", "posted",
              "counted", "idle ms/s", "cpu ms", "us/event", "server ms", "us/event");
  const char* const names[] = {"drovana-hidden", "drovana-shown", "host"};
  std::vector<double> perEvent[3];
  std::vector<double> serverPerEvent[3];
  std::vector<double> idle[3];
  for (int rep = 1; rep <= repetitions; ++rep) {
    Measurement results[3];
    results[0] = Measure(drovanaPid, session, nullptr, events, rate, squares);

    const HWND options = OpenOptions(drovana);
    results[1] = Measure(drovanaPid, session, nullptr, events, rate, squares);

    // Drovana's hook off ("Enable Drovana" cleared), the host's on.
    ClickButton(options, drovana::win32::kEnableCheckId);
    if (SendMessageW(host, kHostHookMe, 0, 0) != TRUE) Fail("the host could not install the hook");
    results[2] = Measure(hostPid, session, host, events, rate, squares);
    SendMessageW(host, kHostUnhookMe, 0, 0);
    ClickButton(options, drovana::win32::kEnableCheckId);
    ClickButton(options, IDCANCEL);
    if (!WaitUntil([] { return FindOptions() == nullptr; }, 10000)) Fail("the options window did not close");

    for (int i = 0; i < 3; ++i) {
      const Measurement& m = results[i];
      perEvent[i].push_back(m.PerEvent());
      serverPerEvent[i].push_back(m.ServerPerEvent());
      idle[i].push_back(m.idleMsPerS);
      std::printf("%-4d %-15s %8.2f %8lld %8lld %8s %9.2f %9.1f %9.2f %10.1f %10.2f\n", rep, names[i], m.seconds,
                  m.mouse, m.posted, m.hostCounted < 0 ? "-" : std::to_string(m.hostCounted).c_str(), m.idleMsPerS,
                  m.cpuMs, m.PerEvent(), m.serverMs, m.ServerPerEvent());
    }
    std::fflush(stdout);
  }

  const double hostMedian = Median(perEvent[2]);
  std::printf(
      "\nmedians of %d repetitions: CPU time per event its window received, of the receiving process beyond its "
      "idle cost (and of the wineserver meanwhile)\n",
      repetitions);
  for (int i = 0; i < 3; ++i) {
    std::printf("  %-15s %8.2f us/event", names[i], Median(perEvent[i]));
    if (i < 2 && hostMedian > 0)
      std::printf("   %5.2f x the host", Median(perEvent[i]) / hostMedian);
    else
      std::printf("                 ");
    std::printf("   (idle %.2f ms/s; wineserver %.2f us/event)\n", Median(idle[i]), Median(serverPerEvent[i]));
  }
  std::fflush(stdout);
  DestroyWindow(pad);
  return 0;
}
