// Everything the program knows while it runs, in one place: the library,
// the settings and the recognition state. The windows, the replay tool and
// the tests each hold one Program and hand it the ports it talks through.
#pragma once

#include "actions/dispatch.h"
#include "actions/external.h"
#include "actions/hints.h"
#include "actions/ports.h"
#include "common/message_box.h"
#include "input/deferred_dispatch.h"
#include "input/message_router.h"
#include "library/file_store.h"
#include "library/library.h"
#include "library/pattern_files.h"
#include "library/preferences.h"
#include "library/settings.h"
#include "recognition/recognizer.h"

namespace drovana {

struct ProgramPorts {
  GestureTimer& timer;
  DebugTrace& trace;
  DirectionDisplay& display;
  MessageBoxes& messages;
  FileStore& files;  // the program's own directory
  InputPanel& panel;
  MenuPort& menus;
  ProcessStarter& processes;
  MessagePoster& poster;
  ForegroundPort& foreground;
  EnableSwitch& enable;
  PatternTree& tree;
  SharedView& sharedView;
  PassedOn& passed;
  PausePort& pause;
  WindowActions& windows;
  HintDisplay& hints;
  TrailDisplay& trail;
};

class Program {
 public:
  explicit Program(ProgramPorts ports);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The files' part of start-up: the settings (with the defaults for what
  // they leave at zero, and the timer set to the time-out), the library,
  // then the preferences.
  void LoadAtStartup();
  void LoadSettingsAtStartup();
  void LoadPatterns();
  void LoadPreferences();

  // One preference takes a value (a list's value joins it), in force at
  // once; false for a key this program does not know. A trigger held is
  // forgotten when the trigger changes.
  bool SetPreference(std::string_view key, std::string_view value);
  // A value leaves a list preference; false for a key that is no list.
  bool RemovePreference(std::string_view key, std::string_view value);

  // The files' part of an accepted shutdown: the library, then the
  // settings. A pattern file that cannot be written is reported; the
  // settings are saved all the same.
  void SaveAtShutdown();

  Library library;
  Settings settings;
  DisplayPlacement displayPlacement;
  PreferencesStore preferences;
  // Each refers to the members above it.
  Dispatcher dispatcher;
  DeferredDispatch deferred;
  Recognizer recognizer;
  ExternalInterface externals;
  MessageRouter router;
  HintFeed hints;

 private:
  ProgramPorts ports_;
  PatternFiles patternFiles_;
};

}  // namespace drovana
