#include "program.h"

#include "library/settings_file.h"

namespace drovana {

Program::Program(ProgramPorts ports)
    : dispatcher(library, {ports.menus, ports.processes, ports.poster, ports.foreground, ports.enable, ports.messages,
                           ports.windows}),
      deferred(dispatcher),
      recognizer(library, settings, {ports.timer, ports.trace, ports.display, deferred}),
      externals(library, ports.sharedView, ports.tree),
      router(recognizer, deferred, preferences.values,
             {ports.trace, ports.panel, externals, ports.passed, ports.pause, ports.trail}),
      hints(library, dispatcher, preferences.values, ports.hints),
      ports_(ports),
      patternFiles_(ports.files) {
  dispatcher.SetOrigin(&router);
  dispatcher.SetWatch(&hints);
  recognizer.SetWatch(&hints);
}

void Program::LoadAtStartup() {
  LoadSettingsAtStartup();
  LoadPatterns();
  LoadPreferences();
}

void Program::LoadPreferences() {
  preferences.Load(ports_.files);
  router.Reconsider();
}

bool Program::SetPreference(std::string_view key, std::string_view value) {
  const Trigger before = preferences.values.trigger;
  if (!preferences.Set(key, value)) return false;
  if (preferences.values.trigger != before) router.ReleaseTrigger();
  router.Reconsider();
  return true;
}

bool Program::RemovePreference(std::string_view key, std::string_view value) {
  if (!preferences.Remove(key, value)) return false;
  router.Reconsider();
  return true;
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
