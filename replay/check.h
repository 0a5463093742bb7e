// drovana-replay --check: draws every gesture of a library through the
// recognition core, each from rest, and reports every one that does not
// fire as itself alone, with the reason and what runs instead.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "library/file_store.h"

namespace drovana::replay {

struct CheckReport {
  // One line per finding, in library order (see the README's
  // "drovana-replay --check"). Empty when every gesture fires as itself.
  std::vector<std::string> findings;
  // Files that exist but cannot be read; nothing is checked then.
  std::vector<std::string> errors;
};

// Loads the library and settings from `files` the way Drovana does at
// start-up, registers every application as if each had started, and draws
// each gesture ideally (200 px or more per stroke, in steps of 10 px).
CheckReport CheckLibrary(FileStore& files);

// Prints the findings to `out` and the errors to `err`. Returns the exit
// status: 0 all clear, 1 findings, 2 a file could not be read.
int RunCheck(FileStore& files, std::ostream& out, std::ostream& err);

}  // namespace drovana::replay
