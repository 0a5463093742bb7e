// Two template-matching shape recognisers to measure Drovana's incremental
// matcher against, written from the papers' published pseudocode:
//
// - the $1 unistroke recognizer (Wobbrock, Wilson and Li, UIST 2007):
//   resample to 64 points, rotate the indicative angle to 0, scale to a
//   square, translate the centroid to the origin, then the template with the
//   least path distance at the best angle found by a golden-section search
//   over +-45 degrees down to 2 degrees;
// - Protractor (Li, CHI 2010): the same 64 resampled points, centred,
//   rotated by the indicative angle and normalised into one vector; the
//   template with the greatest cosine similarity at the rotation that the
//   closed form gives.
//
// Portable, no platform headers. Both are rotation invariant as published
// (Protractor's orientation-sensitive variant is an option).
#pragma once

#include <cstddef>
#include <vector>

namespace drovana::shapes {

struct Point {
  double x = 0;
  double y = 0;
};

using Points = std::vector<Point>;

inline constexpr std::size_t kResampledPoints = 64;

// Steps shared by both recognisers, as the $1 paper names them.
double PathLength(const Points& points);
// `n` points evenly spaced along the path, the first and last kept.
Points Resample(const Points& points, std::size_t n = kResampledPoints);
Point Centroid(const Points& points);
// The angle from the centroid to the first point.
double IndicativeAngle(const Points& points);
// Rotated by `radians` about the centroid.
Points RotateBy(const Points& points, double radians);
// Scaled (not uniformly) so that the bounding box becomes `size` square. A
// side of no extent (a gesture drawn along one line) is left unscaled
// rather than divided by zero.
Points ScaleTo(const Points& points, double size);
// Moved so that the centroid lies on the origin.
Points TranslateToOrigin(const Points& points);
// The mean distance between corresponding points of two equally long paths.
double PathDistance(const Points& a, const Points& b);

struct Match {
  int index = -1;       // the template's, in the order added; -1: none
  double distance = 0;  // $1: path distance; Protractor: the angle between the vectors
  double score = 0;     // $1: 1 - distance / half the square's diagonal; Protractor: the cosine
};

class DollarOne {
 public:
  static constexpr double kSquareSize = 250;
  static constexpr double kAngleRange = 0.7853981633974483;       // 45 degrees
  static constexpr double kAnglePrecision = 0.03490658503988659;  // 2 degrees

  // Resampled, rotated, scaled and translated: what a template keeps and
  // what a candidate is compared as.
  static Points Normalise(const Points& points);

  void AddTemplate(const Points& points) { templates_.push_back(Normalise(points)); }
  std::size_t TemplateCount() const { return templates_.size(); }
  // The best template; ties go to the one added first.
  Match Recognise(const Points& points) const;

  // The least path distance between `candidate` turned by an angle in
  // [from, to] and `target`, by golden-section search down to `precision`.
  static double DistanceAtBestAngle(const Points& candidate, const Points& target, double from, double to,
                                    double precision);

 private:
  std::vector<Points> templates_;
};

class Protractor {
 public:
  explicit Protractor(bool orientationSensitive = false) : orientationSensitive_(orientationSensitive) {}

  // 2 * 64 numbers of unit length: x1, y1, x2, y2, ...
  static std::vector<double> Vectorise(const Points& points, bool orientationSensitive);
  // The angle between two vectors at the rotation of `a` that brings it
  // closest to `b`, in closed form.
  static double OptimalCosineDistance(const std::vector<double>& a, const std::vector<double>& b);

  void AddTemplate(const Points& points) { templates_.push_back(Vectorise(Resample(points), orientationSensitive_)); }
  std::size_t TemplateCount() const { return templates_.size(); }
  // The best template; ties go to the one added first.
  Match Recognise(const Points& points) const;

 private:
  bool orientationSensitive_;
  std::vector<std::vector<double>> templates_;
};

}  // namespace drovana::shapes
