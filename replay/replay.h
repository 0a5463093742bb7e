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

  // Runs the trace line by line; stops at the first malformed line.
  std::optional<TraceError> Run(std::istream& trace);

  // One trace line, numbered for errors.
  std::optional<TraceError> RunLine(std::string_view line, int number);

  // Ends like an accepted shutdown: the three files are written.
  void Save();

 private:
  struct Ports;
  std::unique_ptr<Ports> ports_;
  Program program_;
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
};

}  // namespace drovana::replay
