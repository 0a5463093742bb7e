// Drovana's incremental matching beside two template-matching shape
// recognisers, $1 and Protractor, on the same gestures and the same drawn
// strokes: the cost of recognising one gesture and the fraction of strokes
// recognised as the gesture drawn, for libraries of 10, 1,000 and 10,000
// gestures, and Drovana's again with the steady-hand filter. The README's
// "Beside shape recognisers" explains the method.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rig.h"
#include "bench/gesture_strokes.h"
#include "bench/shape_recognisers.h"

namespace drovana {
namespace {

using shapes::Points;

// The strokes each recogniser is measured on: this many, the same for all.
constexpr int kSampleStrokes = 300;
constexpr double kStrokeLength = 200;  // pixels per code
constexpr shapes::Point kStart{1000, 1000};

// What the program was asked to run while a stroke was drawn: gesture k's
// pattern starts "gesture k" (internal) or posts wParam k (external).
struct RecordingPorts : NullPorts {
  std::vector<int> fired;
  std::string Start(std::string_view, std::string_view commandLine) override {
    int gesture = -1;
    const std::string_view number = commandLine.substr(commandLine.find(' ') + 1);
    std::from_chars(number.data(), number.data() + number.size(), gesture);
    fired.push_back(gesture);
    return {};
  }
  void Post(WindowHandle, std::uint32_t, std::int32_t wParam, std::int32_t) override { fired.push_back(wParam); }
};

// Gesture k of `sequences` as pattern of a "Direct" group, in groups of ten
// patterns (the groups' own gestures empty), alternately internal and
// external like MakeLibrary's; external groups belong to registered
// applications of ten groups each.
Library LibraryOf(const std::vector<std::string>& sequences) {
  Library library;
  const int count = static_cast<int>(sequences.size());
  int next = 0;
  for (int g = 0; next < count; ++g) {
    if (g % 2 == 0) {
      GroupRecord& group = library.InternalGroups.Append();
      group.Name = "Group " + std::to_string(g);
      group.Behaviour = kBehaviourDirect;
      for (int p = 0; p < 10 && next < count; ++p, ++next) {
        PatternRecord& pattern = group.Patterns.Append();
        pattern.Name = "Pattern " + std::to_string(p);
        pattern.Data = "gesture " + std::to_string(next);
        StringToActions(pattern.Actions, sequences[static_cast<std::size_t>(next)]);
      }
    } else {
      ExternalGroupRecord& group = AppendExternalGroup(library, g);
      group.Behaviour = kBehaviourDirect;
      for (int p = 0; p < 10 && next < count; ++p, ++next) {
        ExternalPatternRecord& pattern = group.Patterns.Append();
        pattern.Name = "Command " + std::to_string(p);
        pattern.Message = 1034;
        pattern.WParam = next;
        StringToActions(pattern.Actions, sequences[static_cast<std::size_t>(next)]);
      }
    }
  }
  return library;
}

// How the strokes are drawn, the benchmarks' second argument: a position
// every 4 pixels of path, rounded to whole pixels, and
// 0: nothing more;
// 1: each position off by its own jitter of 1 pixel (standard deviation);
// 2: the same with 2 pixels;
// 3: a drift of 3 pixels that carries 90 % from one position to the next.
shapes::DrawStyle StyleFor(int noise) {
  shapes::DrawStyle style;
  style.jitter = noise == 1 ? 1 : noise == 2 ? 2 : 0;
  style.drift = noise == 3 ? 3 : 0;
  return style;
}

// A library size's gestures and the strokes drawn from them: the same
// gestures, in the same order, at every noise level.
struct ShapeData {
  std::vector<std::string> sequences;
  std::vector<int> drawnGesture;  // per stroke
  std::vector<Points> strokes;    // whole-pixel positions, from kStart
};

const ShapeData& DataFor(int gestures, int noise) {
  static std::map<std::pair<int, int>, std::unique_ptr<ShapeData>> cache;
  std::unique_ptr<ShapeData>& data = cache[{gestures, noise}];
  if (data) return *data;
  data = std::make_unique<ShapeData>();
  data->sequences = shapes::DistinctSequences(gestures);
  std::mt19937 choice(2);
  std::mt19937 hand(3);
  const shapes::DrawStyle style = StyleFor(noise);
  for (int s = 0; s < kSampleStrokes; ++s) {
    const int gesture = static_cast<int>(choice() % data->sequences.size());
    data->drawnGesture.push_back(gesture);
    data->strokes.push_back(shapes::DrawPolyline(
        shapes::IdealPolyline(data->sequences[static_cast<std::size_t>(gesture)], kStrokeLength, kStart), style, hand));
  }
  return *data;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Move(BasicRig<RecordingPorts>& rig, const shapes::Point& p) {
  rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
}

// The pointer comes to the stroke's start and rests: the time-out clears
// what the way there (and the stroke before) left. Returns the time-out's
// own cost.
double ComeToRest(BasicRig<RecordingPorts>& rig, const Points& stroke) {
  Move(rig, stroke.front());
  const Clock::time_point start = Clock::now();
  rig.program.recognizer.theTimer_Timer();
  const double seconds = Seconds(Clock::now() - start);
  rig.ports.fired.clear();
  return seconds;
}

// The moves of one stroke after its first position, which the pointer
// rests at.
void Draw(BasicRig<RecordingPorts>& rig, const Points& stroke) {
  for (std::size_t i = 1; i < stroke.size(); ++i) Move(rig, stroke[i]);
}

struct DrovanaAccuracy {
  double exact = 0;      // the drawn gesture ran, and nothing else
  double drawnRan = 0;   // the drawn gesture ran, maybe with others
  double nothing = 0;    // nothing ran
  double extraRuns = 0;  // other gestures run, per stroke
};

DrovanaAccuracy MeasureDrovana(const ShapeData& data, bool steady) {
  BasicRig<RecordingPorts> rig(LibraryOf(data.sequences));
  rig.program.preferences.values.steady = steady;
  DrovanaAccuracy accuracy;
  for (std::size_t s = 0; s < data.strokes.size(); ++s) {
    ComeToRest(rig, data.strokes[s]);
    Draw(rig, data.strokes[s]);
    const std::vector<int>& fired = rig.ports.fired;
    int drawn = 0;
    for (const int g : fired) drawn += g == data.drawnGesture[s] ? 1 : 0;
    accuracy.exact += drawn == 1 && fired.size() == 1 ? 1 : 0;
    accuracy.drawnRan += drawn > 0 ? 1 : 0;
    accuracy.nothing += fired.empty() ? 1 : 0;
    accuracy.extraRuns += static_cast<double>(fired.size()) - drawn;
  }
  const double n = static_cast<double>(data.strokes.size());
  return {accuracy.exact / n, accuracy.drawnRan / n, accuracy.nothing / n, accuracy.extraRuns / n};
}

// Library sizes, and the noise levels of StyleFor.
void SizesAndNoise(benchmark::internal::Benchmark* b) {
  b->ArgNames({"gestures", "noise"});
  for (const int gestures : {10, 1000, 10000})
    for (int noise = 0; noise < 4; ++noise) b->Args({gestures, noise});
}

// Each iteration draws one stroke of the sample, in turn, and times its
// moves; the rest before it (one move and the time-out) is not timed.
// `steady`: with the steady-hand filter (`steady=on`).
void RunDrovana(benchmark::State& state, bool steady) {
  const ShapeData& data = DataFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  static std::map<std::pair<const ShapeData*, bool>, DrovanaAccuracy> accuracies;
  if (!accuracies.contains({&data, steady})) accuracies[{&data, steady}] = MeasureDrovana(data, steady);
  const DrovanaAccuracy accuracy = accuracies[{&data, steady}];

  BasicRig<RecordingPorts> rig(LibraryOf(data.sequences));
  rig.program.preferences.values.steady = steady;
  std::size_t s = 0;
  double drawing = 0;
  double resting = 0;
  double moves = 0;
  for (auto _ : state) {
    const Points& stroke = data.strokes[s];
    resting += ComeToRest(rig, stroke);
    const Clock::time_point start = Clock::now();
    Draw(rig, stroke);
    const double seconds = Seconds(Clock::now() - start);
    state.SetIterationTime(seconds);
    drawing += seconds;
    moves += static_cast<double>(stroke.size() - 1);
    s = (s + 1) % data.strokes.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us_per_gesture"] = 1e6 * drawing / n;
  state.counters["moves_per_gesture"] = moves / n;
  state.counters["timeout_us"] = 1e6 * resting / n;
  state.counters["accuracy"] = accuracy.exact;
  state.counters["drawn_ran"] = accuracy.drawnRan;
  state.counters["none_ran"] = accuracy.nothing;
  state.counters["extra_runs"] = accuracy.extraRuns;
  state.counters["strokes"] = static_cast<double>(data.strokes.size());
}

void BM_ShapesDrovana(benchmark::State& state) { RunDrovana(state, false); }
BENCHMARK(BM_ShapesDrovana)->Apply(SizesAndNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_ShapesDrovanaSteady(benchmark::State& state) { RunDrovana(state, true); }
BENCHMARK(BM_ShapesDrovanaSteady)->Apply(SizesAndNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A recogniser with the library's ideal polylines as templates, gesture k
// as template k, and its accuracy on the sample.
template <class Recogniser>
struct Trained {
  Recogniser recogniser;
  double accuracy = 0;
};

template <class Recogniser>
const Trained<Recogniser>& TrainedFor(const ShapeData& data) {
  static std::map<const ShapeData*, std::unique_ptr<Trained<Recogniser>>> cache;
  std::unique_ptr<Trained<Recogniser>>& trained = cache[&data];
  if (trained) return *trained;
  trained = std::make_unique<Trained<Recogniser>>();
  for (const std::string& codes : data.sequences)
    trained->recogniser.AddTemplate(shapes::IdealPolyline(codes, kStrokeLength, kStart));
  double right = 0;
  for (std::size_t s = 0; s < data.strokes.size(); ++s)
    right += trained->recogniser.Recognise(data.strokes[s]).index == data.drawnGesture[s] ? 1 : 0;
  trained->accuracy = right / static_cast<double>(data.strokes.size());
  return *trained;
}

// Each iteration recognises one stroke of the sample, in turn, at its
// release: resampling, normalising and matching against every template.
template <class Recogniser>
void RunShapeRecogniser(benchmark::State& state) {
  const ShapeData& data = DataFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Trained<Recogniser>& trained = TrainedFor<Recogniser>(data);
  std::size_t s = 0;
  double recognising = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(trained.recogniser.Recognise(data.strokes[s]));
    const double seconds = Seconds(Clock::now() - start);
    state.SetIterationTime(seconds);
    recognising += seconds;
    s = (s + 1) % data.strokes.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us_per_gesture"] = 1e6 * recognising / n;
  state.counters["accuracy"] = trained.accuracy;
  state.counters["strokes"] = static_cast<double>(data.strokes.size());
}

void BM_ShapesProtractor(benchmark::State& state) { RunShapeRecogniser<shapes::Protractor>(state); }
BENCHMARK(BM_ShapesProtractor)->Apply(SizesAndNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The paper's orientation-sensitive option: the indicative angle is turned
// to the nearest of the eight base orientations instead of to 0.
struct OrientedProtractor : shapes::Protractor {
  OrientedProtractor() : Protractor(true) {}
};
void BM_ShapesProtractorOriented(benchmark::State& state) { RunShapeRecogniser<OrientedProtractor>(state); }
BENCHMARK(BM_ShapesProtractorOriented)->Apply(SizesAndNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);

// About 50 ms a stroke at 10,000 templates: a few dozen strokes are timed.
void BM_ShapesDollarOne(benchmark::State& state) { RunShapeRecogniser<shapes::DollarOne>(state); }
BENCHMARK(BM_ShapesDollarOne)->Apply(SizesAndNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drovana
