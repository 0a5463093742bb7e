// kvnPellix on Windows: an automation object with its own hidden window,
// which the shell calls back and which carries the icon's record.
#include "tray_icon_win32.h"

#include <ocidl.h>
#include <olectl.h>
#include <shellapi.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "about_box_win32.h"
#include "com_win32.h"
#include "members.h"
#include "pellix_ids.h"
#include "tray_icon.h"

namespace drovana::pellix {
namespace {

// The record is the shell's first, ANSI form, which holds 32-bit handles.
static_assert(sizeof(void*) == 4, "Pellix is a 32-bit library");
static_assert(NOTIFYICONDATAA_V1_SIZE == kRecordSize);
static_assert(offsetof(NOTIFYICONDATAA, szTip) == kTipOffset);

std::uint32_t HandleValue(const void* handle) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

IPictureDisp* IconPicture(HICON icon, bool own) {
  if (icon == nullptr) return nullptr;
  PICTDESC description = {};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_ICON;
  description.icon.hicon = icon;
  IPictureDisp* picture = nullptr;
  if (FAILED(OleCreatePictureIndirect(&description, IID_IPictureDisp, own ? TRUE : FALSE,
                                      reinterpret_cast<void**>(&picture)))) {
    if (own) DestroyIcon(icon);
    return nullptr;
  }
  return picture;
}

HICON PictureHandle(IPictureDisp* picture) {
  if (picture == nullptr) return nullptr;
  IPicture* ole = nullptr;
  if (FAILED(picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&ole)))) return nullptr;
  OLE_HANDLE handle = 0;
  ole->get_Handle(&handle);
  ole->Release();
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(handle));
}

BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto* first = reinterpret_cast<std::wstring*>(found);
  *first = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(name)) : name;
  return FALSE;
}

// The host program's icon: its first icon resource, as its windows show it.
HICON ProgramIcon() {
  const HMODULE program = GetModuleHandleW(nullptr);
  std::wstring first;
  EnumResourceNamesW(program, RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
  if (first.empty()) return nullptr;
  return static_cast<HICON>(LoadImageW(program, first.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

// A copy of a window's icon, small one first, as its caption shows it.
HICON WindowIcon(HWND window) {
  for (const WPARAM kind : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}}) {
    DWORD_PTR icon = 0;
    if (SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 1000, &icon) && icon != 0) {
      return CopyIcon(reinterpret_cast<HICON>(icon));
    }
  }
  for (const int index : {GCLP_HICONSM, GCLP_HICON}) {
    if (const ULONG_PTR icon = GetClassLongPtrW(window, index); icon != 0)
      return CopyIcon(reinterpret_cast<HICON>(icon));
  }
  return nullptr;
}

// The host program's product name from its version resource; empty if it has none.
std::wstring ProductName() {
  wchar_t path[MAX_PATH] = {};
  if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return {};
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return {};
  std::vector<std::byte> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return {};
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return {};
  }
  wchar_t key[64];
  wsprintfW(key, L"\\StringFileInfo\\%04x%04x\\ProductName", translations->language, translations->codePage);
  wchar_t* name = nullptr;
  if (!VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&name), &length) || name == nullptr) return {};
  return std::wstring(name, wcsnlen(name, length));
}

float TwipsPerPixelOfScreen(int axis) {
  const HDC screen = GetDC(nullptr);
  const int dotsPerInch = screen != nullptr ? GetDeviceCaps(screen, axis) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return TwipsPerPixel(dotsPerInch);
}

void Replace(IPictureDisp*& slot, IPictureDisp* picture) {
  if (picture != nullptr) picture->AddRef();
  if (slot != nullptr) slot->Release();
  slot = picture;
}

// The retry timer of the control's window.
constexpr UINT_PTR kRetryTimer = 1;

class TrayControl final : public com::DispatchObject<IConnectionPointContainer, IObjectWithSite>, TrayShell {
 public:
  TrayControl() = default;
  ~TrayControl();
  TrayControl(const TrayControl&) = delete;
  TrayControl& operator=(const TrayControl&) = delete;

  HRESULT Start();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  // IDispatch, as _kvnPellix
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return com::IdsOfNames(kTrayMembers, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT* argumentError) override;
  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return com::EnumerateOne(&events_, points);
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  // IObjectWithSite: the host's window, through the site's IOleWindow.
  HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override;
  HRESULT STDMETHODCALLTYPE GetSite(REFIID iid, void** site) override;

  // TrayShell: the shell's failures are not reported to the host.
  bool Notify(ShellCommand command, const NotifyRecord& record) override;
  void StartRetryTimer(std::uint32_t milliseconds) override { SetTimer(window_, kRetryTimer, milliseconds, nullptr); }
  void StopRetryTimer() override { KillTimer(window_, kRetryTimer); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void AddToTray();
  void UpdateTray();
  void RemoveFromTray();
  void About();
  HRESULT PutTrayIcon(const VARIANTARG& argument);
  std::string TipForShell() const;
  void OnCallback(LPARAM lParam);
  void OnShellRestarted();
  void OnRetryDue();

  com::ModuleObject counted_;
  com::EventSource events_{*this, kTrayEventsId};
  std::wstring toolTip_;
  IPictureDisp* icon_ = nullptr;
  // The picture whose handle the shell was last given, kept alive so that
  // a re-add after a shell restart or a retry never hands over a destroyed
  // icon.
  IPictureDisp* shownIcon_ = nullptr;
  bool iconFromHost_ = false;
  IUnknown* site_ = nullptr;
  HWND owner_ = nullptr;  // the host's window, from the site
  HWND window_ = nullptr;
  UINT taskbarCreated_ = 0;
  TrayIcon tray_{*this};
};

HRESULT TrayControl::Start() {
  if (!com::RegisterWindowClass(kTrayWindowClass, WindowProc, nullptr)) return HRESULT_FROM_WIN32(GetLastError());
  // Explorer broadcasts this message to every top-level window when it
  // starts again after a crash or a restart. The new shell knows none of
  // the old icons: without adding ours again it would be gone for the rest
  // of the session. Broadcasts do not reach message-only windows, so the
  // control's window is a hidden top-level one.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kTrayWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            com::Module(), this);
  if (window_ == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  toolTip_ = ProductName();
  const HICON programIcon = ProgramIcon();
  icon_ =
      programIcon != nullptr ? IconPicture(programIcon, true) : IconPicture(LoadIconW(nullptr, IDI_APPLICATION), false);
  return S_OK;
}

TrayControl::~TrayControl() {
  // The icon's window goes with the control, and an icon left behind is a
  // dead one that the shell keeps until the pointer passes over it.
  tray_.Remove();
  events_.DisconnectAll();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  Replace(icon_, nullptr);
  Replace(shownIcon_, nullptr);
  if (site_ != nullptr) site_->Release();
}

HRESULT TrayControl::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kTrayInterfaceId)) {
    *object = static_cast<IDispatch*>(this);
  } else if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else if (IsEqualIID(iid, IID_IObjectWithSite)) {
    *object = static_cast<IObjectWithSite*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

HRESULT TrayControl::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                            EXCEPINFO*, UINT* argumentError) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none = {};
  if (parameters == nullptr) parameters = &none;
  if (parameters->cArgs > 0 && parameters->rgvarg == nullptr) return E_POINTER;
  try {
    std::vector<DispId> named;
    if (parameters->rgdispidNamedArgs != nullptr) {
      named.assign(parameters->rgdispidNamedArgs, parameters->rgdispidNamedArgs + parameters->cNamedArgs);
    }
    const Resolution resolution = Resolve(kTrayMembers, id, flags, parameters->cArgs, named);
    if (!resolution.operation) return com::ErrorOf(resolution.error);
    if (result != nullptr) VariantInit(result);
    const bool put = *resolution.operation == Operation::kPut;
    HRESULT outcome = S_OK;
    switch (id) {
      case tray::kAddToTray:
        AddToTray();
        break;
      case tray::kUpdateTray:
        UpdateTray();
        break;
      case tray::kRemoveFromTray:
        RemoveFromTray();
        break;
      case tray::kAbout:
        About();
        break;
      case tray::kTrayToolTip:
        if (put) {
          std::wstring text;
          outcome = com::ArgumentText(parameters->rgvarg[0], text);
          // The shell is not told: the host calls UpdateTray to show it.
          if (SUCCEEDED(outcome)) toolTip_ = std::move(text);
        } else {
          outcome = com::ReturnText(toolTip_, result);
        }
        break;
      case tray::kTrayIcon:
        if (put) {
          outcome = PutTrayIcon(parameters->rgvarg[0]);
        } else if (result != nullptr) {
          result->vt = VT_DISPATCH;
          result->pdispVal = icon_;
          if (icon_ != nullptr) icon_->AddRef();
        }
        break;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (put && FAILED(outcome) && argumentError != nullptr) *argumentError = 0;
    return outcome;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TrayControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  if (!IsEqualIID(iid, kTrayEventsId)) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  events_.AddRef();
  return S_OK;
}

HRESULT TrayControl::SetSite(IUnknown* site) {
  if (site != nullptr) site->AddRef();
  if (site_ != nullptr) site_->Release();
  site_ = site;
  owner_ = nullptr;
  if (site_ == nullptr) return S_OK;
  IOleWindow* oleWindow = nullptr;
  if (SUCCEEDED(site_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)))) {
    oleWindow->GetWindow(&owner_);
    oleWindow->Release();
  }
  // Until the host sets an icon, the icon is its window's.
  if (owner_ != nullptr && !iconFromHost_) {
    if (IPictureDisp* picture = IconPicture(WindowIcon(owner_), true)) {
      Replace(icon_, picture);
      picture->Release();
    }
  }
  return S_OK;
}

HRESULT TrayControl::GetSite(REFIID iid, void** site) {
  if (site == nullptr) return E_POINTER;
  *site = nullptr;
  if (site_ == nullptr) return E_FAIL;
  return site_->QueryInterface(iid, site);
}

std::string TrayControl::TipForShell() const { return FitToolTip(com::ToU16(toolTip_), com::ToAnsi); }

bool TrayControl::Notify(ShellCommand command, const NotifyRecord& record) {
  NOTIFYICONDATAA data = {};
  std::memcpy(&data, record.data(), record.size());
  if (command != kShellDelete && data.hIcon == PictureHandle(icon_)) Replace(shownIcon_, icon_);
  return Shell_NotifyIconA(command, &data) != FALSE;
}

void TrayControl::AddToTray() { tray_.Add(HandleValue(window_), HandleValue(PictureHandle(icon_)), TipForShell()); }

void TrayControl::UpdateTray() { tray_.Update(HandleValue(PictureHandle(icon_)), TipForShell()); }

void TrayControl::RemoveFromTray() {
  tray_.Remove();
  Replace(shownIcon_, nullptr);
}

void TrayControl::About() {
  AddRef();  // the box runs a message loop, in which the host may let go of us
  ShowAboutBox(owner_ != nullptr ? GetAncestor(owner_, GA_ROOT) : nullptr);
  Release();
}

HRESULT TrayControl::PutTrayIcon(const VARIANTARG& argument) {
  IUnknown* object = nullptr;
  if (const HRESULT result = com::ArgumentObject(argument, &object); FAILED(result)) return result;
  if (object == nullptr) return CTL_E_INVALIDPROPERTYVALUE;  // Nothing is no picture
  IPicture* picture = nullptr;
  const HRESULT isPicture = object->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture));
  if (FAILED(isPicture)) {
    object->Release();
    return DISP_E_TYPEMISMATCH;
  }
  SHORT type = PICTYPE_UNINITIALIZED;
  picture->get_Type(&type);
  picture->Release();
  // A bitmap or any other picture is ignored, without an error.
  if (AcceptsPicture(type)) {
    IPictureDisp* display = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&display)))) {
      Replace(icon_, display);
      display->Release();
      iconFromHost_ = true;
    }
  }
  object->Release();
  return S_OK;
}

void TrayControl::OnCallback(LPARAM lParam) {
  const CallbackEvents events = TranslateCallback(static_cast<std::uint32_t>(lParam), TwipsPerPixelOfScreen(LOGPIXELSX),
                                                  TwipsPerPixelOfScreen(LOGPIXELSY));
  // Each event gets copies: a handler may change its by-reference
  // arguments, which must not change what the next event says.
  LONG button = events.message;
  float x = events.x;
  float y = events.y;
  VARIANTARG move[3];  // last argument first
  move[0].vt = VT_R4 | VT_BYREF;
  move[0].pfltVal = &y;
  move[1].vt = VT_R4 | VT_BYREF;
  move[1].pfltVal = &x;
  move[2].vt = VT_I4 | VT_BYREF;
  move[2].plVal = &button;
  events_.Fire(tray::kMouseMove, move, 3);
  if (events.click) {
    LONG clicked = events.message;
    VARIANTARG click;
    click.vt = VT_I4 | VT_BYREF;
    click.plVal = &clicked;
    events_.Fire(tray::kMouseClick, &click, 1);
  }
}

void TrayControl::OnShellRestarted() { tray_.ShellRestarted(); }

void TrayControl::OnRetryDue() {
  KillTimer(window_, kRetryTimer);  // a window timer repeats; the model asks again if it wants another
  tray_.RetryDue();
}

LRESULT CALLBACK TrayControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  auto* control = reinterpret_cast<TrayControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  try {
    // The window is never shown, so a 512 is no pointer over it: it is the
    // shell's callback, with the icon's identifier in wParam.
    if (IsOwnCallback(message, static_cast<std::uint32_t>(wParam))) {
      control->AddRef();
      control->OnCallback(lParam);
      control->Release();
      return 0;
    }
    if (message == control->taskbarCreated_ && message != 0) {
      control->OnShellRestarted();
      return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
      control->AddRef();
      control->OnRetryDue();
      control->Release();
      return 0;
    }
  } catch (...) {
    return 0;  // nothing may cross into the system's call
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HRESULT CreateTrayControl(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  auto* control = new (std::nothrow) TrayControl;
  if (control == nullptr) return E_OUTOFMEMORY;
  HRESULT result = control->Start();
  if (SUCCEEDED(result)) result = control->QueryInterface(iid, object);
  control->Release();
  return result;
}

}  // namespace drovana::pellix
