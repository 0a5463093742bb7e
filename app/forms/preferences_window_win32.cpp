#include "forms/preferences_window_win32.h"

#include "forms/main_window_ids.h"

namespace drovana::win32 {

PreferencesForm::PreferencesForm(HINSTANCE instance, PreferencesWindow::Apply apply,
                                 std::function<void(const std::string&)> report)
    : instance_(instance), apply_(std::move(apply)), report_(std::move(report)) {
  RegisterDialogClass(instance_, kPreferencesWindowClass);
}

PreferencesForm::~PreferencesForm() { Unload(); }

void PreferencesForm::Create() {
  CreateDialogWindow(instance_, kPreferencesWindowClass, kPreferencesWindowCaption, 360, 214);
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
  CreateControl(w, "BUTTON", "Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 276, 180, 76, 26, IDCANCEL);
}

void PreferencesForm::ShowChoices() {
  const PreferenceChoices choices = model_->Form_Load();
  SendDlgItemMessageA(window_, kTriggerComboId, CB_SETCURSEL, static_cast<WPARAM>(choices.trigger), 0);
  CheckDlgButton(window_, kSteadyCheckId, choices.steady ? BST_CHECKED : BST_UNCHECKED);
}

void PreferencesForm::ShowModal(HWND owner) {
  if (inForce_ == nullptr) return;
  if (window_ == nullptr) Create();
  if (window_ == nullptr) return;
  model_ = std::make_unique<PreferencesWindow>(*inForce_, apply_);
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
