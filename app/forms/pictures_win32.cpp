#include "forms/pictures_win32.h"

#include <cmath>

namespace drovana::win32 {

namespace {

// Drawn in a 24-unit square, scaled to the picture's size.
class Sketch {
 public:
  Sketch(HDC dc, int left, int size) : dc_(dc), left_(left), scale_(size / 24.0) {}

  int X(double x) const { return left_ + static_cast<int>(std::lround(x * scale_)); }
  int Y(double y) const { return static_cast<int>(std::lround(y * scale_)); }
  int W(double w) const { return std::max(1, static_cast<int>(std::lround(w * scale_))); }

  void Rect(double x, double y, double w, double h, COLORREF fill, COLORREF edge) {
    Use(fill, edge, 1);
    Rectangle(dc_, X(x), Y(y), X(x + w), Y(y + h));
  }
  void Polygon(const POINT* points, int count, COLORREF fill, COLORREF edge) {
    Use(fill, edge, 1);
    ::Polygon(dc_, points, count);
  }
  void Line(double x1, double y1, double x2, double y2, COLORREF colour, double width) {
    Use(colour, colour, width);
    MoveToEx(dc_, X(x1), Y(y1), nullptr);
    LineTo(dc_, X(x2), Y(y2));
  }
  void Circle(double cx, double cy, double r, COLORREF fill, COLORREF edge) {
    Use(fill, edge, 1);
    Ellipse(dc_, X(cx - r), Y(cy - r), X(cx + r), Y(cy + r));
  }
  POINT P(double x, double y) const { return {X(x), Y(y)}; }

  // A green plus in the lower right corner: "add".
  void Plus() {
    Circle(18, 18, 5.5, RGB(0x2E, 0x9E, 0x3C), RGB(0x1B, 0x6B, 0x27));
    Line(15, 18, 21, 18, RGB(255, 255, 255), 2);
    Line(18, 15, 18, 21, RGB(255, 255, 255), 2);
  }

  ~Sketch() { Release(); }

 private:
  void Use(COLORREF fill, COLORREF edge, double width) {
    Release();
    brush_ = CreateSolidBrush(fill);
    pen_ = CreatePen(PS_SOLID, W(width), edge);
    SelectObject(dc_, brush_);
    SelectObject(dc_, pen_);
  }
  void Release() {
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    if (brush_ != nullptr) DeleteObject(brush_);
    if (pen_ != nullptr) DeleteObject(pen_);
    brush_ = nullptr;
    pen_ = nullptr;
  }

  HDC dc_;
  int left_;
  double scale_;
  HBRUSH brush_ = nullptr;
  HPEN pen_ = nullptr;
};

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr COLORREF kPurple = RGB(0x4B, 0x2E, 0x83);

// A folder: a group.
void Folder(Sketch& s) {
  const POINT back[] = {s.P(2, 5), s.P(9, 5), s.P(11, 7), s.P(20, 7), s.P(20, 19), s.P(2, 19)};
  s.Polygon(back, 6, RGB(0xF2, 0xC2, 0x4E), RGB(0xA8, 0x7A, 0x12));
  s.Rect(2, 9, 18, 10, RGB(0xF7, 0xD6, 0x7A), RGB(0xA8, 0x7A, 0x12));
}

// A stroke to the right, then down: a pattern.
void Stroke(Sketch& s) {
  s.Line(3, 6, 14, 6, kPurple, 2.5);
  s.Line(14, 6, 14, 14, kPurple, 2.5);
  const POINT head[] = {s.P(10, 13), s.P(18, 13), s.P(14, 18)};
  s.Polygon(head, 3, kPurple, kPurple);
  s.Circle(3, 6, 2, kPurple, kPurple);
}

void Draw(HDC dc, int index, int left, int size) {
  Sketch s(dc, left, size);
  switch (index) {
    case kAddGroupImg:
      Folder(s);
      s.Plus();
      break;
    case kAddPatternImg:
      Stroke(s);
      s.Plus();
      break;
    case kEditImg: {
      // A pencil, point down to the left.
      const POINT body[] = {s.P(15, 3), s.P(21, 9), s.P(9, 21), s.P(3, 15)};
      s.Polygon(body, 4, RGB(0xF0, 0xA8, 0x30), RGB(0x8A, 0x55, 0x0C));
      const POINT tip[] = {s.P(3, 15), s.P(9, 21), s.P(2, 22)};
      s.Polygon(tip, 3, RGB(0xF3, 0xDD, 0xB8), RGB(0x8A, 0x55, 0x0C));
      s.Line(15, 3, 21, 9, RGB(0xD0, 0x50, 0x60), 2);
      break;
    }
    case kRemoveImg:
      s.Line(5, 5, 19, 19, RGB(0xC6, 0x28, 0x28), 3.5);
      s.Line(19, 5, 5, 19, RGB(0xC6, 0x28, 0x28), 3.5);
      break;
    case kOptionsImg:
      // Three sliders.
      for (int i = 0; i < 3; ++i) {
        const double y = 6 + 6 * i;
        const double knob = i == 1 ? 15 : (i == 0 ? 8 : 12);
        s.Line(3, y, 21, y, RGB(0x55, 0x55, 0x55), 1.5);
        s.Rect(knob - 2, y - 3, 4, 6, kPurple, kPurple);
      }
      break;
    default:
      break;
  }
}

}  // namespace

HIMAGELIST MakeToolbarPictures(int size) {
  const HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kToolbarPictureCount, 0);
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP strip = CreateCompatibleBitmap(screen, size * kToolbarPictureCount, size);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, strip);
  const HBRUSH mask = CreateSolidBrush(kMask);
  const RECT all = {0, 0, size * kToolbarPictureCount, size};
  FillRect(dc, &all, mask);
  DeleteObject(mask);
  for (int i = 0; i < kToolbarPictureCount; ++i) Draw(dc, i, i * size, size);
  SelectObject(dc, old);
  DeleteDC(dc);
  ImageList_AddMasked(list, strip, kMask);
  DeleteObject(strip);
  return list;
}

}  // namespace drovana::win32
