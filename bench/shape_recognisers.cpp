#include "bench/shape_recognisers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace drovana::shapes {

namespace {

double Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

constexpr double kPi = 3.141592653589793;

}  // namespace

double PathLength(const Points& points) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
  return length;
}

Points Resample(const Points& points, std::size_t n) {
  Points resampled;
  if (points.empty() || n == 0) return resampled;
  resampled.reserve(n);
  resampled.push_back(points.front());
  const double interval = PathLength(points) / static_cast<double>(n - 1);
  if (interval > 0) {
    double carried = 0;  // D in the paper
    Point previous = points.front();
    for (std::size_t i = 1; i < points.size() && resampled.size() < n; ++i) {
      const Point current = points[i];
      double d = Distance(previous, current);
      // The paper inserts each new point into the list so that it starts
      // the next segment; walking the same segment again does that.
      while (carried + d >= interval && d > 0 && resampled.size() < n) {
        const double t = (interval - carried) / d;
        const Point q{previous.x + t * (current.x - previous.x), previous.y + t * (current.y - previous.y)};
        resampled.push_back(q);
        previous = q;
        d = Distance(previous, current);
        carried = 0;
      }
      carried += d;
      previous = current;
    }
  }
  // Rounding can leave the last point out (and a path of no length has
  // only the first): the rest are the path's end.
  while (resampled.size() < n) resampled.push_back(points.back());
  return resampled;
}

Point Centroid(const Points& points) {
  Point c;
  for (const Point& p : points) {
    c.x += p.x;
    c.y += p.y;
  }
  if (!points.empty()) {
    c.x /= static_cast<double>(points.size());
    c.y /= static_cast<double>(points.size());
  }
  return c;
}

double IndicativeAngle(const Points& points) {
  const Point c = Centroid(points);
  return std::atan2(c.y - points.front().y, c.x - points.front().x);
}

Points RotateBy(const Points& points, double radians) {
  const Point c = Centroid(points);
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  Points rotated;
  rotated.reserve(points.size());
  for (const Point& p : points) {
    rotated.push_back(
        {(p.x - c.x) * cosine - (p.y - c.y) * sine + c.x, (p.x - c.x) * sine + (p.y - c.y) * cosine + c.y});
  }
  return rotated;
}

Points ScaleTo(const Points& points, double size) {
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Below this a side is rounding error, not extent.
  constexpr double kNoExtent = 1e-6;
  const double scaleX = maxX - minX > kNoExtent ? size / (maxX - minX) : 1;
  const double scaleY = maxY - minY > kNoExtent ? size / (maxY - minY) : 1;
  Points scaled;
  scaled.reserve(points.size());
  for (const Point& p : points) scaled.push_back({p.x * scaleX, p.y * scaleY});
  return scaled;
}

Points TranslateToOrigin(const Points& points) {
  const Point c = Centroid(points);
  Points moved;
  moved.reserve(points.size());
  for (const Point& p : points) moved.push_back({p.x - c.x, p.y - c.y});
  return moved;
}

double PathDistance(const Points& a, const Points& b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += Distance(a[i], b[i]);
  return sum / static_cast<double>(n);
}

Points DollarOne::Normalise(const Points& points) {
  Points resampled = Resample(points);
  resampled = RotateBy(resampled, -IndicativeAngle(resampled));
  return TranslateToOrigin(ScaleTo(resampled, kSquareSize));
}

double DollarOne::DistanceAtBestAngle(const Points& candidate, const Points& target, double from, double to,
                                      double precision) {
  const double phi = 0.5 * (-1 + std::sqrt(5.0));
  const auto distanceAt = [&](double angle) { return PathDistance(RotateBy(candidate, angle), target); };
  double a = from;
  double b = to;
  double x1 = phi * a + (1 - phi) * b;
  double f1 = distanceAt(x1);
  double x2 = (1 - phi) * a + phi * b;
  double f2 = distanceAt(x2);
  while (std::fabs(b - a) > precision) {
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = phi * a + (1 - phi) * b;
      f1 = distanceAt(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = (1 - phi) * a + phi * b;
      f2 = distanceAt(x2);
    }
  }
  return std::min(f1, f2);
}

Match DollarOne::Recognise(const Points& points) const {
  const Points candidate = Normalise(points);
  Match best;
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    const double d = DistanceAtBestAngle(candidate, templates_[i], -kAngleRange, kAngleRange, kAnglePrecision);
    if (d < least) {
      least = d;
      best.index = static_cast<int>(i);
    }
  }
  if (best.index >= 0) {
    best.distance = least;
    best.score = 1 - least / (0.5 * std::sqrt(2 * kSquareSize * kSquareSize));
  }
  return best;
}

std::vector<double> Protractor::Vectorise(const Points& points, bool orientationSensitive) {
  const Points centred = TranslateToOrigin(points);
  const double indicativeAngle = std::atan2(centred.front().y, centred.front().x);
  double delta = -indicativeAngle;
  if (orientationSensitive) {
    // The nearest of the eight base orientations.
    const double base = (kPi / 4) * std::floor((indicativeAngle + kPi / 8) / (kPi / 4));
    delta = base - indicativeAngle;
  }
  const double cosine = std::cos(delta);
  const double sine = std::sin(delta);
  std::vector<double> vector;
  vector.reserve(2 * centred.size());
  double sum = 0;
  for (const Point& p : centred) {
    const double x = p.x * cosine - p.y * sine;
    const double y = p.x * sine + p.y * cosine;
    vector.push_back(x);
    vector.push_back(y);
    sum += x * x + y * y;
  }
  const double magnitude = std::sqrt(sum);
  if (magnitude > 0) {
    for (double& v : vector) v /= magnitude;
  }
  return vector;
}

double Protractor::OptimalCosineDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0;    // a in the paper
  double cross = 0;  // b in the paper
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    dot += a[i] * b[i] + a[i + 1] * b[i + 1];
    cross += a[i] * b[i + 1] - a[i + 1] * b[i];
  }
  const double angle = std::atan(cross / dot);
  // Rounding can take the cosine of identical vectors just past 1.
  return std::acos(std::clamp(dot * std::cos(angle) + cross * std::sin(angle), -1.0, 1.0));
}

Match Protractor::Recognise(const Points& points) const {
  const std::vector<double> candidate = Vectorise(Resample(points), orientationSensitive_);
  Match best;
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    // The paper ranks by 1 / distance: the least distance is the same.
    const double d = OptimalCosineDistance(templates_[i], candidate);
    if (d < least) {
      least = d;
      best.index = static_cast<int>(i);
    }
  }
  if (best.index >= 0) {
    best.distance = least;
    best.score = std::cos(least);
  }
  return best;
}

}  // namespace drovana::shapes
