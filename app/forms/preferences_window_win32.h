// The "Preferences" window: the trigger, the steady hand and the pauses,
// each put in force and saved the moment the user changes it. Modal over the options
// window it is opened from; made anew every time it opens.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/preferences_window.h"
#include "forms/ui_win32.h"

namespace drovana::win32 {

class PreferencesForm : public FormWindow {
 public:
  // `report` shows the user what went wrong with a choice; `remove` takes
  // a value out of a list as `apply` puts one in.
  PreferencesForm(HINSTANCE instance, PreferencesWindow::Apply apply, PreferencesWindow::Apply remove,
                  std::function<void(const std::string&)> report);
  ~PreferencesForm() override;
  PreferencesForm(const PreferencesForm&) = delete;
  PreferencesForm& operator=(const PreferencesForm&) = delete;

  // The preferences in force, which belong to the program, made after the
  // window's ports. Until then the window does not open.
  void Attach(const Preferences& inForce) { inForce_ = &inForce; }

  // Shows the window over `owner` until the user closes it.
  void ShowModal(HWND owner);
  void Unload();

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Create();
  void ShowChoices();
  // The programs with windows open now, in the list to choose from.
  void FillOpenPrograms();
  // The path of an executable the user browsed to; empty when cancelled.
  std::string BrowseForProgram();
  void OnCommand(int id, int code);

  HINSTANCE instance_;
  PreferencesWindow::Apply apply_;
  PreferencesWindow::Apply remove_;
  std::function<void(const std::string&)> report_;
  const Preferences* inForce_ = nullptr;
  std::unique_ptr<PreferencesWindow> model_;
  bool closed_ = false;
};

}  // namespace drovana::win32
