#include "program.h"

#include "library/settings_file.h"

namespace drovana {

Program::Program(ProgramPorts ports)
    : recognizer(library, settings, {ports.timer, ports.trace, ports.display, ports.dispatch}),
      router(recognizer, ports.trace, ports.panel, ports.requests),
      ports_(ports),
      patternFiles_(ports.files) {}

void Program::LoadAtStartup() {
  LoadSettings(ports_.files, settings, displayPlacement, ports_.messages);
  ApplyDefaults(settings);
  ports_.timer.SetInterval(settings.Timeout);
  patternFiles_.LoadPatterns(library);
}

void Program::SaveAtShutdown() {
  for (const SaveFailure& failure : patternFiles_.SavePatterns(library)) {
    ports_.messages.Show(SaveFailureText(failure), MessageIcon::kCritical);
  }
  SaveSettings(ports_.files, settings, displayPlacement, ports_.messages);
}

}  // namespace drovana
