// Wine draws its own parts with fonts of its own: the caption buttons are
// Marlett's glyphs, and dialogs are Tahoma. When Wine cannot find them it
// picks another font without a word, and every screenshot shows the
// caption buttons as letters. The prefix's fonts come from run_e2e.sh.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace drovana::e2e {
namespace {

// The face a device context really draws with when asked for this one.
std::wstring FaceChosenFor(const wchar_t* name, BYTE charset) {
  LOGFONTW description = {};
  description.lfHeight = -12;
  description.lfCharSet = charset;
  lstrcpynW(description.lfFaceName, name, LF_FACESIZE);
  const HFONT font = CreateFontIndirectW(&description);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return face;
}

TEST(Fonts, CaptionButtonsHaveMarlett) { EXPECT_EQ(FaceChosenFor(L"Marlett", SYMBOL_CHARSET), L"Marlett"); }

TEST(Fonts, DialogsHaveTahoma) { EXPECT_EQ(FaceChosenFor(L"Tahoma", DEFAULT_CHARSET), L"Tahoma"); }

}  // namespace
}  // namespace drovana::e2e
