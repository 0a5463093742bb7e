// frmPattern and frmGroup on Windows: modal dialogs built in memory whose
// controls are made at load. Every message becomes a call of the editor's
// model (forms/editors.h); the model's requests are carried out here.
#include "forms/editors_win32.h"

#include <commdlg.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "forms/act_on_win32.h"
#include "forms/arrow_image.h"
#include "forms/editor_ids.h"
#include "forms/editors.h"
#include "forms/preview.h"
#include "forms/ui_win32.h"
#include "recognition/direction.h"

namespace drovana::win32 {
namespace {

namespace ids = editor_ids;

constexpr COLORREF kBoxGround = RGB(255, 255, 255);

COLORREF ToColorRef(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

// ---- Pictures.

HBITMAP BitmapFromPixels(const Colour* pixels, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    out[4 * i + 0] = pixels[i].blue;
    out[4 * i + 1] = pixels[i].green;
    out[4 * i + 2] = pixels[i].red;
    out[4 * i + 3] = 0;
  }
  GdiFlush();
  return bitmap;
}

// A 16-pixel picture on the buttons' ground, drawn by `paint`.
template <class Paint>
HBITMAP SmallPicture(Paint paint) {
  constexpr int kSize = 16;
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
  const HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr || dc == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return bitmap;
  }
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all = {0, 0, kSize, kSize};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  paint(dc);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

// The browse button's picture: an open folder on the button's own face.
HBITMAP CreateFolderBitmap() {
  return SmallPicture([](HDC dc) {
    const HPEN outline = CreatePen(PS_SOLID, 1, RGB(96, 72, 0));
    const HBRUSH back = CreateSolidBrush(RGB(216, 168, 32));
    const HBRUSH front = CreateSolidBrush(RGB(255, 216, 64));
    const HGDIOBJ oldPen = SelectObject(dc, outline);
    const HGDIOBJ oldBrush = SelectObject(dc, back);
    const POINT body[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
    Polygon(dc, body, 6);
    SelectObject(dc, front);
    const POINT flap[] = {{1, 13}, {4, 7}, {15, 7}, {12, 13}};
    Polygon(dc, flap, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(front);
    DeleteObject(back);
    DeleteObject(outline);
  });
}

// A small triangle pointing down: the button opens a menu.
HBITMAP CreateChoicesBitmap() {
  return SmallPicture([](HDC dc) {
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const POINT triangle[] = {{4, 6}, {11, 6}, {8, 10}, {7, 10}};
    Polygon(dc, triangle, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
  });
}

// ---- Ports.

// drawBox: what is drawn is kept in a bitmap of the box's inside, so that
// the box repaints itself (an owner-drawn static) whenever it is uncovered.
class BoxCanvas : public PreviewCanvas {
 public:
  BoxCanvas() = default;
  BoxCanvas(const BoxCanvas&) = delete;
  BoxCanvas& operator=(const BoxCanvas&) = delete;
  ~BoxCanvas() {
    if (memory_ != nullptr) {
      SelectObject(memory_, old_);
      DeleteDC(memory_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  void Attach(HWND box) {
    box_ = box;
    RECT inside = {};
    GetClientRect(box, &inside);
    size_ = {inside.right - inside.left, inside.bottom - inside.top};
    const HDC dc = GetDC(box);
    memory_ = CreateCompatibleDC(dc);
    bitmap_ = CreateCompatibleBitmap(dc, size_.width, size_.height);
    ReleaseDC(box, dc);
    if (memory_ != nullptr && bitmap_ != nullptr) old_ = SelectObject(memory_, bitmap_);
    Fill();
  }

  PreviewSize Size() override { return size_; }

  void Clear() override {
    Fill();
    Changed();
  }

  void Line(PreviewPoint from, PreviewPoint to, std::int32_t width, Colour colour) override {
    if (old_ == nullptr) return;
    const HPEN pen = CreatePen(PS_SOLID, width, ToColorRef(colour));
    const HGDIOBJ oldPen = SelectObject(memory_, pen);
    MoveToEx(memory_, from.x, from.y, nullptr);
    LineTo(memory_, to.x, to.y);
    SelectObject(memory_, oldPen);
    DeleteObject(pen);
    Changed();
  }

  void Dot(PreviewPoint at, std::int32_t width, Colour colour) override {
    if (old_ == nullptr) return;
    const HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(colour));
    const HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
    const HGDIOBJ oldPen = SelectObject(memory_, pen);
    const HGDIOBJ oldBrush = SelectObject(memory_, brush);
    const int before = width / 2;
    const int after = width - before;
    Ellipse(memory_, at.x - before, at.y - before, at.x + after, at.y + after);
    SelectObject(memory_, oldBrush);
    SelectObject(memory_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    Changed();
  }

  void Paint(HDC dc) const {
    if (old_ == nullptr) return;
    BitBlt(dc, 0, 0, size_.width, size_.height, memory_, 0, 0, SRCCOPY);
  }

 private:
  void Fill() {
    if (old_ == nullptr) return;
    const RECT all = {0, 0, size_.width, size_.height};
    const HBRUSH ground = CreateSolidBrush(kBoxGround);
    FillRect(memory_, &all, ground);
    DeleteObject(ground);
  }
  void Changed() {
    if (box_ != nullptr) InvalidateRect(box_, nullptr, FALSE);
  }

  HWND box_ = nullptr;
  PreviewSize size_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// tmrdemo: a timer of the editor window.
class WindowDemoTimer : public DemoTimer {
 public:
  void Attach(HWND dialog) { dialog_ = dialog; }
  void Start(std::int32_t milliseconds) override {
    SetTimer(dialog_, ids::tmrdemo, static_cast<UINT>(milliseconds), nullptr);
  }
  void Stop() override { KillTimer(dialog_, ids::tmrdemo); }

 private:
  HWND dialog_ = nullptr;
};

class OpenDialog : public FileDialog {
 public:
  void Attach(HWND dialog) { dialog_ = dialog; }
  std::string ShowOpen(std::string_view filter) override {
    // "Description|pattern" pairs become the dialog's zero-separated list.
    std::string pairs(filter);
    for (char& c : pairs) {
      if (c == '|') c = '\0';
    }
    pairs.append(2, '\0');
    std::vector<char> file(32768, '\0');
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog_;
    request.lpstrFilter = pairs.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    // The program's files are found through its own folder, but the
    // current directory stays where it was all the same.
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&request)) return {};
    return file.data();
  }

 private:
  HWND dialog_ = nullptr;
};

// The editor's message boxes. They are the program's, owned by the editor
// (the active window); the editor takes no clicks while one is open, so
// that a second OK cannot open a second box or a Cancel end the editor
// under it.
class EditorMessages : public MessageBoxes {
 public:
  explicit EditorMessages(MessageBoxes& boxes) : boxes_(boxes) {}
  void Attach(HWND dialog) { dialog_ = dialog; }

  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons) override {
    struct Disabled {
      explicit Disabled(HWND window) : window_(window != nullptr && IsWindowEnabled(window) ? window : nullptr) {
        if (window_ != nullptr) EnableWindow(window_, FALSE);
      }
      Disabled(const Disabled&) = delete;
      Disabled& operator=(const Disabled&) = delete;
      ~Disabled() {
        if (window_ == nullptr) return;
        EnableWindow(window_, TRUE);
        // The box gave the activation back to its owner, which the editor
        // keeps disabled.
        SetActiveWindow(window_);
      }
      HWND window_;
    } disabled(dialog_);
    return boxes_.Show(text, icon, buttons);
  }

 private:
  MessageBoxes& boxes_;
  HWND dialog_ = nullptr;
};

// What both windows show. Text set here on the model's behalf is not
// reported back to it as a change.
template <class Base>
class DialogWindow : public Base {
 public:
  void Attach(HWND dialog) { dialog_ = dialog; }
  bool userChange() const { return setting_ == 0; }

  void SetName(std::string_view text) override { SetText(ids::txtName, text); }
  void SetActions(std::string_view text) override { SetText(ids::txtActions, text); }
  void Unload() override { EndDialog(dialog_, 0); }

 protected:
  void SetText(int id, std::string_view text) {
    ++setting_;
    SetDlgItemTextA(dialog_, id, std::string(text).c_str());
    --setting_;
  }

  HWND dialog_ = nullptr;
  int setting_ = 0;
};

class PatternWindow : public DialogWindow<PatternEditorWindow> {
 public:
  void SetData(std::string_view text) override { SetText(ids::txtData, text); }
  void SetMeaning(std::string_view text) override { SetText(ids::lblMeaning, text); }
  void SetDisable(bool checked) override {
    CheckDlgButton(dialog_, ids::checkDisable, checked ? BST_CHECKED : BST_UNCHECKED);
  }
  void EnableSettings(bool enabled) override {
    for (const int id : {ids::txtName, ids::txtData, ids::buttonData, ids::buttonActs, ids::checkDisable}) {
      EnableWindow(GetDlgItem(dialog_, id), enabled ? TRUE : FALSE);
    }
  }
};

class GroupWindow : public DialogWindow<GroupEditorWindow> {
 public:
  void SetBehaviour(BehaviourOption option) override {
    CheckRadioButton(dialog_, ids::behaviourOptions + kPopupOption, ids::behaviourOptions + kDirectOption,
                     ids::behaviourOptions + option);
  }
};

// ---- Layout, in pixels of the window's inside.

constexpr int kClientWidth = 420;
constexpr int kFrameLeft = 8;
constexpr int kFrameWidth = kClientWidth - 2 * kFrameLeft;
constexpr int kLabelLeft = 20;
constexpr int kLabelWidth = 74;
constexpr int kFieldLeft = 96;
constexpr int kFieldRight = kClientWidth - 20;
constexpr int kRowHeight = 22;
constexpr int kArrowButton = 40;
constexpr int kArrowGap = 4;
constexpr int kDrawBoxSide = 140;  // square, outside its sunken edge
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;

// What every editor window has besides its settings: the pictures, the
// drawing box and the animation's timer.
struct Common {
  Common() = default;
  Common(const Common&) = delete;
  Common& operator=(const Common&) = delete;
  ~Common() {
    for (const HBITMAP arrow : arrows) {
      if (arrow != nullptr) DeleteObject(arrow);
    }
    for (const HBITMAP picture : {folder, choices}) {
      if (picture != nullptr) DeleteObject(picture);
    }
  }

  BoxCanvas canvas;
  WindowDemoTimer timer;
  std::array<HBITMAP, kDirectionCount> arrows = {};
  HBITMAP folder = nullptr;
  HBITMAP choices = nullptr;
};

// One kind of editor: its model and the controls of its settings frame.
class EditorDialog {
 public:
  virtual ~EditorDialog() = default;
  virtual void Attach(HWND dialog) = 0;
  // Makes the settings frame and what it holds; returns the frame's bottom.
  virtual int MakeSettings(HWND dialog, Common& common) = 0;
  virtual bool Form_Load() = 0;
  virtual void cmdOK_Click() = 0;
  // A command from a control of the settings frame.
  virtual void SettingsCommand(HWND dialog, int id, int code) = 0;
  virtual SequenceEditor& Model() = 0;
  // False while the model's own text is being set.
  virtual bool UserChange() const = 0;
};

void MakeNameRow(HWND dialog, int top) {
  MakeControl(dialog, "STATIC", "Name: ", SS_LEFT | SS_NOPREFIX, 0, ids::kNameLabel,
              {kLabelLeft, top + 3, kLabelWidth, 16});
  MakeControl(dialog, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, ids::txtName,
              {kFieldLeft, top, kFieldRight - kFieldLeft, kRowHeight});
}

constexpr int kSettingsTop = 6;
constexpr int kFirstRowTop = kSettingsTop + 20;
constexpr int kRowStep = kRowHeight + 6;

class frmPattern : public EditorDialog {
 public:
  frmPattern(Library& library, MessageBoxes& messages, Common& common)
      : messages_(messages), model_(library, messages_, window_, files_, acts_, common.canvas, common.timer) {}

  void Attach(HWND dialog) override {
    messages_.Attach(dialog);
    window_.Attach(dialog);
    files_.Attach(dialog);
  }

  int MakeSettings(HWND dialog, Common& common) override {
    // A line more than the three rows, for the words of the meaning.
    const int meaningTop = kFirstRowTop + 3 * kRowStep - 4;
    const int bottom = meaningTop + 16 + 6;
    MakeControl(dialog, "BUTTON", "Settings", BS_GROUPBOX, 0, ids::settingsFrame,
                {kFrameLeft, kSettingsTop, kFrameWidth, bottom - kSettingsTop});
    MakeNameRow(dialog, kFirstRowTop);
    const int dataTop = kFirstRowTop + kRowStep;
    MakeControl(dialog, "STATIC", "Act On: ", SS_LEFT | SS_NOPREFIX, 0, ids::kDataLabel,
                {kLabelLeft, dataTop + 3, kLabelWidth, 16});
    // The field gives way to the menu button; the browse button stays.
    MakeControl(dialog, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, ids::txtData,
                {kFieldLeft, dataTop, kFieldRight - kFieldLeft - 56, kRowHeight});
    const HWND choices = MakeControl(dialog, "BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, 0,
                                     ids::buttonActs, {kFieldRight - 52, dataTop, 24, kRowHeight});
    common.choices = CreateChoicesBitmap();
    SendMessageA(choices, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(common.choices));
    const HWND browse = MakeControl(dialog, "BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, 0,
                                    ids::buttonData, {kFieldRight - 24, dataTop, 24, kRowHeight});
    common.folder = CreateFolderBitmap();
    SendMessageA(browse, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(common.folder));
    // The box follows its caption, which ends in a colon.
    MakeControl(dialog, "BUTTON", "Disable Drovana on execution:", WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT, 0,
                ids::checkDisable, {kLabelLeft, kFirstRowTop + 2 * kRowStep + 1, 240, 20});
    MakeControl(dialog, "STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, ids::lblMeaning,
                {kLabelLeft, meaningTop, kFieldRight - kLabelLeft, 16});
    acts_.Attach(dialog, ids::buttonActs);
    return bottom;
  }

  bool Form_Load() override { return model_.Form_Load(); }
  void cmdOK_Click() override { model_.cmdOK_Click(); }

  void SettingsCommand(HWND dialog, int id, int code) override {
    if (id == ids::txtData && code == EN_CHANGE) {
      model_.txtData_Change(TextOf(GetDlgItem(dialog, id)));
    } else if (id == ids::checkDisable && code == BN_CLICKED) {
      model_.checkDisable_Click(IsDlgButtonChecked(dialog, id) == BST_CHECKED);
    } else if (id == ids::buttonData && code == BN_CLICKED) {
      model_.buttonData_Click();
    } else if (id == ids::buttonActs && code == BN_CLICKED) {
      model_.buttonActs_Click();
    }
  }

  SequenceEditor& Model() override { return model_; }
  bool UserChange() const override { return window_.userChange(); }

 private:
  EditorMessages messages_;
  PatternWindow window_;
  OpenDialog files_;
  ActOnDialogsWin32 acts_;
  PatternEditor model_;
};

class frmGroup : public EditorDialog {
 public:
  frmGroup(Library& library, MessageBoxes& messages, Common& common)
      : messages_(messages), model_(library, messages_, window_, common.canvas, common.timer) {}

  void Attach(HWND dialog) override {
    messages_.Attach(dialog);
    window_.Attach(dialog);
  }

  int MakeSettings(HWND dialog, Common&) override {
    const int bottom = kFirstRowTop + 2 * kRowStep + 4;
    MakeControl(dialog, "BUTTON", "Settings", BS_GROUPBOX, 0, ids::settingsFrame,
                {kFrameLeft, kSettingsTop, kFrameWidth, bottom - kSettingsTop});
    MakeNameRow(dialog, kFirstRowTop);
    const int optionsTop = kFirstRowTop + kRowStep;
    MakeControl(dialog, "STATIC", "Behaviour: ", SS_LEFT | SS_NOPREFIX, 0, ids::kBehaviourLabel,
                {kLabelLeft, optionsTop + 3, kLabelWidth, 16});
    MakeControl(dialog, "BUTTON", "Popup", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
                ids::behaviourOptions + kPopupOption, {kFieldLeft, optionsTop + 1, 80, 20});
    MakeControl(dialog, "BUTTON", "Direct", BS_AUTORADIOBUTTON, 0, ids::behaviourOptions + kDirectOption,
                {kFieldLeft + 88, optionsTop + 1, 80, 20});
    return bottom;
  }

  bool Form_Load() override { return model_.Form_Load(); }
  void cmdOK_Click() override { model_.cmdOK_Click(); }

  void SettingsCommand(HWND, int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == ids::behaviourOptions + kPopupOption || id == ids::behaviourOptions + kDirectOption) {
      model_.behaviourOptions_Click(id - ids::behaviourOptions);
    }
  }

  SequenceEditor& Model() override { return model_; }
  bool UserChange() const override { return window_.userChange(); }

 private:
  EditorMessages messages_;
  GroupWindow window_;
  GroupEditor model_;
};

// The actions frame below `top`, with OK and Cancel under it; returns the
// height of the window's inside.
int MakeActions(HWND dialog, Common& common, int top) {
  const int frameHeight = 20 + kDrawBoxSide + 10;
  MakeControl(dialog, "BUTTON", "Actions", BS_GROUPBOX, 0, ids::actionsFrame,
              {kFrameLeft, top, kFrameWidth, frameHeight});
  const int buttonsTop = top + 22;
  for (int k = 0; k < kDirectionCount; ++k) {
    const int row = k / 4;
    const int column = k % 4;
    const HWND button = MakeControl(
        dialog, "BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP | (k == 0 ? WS_GROUP : 0), 0, ids::cmdActions + k,
        {kLabelLeft + column * (kArrowButton + kArrowGap), buttonsTop + row * (kArrowButton + kArrowGap), kArrowButton,
         kArrowButton});
    const ArrowImage image = DrawArrow(static_cast<DirectionCode>(k));
    HBITMAP& arrow = common.arrows[static_cast<std::size_t>(k)];
    arrow = BitmapFromPixels(image.data(), kArrowImageSize, kArrowImageSize);
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(arrow));
  }
  constexpr int kArrowsWidth = 4 * kArrowButton + 3 * kArrowGap;
  MakeControl(dialog, "EDIT", "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, ids::txtActions,
              {kLabelLeft, buttonsTop + 2 * (kArrowButton + kArrowGap) + 10, kArrowsWidth, kRowHeight});
  const HWND box = MakeControl(dialog, "STATIC", "", SS_OWNERDRAW, WS_EX_CLIENTEDGE, ids::drawBox,
                               {kFieldRight - kDrawBoxSide, top + 20, kDrawBoxSide, kDrawBoxSide});
  common.canvas.Attach(box);

  const int buttonsRow = top + frameHeight + 8;
  MakeControl(dialog, "BUTTON", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, ids::cmdOK,
              {kClientWidth - kFrameLeft - 2 * kButtonWidth - 8, buttonsRow, kButtonWidth, kButtonHeight});
  MakeControl(dialog, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, ids::cmdCancel,
              {kClientWidth - kFrameLeft - kButtonWidth, buttonsRow, kButtonWidth, kButtonHeight});
  return buttonsRow + kButtonHeight + 8;
}

struct Running {
  EditorDialog& editor;
  Common& common;
};

void Load(HWND dialog, Running& running) {
  running.editor.Attach(dialog);
  running.common.timer.Attach(dialog);
  const int settingsBottom = running.editor.MakeSettings(dialog, running.common);
  const int clientHeight = MakeActions(dialog, running.common, settingsBottom + 6);
  PlaceDialog(dialog, GetWindow(dialog, GW_OWNER), kClientWidth, clientHeight);
  if (!running.editor.Form_Load()) return;
  // The first control that takes input: the name, or for an external
  // pattern the sequence.
  const HWND name = GetDlgItem(dialog, ids::txtName);
  SetFocus(IsWindowEnabled(name) ? name : GetDlgItem(dialog, ids::txtActions));
}

void Command(HWND dialog, Running& running, int id, int code) {
  EditorDialog& editor = running.editor;
  SequenceEditor& model = editor.Model();
  if (code == EN_CHANGE && !editor.UserChange()) return;
  if (id == ids::txtName && code == EN_CHANGE) {
    model.txtName_Change(TextOf(GetDlgItem(dialog, id)));
  } else if (id == ids::txtActions && code == EN_CHANGE) {
    model.txtActions_Change(TextOf(GetDlgItem(dialog, id)));
  } else if (id >= ids::cmdActions && id < ids::cmdActions + kDirectionCount && code == BN_CLICKED) {
    model.cmdActions_Click(id - ids::cmdActions);
  } else if (id == ids::cmdOK && code == BN_CLICKED) {
    editor.cmdOK_Click();
  } else if (id == ids::cmdCancel && code == BN_CLICKED) {
    model.cmdCancel_Click();  // also Escape
  } else {
    editor.SettingsCommand(dialog, id, code);
  }
}

INT_PTR CALLBACK EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* running = reinterpret_cast<Running*>(GetWindowLongPtrA(dialog, DWLP_USER));
  try {
    switch (message) {
      case WM_INITDIALOG:
        running = reinterpret_cast<Running*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Load(dialog, *running);
        return FALSE;  // the focus is set
      case WM_COMMAND:
        if (running == nullptr) break;
        Command(dialog, *running, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
      case WM_TIMER:
        if (running == nullptr || wParam != ids::tmrdemo) break;
        running->editor.Model().tmrdemo_Timer();
        return TRUE;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (running == nullptr || item->CtlID != static_cast<UINT>(ids::drawBox)) break;
        running->common.canvas.Paint(item->hDC);
        return TRUE;
      }
      case WM_CLOSE:
        if (running == nullptr) break;
        running->editor.Model().Form_Unload();
        return TRUE;
      case WM_DESTROY:
        KillTimer(dialog, ids::tmrdemo);
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing may cross into the system's call; what was not stored stays so.
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

bool Show(HWND owner, const wchar_t* caption, EditorDialog& editor, Common& common) {
  const std::vector<WORD> words = DialogTemplate(caption);
  Running running{editor, common};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                          EditorProc, reinterpret_cast<LPARAM>(&running));
  return editor.Model().stored();
}

}  // namespace

bool ShowGroupEditor(HWND owner, Library& library, MessageBoxes& messages) {
  Common common;
  frmGroup editor(library, messages, common);
  return Show(owner, L"Edit Group", editor, common);
}

bool ShowPatternEditor(HWND owner, Library& library, MessageBoxes& messages) {
  Common common;
  frmPattern editor(library, messages, common);
  return Show(owner, L"Edit Pattern", editor, common);
}

}  // namespace drovana::win32
