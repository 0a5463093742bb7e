#include "forms/ui_win32.h"

#include <cstring>

namespace drovana::win32 {

HFONT VerdanaFont() {
  static const HFONT font = [] {
    LOGFONTA description = {};
    // 8 points at the 96 pixels per inch the program works in.
    description.lfHeight = -MulDiv(8, 96, 72);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(description.lfFaceName, "Verdana", LF_FACESIZE);
    return CreateFontIndirectA(&description);
  }();
  return font;
}

HWND CreateControl(HWND parent, const char* className, std::string_view text, DWORD style, int x, int y, int width,
                   int height, int id, DWORD exStyle) {
  const HWND control = CreateWindowExA(exStyle, className, std::string(text).c_str(), WS_CHILD | WS_VISIBLE | style, x,
                                       y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(VerdanaFont()), FALSE);
  return control;
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form == nullptr || form->window_ != window) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = 0;
  Guarded([&] { result = form->Handle(message, wParam, lParam); });
  return result;
}

namespace {

void AppendText(std::vector<WORD>& words, const wchar_t* text) {
  for (; *text != L'\0'; ++text) words.push_back(static_cast<WORD>(*text));
  words.push_back(0);
}

}  // namespace

std::vector<WORD> DialogTemplate(const wchar_t* caption) {
  DLGTEMPLATE header = {};
  header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  header.cx = 100;
  header.cy = 100;
  std::vector<WORD> words((sizeof header + 1) / sizeof(WORD));
  std::memcpy(words.data(), &header, sizeof header);
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  AppendText(words, caption);
  words.push_back(8);  // point size of the dialog's font, which every control uses
  AppendText(words, L"Verdana");
  return words;
}

HWND MakeControl(HWND dialog, const char* windowClass, const char* text, DWORD style, DWORD extendedStyle, int id,
                 Box box) {
  const HWND control = CreateWindowExA(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, box.x, box.y,
                                       box.width, box.height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleA(nullptr), nullptr);
  const auto font = static_cast<WPARAM>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (control != nullptr && font != 0) SendMessageA(control, WM_SETFONT, font, FALSE);
  return control;
}

void PlaceDialog(HWND dialog, HWND owner, int clientWidth, int clientHeight) {
  RECT frame = {0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT around = area;
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  int left = (around.left + around.right - width) / 2;
  int top = (around.top + around.bottom - height) / 2;
  if (left + width > area.right) left = area.right - width;
  if (top + height > area.bottom) top = area.bottom - height;
  if (left < area.left) left = area.left;
  if (top < area.top) top = area.top;
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TextOf(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetText(HWND window, std::string_view text) { SetWindowTextA(window, std::string(text).c_str()); }

void FormWindow::RegisterDialogClass(HINSTANCE instance, const char* className) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
}

void FormWindow::CreateDialogWindow(HINSTANCE instance, const char* className, const char* caption, int width,
                                    int height) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  window_ = CreateWindowExA(exStyle, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance, this);
}

void RunModal(HWND owner, const HWND& window, const bool& closed) {
  RECT ownerRect = {};
  GetWindowRect(owner, &ownerRect);
  SetWindowPos(window, nullptr, ownerRect.left + 24, ownerRect.top + 24, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  MSG message = {};
  while (!closed && window != nullptr) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the main loop must see the quit too.
      PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
      break;
    }
    if (window != nullptr && IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  EnableWindow(owner, TRUE);
  if (IsWindowVisible(owner)) SetForegroundWindow(owner);
}

}  // namespace drovana::win32
