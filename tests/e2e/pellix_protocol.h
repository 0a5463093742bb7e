// How the end-to-end tests talk to pellix_e2e_host.exe, a window that hosts
// Pellix's tray control and a NavLink the way a program would, and records
// the events they raise. Every command is a message sent to the host's
// window; the answer is the message's result.
#pragma once

#include <windows.h>

namespace drovana::e2e {

enum PellixCommand : UINT {
  kPellixCreate = WM_APP + 1,             // creates and sites both controls: the first failing HRESULT, or S_OK
  kPellixCallTray = WM_APP + 2,           // lParam: a method's dispatch identifier; the HRESULT
  kPellixSetIcon = WM_APP + 3,            // wParam: PellixPicture, set as TrayIcon; the HRESULT
  kPellixIconHandle = WM_APP + 4,         // the handle of the TrayIcon picture
  kPellixGetText = WM_APP + 5,            // wParam: PellixText; the HRESULT; the text goes to the result box
  kPellixRecordCount = WM_APP + 6,        // the number of records so far
  kPellixRecordField = WM_APP + 7,        // wParam: index; lParam: PellixField
  kPellixReleaseTray = WM_APP + 8,        // lets go of the tray control; S_OK
  kPellixReleaseLink = WM_APP + 9,        // lets go of the label; S_OK
  kPellixCanUnload = WM_APP + 10,         // DllCanUnloadNow of the library (created without registration only)
  kPellixAbout = WM_APP + 11,             // posted: calls About, then records kPellixAboutReturned
  kPellixLinkWindow = WM_APP + 12,        // the label's window, from its IOleWindow
  kPellixReactToMouseDown = WM_APP + 13,  // wParam: PellixReaction, for the label's next MouseDown; S_OK
};

// What the host does in its handler of the label's MouseDown, as a program
// that shows a menu or asks a question there would. The handler returns
// when the menu or box ends and records kPellixReactionReturned.
enum PellixReaction : WPARAM { kPellixReactNot = 0, kPellixReactMessageBox = 1, kPellixReactMenu = 2 };

// WM_COPYDATA's dwData, with UTF-16 text (no terminating zero) as data.
enum PellixCopyData : ULONG_PTR {
  kPellixPutToolTip = 1,    // TrayToolTip let; the HRESULT
  kPellixPutCaption = 2,    // NavLink's Caption; the HRESULT
  kPellixPutHyperLink = 3,  // NavLink's HyperLink; the HRESULT
  kPellixIdOfName = 4,      // the tray control's GetIDsOfNames for the name: the identifier it gave
};

enum PellixText : WPARAM { kPellixToolTipText = 0, kPellixCaptionText = 1, kPellixHyperLinkText = 2 };

enum PellixPicture : WPARAM { kPellixGreenIcon = 0, kPellixYellowBitmap = 1 };

// A record: an event's dispatch identifier and arguments, or the return
// from About.
enum PellixField : LPARAM { kPellixId = 0, kPellixButton = 1, kPellixX = 2, kPellixY = 3, kPellixShift = 4 };
constexpr LONG kPellixAboutReturned = 0x7E2E0001;
constexpr LONG kPellixReactionReturned = 0x7E2E0002;  // its button field: the menu's choice or the box's answer
constexpr LONG kPellixOkClicked = 0x7E2E0003;         // the host's own OK button was clicked

constexpr const wchar_t* kPellixHostClass = L"DrovanaE2ePellixHost";
constexpr int kPellixResultBox = 1000;  // an edit box of the host window holding the last text asked for
constexpr int kPellixOkButton = 1001;   // a push button "OK" of the host window
// The caption of the message box the host shows from MouseDown.
constexpr const wchar_t* kPellixQuestionCaption = L"Pellix e2e question";

// The colours of the pictures: the host window's own icon, which the tray
// control shows until it is given another, an icon and a bitmap.
constexpr COLORREF kPellixWindowIconColour = RGB(0xC0, 0x20, 0xA0);
constexpr COLORREF kPellixGreenColour = RGB(0x20, 0xA0, 0x40);
constexpr COLORREF kPellixYellowColour = RGB(0xF0, 0xD0, 0x10);

// Where the host puts itself and the label, clear of the taskbar.
constexpr RECT kPellixHostRect = {40, 540, 460, 700};
constexpr POINT kPellixLinkPosition = {16, 16};
// The host's OK button, in client coordinates, right of any caption the
// tests give the label; and the screen point of the menu's top left
// corner, clear of both.
constexpr RECT kPellixOkRect = {320, 12, 400, 40};
constexpr POINT kPellixMenuPosition = {260, 440};
// The label's name in the host.
constexpr const wchar_t* kPellixLinkName = L"lnkHome";
// What the host writes, started with no arguments, as a link opens it.
constexpr const wchar_t* kPellixOpenedFile = L"pellix-opened.txt";

}  // namespace drovana::e2e
