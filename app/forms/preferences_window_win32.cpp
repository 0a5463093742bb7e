#include "forms/preferences_window_win32.h"

#include <commdlg.h>

#include <algorithm>

#include "forms/main_window_ids.h"
#include "win32/front_watch_win32.h"

namespace drovana::win32 {

PreferencesForm::PreferencesForm(HINSTANCE instance, PreferencesWindow::Apply apply, PreferencesWindow::Apply remove,
                                 std::function<void(const std::string&)> report)
    : instance_(instance), apply_(std::move(apply)), remove_(std::move(remove)), report_(std::move(report)) {
  RegisterDialogClass(instance_, kPreferencesWindowClass);
}

PreferencesForm::~PreferencesForm() { Unload(); }

void PreferencesForm::Create() {
  CreateDialogWindow(instance_, kPreferencesWindowClass, kPreferencesWindowCaption, 360, 550);
  if (window_ == nullptr) return;
  const HWND w = window_;
  CreateControl(w, "BUTTON", "Gestures", BS_GROUPBOX, 8, 6, 344, 162, 0);
  CreateControl(w, "STATIC", "Draw gestures only while this is held:", SS_LEFT, 20, 28, 320, 18, 0);
  // The height is the list's when dropped down.
  const HWND trigger =
      CreateControl(w, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 20, 48, 200, 200, kTriggerComboId);
  for (const std::string_view choice : kTriggerChoices) {
    SendMessageA(trigger, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(choice).c_str()));
  }
  CreateControl(w, "STATIC", "A click of a trigger button still reaches the window under the pointer.", SS_LEFT, 20, 76,
                320, 32, 0);
  CreateControl(w, "BUTTON", "Steady hand (smooth out a trembling hand)", WS_TABSTOP | BS_AUTOCHECKBOX, 20, 116, 320,
                20, kSteadyCheckId);
  CreateControl(w, "STATIC", "Changes take effect at once.", SS_LEFT, 20, 142, 320, 18, 0);

  CreateControl(w, "BUTTON", "Pause gestures", BS_GROUPBOX, 8, 176, 344, 230, 0);
  CreateControl(w, "STATIC", "While one of these programs is in front:", SS_LEFT, 20, 198, 320, 18, 0);
  CreateControl(w, "LISTBOX", "", WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 20, 218, 228,
                96, kIgnoreListId);
  CreateControl(w, "BUTTON", "Browse...", WS_TABSTOP, 256, 218, 84, 24, kBrowseProgramId);
  CreateControl(w, "BUTTON", "Remove", WS_TABSTOP, 256, 248, 84, 24, kRemoveProgramId);
  CreateControl(w, "STATIC", "Or one with windows open now:", SS_LEFT, 20, 322, 320, 18, 0);
  CreateControl(w, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 20, 342, 228, 200,
                kOpenProgramsComboId);
  CreateControl(w, "BUTTON", "Add", WS_TABSTOP, 256, 341, 84, 24, kAddOpenProgramId);
  CreateControl(w, "BUTTON", "While a full-screen program is in front", WS_TABSTOP | BS_AUTOCHECKBOX, 20, 376, 320, 20,
                kPauseFullscreenCheckId);
  CreateControl(w, "BUTTON", "While drawing", BS_GROUPBOX, 8, 414, 344, 96, 0);
  CreateControl(w, "BUTTON", "Show the gestures under way beside the pointer", WS_TABSTOP | BS_AUTOCHECKBOX, 20, 434,
                320, 20, kHintCheckId);
  CreateControl(w, "BUTTON", "Draw the pointer's path while the trigger is held", WS_TABSTOP | BS_AUTOCHECKBOX, 20, 458,
                320, 20, kTrailCheckId);
  CreateControl(w, "STATIC", "The path needs a trigger: without one it would flash with every quick motion.", SS_LEFT,
                38, 478, 302, 28, 0);
  CreateControl(w, "BUTTON", "Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 276, 516, 76, 26, IDCANCEL);
  FillOpenPrograms();
}

void PreferencesForm::FillOpenPrograms() {
  const HWND combo = GetDlgItem(window_, kOpenProgramsComboId);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& program : OpenPrograms()) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(program.c_str()));
  }
}

std::string PreferencesForm::BrowseForProgram() {
  char path[MAX_PATH * 2] = {};
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = "Programs (*.exe)\0*.exe\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = "Pause gestures in front of";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return GetOpenFileNameA(&dialog) ? std::string(path) : std::string();
}

void PreferencesForm::ShowChoices() {
  const PreferenceChoices choices = model_->Form_Load();
  SendDlgItemMessageA(window_, kTriggerComboId, CB_SETCURSEL, static_cast<WPARAM>(choices.trigger), 0);
  CheckDlgButton(window_, kSteadyCheckId, choices.steady ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kPauseFullscreenCheckId, choices.pauseFullscreen ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kHintCheckId, choices.hint ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kTrailCheckId, choices.trail ? BST_CHECKED : BST_UNCHECKED);
  const HWND list = GetDlgItem(window_, kIgnoreListId);
  const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& program : choices.ignore) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(program.c_str()));
  }
  // The entry that took the place of one removed stays selected, for the
  // next Remove.
  const auto count = static_cast<LRESULT>(choices.ignore.size());
  if (selected != LB_ERR && count > 0)
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(std::min(selected, count - 1)), 0);
}

void PreferencesForm::ShowModal(HWND owner) {
  if (inForce_ == nullptr) return;
  if (window_ == nullptr) Create();
  if (window_ == nullptr) return;
  model_ = std::make_unique<PreferencesWindow>(*inForce_, apply_, remove_);
  ShowChoices();
  closed_ = false;
  RunModal(owner, window_, closed_);
  Unload();
}

void PreferencesForm::Unload() {
  if (window_ == nullptr) return;
  const HWND window = window_;
  window_ = nullptr;
  closed_ = true;
  DestroyWindow(window);
  model_.reset();
}

void PreferencesForm::OnCommand(int id, int code) {
  if (window_ == nullptr || model_ == nullptr) return;
  std::string error;
  if (id == kTriggerComboId && code == CBN_SELCHANGE) {
    const auto index = static_cast<std::int32_t>(SendDlgItemMessageA(window_, kTriggerComboId, CB_GETCURSEL, 0, 0));
    error = model_->cboTrigger_Click(index);
  } else if (id == kSteadyCheckId && code == BN_CLICKED) {
    error = model_->chkSteady_Click(IsDlgButtonChecked(window_, kSteadyCheckId) == BST_CHECKED);
  } else if (id == kPauseFullscreenCheckId && code == BN_CLICKED) {
    error = model_->chkFullscreen_Click(IsDlgButtonChecked(window_, kPauseFullscreenCheckId) == BST_CHECKED);
  } else if (id == kHintCheckId && code == BN_CLICKED) {
    error = model_->chkHint_Click(IsDlgButtonChecked(window_, kHintCheckId) == BST_CHECKED);
  } else if (id == kTrailCheckId && code == BN_CLICKED) {
    error = model_->chkTrail_Click(IsDlgButtonChecked(window_, kTrailCheckId) == BST_CHECKED);
  } else if (id == kBrowseProgramId && code == BN_CLICKED) {
    const std::string path = BrowseForProgram();
    if (path.empty() || window_ == nullptr) return;
    error = model_->AddProgram(path);
  } else if (id == kRemoveProgramId && code == BN_CLICKED) {
    error = model_->RemoveProgram(
        static_cast<std::int32_t>(SendDlgItemMessageA(window_, kIgnoreListId, LB_GETCURSEL, 0, 0)));
  } else if (id == kOpenProgramsComboId && code == CBN_DROPDOWN) {
    FillOpenPrograms();
    return;
  } else if (id == kAddOpenProgramId && code == BN_CLICKED) {
    const HWND combo = GetDlgItem(window_, kOpenProgramsComboId);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    error = model_->AddProgram(TextOf(combo));
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    closed_ = true;
    return;
  } else {
    return;
  }
  // In force even when it could not be saved: the controls show it so.
  if (!error.empty()) report_(error);
  if (window_ != nullptr) ShowChoices();
}

LRESULT PreferencesForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      closed_ = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace drovana::win32
