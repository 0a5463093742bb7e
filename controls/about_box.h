// The about box's texts and its load-time layout, free of Windows. Lengths
// are in twips, as the box is designed; about_box_win32.cpp measures the
// texts, converts and places the windows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace drovana::pellix {

inline constexpr std::u16string_view kAboutCaption = u"Korvane Pellix";
// lbl(0) to lbl(3), top to bottom; lbl(2) is meant to be the widest.
inline constexpr std::array<std::u16string_view, 4> kAboutLabels = {
    u"Korvane Pellix",
    u"Version 1.0",
    u"Notification-area icons, hyperlink labels and this box, for any Windows program.",
    u"Made for the Drovana mouse-gesture tool.",
};
// aLink's HyperLink and Caption.
inline constexpr std::u16string_view kAboutLink = u"https://drovana.example/pellix";
inline constexpr std::u16string_view kAboutOk = u"OK";

struct Extent {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Place {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The design: fixed tops and the button's size.
constexpr std::int32_t kImageLeft = 160;
constexpr std::int32_t kImageTop = 240;
constexpr std::int32_t kLabelGap = 120;  // between the logo and the texts
constexpr std::array<std::int32_t, 4> kLabelTops = {240, 600, 1020, 1320};
constexpr std::int32_t kLinkTop = 1680;
constexpr std::int32_t kOkTop = 2160;
constexpr Extent kOkSize = {1215, 375};
constexpr std::int32_t kBottomMargin = 480;  // below the button, frame included
constexpr std::int32_t kMinimumClearance = 120;

struct AboutMeasures {
  Extent image;                  // the logo, shown at its own size
  std::array<Extent, 4> labels;  // each label sized to its text
  Extent link;                   // aLink, sized to its text
  Extent frame;                  // the window's frame and caption together
};

struct AboutLayout {
  Place image;
  std::array<Place, 4> labels;
  Place link;
  Place ok;
  Extent window;  // outer size, frame included
};

// Form_Load's arithmetic: the logo at 160, the texts 120 to its right, the
// width from the widest text plus half the logo's width, the height 480
// below the button, and the button centred.
AboutLayout LayOutAbout(const AboutMeasures& measures);

// Twips to pixels at a resolution in dots per inch, rounded to nearest.
std::int32_t TwipsToPixels(std::int32_t twips, std::int32_t dotsPerInch);
std::int32_t PixelsToTwips(std::int32_t pixels, std::int32_t dotsPerInch);

}  // namespace drovana::pellix
