#include "forms/main_window_win32.h"

#include <windows.h>

#include <commctrl.h>
#include <olectl.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/display_window_win32.h"
#include "forms/editors_win32.h"
#include "forms/hint_window_win32.h"
#include "forms/main_window.h"
#include "forms/main_window_ids.h"
#include "forms/options_window_win32.h"
#include "forms/pictures_win32.h"
#include "forms/preferences_window_win32.h"
#include "forms/trail_window_win32.h"
#include "forms/ui_win32.h"
#include "members.h"
#include "pellix_host_win32.h"
#include "pellix_ids.h"
#include "win32/button_hook_win32.h"
#include "win32/front_watch_win32.h"
#include "win32/hook_library_win32.h"
#include "win32/main_window_proc_win32.h"
#include "win32/ports_win32.h"
#include "win32/resources/resource_ids.h"
#include "win32/window_actions_win32.h"

namespace drovana::win32 {

namespace {

std::filesystem::path ProgramFolder() {
  std::wstring path;
  DWORD error = 0;
  return ProgramPath(path, error) ? std::filesystem::path(path).parent_path() : std::filesystem::path();
}

std::string ErrorText(HRESULT result) {
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(result));
  char text[32];
  std::snprintf(text, sizeof text, "Error 0x%08lX.", static_cast<unsigned long>(result));
  return text;
}

// The trace of --record, a line at a time. Each line is flushed: the trace
// is most wanted after something went wrong.
class FileSink : public TextSink {
 public:
  explicit FileSink(const std::wstring& path) : file_(_wfopen(path.c_str(), L"ab")) {}
  ~FileSink() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  bool Open() const { return file_ != nullptr; }
  void WriteLine(std::string_view line) override {
    if (file_ == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

// dispTree: the keys of the nodes stay with the program, the tree holds
// their index.
class TreeAdapter : public TreeView {
 public:
  void SetWindow(HWND tree) { tree_ = tree; }

  void Clear() override {
    SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    keys_.clear();
    items_.clear();
  }

  void AddNode(std::string_view parentKey, std::string_view key, std::string_view text) override {
    HTREEITEM parent = TVI_ROOT;
    if (!parentKey.empty()) {
      const auto found = items_.find(std::string(parentKey));
      if (found == items_.end()) return;
      parent = found->second;
    }
    std::string label(text);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = label.data();
    insert.item.lParam = static_cast<LPARAM>(keys_.size());
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (item == nullptr) return;
    keys_.emplace_back(key);
    items_[std::string(key)] = item;
    // A group shows its patterns.
    if (parent != TVI_ROOT) SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  }

  void SelectNode(std::string_view key) override {
    const auto found = items_.find(std::string(key));
    if (found == items_.end()) return;
    SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found->second));
  }

  std::string SelectedKey() override {
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(nullptr)));
    if (item == nullptr) return {};
    TVITEMA data = {};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))) return {};
    const auto index = static_cast<std::size_t>(data.lParam);
    return index < keys_.size() ? keys_[index] : std::string();
  }

 private:
  HWND tree_ = nullptr;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, HTREEITEM> items_;
};

class ToolbarAdapter : public Toolbar {
 public:
  void SetWindow(HWND toolbar) { toolbar_ = toolbar; }
  void SetButtonEnabled(std::int32_t position, bool enabled) override {
    SendMessageA(toolbar_, TB_ENABLEBUTTON, static_cast<WPARAM>(kToolbarCommandBase + position), MAKELONG(enabled, 0));
  }

 private:
  HWND toolbar_ = nullptr;
};

// theTray: the Pellix control, sited on the main window.
class TrayAdapter : public TrayIcon {
 public:
  void SetControl(pellix::HostedControl* control) { control_ = control; }
  void SetToolTip(std::string_view text) override {
    if (control_ != nullptr) control_->PutText(pellix::tray::kTrayToolTip, WideText(text));
  }
  void AddToTray() override {
    if (control_ != nullptr) control_->Call(pellix::tray::kAddToTray);
  }
  void RemoveFromTray() override {
    if (control_ != nullptr) control_->Call(pellix::tray::kRemoveFromTray);
  }
  void UpdateTray() override {
    if (control_ != nullptr) control_->Call(pellix::tray::kUpdateTray);
  }

 private:
  pellix::HostedControl* control_ = nullptr;
};

// The hook library's switch for the main window, which remembers whether
// this program's hook is in place.
class HookAdapter : public HookSwitch {
 public:
  HookAdapter(HookLibrary& library, HWND window) : library_(library), window_(window) {}
  HookResult HookMe() override {
    const HookCall call = library_.HookMe(window_);
    if (!call.Called()) return {false, call.error};
    if (call.value != FALSE) installed_ = true;
    return {call.value != FALSE, {}};
  }
  void UnhookMe() override {
    library_.UnhookMe();
    installed_ = false;
  }
  bool IsInstalled() override { return installed_; }

 private:
  HookLibrary& library_;
  HWND window_;
  bool installed_ = false;
};

// The trigger keys, read from the system's state of the keyboard: a key is
// down for every program alike, whichever window has the focus.
class KeysAdapter : public TriggerKeys {
 public:
  static constexpr UINT_PTR kTimerId = 2;
  explicit KeysAdapter(HWND window) : window_(window) {}
  bool IsDown(TriggerKey key) override {
    static constexpr int kKeys[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    return (GetAsyncKeyState(kKeys[static_cast<int>(key)]) & 0x8000) != 0;
  }
  void Watch(bool on) override {
    if (on) {
      SetTimer(window_, kTimerId, 30, nullptr);
    } else {
      KillTimer(window_, kTimerId);
    }
  }
  void MaskAlt() override {
    const KeyEvent mask[] = {{kMaskKey, false}, {kMaskKey, true}};
    win32::SendKeyEvents(mask);
  }

 private:
  HWND window_;
};

class ProcedureAdapter : public WindowProcedure {
 public:
  explicit ProcedureAdapter(HWND window) : window_(window) {}
  bool Install(MainWindowMessages& messages) override { return InstallMainWindowProc(window_, messages); }
  void Remove() override { RemoveMainWindowProc(window_); }

 private:
  HWND window_;
};

class MappingAdapter : public SharedMapping {
 public:
  explicit MappingAdapter(SharedMemory& memory) : memory_(memory) {}
  bool Map() override { return memory_.Map(); }
  void Release() override { memory_.Release(); }

 private:
  SharedMemory& memory_;
};

class MainForm;

class DialogsAdapter : public Dialogs {
 public:
  explicit DialogsAdapter(MainForm& form) : form_(form) {}
  bool ShowGroupEditor() override;
  bool ShowPatternEditor() override;
  void ShowOptions() override;
  void UnloadOptions() override;

 private:
  MainForm& form_;
};

class MainForm : public FormWindow, public MainWindowView {
 public:
  MainForm(HINSTANCE instance, const StartOptions& options);
  ~MainForm() override;
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  int Run();

  WindowHandle Handle() override { return static_cast<WindowHandle>(reinterpret_cast<INT_PTR>(window_)); }
  void Centre() override;
  bool IsVisible() override { return IsWindowVisible(window_) != FALSE; }
  void Show() override { ShowWindow(window_, SW_SHOW); }
  void Hide() override { ShowWindow(window_, SW_HIDE); }
  void ShowNormal() override {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
  }
  void Minimise() override { ShowWindow(window_, SW_MINIMIZE); }
  void ShowView(std::int32_t index) override { SendMessageA(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  void End() override { DestroyWindow(window_); }
  // The modal loops of message boxes, dialogs and the options window end
  // on WM_QUIT and post it again, down to the main loop; a menu's does not
  // (it would wait on under Wine), so an open one is ended first.
  void Quit() override {
    EndMenu();
    PostQuitMessage(0);
  }
  void TakeCaption() override { SetWindowTextA(window_, kMainWindowCaption); }

 private:
  friend class DialogsAdapter;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CreateWindows();
  bool CreateTray();
  void Layout();
  void OnTrayEvent(DISPID id, const DISPPARAMS& arguments);

  HINSTANCE instance_;
  StartOptions options_;
  HWND toolbar_ = nullptr;
  HWND combo_ = nullptr;
  HWND tree_ = nullptr;
  HIMAGELIST pictures_ = nullptr;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;

  // The ports, in the order the model needs them.
  TickClock clock_;
  std::unique_ptr<WindowSystemTimer> timer_;
  std::unique_ptr<DirectoryStore> files_;
  MessageBoxesWin32 messages_;
  Menus menus_;
  Processes processes_;
  Poster poster_;
  DesktopWindows windows_;
  HintWindow hints_;
  TrailWindow trail_;
  std::unique_ptr<Foreground> foreground_;
  SharedMemory sharedMemory_;
  MappingAdapter mapping_{sharedMemory_};
  TreeAdapter tree_view_;
  ToolbarAdapter toolbar_view_;
  std::unique_ptr<DisplayForm> display_;
  TrayAdapter tray_;
  DialogsAdapter dialogs_{*this};
  HookLibrary hookLibrary_;
  std::unique_ptr<HookAdapter> hook_;
  std::unique_ptr<win32::ButtonHook> buttonHook_;
  std::unique_ptr<KeysAdapter> keys_;
  std::unique_ptr<FrontWatchAdapter> front_;
  std::unique_ptr<OptionsForm> optionsForm_;
  std::unique_ptr<PreferencesForm> preferencesForm_;
  std::unique_ptr<FileSink> recordSink_;
  std::unique_ptr<TraceRecorder> recorder_;
  std::unique_ptr<MainWindow> model_;
  std::unique_ptr<ProcedureAdapter> procedure_;
  std::shared_ptr<pellix::ControlLibrary> controls_;
  std::unique_ptr<pellix::HostedControl> trayControl_;
  bool running_ = false;  // start-up has succeeded
};

// ---- The window.

MainForm::MainForm(HINSTANCE instance, const StartOptions& options) : instance_(instance), options_(options) {}

MainForm::~MainForm() {
  // The model's ports go after it; the control goes before its library.
  model_.reset();
  trayControl_.reset();
  if (pictures_ != nullptr) ImageList_Destroy(pictures_);
}

bool MainForm::CreateWindows() {
  icon_ = static_cast<HICON>(LoadImageA(instance_, MAKEINTRESOURCEA(IDI_DROVANA), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageA(instance_, MAKEINTRESOURCEA(IDI_DROVANA), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = icon_;
  windowClass.hIconSm = smallIcon_;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  if (RegisterClassExA(&windowClass) == 0) return false;

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT frame = {0, 0, 440, 460};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
  window_ = CreateWindowExA(WS_EX_CONTROLPARENT, kMainWindowClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;

  // mainToolbar: seven positions, two of them separators, each button's
  // command its position past kToolbarCommandBase.
  toolbar_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, 0, 0,
                             0, window_, reinterpret_cast<HMENU>(kToolbarId), instance_, nullptr);
  SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar_, WM_SETFONT, reinterpret_cast<WPARAM>(VerdanaFont()), FALSE);
  pictures_ = MakeToolbarPictures(24);
  SendMessageA(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures_));
  struct Position {
    const char* caption;
    int picture;
  };
  const Position positions[] = {{"Add Group", kAddGroupImg}, {"Add Pattern", kAddPatternImg}, {nullptr, 0},
                                {"Edit", kEditImg},          {"Remove", kRemoveImg},          {nullptr, 0},
                                {"Options", kOptionsImg}};
  std::vector<TBBUTTON> buttons;
  for (int i = 0; i < 7; ++i) {
    TBBUTTON button = {};
    button.idCommand = kToolbarCommandBase + i + 1;
    if (positions[i].caption == nullptr) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = positions[i].picture;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
      button.iString = reinterpret_cast<INT_PTR>(positions[i].caption);
    }
    buttons.push_back(button);
  }
  SendMessageA(toolbar_, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
  toolbar_view_.SetWindow(toolbar_);

  combo_ =
      CreateControl(window_, WC_COMBOBOXA, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0, 200, kViewComboId);
  SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Internal Patterns"));
  SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("External Patterns"));
  tree_ = CreateControl(window_, WC_TREEVIEWA, "",
                        WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0, 0, 0, 0,
                        kTreeId, WS_EX_CLIENTEDGE);
  tree_view_.SetWindow(tree_);
  Layout();
  return true;
}

void MainForm::Layout() {
  if (toolbar_ == nullptr) return;
  RECT client = {};
  GetClientRect(window_, &client);
  SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
  RECT bar = {};
  GetWindowRect(toolbar_, &bar);
  const int top = static_cast<int>(bar.bottom - bar.top) + 6;
  const int width = client.right - 16;
  MoveWindow(combo_, 8, top, width, 200, TRUE);
  RECT combo = {};
  GetWindowRect(combo_, &combo);
  const int treeTop = top + static_cast<int>(combo.bottom - combo.top) + 6;
  MoveWindow(tree_, 8, treeTop, width, std::max(0, static_cast<int>(client.bottom) - treeTop - 8), TRUE);
}

void MainForm::Centre() {
  RECT rect = {};
  GetWindowRect(window_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- The tray control.

bool MainForm::CreateTray() {
  HRESULT result = S_OK;
  controls_ = pellix::ControlLibrary::LoadBesideProgram(result);
  if (controls_ != nullptr) {
    result = pellix::HostedControl::Create(
        controls_, pellix::kTrayClassId, window_, L"theTray", pellix::kTrayEventsId,
        [this](DISPID id, const DISPPARAMS& arguments) { OnTrayEvent(id, arguments); }, trayControl_);
  }
  if (FAILED(result)) {
    const std::filesystem::path path = ProgramFolder() / pellix::kLibraryFileName;
    messages_.Show("Cannot use " + AnsiText(path.wstring()) + ": " + ErrorText(result), MessageIcon::kCritical);
    return false;
  }
  // The program's own icon; the control keeps its own reference.
  PICTDESC picture = {};
  picture.cbSizeofstruct = sizeof picture;
  picture.picType = PICTYPE_ICON;
  picture.icon.hicon = smallIcon_;
  IPictureDisp* icon = nullptr;
  if (SUCCEEDED(OleCreatePictureIndirect(&picture, IID_IPictureDisp, FALSE, reinterpret_cast<void**>(&icon)))) {
    trayControl_->PutReference(pellix::tray::kTrayIcon, icon);
    icon->Release();
  }
  tray_.SetControl(trayControl_.get());
  return true;
}

void MainForm::OnTrayEvent(DISPID id, const DISPPARAMS& arguments) {
  pellix::TrayEvent event{};
  if (model_ == nullptr || !running_ || !pellix::DecodeTrayEvent(id, arguments, event)) return;
  if (event.id == pellix::tray::kMouseClick) Guarded([&] { model_->theTray_MouseClick(event.button); });
}

// ---- Running.

int MainForm::Run() {
  if (!CreateWindows()) return 1;
  messages_.SetOwner(window_);
  files_ = std::make_unique<DirectoryStore>(ProgramFolder());
  timer_ = std::make_unique<WindowSystemTimer>(window_);
  foreground_ = std::make_unique<Foreground>(window_);
  display_ = std::make_unique<DisplayForm>(instance_);
  hook_ = std::make_unique<HookAdapter>(hookLibrary_, window_);
  buttonHook_ = std::make_unique<win32::ButtonHook>(window_);
  keys_ = std::make_unique<KeysAdapter>(window_);
  procedure_ = std::make_unique<ProcedureAdapter>(window_);
  front_ = std::make_unique<FrontWatchAdapter>([this] {
    if (model_ != nullptr) Guarded([&] { model_->FrontChanged(); });
  });
  preferencesForm_ = std::make_unique<PreferencesForm>(
      instance_,
      [this](std::string_view key, std::string_view value) {
        return model_ != nullptr ? model_->SetPreference(key, value) : std::string();
      },
      [this](std::string_view key, std::string_view value) {
        return model_ != nullptr ? model_->RemovePreference(key, value) : std::string();
      },
      [this](const std::string& error) { messages_.Show(error, MessageIcon::kExclamation); });
  optionsForm_ = std::make_unique<OptionsForm>(
      instance_, *hook_,
      [this](bool on) {
        if (model_ != nullptr) model_->checkEnabled_Click(on);
      },
      [this](HWND owner) { preferencesForm_->ShowModal(owner); });
  if (!options_.recordFile.empty()) {
    recordSink_ = std::make_unique<FileSink>(options_.recordFile);
    if (!recordSink_->Open()) {
      messages_.Show("Cannot record to " + AnsiText(options_.recordFile) + ": " + SystemErrorText(GetLastError()),
                     MessageIcon::kCritical);
      return 1;
    }
    recorder_ = std::make_unique<TraceRecorder>(*recordSink_, clock_.NowMilliseconds());
  }
  model_ = std::make_unique<MainWindow>(MainWindowPorts{.timer = *timer_,
                                                        .clock = clock_,
                                                        .trace = *optionsForm_,
                                                        .direction = *display_,
                                                        .messages = messages_,
                                                        .files = *files_,
                                                        .panel = *optionsForm_,
                                                        .menus = menus_,
                                                        .processes = processes_,
                                                        .poster = poster_,
                                                        .foreground = *foreground_,
                                                        .windows = windows_,
                                                        .hints = hints_,
                                                        .trail = trail_,
                                                        .sharedView = sharedMemory_,
                                                        .window = *this,
                                                        .tree = tree_view_,
                                                        .toolbar = toolbar_view_,
                                                        .display = *display_,
                                                        .tray = tray_,
                                                        .dialogs = dialogs_,
                                                        .sharedMemory = mapping_,
                                                        .hook = *hook_,
                                                        .procedure = *procedure_,
                                                        .buttonHook = *buttonHook_,
                                                        .keys = *keys_,
                                                        .front = *front_},
                                        recorder_.get());
  optionsForm_->Attach(model_->program().settings, model_->timeout());
  preferencesForm_->Attach(model_->program().preferences.values);

  // The control comes with the window, before it loads: without it the
  // program cannot start, and nothing has been acquired yet.
  if (!CreateTray()) return 1;
  bool started = false;
  Guarded([&] { started = model_->Form_Load(); });
  if (!started) return 1;
  running_ = true;
  if (!options_.trayOnly) {
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetFocus(tree_);
  }

  // No IsDialogMessage for this window: it sends the window DM_GETDEFID,
  // which is WM_USER, the hook's mouse move, and Enter in the tree would
  // be a move to (0, 0).
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  running_ = false;
  return 0;
}

LRESULT MainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id > kToolbarCommandBase && id <= kToolbarCommandBase + 7 && running_) {
        model_->mainToolbar_ButtonClick(id - kToolbarCommandBase);
        return 0;
      }
      if (id == kViewComboId && HIWORD(wParam) == CBN_SELCHANGE && running_) {
        const auto index = static_cast<std::int32_t>(SendMessageA(combo_, CB_GETCURSEL, 0, 0));
        model_->cmbIntExt_Click(index);
        return 0;
      }
      break;
    }
    case WM_TIMER:
      if (wParam == WindowSystemTimer::kTimerId && model_ != nullptr) {
        model_->theTimer_Timer();
        return 0;
      }
      if (wParam == KeysAdapter::kTimerId && model_ != nullptr) {
        model_->theKeyTimer_Timer();
        return 0;
      }
      break;
    case WM_SIZE:
      Layout();
      if (running_) model_->Form_Resize(wParam == SIZE_MINIMIZED);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {300, 240};
      return 0;
    }
    case WM_CLOSE:
      if (running_) {
        if (model_->Form_Unload()) End();
      } else {
        End();
      }
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends without asking: the library is saved as on an
      // accepted exit, and the program ends. A session end that was
      // cancelled (FALSE) changes nothing: nothing was given up for it.
      if (wParam != FALSE && running_) model_->EndSession();
      return 0;
    case WM_DESTROY:
      // Whatever ended the window, the icon must not outlive it.
      tray_.RemoveFromTray();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

// ---- The modal windows.

bool DialogsAdapter::ShowGroupEditor() {
  return win32::ShowGroupEditor(form_.window_, form_.model_->program().library, form_.messages_);
}

bool DialogsAdapter::ShowPatternEditor() {
  return win32::ShowPatternEditor(form_.window_, form_.model_->program().library, form_.messages_);
}

void DialogsAdapter::ShowOptions() { form_.optionsForm_->ShowModal(form_.window_); }

void DialogsAdapter::UnloadOptions() {
  form_.preferencesForm_->Unload();
  form_.optionsForm_->Unload();
}

}  // namespace

int RunProgram(HINSTANCE instance, const StartOptions& options) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The tray control is a COM object, made and called on this thread.
  const HRESULT com = OleInitialize(nullptr);
  int code = 1;
  {
    MainForm form(instance, options);
    code = form.Run();
  }
  if (SUCCEEDED(com)) OleUninitialize();
  return code;
}

}  // namespace drovana::win32
