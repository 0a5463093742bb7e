#include <gtest/gtest.h>

#include <cstdlib>

#include "about_box.h"

namespace drovana::pellix {
namespace {

AboutMeasures Measures(std::int32_t notice1Width, std::int32_t linkWidth = 2400) {
  AboutMeasures measures;
  measures.image = {720, 720};
  measures.labels = {Extent{1800, 300}, Extent{1100, 195}, Extent{notice1Width, 195}, Extent{3900, 195}};
  measures.link = {linkWidth, 195};
  measures.frame = {120, 300};
  return measures;
}

TEST(PellixAbout, TextsStandRightOfTheLogoAtTheirDesignTops) {
  const AboutLayout layout = LayOutAbout(Measures(4500));
  EXPECT_EQ(layout.image.left, 160);
  EXPECT_EQ(layout.image.top, 240);
  EXPECT_EQ(layout.image.width, 720) << "not stretched";
  EXPECT_EQ(layout.image.height, 720);
  const std::int32_t tops[] = {240, 600, 1020, 1320};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.labels[i].left, 160 + 720 + 120) << i;
    EXPECT_EQ(layout.labels[i].top, tops[i]) << i;
  }
  EXPECT_EQ(layout.labels[2].width, 4500);
  EXPECT_EQ(layout.link.left, 1000);
  EXPECT_EQ(layout.link.top, 1680);
  EXPECT_EQ(layout.link.width, 2400);
}

TEST(PellixAbout, WidthComesFromTheWidestTextAndOkIsCentredWhateverTheWidths) {
  struct Case {
    std::int32_t notice1, link;
    std::int32_t width;
  };
  const Case cases[] = {
      {4500, 2400, 1000 + 4500 + 360},  // the first notice line is the widest, as designed
      {4501, 2400, 1000 + 4501 + 360},
      {3000, 2400, 1000 + 3900 + 360},  // the second notice line is wider
      {4500, 5200, 1000 + 5200 + 360},  // so is the link
  };
  for (const Case& c : cases) {
    const AboutLayout layout = LayOutAbout(Measures(c.notice1, c.link));
    EXPECT_EQ(layout.window.width, c.width) << c.notice1;
    const std::int32_t inside = c.width - 120;
    EXPECT_LE(std::abs((layout.ok.left + layout.ok.width / 2) - inside / 2), 1) << c.notice1;
    EXPECT_EQ(layout.ok.width, 1215);
    EXPECT_EQ(layout.ok.top, 2160);
  }
}

TEST(PellixAbout, HeightIsFourHundredEightyBelowTheButtonUnlessTheFrameNeedsMore) {
  AboutMeasures measures = Measures(4500);
  EXPECT_EQ(LayOutAbout(measures).window.height, 2160 + 375 + 480);
  measures.frame.height = 465;  // a tall caption: 480 would leave 15 twips under the button
  EXPECT_EQ(LayOutAbout(measures).window.height, 2160 + 375 + 465 + 120);
}

TEST(PellixAbout, TwipsAndPixelsConvertAtTheResolution) {
  EXPECT_EQ(TwipsToPixels(1215, 96), 81);
  EXPECT_EQ(TwipsToPixels(1222, 96), 81);  // 81.47
  EXPECT_EQ(TwipsToPixels(1223, 96), 82);  // 81.53
  EXPECT_EQ(TwipsToPixels(-15, 96), -1);
  EXPECT_EQ(TwipsToPixels(1440, 120), 120);
  EXPECT_EQ(PixelsToTwips(81, 96), 1215);
  EXPECT_EQ(PixelsToTwips(10, 120), 120);
  EXPECT_EQ(PixelsToTwips(10, 0), 150);
}

}  // namespace
}  // namespace drovana::pellix
