#include "about_box.h"

#include <algorithm>
#include <cstdint>

namespace drovana::pellix {

AboutLayout LayOutAbout(const AboutMeasures& measures) {
  AboutLayout layout;
  layout.image = {kImageLeft, kImageTop, measures.image.width, measures.image.height};

  const std::int32_t textLeft = layout.image.left + layout.image.width + kLabelGap;
  std::int32_t widest = 0;
  for (std::size_t i = 0; i < layout.labels.size(); ++i) {
    layout.labels[i] = {textLeft, kLabelTops[i], measures.labels[i].width, measures.labels[i].height};
    widest = std::max(widest, measures.labels[i].width);
  }
  layout.link = {textLeft, kLinkTop, measures.link.width, measures.link.height};
  // The first notice line is written to be the widest text, but another
  // font can make any of them wider: the box must show them all.
  widest = std::max(widest, measures.link.width);

  layout.window.width = textLeft + widest + layout.image.width / 2;
  layout.ok = {0, kOkTop, kOkSize.width, kOkSize.height};
  // A frame thicker than the design's leaves the button some room still.
  layout.window.height = std::max(layout.ok.top + layout.ok.height + kBottomMargin,
                                  layout.ok.top + layout.ok.height + measures.frame.height + kMinimumClearance);
  // Centred in the window's inside, which the frame narrows on both sides.
  const std::int32_t inside = layout.window.width - measures.frame.width;
  layout.ok.left = inside / 2 - layout.ok.width / 2;
  return layout;
}

std::int32_t TwipsToPixels(std::int32_t twips, std::int32_t dotsPerInch) {
  const std::int64_t scaled = static_cast<std::int64_t>(twips) * dotsPerInch;
  return static_cast<std::int32_t>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

std::int32_t PixelsToTwips(std::int32_t pixels, std::int32_t dotsPerInch) {
  if (dotsPerInch <= 0) return pixels * 15;
  const std::int64_t scaled = static_cast<std::int64_t>(pixels) * 1440;
  return static_cast<std::int32_t>(scaled / dotsPerInch);
}

}  // namespace drovana::pellix
