// The core behind a third front-end: mouse events and requests come from a
// text trace, and every effect the program would have is printed as a line.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "library/file_store.h"
#include "program.h"

namespace drovana::replay {

struct Options {
  bool exec = false;  // really start the processes that patterns run
};

// A trace line that cannot be read: its number and what was expected.
struct TraceError {
  int line;
  std::string message;
};

class Session {
 public:
  // Starts like the program does, with the files of `files`; start-up
  // messages are printed to `out`.
  Session(FileStore& files, std::ostream& out, Options options);
  ~Session();

  // Runs the trace line by line; stops at the first malformed line. The
  // lines between `during` and `end` run while the menu or message box that
  // the event before them opened waits.
  std::optional<TraceError> Run(std::istream& trace);

  // One trace line, numbered for errors. Called alone, outside Run, it has
  // no lines to run while a menu waits.
  std::optional<TraceError> RunLine(std::string_view line, int number);

  // Ends like an accepted shutdown: the three files are written.
  void Save();

 private:
  struct Ports;

  // The trace that Run reads, a line at a time, with one line of look-ahead.
  struct Reader {
    std::istream* in = nullptr;
    int number = 0;
    std::optional<std::string> ahead;
  };
  bool NextLine(std::string& line);
  // The next line that is neither blank nor a comment, left to be read.
  const std::string* PeekLine();

  // A menu or message box waits: when the trace goes on with `during`, runs
  // its lines up to `end` and returns that line's answer.
  std::optional<std::int32_t> RunWhileOpen();

  // A `program` or `fullscreen` line, into the window in front as traced.
  std::optional<TraceError> ReadFront(std::string_view line, int number);

  // One message of the main window, at the trace's time.
  void Handle(std::uint32_t message, std::int32_t wParam, std::int32_t lParam);

  std::unique_ptr<Ports> ports_;
  Program program_;
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
  Reader reader_;
  static constexpr int kMostWaiting = 100;
  int waiting_ = 0;  // menus and boxes whose `during` lines are running
  // The first malformed line met while a menu or box waited; it ends the
  // run once the event that opened it has been handled.
  std::optional<TraceError> error_;
};

}  // namespace drovana::replay
