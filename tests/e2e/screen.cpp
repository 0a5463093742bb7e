#include "screen.h"

#include <cstdint>
#include <fstream>

#include "desktop.h"

namespace drovana::e2e {

RECT TaskbarRect() {
  RECT rect = {0, 748, 1024, 768};
  if (const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr)) GetWindowRect(taskbar, &rect);
  return rect;
}

std::vector<COLORREF> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<COLORREF> pixels;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* bgra = static_cast<const std::uint8_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels.push_back(RGB(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]));
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::vector<POINT> TrayIcons(COLORREF colour) {
  const RECT bar = TaskbarRect();
  const LONG row = (bar.top + bar.bottom) / 2;
  const std::vector<COLORREF> pixels = ScreenPixels({bar.left, row, bar.right, row + 1});
  std::vector<POINT> icons;
  int run = 0;
  for (int x = static_cast<int>(pixels.size()) - 1; x >= -1; --x) {
    if (x >= 0 && pixels[static_cast<std::size_t>(x)] == colour) {
      ++run;
      continue;
    }
    if (run >= 8) icons.push_back({bar.left + x + 1 + run / 2, row});
    run = 0;
  }
  return icons;
}

std::optional<POINT> WaitForOneIcon(COLORREF colour) {
  std::vector<POINT> icons;
  if (!WaitUntil([&] { return (icons = TrayIcons(colour)).size() == 1; })) return std::nullopt;
  return icons[0];
}

bool WaitForNoIcon(COLORREF colour) {
  return WaitUntil([&] { return TrayIcons(colour).empty(); });
}

std::wstring ShownToolTip() {
  HWND tip = nullptr;
  while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) != nullptr) {
    if (!IsWindowVisible(tip)) continue;
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(tip, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, &length) &&
        length > 0) {
      return text;
    }
  }
  return {};
}

std::wstring ToolTipAt(POINT icon) {
  if (!MovePointer({icon.x - 300, icon.y - 300})) return L"<the pointer did not move>";
  if (!WaitUntil([] { return ShownToolTip().empty(); })) return L"<an earlier tool tip stayed>";
  if (!MovePointer(icon)) return L"<the pointer did not move>";
  std::wstring text;
  if (!WaitUntil([&] { return !(text = ShownToolTip()).empty(); })) return L"<no tool tip showed>";
  return text;
}

void SaveAreaShot(const std::wstring& name, RECT area) {
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&area, &area, &screen);
  const std::vector<COLORREF> pixels = ScreenPixels(area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  std::ofstream out((ProgramDirectory() + name).c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  std::vector<char> line(static_cast<std::size_t>(stride));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels[static_cast<std::size_t>(y * width + x)];
      line[static_cast<std::size_t>(3 * x)] = static_cast<char>(GetBValue(c));
      line[static_cast<std::size_t>(3 * x + 1)] = static_cast<char>(GetGValue(c));
      line[static_cast<std::size_t>(3 * x + 2)] = static_cast<char>(GetRValue(c));
    }
    out.write(line.data(), stride);
  }
}

void SaveScreenshot(const std::wstring& name) {
  SaveAreaShot(name, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void SaveWindowShot(const std::wstring& name, HWND window, int margin) {
  // Painted anew with every change made so far (a window repaints only
  // when its program next looks at its messages, and Wine shows what was
  // painted a moment later): the picture is taken once the screen there has
  // stayed the same for a while.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rect = {};
  GetWindowRect(window, &rect);
  InflateRect(&rect, margin, margin);
  constexpr ULONGLONG kSettled = 300;
  std::vector<COLORREF> last;
  ULONGLONG since = GetTickCount64();
  (void)WaitUntil(
      [&] {
        std::vector<COLORREF> now = ScreenPixels(rect);
        if (now != last) {
          last = std::move(now);
          since = GetTickCount64();
        }
        return GetTickCount64() - since >= kSettled;
      },
      3000);
  SaveAreaShot(name, rect);
}

}  // namespace drovana::e2e
