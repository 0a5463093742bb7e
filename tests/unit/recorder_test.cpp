#include "forms/recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "replay/replay.h"
#include "window_fakes.h"

namespace drovana::test {
namespace {

using ::testing::ElementsAre;

struct Lines : TextSink {
  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(RecorderTest, EachInputHasItsTraceLine) {
  std::vector<std::uint8_t> shared(1000);
  shared[0] = 0x2a;
  shared[4] = 'A';
  const std::pair<std::uint32_t, const char*> cases[] = {
      {MSG_MOUSE_MOVE, "move -3 7"},
      {MSG_LEFT_DOWN, "down left"},
      {MSG_LEFT_UP, "up left"},
      {MSG_MIDDLE_DOWN, "down middle"},
      {MSG_MIDDLE_UP, "up middle"},
      {MSG_RIGHT_DOWN, "down right"},
      {MSG_RIGHT_UP, "up right"},
      {MSG_X1_DOWN, "down x1"},
      {MSG_X1_UP, "up x1"},
      {MSG_X2_DOWN, "down x2"},
      {MSG_X2_UP, "up x2"},
      {MSG_EXTERNAL, "request 1 2a00000041"},
      {0x407, ""},
      {0x200, ""},
  };
  for (const auto& [message, line] : cases) {
    EXPECT_EQ(TraceRecorder::EventLine(message, message == MSG_EXTERNAL ? 1 : -3, 7, shared), line);
  }
  EXPECT_EQ(TraceRecorder::EventLine(MSG_EXTERNAL, 0, 0, std::vector<std::uint8_t>(1000)), "request 0 00");
  // The keys by their number in wParam.
  const std::tuple<std::uint32_t, std::int32_t, const char*> keys[] = {
      {MSG_KEY_DOWN, 0, "down ctrl"}, {MSG_KEY_UP, 1, "up shift"}, {MSG_KEY_DOWN, 2, "down alt"}, {MSG_KEY_UP, 3, ""}};
  for (const auto& [message, key, line] : keys) EXPECT_EQ(TraceRecorder::EventLine(message, key, 0, shared), line);
}

TEST(RecorderTest, WaitsMenuAnswersAndEventsInTheOrderTheReplayRunsThem) {
  Lines sink;
  TraceRecorder recorder(sink, 1000);
  recorder.BeginEvent(1000, "move 1 1");
  recorder.EndEvent();
  recorder.BeginEvent(1005, "move 2 1");
  // A menu opens; while it waits, another move is handled.
  recorder.BeginEvent(1010, "move 3 1");
  recorder.EndEvent();
  recorder.MenuAnswered(2);
  recorder.EndEvent();
  recorder.TimedOut(1230);
  recorder.Enabled(1300, false);
  recorder.Preferred(1310, "trigger", "right");
  EXPECT_THAT(sink.lines,
              ElementsAre(testing::StartsWith("#"), "move 1 1", "wait 5", "choose 2", "move 2 1", "wait 5", "move 3 1",
                          "wait 220", "wait 70", "enable off", "wait 10", "prefer trigger=right"));
}

// Events handled while a menu or box of another event waited go inside it,
// in `during` ... `end`; a start that failed is written before its event.
TEST(RecorderTest, WhatWasHandledWhileAMenuOrBoxWaitedIsWrittenInsideIt) {
  Lines sink;
  TraceRecorder recorder(sink, 1000);
  recorder.BeginEvent(1000, "move 1 1");
  recorder.ModalOpened();
  recorder.BeginEvent(1005, "move 2 1");
  recorder.ModalOpened();  // a menu inside the menu, answered at once
  recorder.MenuAnswered(1);
  recorder.EndEvent();
  recorder.TimedOut(1200);
  recorder.MenuAnswered(2);
  recorder.StartFailed("File not found.\r\n");
  recorder.ModalOpened();  // its message box, with nothing inside
  recorder.BoxClosed();
  recorder.EndEvent();
  recorder.BeginEvent(1300, "move 3 1");
  recorder.ModalOpened();
  recorder.Enabled(1310, false);
  recorder.BoxClosed();
  recorder.EndEvent();
  EXPECT_THAT(sink.lines, ElementsAre(testing::StartsWith("#"), "fail File not found.", "move 1 1", "during", "wait 5",
                                      "choose 1", "move 2 1", "wait 195", "end 2", "during", "end", "wait 100",
                                      "move 3 1", "during", "wait 10", "enable off", "end"));
}

// The actions a MainWindow took, and those of the replay of its trace.
bool IsAction(const std::string& line) {
  for (const char* start : {"run ", "menu ", "chosen ", "keys ", "window ", "open "}) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> Actions(const std::vector<std::string>& events) {
  std::vector<std::string> actions;
  for (const std::string& e : events) {
    if (IsAction(e) || e.rfind("message", 0) == 0 || e == "trace TIMEOUT") {
      // Where keys and window commands act is the desktop's business: the
      // replay has no windows.
      actions.push_back(e.substr(0, e.rfind(" at ")));
    }
  }
  return actions;
}

std::vector<std::string> Replayed(MainWindowFixture& f, const std::vector<std::string>& trace) {
  std::ostringstream out;
  MemoryStore files;
  for (const char* name : {"startup.ini", "patterns.ini", "externals.ini"}) files.files[name] = f.dir.Read(name);
  replay::Session session(files, out, {});
  std::string text;
  for (const std::string& line : trace) text += line + "\n";
  std::istringstream in(text);
  const auto error = session.Run(in);
  EXPECT_FALSE(error.has_value()) << error->line << ": " << error->message;
  std::vector<std::string> replayed;
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) {
    if (IsAction(line)) replayed.push_back(line);
    if (line.rfind("message ", 0) == 0) replayed.push_back("message critical: " + line.substr(8));
    if (line == "debug TIMEOUT") replayed.push_back("trace TIMEOUT");
  }
  return replayed;
}

// A main window that records, started on the default settings, a library
// and no external one.
struct RecordedWindow {
  explicit RecordedWindow(const std::string& patterns) {
    f.dir.Write("startup.ini", " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n");
    f.dir.Write("patterns.ini", patterns);
    f.dir.Write("externals.ini", "");
    f.dialogs.library = &main.program().library;
    EXPECT_TRUE(main.Form_Load());
    f.log.Take();
  }
  // A move to (x, y), `after` milliseconds after the last event.
  void Move(std::int32_t x, std::int32_t y, std::int64_t after) {
    f.clock.now += after;
    main.MainWindowProc(MSG_MOUSE_MOVE, x, y);
  }

  MainWindowFixture f;
  Lines sink;
  TraceRecorder recorder{sink, f.clock.now};
  MainWindow main{f.Ports(), &recorder};
};

// What the program did, recorded, replays to the same actions.
TEST(RecorderTest, ARecordedSessionReplaysToTheSameActions) {
  // "Tools", a Popup group on "right": its menu runs "a" or "b"; "down"
  // alone runs "b" once the group is armed.
  RecordedWindow w("Tools\r\n 1 \r\n3\r\n 2 \r\nA\r\n 0 \r\na.exe\r\n 0 \r\n0\r\nB\r\n 0 \r\nb.exe\r\n 0 \r\n1\r\n");
  MainWindowFixture& f = w.f;
  f.menus.answers = {2};
  w.Move(100, 100, 5);
  w.Move(300, 100, 10);  // right: the menu, answered "B"
  w.Move(300, 100, 0);
  f.clock.now += 150;
  w.main.theTimer_Timer();  // early: re-armed
  f.clock.now += 100;
  w.main.theTimer_Timer();  // the time-out
  w.Move(300, 300, 30);     // down, the group armed: "b" again
  f.clock.now += 199;
  w.main.MainWindowProc(MSG_LEFT_DOWN, 300, 300);  // a press restarts nothing
  w.Move(300, 310, 1);                             // 200 ms after the stroke: the time-out comes first
  w.Move(300, 500, 250);                           // after a pause: a time-out first, then a new stroke
  const std::vector<std::string> actions = Actions(f.log.Take());
  EXPECT_THAT(actions, ElementsAre("menu A|B", "chosen 2", "run b.exe", "trace TIMEOUT", "run b.exe", "trace TIMEOUT",
                                   "trace TIMEOUT", "run b.exe"));
  EXPECT_EQ(Replayed(f, w.sink.lines), actions) << testing::PrintToString(w.sink.lines);
}

// Keys, window commands and links, and the failures the program met: the
// replay, which carries none of them out, shows the same messages.
TEST(RecorderTest, ASessionOfKeysWindowCommandsAndLinksReplaysWithItsFailures) {
  RecordedWindow w(
      "Tools\r\n 2 \r\n\r\n 3 \r\nClose\r\n 0 \r\nkeys:Ctrl+W\r\n 0 \r\n3\r\n"
      "Min\r\n 0 \r\nwindow:minimize\r\n 0 \r\n1\r\nDocs\r\n 0 \r\nhttps://example.com\r\n 0 \r\n0\r\n");
  MainWindowFixture& f = w.f;
  f.windows.failure = "There is no window under the pointer.";
  f.processes.failures["https://example.com"] = "No program opens it.\r\n";
  w.Move(100, 100, 5);
  w.Move(300, 100, 10);   // right: the keys, and nothing under the pointer
  w.Move(300, 300, 300);  // down: the window command
  w.Move(300, 100, 300);  // up: the link, which fails
  const std::vector<std::string> actions = Actions(f.log.Take());
  EXPECT_THAT(actions, ElementsAre("keys Ctrl+W", "message critical: There is no window under the pointer.",
                                   "trace TIMEOUT", "window minimize", "trace TIMEOUT", "open https://example.com",
                                   "message critical: No program opens it."));
  EXPECT_EQ(Replayed(f, w.sink.lines), actions) << testing::PrintToString(w.sink.lines);
}

// The pointer moves on while a menu and a message box wait: the program
// handles those moves inside them, and so does the replay of its trace.
// The Popup group "Web" is armed only when its menu closes, so its
// pattern, drawn over the open menu, does not run; "Fails" cannot start,
// and the moves made while its message box shows still draw a stroke.
TEST(RecorderTest, MovesMadeWhileAMenuOrBoxWaitsReplayInsideIt) {
  RecordedWindow w(
      "Web\r\n 1 \r\n3\r\n 1 \r\nMail\r\n 0 \r\nmail.exe\r\n 0 \r\n1\r\n"
      "Tools\r\n 2 \r\n\r\n 2 \r\nFails\r\n 0 \r\nfails.exe\r\n 0 \r\n0\r\n"
      "Left\r\n 0 \r\nleft.exe\r\n 0 \r\n2\r\n");
  MainWindowFixture& f = w.f;
  f.processes.failures["fails.exe"] = "File not found.\r\n";
  const auto move = [&w](std::int32_t x, std::int32_t y, std::int64_t after) { w.Move(x, y, after); };

  f.menus.whileOpen = [&] {
    f.menus.whileOpen = nullptr;
    move(300, 230, 10);  // down, over the menu
    move(300, 240, 10);
  };
  move(100, 100, 5);
  move(300, 100, 10);  // right: the menu, dismissed
  f.messages.whileOpen = [&] {
    f.messages.whileOpen = nullptr;
    move(100, 20, 20);  // left, while the box shows
    move(90, 20, 300);  // after a pause: the time-out runs inside the box
  };
  move(300, 20, 300);  // up: "Fails", and its box
  move(80, 20, 10);
  const std::vector<std::string> actions = Actions(f.log.Take());
  EXPECT_THAT(actions, ElementsAre("menu Mail", "chosen 0", "trace TIMEOUT", "run fails.exe",
                                   "message critical: File not found.", "run left.exe", "trace TIMEOUT"));
  EXPECT_EQ(Replayed(f, w.sink.lines), actions) << testing::PrintToString(w.sink.lines);
}

// With a trigger: a gesture drawn with the right button held runs at its
// release, a click runs nothing, and a change of preference made during
// the session is in the trace too; the replay runs the same.
TEST(RecorderTest, ATriggersSessionReplaysToTheSameActions) {
  RecordedWindow w("Tools\r\n 2 \r\n\r\n 1 \r\nNotes\r\n 0 \r\nnotes.exe\r\n 0 \r\n31\r\n");
  MainWindowFixture& f = w.f;
  EXPECT_EQ(w.main.SetPreference("trigger", "right"), "");
  // The low-level hook serves now: its events, each with its position.
  const auto event = [&](std::uint32_t message, std::int64_t after, std::int32_t x = 0, std::int32_t y = 0) {
    f.clock.now += after;
    w.main.MainWindowProc(
        MSG_LOW_LEVEL, static_cast<std::int32_t>(message),
        static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint32_t>(x)));
  };
  const auto move = [&](std::int32_t x, std::int32_t y, std::int64_t after) { event(MSG_MOUSE_MOVE, after, x, y); };
  const auto button = [&](std::uint32_t message, std::int64_t after) { event(message, after); };
  move(100, 100, 5);
  move(300, 100, 10);  // no trigger held: nothing
  move(300, 300, 10);
  button(MSG_RIGHT_DOWN, 10);
  move(500, 300, 10);
  move(500, 500, 10);
  button(MSG_RIGHT_UP, 10);  // "Notes" runs now
  button(MSG_RIGHT_DOWN, 300);
  button(MSG_RIGHT_UP, 50);  // a click
  const std::vector<std::string> actions = Actions(f.log.Take());
  EXPECT_THAT(actions, ElementsAre("trace TIMEOUT", "run notes.exe", "trace TIMEOUT"));
  EXPECT_EQ(Replayed(f, w.sink.lines), actions) << testing::PrintToString(w.sink.lines);
  EXPECT_EQ(f.dir.Read("preferences.ini"), "trigger=right\r\n");
}

// Pauses: the window in front is in the trace while a preference can pause
// (when it changes, and a full screen found at a first stroke before the
// move it was found in), and the replay pauses where the program did.
TEST(RecorderTest, APausedSessionReplaysToTheSameActions) {
  RecordedWindow w("Tools\r\n 2 \r\n\r\n 1 \r\nNotes\r\n 0 \r\nnotes.exe\r\n 0 \r\n31\r\n");
  MainWindowFixture& f = w.f;
  const auto notes = [&](std::int64_t after) {
    w.Move(100, 100, after);
    w.Move(300, 100, 10);
    w.Move(300, 300, 10);
  };
  f.front.current = {"game.exe", false};
  f.clock.now += 5;
  EXPECT_EQ(w.main.SetPreference("ignore", "game.exe"), "");
  notes(10);  // paused
  f.front.current = {"word.exe", false};
  f.clock.now += 1000;
  w.main.FrontChanged();
  notes(10);  // runs
  EXPECT_EQ(w.main.SetPreference("pause-fullscreen", "on"), "");
  f.front.current.fullscreen = true;  // by itself: the foreground stays
  notes(1000);
  const std::vector<std::string> actions = Actions(f.log.Take());
  EXPECT_THAT(actions, ElementsAre("trace TIMEOUT", "run notes.exe", "trace TIMEOUT"));
  EXPECT_EQ(Replayed(f, w.sink.lines), actions) << testing::PrintToString(w.sink.lines);
  // The first move after a rest is a gesture's first stroke (up and left).
  EXPECT_THAT(w.sink.lines,
              ElementsAre(::testing::_, "wait 5", "prefer ignore=game.exe", "program game.exe", "fullscreen off",
                          "wait 10", "move 100 100", "wait 10", "move 300 100", "wait 10", "move 300 300", "wait 1000",
                          "program word.exe", "wait 10", "move 100 100", "wait 10", "move 300 100", "wait 10",
                          "move 300 300", "prefer pause-fullscreen=on", "wait 1000", "fullscreen on", "move 100 100",
                          "wait 10", "move 300 100", "wait 10", "move 300 300"));
}

}  // namespace
}  // namespace drovana::test
