// The gestures that the shape benchmarks draw: libraries of distinct code
// sequences, each sequence's ideal polyline, and the polyline drawn as a
// mouse reports it, with a hand's wobble.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/shape_recognisers.h"

namespace drovana::shapes {

// `count` distinct code sequences ("3102"), 2 to 5 codes of 0..7 each, no
// code twice in a row (the matcher takes a repeated code as the same long
// stroke, so "33" could never be drawn). Lengths are drawn like
// MakeLibrary's; once the short ones run out the longer ones fill in.
// At most 22,400 exist.
std::vector<std::string> DistinctSequences(int count, std::uint32_t seed = 1);

// One straight segment of `strokeLength` pixels per code, in the code's
// direction (direction.h: screen y grows downwards), from `start`.
Points IdealPolyline(const std::string& codes, double strokeLength = 200, Point start = {});

// How the benchmarks draw a polyline: a position every `step` pixels of
// path, off the ideal path by an independent jitter per position plus a
// drift that carries from one position to the next.
struct DrawStyle {
  double step = 4;         // pixels of path between two reported positions
  double jitter = 2;       // standard deviation of each position's own offset, pixels
  double drift = 0;        // standard deviation of the drifting offset, pixels
  double coherence = 0.9;  // how much of the drift carries to the next position
};

// The positions a mouse reports along `polyline`, in whole pixels: one every
// `step` pixels of path and the end. Each is off the ideal path by its own
// Gaussian jitter plus a drift (a first-order autoregressive process of the
// given standard deviation, starting at 0).
std::vector<Point> DrawPolyline(const Points& polyline, const DrawStyle& style, std::mt19937& random);

}  // namespace drovana::shapes
