#include "forms/act_on_win32.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "forms/ui_win32.h"

namespace drovana::win32 {

namespace {

namespace ids = act_on_ids;

constexpr int kModifierCount = 4;  // Ctrl, Shift, Alt, Win, from ids::kCtrl on
constexpr const char* kModifierNames[kModifierCount] = {"Ctrl", "Shift", "Alt", "Win"};

Modifiers HeldModifiers() {
  const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return {down(VK_CONTROL), down(VK_SHIFT), down(VK_MENU), down(VK_LWIN) || down(VK_RWIN)};
}

// ---- "Keystroke".

struct Keystroke {
  KeystrokePicker picker;
  std::optional<std::string> result;
};

void ShowKeys(HWND dialog, const Keystroke& keystroke) {
  SetText(GetDlgItem(dialog, ids::kCapture), keystroke.picker.Text());
  EnableWindow(GetDlgItem(dialog, IDOK), keystroke.picker.empty() ? FALSE : TRUE);
}

// Tab, Enter and Escape alone still move on, press OK and cancel, as in
// any box (the list offers them); so does Alt+F4.
bool LeftToTheBox(WPARAM key) {
  const Modifiers held = HeldModifiers();
  if (key == VK_F4) return held.alt;
  return (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) && !held.ctrl && !held.alt && !held.win;
}

// The capture field takes every other key and types nothing: each key
// pressed with the modifiers held joins the keys.
LRESULT CALLBACK CaptureProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* keystroke = reinterpret_cast<Keystroke*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      if (pending != nullptr && (pending->message == WM_KEYDOWN || pending->message == WM_SYSKEYDOWN) &&
          LeftToTheBox(pending->wParam)) {
        return DLGC_WANTCHARS;
      }
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (LeftToTheBox(wParam)) return DefSubclassProc(field, message, wParam, lParam);
      const bool repeat = (lParam & (1 << 30)) != 0;
      if (repeat) return 0;
      const Key key{static_cast<std::uint8_t>(wParam), (lParam & (1 << 24)) != 0};
      if (keystroke->picker.Pressed(key, HeldModifiers())) ShowKeys(GetParent(field), *keystroke);
      return 0;
    }
    case WM_SYSKEYUP:  // F10 and Alt would open the system menu
      if (LeftToTheBox(wParam)) break;
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
      return 0;
    default:
      break;
  }
  return DefSubclassProc(field, message, wParam, lParam);
}

void LoadKeystroke(HWND dialog, Keystroke& keystroke) {
  MakeControl(dialog, "STATIC", "Press the keys:", SS_LEFT, 0, -1, {10, 13, 105, 16});
  const HWND capture = MakeControl(dialog, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE,
                                   ids::kCapture, {120, 10, 250, 22});
  SetWindowSubclass(capture, CaptureProc, 1, reinterpret_cast<DWORD_PTR>(&keystroke));
  MakeControl(dialog, "STATIC", "Or pick a key:", SS_LEFT, 0, -1, {10, 47, 105, 16});
  const HWND list = MakeControl(dialog, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, ids::kKeyList,
                                {120, 44, 130, 300});
  for (const KeyName& key : KeyNames())
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(key.name).c_str()));
  SendMessageA(list, CB_SETCURSEL, 4, 0);  // Tab, the first key a capture field cannot take
  for (int i = 0; i < kModifierCount; ++i) {
    MakeControl(dialog, "BUTTON", kModifierNames[i], WS_TABSTOP | BS_AUTOCHECKBOX, 0, ids::kCtrl + i,
                {120 + 56 * i, 76, 54, 20});
  }
  MakeControl(dialog, "BUTTON", "Add", WS_TABSTOP | BS_PUSHBUTTON, 0, ids::kAdd, {260, 43, 110, 24});
  MakeControl(dialog, "BUTTON", "Clear", WS_TABSTOP | BS_PUSHBUTTON, 0, ids::kClear, {10, 112, 80, 25});
  MakeControl(dialog, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, {200, 112, 80, 25});
  MakeControl(dialog, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, {290, 112, 80, 25});
  PlaceDialog(dialog, GetWindow(dialog, GW_OWNER), 380, 147);
  ShowKeys(dialog, keystroke);
  SetFocus(capture);
}

void PickKey(HWND dialog, Keystroke& keystroke) {
  Modifiers checked;
  bool* flags[kModifierCount] = {&checked.ctrl, &checked.shift, &checked.alt, &checked.win};
  for (int i = 0; i < kModifierCount; ++i) *flags[i] = IsDlgButtonChecked(dialog, ids::kCtrl + i) == BST_CHECKED;
  if (keystroke.picker.Picked(TextOf(GetDlgItem(dialog, ids::kKeyList)), checked)) ShowKeys(dialog, keystroke);
  // Back to the field, which takes the next keys pressed.
  SetFocus(GetDlgItem(dialog, ids::kCapture));
}

INT_PTR CALLBACK KeystrokeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* keystroke = reinterpret_cast<Keystroke*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      LoadKeystroke(dialog, *reinterpret_cast<Keystroke*>(lParam));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (keystroke == nullptr || HIWORD(wParam) != BN_CLICKED) break;
      switch (LOWORD(wParam)) {
        case ids::kAdd:
          PickKey(dialog, *keystroke);
          return TRUE;
        case ids::kClear:
          keystroke->picker.Clear();
          ShowKeys(dialog, *keystroke);
          SetFocus(GetDlgItem(dialog, ids::kCapture));
          return TRUE;
        case IDOK:
          if (keystroke->picker.empty()) return TRUE;
          keystroke->result = keystroke->picker.ActOnText();
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    case WM_DESTROY:
      RemoveWindowSubclass(GetDlgItem(dialog, ids::kCapture), CaptureProc, 1);
      break;
    default:
      break;
  }
  return FALSE;
}

// ---- "Web Page".

struct Address {
  std::string text;
  std::optional<std::string> result;
};

INT_PTR CALLBACK AddressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* address = reinterpret_cast<Address*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      address = reinterpret_cast<Address*>(lParam);
      MakeControl(dialog, "STATIC", "Address:", SS_LEFT, 0, -1, {10, 13, 65, 16});
      const HWND field = MakeControl(dialog, "EDIT", address->text.c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                                     WS_EX_CLIENTEDGE, ids::kAddress, {80, 10, 290, 22});
      MakeControl(dialog, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, {200, 44, 80, 25});
      MakeControl(dialog, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, {290, 44, 80, 25});
      PlaceDialog(dialog, GetWindow(dialog, GW_OWNER), 380, 79);
      SetFocus(field);
      SendMessageA(field, EM_SETSEL, 0, -1);
      return FALSE;
    }
    case WM_COMMAND:
      if (address == nullptr || HIWORD(wParam) != BN_CLICKED) break;
      if (LOWORD(wParam) == IDOK) {
        address->result = TextOf(GetDlgItem(dialog, ids::kAddress));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

template <class State>
void ShowBox(HWND owner, const wchar_t* caption, DLGPROC procedure, State& state) {
  const std::vector<WORD> words = DialogTemplate(caption);
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                          procedure, reinterpret_cast<LPARAM>(&state));
}

}  // namespace

std::int32_t ActOnDialogsWin32::ShowChoices(std::span<const ActOnChoice> choices) {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return 0;
  for (const ActOnChoice& choice : choices) {
    if (choice.id == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(choice.id), std::string(choice.text).c_str());
    }
  }
  // Under the button, whether it was clicked or pressed with the keyboard.
  RECT button = {};
  GetWindowRect(GetDlgItem(dialog_, button_), &button);
  const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, button.left,
                                     button.bottom, 0, dialog_, nullptr);
  DestroyMenu(menu);
  return static_cast<std::int32_t>(chosen);
}

std::optional<std::string> ActOnDialogsWin32::AskKeystroke() {
  Keystroke keystroke;
  ShowBox(dialog_, L"Keystroke", KeystrokeProc, keystroke);
  return keystroke.result;
}

std::optional<std::string> ActOnDialogsWin32::AskAddress(std::string_view address) {
  Address state{std::string(address), std::nullopt};
  ShowBox(dialog_, L"Web Page", AddressProc, state);
  return state.result;
}

}  // namespace drovana::win32
