#include "program.h"

#include "library/settings_file.h"

namespace drovana {

Program::Program(ProgramPorts ports)
    : dispatcher(library, {ports.menus, ports.processes, ports.poster, ports.foreground, ports.enable, ports.messages}),
      recognizer(library, settings, {ports.timer, ports.trace, ports.display, dispatcher}),
      externals(library, ports.sharedView, ports.tree),
      router(recognizer, ports.trace, ports.panel, externals),
      ports_(ports),
      patternFiles_(ports.files) {}

void Program::LoadAtStartup() {
  LoadSettingsAtStartup();
  LoadPatterns();
}

void Program::LoadSettingsAtStartup() {
  LoadSettings(ports_.files, settings, displayPlacement, ports_.messages);
  ApplyDefaults(settings);
  ports_.timer.SetInterval(settings.Timeout);
}

void Program::LoadPatterns() { patternFiles_.LoadPatterns(library); }

void Program::SaveAtShutdown() {
  for (const SaveFailure& failure : patternFiles_.SavePatterns(library)) {
    ports_.messages.Show(SaveFailureText(failure), MessageIcon::kCritical);
  }
  SaveSettings(ports_.files, settings, displayPlacement, ports_.messages);
}

}  // namespace drovana
