// Everything the program knows while it runs, in one place: the library,
// the settings and the recognition state. The windows, the replay tool and
// the tests each hold one Program and hand it the ports it talks through.
#pragma once

#include "library/library.h"
#include "library/settings.h"
#include "recognition/recognizer.h"

namespace drovana {

struct ProgramPorts {
  GestureTimer& timer;
  DebugTrace& trace;
  DirectionDisplay& display;
  GestureDispatch& dispatch;
};

class Program {
 public:
  explicit Program(ProgramPorts ports)
      : recognizer(library, settings, {ports.timer, ports.trace, ports.display, ports.dispatch}) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Library library;
  Settings settings;
  Recognizer recognizer;  // refers to the two above, so declared after them
};

}  // namespace drovana
