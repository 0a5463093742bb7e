#include "bench/gesture_strokes.h"

#include <cmath>
#include <set>

#include "recognition/direction.h"

namespace drovana::shapes {

std::vector<std::string> DistinctSequences(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::set<std::string> seen;
  std::vector<std::string> sequences;
  // 8 * 7^(n-1) sequences of n codes: 56 + 392 + 2,744 + 19,208.
  constexpr int kAll = 22400;
  if (count > kAll) count = kAll;
  while (static_cast<int>(sequences.size()) < count) {
    std::string codes;
    const int length = 2 + static_cast<int>(random() % 4);
    while (static_cast<int>(codes.size()) < length) {
      const char code = static_cast<char>('0' + random() % 8);
      if (!codes.empty() && codes.back() == code) continue;
      codes += code;
    }
    if (seen.insert(codes).second) sequences.push_back(codes);
  }
  return sequences;
}

Points IdealPolyline(const std::string& codes, double strokeLength, Point start) {
  const DirectionTable table = FillDirectionTable();
  Points polyline{start};
  for (const char c : codes) {
    const DirectionRecord& direction = table[static_cast<std::size_t>(c - '0') % table.size()];
    const double length = std::hypot(direction.dirX, direction.dirY);
    const Point& last = polyline.back();
    polyline.push_back(
        {last.x + strokeLength * direction.dirX / length, last.y + strokeLength * direction.dirY / length});
  }
  return polyline;
}

std::vector<Point> DrawPolyline(const Points& polyline, const DrawStyle& style, std::mt19937& random) {
  // (A distribution needs a positive deviation; one of 0 is never drawn.)
  std::normal_distribution<double> jitter(0, style.jitter > 0 ? style.jitter : 1);
  std::normal_distribution<double> drift(
      0, style.drift > 0 ? style.drift * std::sqrt(1 - style.coherence * style.coherence) : 1);
  Point offset;  // the drift
  std::vector<Point> drawn;
  const auto report = [&](Point p) {
    const double jx = style.jitter > 0 ? jitter(random) : 0;
    const double jy = style.jitter > 0 ? jitter(random) : 0;
    drawn.push_back({std::round(p.x + offset.x + jx), std::round(p.y + offset.y + jy)});
    if (style.drift > 0) {
      offset.x = style.coherence * offset.x + drift(random);
      offset.y = style.coherence * offset.y + drift(random);
    }
  };
  if (polyline.empty()) return drawn;
  report(polyline.front());
  double along = 0;  // path walked since the last report
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    const Point a = polyline[i - 1];
    const Point b = polyline[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    double at = style.step - along;  // where on this segment the next report falls
    while (at <= length) {
      report({a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length});
      at += style.step;
    }
    along = length - (at - style.step);
  }
  if (along > 0) report(polyline.back());
  return drawn;
}

}  // namespace drovana::shapes
