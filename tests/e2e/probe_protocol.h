// How the end-to-end tests talk to drovana_e2e_probe.exe, the small program
// that stands in for Drovana's main window (the "host", which installs the
// hook and receives what it posts) and for an ordinary application window
// under the pointer (the "pad"). Every command is a message sent to the
// probe's window; the answer is the message's result.
#pragma once

#include <windows.h>

namespace drovana::e2e {

// Every role records the messages it watches, in arrival order: the host
// the hook's private messages, the pad the mouse messages it retrieves,
// the keypad the key messages.
struct ProbeRecord {
  UINT message;
  LONG x;  // host: wParam; pad: screen x of the cursor when the message was queued; keypad: the key
  LONG y;  // host: lParam; pad: screen y; keypad: 1 while Ctrl was down as the message was queued
};

enum ProbeCommand : UINT {
  kProbeHookMe = WM_APP + 1,        // HookMe(this window): its result, or kProbeCallFailed
  kProbeUnhookMe = WM_APP + 2,      // UnhookMe(): its result, or kProbeCallFailed
  kProbeRecordCount = WM_APP + 3,   // the number of records so far
  kProbeRecordField = WM_APP + 4,   // wParam: record index; lParam: 0 message, 1 x, 2 y
  kProbeMark = WM_APP + 5,          // posted with a token in wParam; remembered in queue order
  kProbeLastMark = WM_APP + 6,      // the token of the last kProbeMark handled
  kProbeCover = WM_APP + 7,         // pad: shows a small window of its own under the pointer, or removes it
  kProbeLibraryBase = WM_APP + 8,   // host: where the hook library sits in this process; 0 if not loaded
  kProbeFullScreen = WM_APP + 9,    // pad: covers the whole screen, or goes back to kPadRect; stays in front
  kProbeWindowState = WM_APP + 10,  // the window's state: kProbeMinimized, kProbeMaximized, kProbeTopmost
  kProbeRestore = WM_APP + 11,      // keypad: back to kKeypadRect, restored and not always on top
};

constexpr LRESULT kProbeMinimized = 1;
constexpr LRESULT kProbeMaximized = 2;
constexpr LRESULT kProbeTopmost = 4;

// What kProbeHookMe and kProbeUnhookMe return when the library could not be
// bound; no export returns it.
constexpr LRESULT kProbeCallFailed = -0x7E2E;

constexpr const wchar_t* kProbeWindowClass = L"DrovanaE2eProbe";

// The pad sits away from the virtual desktop's taskbar at the bottom and
// from the hosts, which line up along the right.
constexpr RECT kPadRect = {40, 40, 640, 540};
// The keypad, an ordinary window with a frame, lies right of the pad and
// below the hosts' first slot.
constexpr RECT kKeypadRect = {660, 200, 1000, 600};
constexpr int kHostLeft = 680;
constexpr int kHostTop = 40;
constexpr int kHostWidth = 300;
constexpr int kHostHeight = 120;

}  // namespace drovana::e2e
