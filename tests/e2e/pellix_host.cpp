// pellix_e2e_host.exe: a window that hosts Pellix's controls as a program
// would, for the end-to-end tests.
//   pellix_e2e_host.exe progid <caption>   creates them by ProgID (the library must be registered)
//   pellix_e2e_host.exe noreg <caption>    creates them from Pellix.dll in its own folder, unregistered
//   pellix_e2e_host.exe                    a link's target: adds a line to pellix-opened.txt and ends
// The commands are in pellix_protocol.h.
#include <olectl.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "members.h"
#include "pellix_host_win32.h"
#include "pellix_ids.h"
#include "pellix_protocol.h"

namespace drovana::e2e {
namespace {

using pellix::HostedControl;

struct Record {
  LONG id;
  LONG button;
  LONG x;
  LONG y;
  LONG shift;
};

struct Host {
  bool byProgId = false;
  std::shared_ptr<pellix::ControlLibrary> library;
  std::unique_ptr<HostedControl> tray;
  std::unique_ptr<HostedControl> link;
  std::vector<Record> records;
  PellixReaction reaction = kPellixReactNot;  // to the label's next MouseDown
  HWND window = nullptr;
  HWND resultBox = nullptr;
};

Host* host = nullptr;

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring file(path, length);
  return file.substr(0, file.find_last_of(L'\\') + 1);
}

HBITMAP SolidBitmap(COLORREF colour, int width, int height) {
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const HBRUSH brush = CreateSolidBrush(colour);
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// An opaque icon of one colour, so that the tests can find it on the screen.
HICON SolidIcon(COLORREF colour) {
  const int width = GetSystemMetrics(SM_CXSMICON);
  const int height = GetSystemMetrics(SM_CYSMICON);
  ICONINFO info = {};
  info.fIcon = TRUE;
  info.hbmColor = SolidBitmap(colour, width, height);
  info.hbmMask = SolidBitmap(RGB(0, 0, 0), width, height);  // all opaque
  const HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

IPictureDisp* Picture(PellixPicture kind) {
  PICTDESC description = {};
  description.cbSizeofstruct = sizeof description;
  if (kind == kPellixGreenIcon) {
    description.picType = PICTYPE_ICON;
    description.icon.hicon = SolidIcon(kPellixGreenColour);
  } else {
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = SolidBitmap(kPellixYellowColour, 16, 16);
  }
  IPictureDisp* picture = nullptr;
  OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture));
  return picture;
}

void OnTrayEvent(DISPID id, const DISPPARAMS& arguments) {
  pellix::TrayEvent event{};
  if (!pellix::DecodeTrayEvent(id, arguments, event)) {
    host->records.push_back({id, -1, -1, -1, -1});
    return;
  }
  host->records.push_back({event.id, event.button, static_cast<LONG>(event.x), static_cast<LONG>(event.y), 0});
}

// The reaction the tests asked for, from inside the MouseDown handler: a
// menu or a message box runs its own message loop and takes the mouse, so
// the button's release never reaches the label.
void React(PellixReaction reaction) {
  LONG answer = 0;
  if (reaction == kPellixReactMessageBox) {
    answer = MessageBoxW(host->window, L"Go on?", kPellixQuestionCaption, MB_OK);
  } else if (reaction == kPellixReactMenu) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"First");
    AppendMenuW(menu, MF_STRING, 2, L"Second");
    answer = static_cast<LONG>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, kPellixMenuPosition.x,
                                              kPellixMenuPosition.y, 0, host->window, nullptr));
    DestroyMenu(menu);
  } else {
    return;
  }
  host->records.push_back({kPellixReactionReturned, answer, 0, 0, 0});
}

void OnLinkEvent(DISPID id, const DISPPARAMS& arguments) {
  pellix::LinkHostEvent event{};
  if (!pellix::DecodeLinkEvent(id, arguments, event)) {
    host->records.push_back({id, -1, -1, -1, -1});
    return;
  }
  host->records.push_back(
      {event.id, event.button, static_cast<LONG>(event.x), static_cast<LONG>(event.y), event.shift});
  if (id == pellix::link::kMouseDown) React(std::exchange(host->reaction, kPellixReactNot));
}

HRESULT CreateByProgId(const wchar_t* progId, IDispatch** control) {
  CLSID classId = {};
  const HRESULT result = CLSIDFromProgID(progId, &classId);
  if (FAILED(result)) return result;
  return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(control));
}

HRESULT CreateBothControls() {
  if (host->tray != nullptr || host->link != nullptr) return E_UNEXPECTED;
  if (host->byProgId) {
    IDispatch* tray = nullptr;
    IDispatch* link = nullptr;
    HRESULT result = CreateByProgId(pellix::kTrayProgId, &tray);
    if (SUCCEEDED(result)) {
      result = HostedControl::Site(tray, host->window, L"theTray", pellix::kTrayEventsId, OnTrayEvent, host->tray);
      tray->Release();
    }
    if (FAILED(result)) return result;
    result = CreateByProgId(pellix::kLinkProgId, &link);
    if (SUCCEEDED(result)) {
      result = HostedControl::Site(link, host->window, kPellixLinkName, pellix::kLinkEventsId, OnLinkEvent, host->link);
      link->Release();
    }
    return result;
  }
  HRESULT result = S_OK;
  if (host->library == nullptr) host->library = pellix::ControlLibrary::LoadBesideProgram(result);
  if (FAILED(result)) return result;
  result = HostedControl::Create(host->library, pellix::kTrayClassId, host->window, L"theTray", pellix::kTrayEventsId,
                                 OnTrayEvent, host->tray);
  if (FAILED(result)) return result;
  return HostedControl::Create(host->library, pellix::kLinkClassId, host->window, kPellixLinkName,
                               pellix::kLinkEventsId, OnLinkEvent, host->link);
}

HWND LinkWindow();

// Both controls, the label placed where the tests expect it.
HRESULT CreateControls() {
  const HRESULT result = CreateBothControls();
  if (SUCCEEDED(result)) {
    SetWindowPos(LinkWindow(), nullptr, kPellixLinkPosition.x, kPellixLinkPosition.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return result;
}

HWND LinkWindow() {
  if (host->link == nullptr) return nullptr;
  IOleWindow* oleWindow = nullptr;
  HWND window = nullptr;
  if (SUCCEEDED(host->link->Control()->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)))) {
    oleWindow->GetWindow(&window);
    oleWindow->Release();
  }
  return window;
}

LRESULT OnCopyData(const COPYDATASTRUCT& data) {
  const std::wstring text(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
  switch (data.dwData) {
    case kPellixPutToolTip:
      return host->tray != nullptr ? host->tray->PutText(pellix::tray::kTrayToolTip, text) : E_UNEXPECTED;
    case kPellixPutCaption:
      return host->link != nullptr ? host->link->PutText(pellix::link::kCaption, text) : E_UNEXPECTED;
    case kPellixPutHyperLink:
      return host->link != nullptr ? host->link->PutText(pellix::link::kHyperLink, text) : E_UNEXPECTED;
    case kPellixIdOfName: {
      if (host->tray == nullptr) return E_UNEXPECTED;
      DISPID id = 0;
      host->tray->IdOfName(text, id);
      return id;
    }
    default:
      return E_INVALIDARG;
  }
}

LRESULT OnGetText(PellixText which) {
  HostedControl* control = which == kPellixToolTipText ? host->tray.get() : host->link.get();
  if (control == nullptr) return E_UNEXPECTED;
  const pellix::DispId id = which == kPellixToolTipText   ? pellix::tray::kTrayToolTip
                            : which == kPellixCaptionText ? pellix::link::kCaption
                                                          : pellix::link::kHyperLink;
  std::wstring text;
  const HRESULT result = control->GetText(id, text);
  SetWindowTextW(host->resultBox, text.c_str());
  return result;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kPellixCreate:
      return CreateControls();
    case kPellixCallTray:
      return host->tray != nullptr ? host->tray->Call(static_cast<pellix::DispId>(lParam)) : E_UNEXPECTED;
    case kPellixSetIcon: {
      if (host->tray == nullptr) return E_UNEXPECTED;
      IPictureDisp* picture = Picture(static_cast<PellixPicture>(wParam));
      const HRESULT result = host->tray->PutReference(pellix::tray::kTrayIcon, picture);
      if (picture != nullptr) picture->Release();
      return result;
    }
    case kPellixIconHandle: {
      IDispatch* object = nullptr;
      if (host->tray == nullptr || FAILED(host->tray->GetReference(pellix::tray::kTrayIcon, &object)) ||
          object == nullptr) {
        return 0;
      }
      IPicture* picture = nullptr;
      OLE_HANDLE handle = 0;
      if (SUCCEEDED(object->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)))) {
        picture->get_Handle(&handle);
        picture->Release();
      }
      object->Release();
      return static_cast<LRESULT>(handle);
    }
    case kPellixGetText:
      return OnGetText(static_cast<PellixText>(wParam));
    case kPellixRecordCount:
      return static_cast<LRESULT>(host->records.size());
    case kPellixRecordField: {
      if (wParam >= host->records.size()) return -1;
      const Record& record = host->records[wParam];
      const LONG fields[] = {record.id, record.button, record.x, record.y, record.shift};
      return lParam >= 0 && lParam < 5 ? fields[lParam] : -1;
    }
    case kPellixReleaseTray:
      host->tray.reset();
      return S_OK;
    case kPellixReleaseLink:
      host->link.reset();
      return S_OK;
    case kPellixCanUnload:
      return host->library != nullptr ? host->library->CanUnloadNow() : E_UNEXPECTED;
    case kPellixAbout:
      if (host->tray != nullptr) {
        host->tray->Call(pellix::tray::kAbout);
        host->records.push_back({kPellixAboutReturned, 0, 0, 0, 0});
      }
      return 0;
    case kPellixLinkWindow:
      return reinterpret_cast<LRESULT>(LinkWindow());
    case kPellixReactToMouseDown:
      host->reaction = static_cast<PellixReaction>(wParam);
      return S_OK;
    case WM_COMMAND:
      if (LOWORD(wParam) == kPellixOkButton && HIWORD(wParam) == BN_CLICKED) {
        host->records.push_back({kPellixOkClicked, 0, 0, 0, 0});
      }
      return 0;
    case WM_COPYDATA:
      return OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_DESTROY:
      // The controls go before the window they are sited on.
      host->link.reset();
      host->tray.reset();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Started by a link: leaves a trace and ends.
int Opened() {
  std::ofstream out((ProgramFolder() + kPellixOpenedFile).c_str(), std::ios::binary | std::ios::app);
  out << "opened\r\n";
  return 0;
}

}  // namespace
}  // namespace drovana::e2e

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace drovana::e2e;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count < 3) return Opened();
  const std::wstring role = arguments[1];
  const std::wstring caption = arguments[2];
  LocalFree(arguments);
  if (role != L"progid" && role != L"noreg") return 2;

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
  Host state;
  state.byProgId = role == L"progid";
  host = &state;

  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kPellixHostClass;
  // The tray control shows its host window's icon until it is given one.
  windowClass.hIcon = SolidIcon(kPellixWindowIconColour);
  windowClass.hIconSm = SolidIcon(kPellixWindowIconColour);
  RegisterClassExW(&windowClass);
  const RECT& r = kPellixHostRect;
  state.window = CreateWindowExW(0, kPellixHostClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
  if (state.window == nullptr) return 4;
  state.resultBox =
      CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 16, 80, 380, 22, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPellixResultBox)), instance, nullptr);
  const RECT& ok = kPellixOkRect;
  CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, ok.left, ok.top, ok.right - ok.left,
                  ok.bottom - ok.top, state.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPellixOkButton)),
                  instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  host = nullptr;
  CoUninitialize();
  return 0;
}
