#include "forms/options_window_win32.h"

#include <windowsx.h>

#include "forms/main_window_ids.h"
#include "forms/ui_win32.h"

namespace drovana::win32 {

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// About once per screen refresh: a list that follows every mouse event
// would cost the mouse path more than everything else it does.
constexpr UINT kRefreshMilliseconds = 16;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

int StateId(int button) { return kLeftStateId + button; }

}  // namespace

OptionsForm::OptionsForm(HINSTANCE instance, HookSwitch& hook, std::function<void(bool)> enable,
                         std::function<void(HWND)> preferences)
    : instance_(instance), hook_(hook), enable_(std::move(enable)), preferences_(std::move(preferences)) {
  RegisterDialogClass(instance_, kOptionsWindowClass);
}

OptionsForm::~OptionsForm() { Unload(); }

void OptionsForm::Clear() {
  Noted();
  trace_.Clear();
}

void OptionsForm::Add(const TraceLine& line) {
  Noted();
  trace_.Add(line);
}

void OptionsForm::ShowCoordinates(std::int32_t x, std::int32_t y) {
  Noted();
  x_ = x;
  y_ = y;
  coordinates_ = true;
}

void OptionsForm::ShowButton(MouseButton button, bool down) {
  Noted();
  buttons_[static_cast<std::size_t>(button)] = down;
}

void OptionsForm::Create() {
  if (settings_ == nullptr || timer_ == nullptr) return;
  // Not WS_CLIPCHILDREN: the frames paint no inside of their own, the
  // window's background is theirs.
  CreateDialogWindow(instance_, kOptionsWindowClass, kOptionsWindowCaption, 420, 452);
  if (window_ == nullptr) return;
  const HWND w = window_;
  CreateControl(w, "BUTTON", "Behavioural Settings", BS_GROUPBOX, 8, 6, 404, 138, 0);
  const struct {
    const char* label;
    int id;
  } rows[] = {
      {"Orientation Correction (radians) ", kOrientationBoxId},
      {"Angle Tolerance (radians) ", kAngleToleranceBoxId},
      {"Minimum Action Length (pixels) ", kMinActionLengthBoxId},
      {"Action Timeout (milliseconds) ", kTimeoutBoxId},
  };
  int y = 28;
  for (const auto& row : rows) {
    CreateControl(w, "STATIC", row.label, SS_LEFT, 20, y + 3, 260, 18, 0);
    CreateControl(w, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, 290, y, 110, 22, row.id, WS_EX_CLIENTEDGE);
    y += 28;
  }
  CreateControl(w, "BUTTON", "Enable Drovana", WS_TABSTOP | BS_AUTOCHECKBOX, 16, 150, 200, 20, kEnableCheckId);
  CreateControl(w, "BUTTON", "Debug Information", BS_GROUPBOX, 8, 174, 404, 232, 0);
  CreateControl(w, "LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 18, 194, 384, 168, kDebugListId,
                WS_EX_CLIENTEDGE);
  for (int button = 0; button < 3; ++button) {
    CreateControl(w, "STATIC", "", SS_NOTIFY, 18 + 30 * button, 372, 22, 22, StateId(button), WS_EX_STATICEDGE);
  }
  CreateControl(w, "STATIC", "", SS_LEFT, 120, 376, 280, 18, kCoordsLabelId);
  CreateControl(w, "BUTTON", "Preferences...", WS_TABSTOP | BS_PUSHBUTTON, 8, 416, 110, 26, kPreferencesButtonId);
  CreateControl(w, "BUTTON", "Apply", WS_TABSTOP | BS_PUSHBUTTON, 170, 416, 76, 26, kApplyButtonId);
  CreateControl(w, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 252, 416, 76, 26, IDOK);
  CreateControl(w, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 334, 416, 76, 26, IDCANCEL);

  model_ = std::make_unique<OptionsWindow>(*settings_, *timer_);
  ShowTexts(model_->Form_Load());
  CheckDlgButton(w, kEnableCheckId, BST_CHECKED);
  shown_ = ~std::uint64_t{0};
}

void OptionsForm::ShowTexts(const OptionTexts& texts) {
  // Setting a box runs its change handler, which makes the pending value
  // the one shown; that is what the model has already.
  loading_ = true;
  SetText(GetDlgItem(window_, kOrientationBoxId), texts.orientation);
  SetText(GetDlgItem(window_, kAngleToleranceBoxId), texts.angleTolerance);
  SetText(GetDlgItem(window_, kMinActionLengthBoxId), texts.minActionLength);
  SetText(GetDlgItem(window_, kTimeoutBoxId), texts.timeout);
  loading_ = false;
}

void OptionsForm::ShowHookState() {
  // A pattern may have switched recognition off while the window was away.
  CheckDlgButton(window_, kEnableCheckId, hook_.IsInstalled() ? BST_CHECKED : BST_UNCHECKED);
}

void OptionsForm::Refresh() {
  if (window_ == nullptr || !IsWindowVisible(window_)) return;
  // A pattern that switches recognition off may run while the window shows.
  if ((IsDlgButtonChecked(window_, kEnableCheckId) == BST_CHECKED) != hook_.IsInstalled()) ShowHookState();
  if (shown_ == written_) return;
  shown_ = written_;
  const HWND list = GetDlgItem(window_, kDebugListId);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const TraceLine& line : trace_.Lines()) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatTraceLine(line).c_str()));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  if (coordinates_) SetText(GetDlgItem(window_, kCoordsLabelId), FormatCoordinates(x_, y_));
  for (int button = 0; button < 3; ++button) {
    const auto index = static_cast<std::size_t>(button);
    if (shownButtons_[index] == buttons_[index]) continue;
    shownButtons_[index] = buttons_[index];
    InvalidateRect(GetDlgItem(window_, StateId(button)), nullptr, TRUE);
  }
}

void OptionsForm::ShowModal(HWND owner) {
  if (window_ == nullptr) Create();
  if (window_ == nullptr) return;
  ShowTexts(model_->Form_Load());
  ShowHookState();
  closed_ = false;
  SetTimer(window_, kRefreshTimer, kRefreshMilliseconds, nullptr);
  RunModal(owner, window_, closed_);
}

void OptionsForm::Unload() {
  if (window_ == nullptr) return;
  const HWND window = window_;
  window_ = nullptr;
  closed_ = true;
  model_.reset();
  DestroyWindow(window);
}

void OptionsForm::OnCommand(int id, int code) {
  if (window_ == nullptr || model_ == nullptr) return;
  if (code == EN_CHANGE && !loading_) {
    const std::string text = TextOf(GetDlgItem(window_, id));
    if (id == kOrientationBoxId) model_->txtOrientation_Change(text);
    if (id == kAngleToleranceBoxId) model_->txtAngleTolerance_Change(text);
    if (id == kMinActionLengthBoxId) model_->txtMinActionLength_Change(text);
    if (id == kTimeoutBoxId) model_->txtTimeout_Change(text);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kEnableCheckId:
      enable_(IsDlgButtonChecked(window_, kEnableCheckId) == BST_CHECKED);
      if (window_ != nullptr) ShowHookState();
      break;
    case kPreferencesButtonId:
      preferences_(window_);
      break;
    case kApplyButtonId:
      ShowTexts(model_->cmdApply_Click());
      break;
    case IDOK:
      model_->cmdApply_Click();
      Unload();
      break;
    case IDCANCEL:
      Unload();
      break;
    default:
      break;
  }
}

LRESULT OptionsForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) Refresh();
      return 0;
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id >= kLeftStateId && id <= kRightStateId) {
        static const HBRUSH green = CreateSolidBrush(kGreen);
        static const HBRUSH red = CreateSolidBrush(kRed);
        return reinterpret_cast<LRESULT>(shownButtons_[static_cast<std::size_t>(id - kLeftStateId)] ? green : red);
      }
      break;
    }
    case WM_CLOSE:
      Unload();  // the close box is Cancel
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace drovana::win32
