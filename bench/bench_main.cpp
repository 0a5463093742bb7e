// The mouse path and the files, measured: per move through the routing,
// quantiser and matcher with the trace kept as the program keeps it; loading
// and saving a large library; replaying a long trace; memory per gesture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "program.h"
#include "recognition/trace_buffer.h"
#include "replay/replay.h"

#include "bench/bench_rig.h"
#include "bench/heap_counter.h"

namespace drovana {
namespace {

// Alternating one pixel right and left: every slot stays short, no stroke.
void BM_MoveNoStroke(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  std::int32_t x = 100;
  rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, 100);
  rig.program.recognizer.theTimer_Timer();  // forget the first move's long stroke from (0, 0)
  for (auto _ : state) {
    x = x == 100 ? 101 : 100;
    rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, 100);
  }
}
BENCHMARK(BM_MoveNoStroke)->Arg(10)->Arg(1000)->Arg(100000);

// Alternating 130 pixels right and down: every move completes a new stroke
// and the matcher visits every gesture.
void BM_MoveCompletesStroke(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool right = true;
  for (auto _ : state) {
    (right ? x : y) += 130;
    right = !right;
    rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, y);
  }
  state.counters["ns_per_gesture"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveCompletesStroke)->Arg(10)->Arg(1000)->Arg(100000);

// The same with a new stroke in one of the eight directions, chosen at
// random, on every move: which gestures a stroke changes no longer repeats
// every two strokes, so the processor cannot learn it at any size.
void BM_MoveCompletesRandomStroke(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  constexpr std::int32_t kDeltas[8][2] = {{0, -130}, {0, 130},  {-130, 0}, {130, 0},
                                          {92, -92}, {-92, 92}, {92, 92},  {-92, -92}};
  std::mt19937 random(7);
  std::vector<int> strokes(4096);
  int previous = 0;
  for (int& stroke : strokes) {
    stroke = (previous + 1 + static_cast<int>(random() % 7)) % 8;  // never the same twice in a row
    previous = stroke;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const int stroke = strokes[i++ % strokes.size()];
    x += kDeltas[stroke][0];
    y += kDeltas[stroke][1];
    rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, y);
  }
  state.counters["ns_per_gesture"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveCompletesRandomStroke)->Arg(10)->Arg(1000)->Arg(100000);

// Five pixels right at a time after the first 130: the same stroke is
// reported on every move and absorbed as a repeat.
void BM_MoveRepeatsLongStroke(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  std::int32_t x = 130;
  rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, 0);
  for (auto _ : state) {
    x += 5;
    if (x > 1'000'000'000) x = 130;
    rig.program.router.MainWindowProc(MSG_MOUSE_MOVE, x, 0);
  }
}
BENCHMARK(BM_MoveRepeatsLongStroke)->Arg(10)->Arg(1000)->Arg(100000);

// 100,000 internal patterns in 1,000 groups: 504,000 lines.
std::string LargePatternFile() {
  Library library;
  for (int g = 0; g < 1000; ++g) {
    GroupRecord& group = library.InternalGroups.Append();
    group.Name = "Group " + std::to_string(g);
    group.Behaviour = 1 + g % 2;
    StringToActions(group.Actions, "0246");
    for (int p = 0; p < 100; ++p) {
      PatternRecord& pattern = group.Patterns.Append();
      pattern.Name = "Pattern " + std::to_string(p);
      pattern.Data = "C:\\Program Files\\Tool\\tool.exe --option " + std::to_string(p);
      pattern.Disable = p % 2;
      StringToActions(pattern.Actions, "3175");
    }
  }
  return WriteInternalGroups(library.InternalGroups);
}

constexpr double kLargeFileLines = 1000 * 4 + 100000 * 5;

void BM_LoadPatterns(benchmark::State& state) {
  const std::string bytes = LargePatternFile();
  for (auto _ : state) {
    List<GroupRecord> groups;
    ReadInternalGroups(bytes, groups);
    benchmark::DoNotOptimize(groups);
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(kLargeFileLines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadPatterns)->Unit(benchmark::kMillisecond);

void BM_SavePatterns(benchmark::State& state) {
  List<GroupRecord> groups;
  ReadInternalGroups(LargePatternFile(), groups);
  for (auto _ : state) benchmark::DoNotOptimize(WriteInternalGroups(groups));
  state.counters["lines_per_s"] =
      benchmark::Counter(kLargeFileLines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SavePatterns)->Unit(benchmark::kMillisecond);

// The whole program's load of the large file, for the memory figures: the
// peak while loading, and what the library holds per gesture beyond the
// bytes of its names and command lines.
void BM_LoadMemory(benchmark::State& state) {
  const std::string bytes = LargePatternFile();
  double peak = 0;
  double perGesture = 0;
  double tablePerGesture = 0;
  for (auto _ : state) {
    Rig rig(0);
    rig.files.files["patterns.ini"] = bytes;
    rig.files.files["startup.ini"] = " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n";
    const std::size_t before = HeapLive();
    ResetHeapPeak();
    rig.program.LoadAtStartup();
    const std::size_t after = HeapLive();
    peak = static_cast<double>(HeapPeak() - before);
    // A string's own object and its heap block, if it has one.
    const auto stringBytes = [](const std::string& text) {
      return sizeof(std::string) + (text.capacity() > 15 ? text.capacity() + 1 : 0);
    };
    std::size_t text = 0;
    std::size_t gestures = 0;
    for (const GroupRecord& group : rig.program.library.InternalGroups) {
      text += stringBytes(group.Name);
      ++gestures;
      for (const PatternRecord& pattern : group.Patterns) {
        text += stringBytes(pattern.Name) + stringBytes(pattern.Data);
        ++gestures;
      }
    }
    perGesture = static_cast<double>(after - before - text) / static_cast<double>(gestures);
    // The matcher's packed table, built at the first stroke.
    const std::size_t beforeTable = HeapLive();
    rig.program.library.Gestures();
    tablePerGesture = static_cast<double>(HeapLive() - beforeTable) / static_cast<double>(gestures);
  }
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["bytes_per_gesture"] = perGesture;
  state.counters["table_bytes_per_gesture"] = tablePerGesture;
}
BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// drovana-replay over 1,000,000 moves, output thrown away.
void BM_ReplayMillionMoves(benchmark::State& state) {
  std::string trace;
  trace.reserve(16'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    trace += "move ";
    trace += std::to_string(100 + (i % 400) * 3);
    trace += ' ';
    trace += std::to_string(300 + (i / 400 % 2) * 5);
    trace += '\n';
  }
  for (auto _ : state) {
    MemoryStore files;
    files.files["patterns.ini"] = LargePatternFile().substr(0, 10000);
    std::ostringstream sink;
    replay::Session session(files, sink, {});
    std::istringstream in(trace);
    session.Run(in);
    benchmark::DoNotOptimize(sink.str().size());
  }
  state.counters["moves_per_s"] =
      benchmark::Counter(1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayMillionMoves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace drovana

BENCHMARK_MAIN();
