// frmAbout on Windows: a modal dialog built in memory, laid out at load by
// LayOutAbout from the sizes of its texts in the dialog's font.
#include "about_box_win32.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "about_box.h"
#include "com_win32.h"
#include "navlink_win32.h"
#include "pellix_ids.h"

namespace drovana::pellix {
namespace {

constexpr int kLogoPixels = 48;
constexpr DWORD kAboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

struct AboutState {
  HBITMAP logo = nullptr;
  HFONT titleFont = nullptr;
};

void Append(std::vector<WORD>& words, std::u16string_view text) {
  words.insert(words.end(), text.begin(), text.end());
  words.push_back(0);
}

// A dialog template with no items: the box makes its windows at load.
std::vector<WORD> DialogTemplate() {
  DLGTEMPLATE header = {};
  header.style = kAboutStyle;
  header.cx = 200;
  header.cy = 100;
  std::vector<WORD> words((sizeof header + 1) / sizeof(WORD));
  std::memcpy(words.data(), &header, sizeof header);
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  Append(words, kAboutCaption);
  words.push_back(8);  // point size
  Append(words, u"MS Shell Dlg");
  return words;
}

// The library's logo: a notification area with an icon in it, under a P.
HBITMAP CreateLogo() {
  const HDC screen = GetDC(nullptr);
  const HBITMAP logo = CreateCompatibleBitmap(screen, kLogoPixels, kLogoPixels);
  const HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (logo == nullptr || dc == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return logo;
  }
  const HGDIOBJ oldBitmap = SelectObject(dc, logo);
  const auto fill = [dc](RECT rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  };
  fill({0, 0, kLogoPixels, kLogoPixels}, RGB(32, 64, 128));
  fill({0, 36, kLogoPixels, kLogoPixels}, RGB(208, 216, 232));
  fill({34, 39, 42, 47}, RGB(248, 192, 32));
  const HFONT font = CreateFontW(-30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
  const HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  RECT upper = {0, 0, kLogoPixels, 36};
  DrawTextW(dc, L"P", 1, &upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return logo;
}

HWND Child(HWND dialog, const wchar_t* windowClass, std::u16string_view text, DWORD style, int id, HFONT font) {
  const std::wstring title = com::ToWide(text);
  const HWND child = CreateWindowExW(0, windowClass, title.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), com::Module(), nullptr);
  if (child != nullptr && font != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// Dots per inch, across and down.
struct Dpi {
  int x;
  int y;
};

Extent Measure(HWND window, Dpi resolution) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return {PixelsToTwips(rect.right - rect.left, resolution.x), PixelsToTwips(rect.bottom - rect.top, resolution.y)};
}

// Sizes a label to its text, as an auto-sized label is.
Extent FitLabel(HWND label, HFONT font, Dpi resolution) {
  wchar_t text[256] = {};
  const int length = GetWindowTextW(label, text, 256);
  const HDC dc = GetDC(label);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text, length, &size);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return Measure(label, resolution);
}

void PlaceWindow(HWND window, const Place& place, Dpi resolution) {
  SetWindowPos(window, nullptr, TwipsToPixels(place.left, resolution.x), TwipsToPixels(place.top, resolution.y),
               TwipsToPixels(place.width, resolution.x), TwipsToPixels(place.height, resolution.y),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Over the owner while it shows, else in the middle of the work area; never off it.
void Centre(HWND dialog, HWND owner, int width, int height) {
  RECT area = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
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

// Form_Load: make the windows, measure them and lay the box out.
void Load(HWND dialog, AboutState& state) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW title = {};
  GetObjectW(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof title, &title);
  title.lfWeight = FW_BOLD;
  state.titleFont = CreateFontIndirectW(&title);

  const HDC screen = GetDC(nullptr);
  const Dpi resolution = {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);

  AboutMeasures measures;
  state.logo = CreateLogo();
  // imgMain: the logo at its own size, not stretched.
  const HWND image = Child(dialog, L"STATIC", u"", SS_BITMAP, kAboutImageId, nullptr);
  SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(state.logo));
  measures.image = Measure(image, resolution);

  HWND labels[kAboutLabels.size()];
  for (std::size_t i = 0; i < kAboutLabels.size(); ++i) {
    const HFONT labelFont = i == 0 && state.titleFont != nullptr ? state.titleFont : font;
    labels[i] = Child(dialog, L"STATIC", kAboutLabels[i], SS_LEFT | SS_NOPREFIX,
                      kAboutFirstLabelId + static_cast<int>(i), labelFont);
    measures.labels[i] = FitLabel(labels[i], labelFont, resolution);
  }
  const std::wstring address = com::ToWide(kAboutLink);
  const HWND link = CreateLinkWindow(dialog, 0, 0, kAboutLinkId, address, address, font, {});
  measures.link = Measure(link, resolution);
  const HWND ok = Child(dialog, L"BUTTON", kAboutOk, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, font);

  RECT outer = {};
  RECT inner = {};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  measures.frame = {PixelsToTwips((outer.right - outer.left) - inner.right, resolution.x),
                    PixelsToTwips((outer.bottom - outer.top) - inner.bottom, resolution.y)};

  const AboutLayout layout = LayOutAbout(measures);
  PlaceWindow(image, layout.image, resolution);
  for (std::size_t i = 0; i < kAboutLabels.size(); ++i) PlaceWindow(labels[i], layout.labels[i], resolution);
  PlaceWindow(link, layout.link, resolution);
  PlaceWindow(ok, layout.ok, resolution);
  Centre(dialog, GetWindow(dialog, GW_OWNER), TwipsToPixels(layout.window.width, resolution.x),
         TwipsToPixels(layout.window.height, resolution.y));
  SetFocus(ok);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    switch (message) {
      case WM_INITDIALOG:
        Load(dialog, *reinterpret_cast<AboutState*>(lParam));
        return FALSE;  // the focus is set
      case WM_COMMAND:
        // cmdOK_Click, and the close box or Escape likewise.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    EndDialog(dialog, IDCANCEL);  // nothing may cross into the system's call
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowAboutBox(HWND owner) {
  const com::ModuleObject counted;  // the library stays while the box shows
  AboutState state;
  try {
    const std::vector<WORD> dialogTemplate = DialogTemplate();
    DialogBoxIndirectParamW(com::Module(), reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), owner, AboutProc,
                            reinterpret_cast<LPARAM>(&state));
  } catch (...) {
  }
  if (state.logo != nullptr) DeleteObject(state.logo);
  if (state.titleFont != nullptr) DeleteObject(state.titleFont);
}

}  // namespace drovana::pellix
