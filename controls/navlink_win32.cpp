// NavLink on Windows: a child window that draws its caption in blue, opens
// its link with the shell on a click, and passes its mouse events on; and
// the automation object that places such a window on a host's window.
#include "navlink_win32.h"

#include <ocidl.h>
#include <olectl.h>
#include <shellapi.h>
#include <windows.h>

#include <cwchar>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "com_win32.h"
#include "members.h"
#include "pellix_ids.h"

namespace drovana::pellix {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

struct LinkState {
  std::wstring hyperLink;
  std::wstring caption;
  HFONT font = nullptr;
  LinkMouse mouse{15.0f};
  LinkCallbacks callbacks;
};

LinkState* StateOf(HWND link) {
  if (link == nullptr || !IsWindow(link)) return nullptr;
  return reinterpret_cast<LinkState*>(GetWindowLongPtrW(link, GWLP_USERDATA));
}

float TwipsPerPixelOf(HWND window) {
  const HDC dc = GetDC(window);
  const int dotsPerInch = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc != nullptr) ReleaseDC(window, dc);
  return dotsPerInch > 0 ? 1440.0f / static_cast<float>(dotsPerInch) : 15.0f;
}

// The control takes exactly the size of its text, as an auto-sized label.
void FitToCaption(HWND link, const LinkState& state) {
  const HDC dc = GetDC(link);
  if (dc == nullptr) return;
  const HGDIOBJ old = SelectObject(dc, state.font != nullptr ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size = {};
  GetTextExtentPoint32W(dc, state.caption.c_str(), static_cast<int>(state.caption.size()), &size);
  if (state.caption.empty()) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, old);
  ReleaseDC(link, dc);
  SetWindowPos(link, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The parent's background, as a transparent label shows it: what the parent
// says for static controls, unless that is only the default face colour of
// a window that is no dialog and paints itself with another.
HBRUSH Background(HWND link, HDC dc) {
  const HWND parent = GetParent(link);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link)));
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  if (brush != nullptr && brush != face) return brush;
  wchar_t parentClass[16] = {};
  GetClassNameW(parent, parentClass, 16);
  const ULONG_PTR own = GetClassLongPtrW(parent, GCLP_HBRBACKGROUND);
  if (wcscmp(parentClass, L"#32770") == 0 || own == 0) return face;
  // A class brush up to the last system colour's number is that colour + 1.
  if (own <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(own) - 1);
  return reinterpret_cast<HBRUSH>(own);
}

void Paint(HWND link, const LinkState& state) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(link, &paint);
  RECT client;
  GetClientRect(link, &client);
  FillRect(dc, &client, Background(link, dc));
  const HGDIOBJ old = SelectObject(dc, state.font != nullptr ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, kLinkColour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, state.caption.c_str(), static_cast<int>(state.caption.size()), &client, DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(link, &paint);
}

// The label's window as its events' outlet: alive while the window and the
// state the events were made from both still exist.
class WindowOutlet final : public LinkOutlet {
 public:
  WindowOutlet(HWND link, const LinkState& state) : link_(link), state_(&state), handler_(state.callbacks.event) {}
  bool Alive() const override { return StateOf(link_) == state_; }
  void Open(std::u16string_view hyperLink) override {
    const std::wstring file = com::ToWide(hyperLink);
    ShellExecuteW(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  void Raise(const LinkEvent& event) override {
    if (handler_) handler_(event);
  }

 private:
  HWND link_;
  const LinkState* state_;
  // A copy: a handler may replace the callbacks or destroy the window.
  std::function<void(const LinkEvent&)> handler_;
};

void OnMouse(HWND link, LinkState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  RECT client;
  GetClientRect(link, &client);
  const POINT point = {x, y};
  const MouseInput input = {message, static_cast<std::uint32_t>(wParam), GetKeyState(VK_MENU) < 0, x,
                            y,       PtInRect(&client, point) != FALSE};
  const std::vector<LinkEvent> events = state.mouse.Translate(input);
  if (state.mouse.Pressed()) {
    SetCapture(link);
  } else if (GetCapture() == link) {
    ReleaseCapture();
  }
  const std::u16string hyperLink = com::ToU16(state.hyperLink);
  WindowOutlet outlet(link, state);
  DeliverLinkEvents(events, hyperLink, outlet);
}

LRESULT CALLBACK LinkWindowProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The window owns a state of its own from here until WM_NCDESTROY.
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* source = static_cast<LinkState*>(create->lpCreateParams);
    LinkState* owned = nullptr;
    try {
      owned = new LinkState(std::move(*source));
    } catch (...) {
      return FALSE;
    }
    SetWindowLongPtrW(link, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned));
    return DefWindowProcW(link, message, wParam, lParam);
  }
  LinkState* state = reinterpret_cast<LinkState*>(GetWindowLongPtrW(link, GWLP_USERDATA));
  if (state == nullptr) return DefWindowProcW(link, message, wParam, lParam);
  try {
    switch (message) {
      case WM_PAINT:
        Paint(link, *state);
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MBUTTONDBLCLK:
        OnMouse(link, *state, message, wParam, lParam);
        return 0;
      case WM_CAPTURECHANGED:
        // Also sent when the label lets go itself, or takes the capture
        // it already has: only another window's taking it is a loss.
        if (reinterpret_cast<HWND>(lParam) != link) state->mouse.CaptureLost();
        break;
      case WM_CANCELMODE:
        state->mouse.CaptureLost();
        break;  // the default procedure releases the capture
      case WM_NCDESTROY: {
        SetWindowLongPtrW(link, GWLP_USERDATA, 0);
        std::unique_ptr<LinkState> owned(state);
        if (owned->callbacks.destroyed) owned->callbacks.destroyed();
        break;
      }
      default:
        break;
    }
  } catch (...) {
    return 0;  // nothing may cross into the system's call
  }
  return DefWindowProcW(link, message, wParam, lParam);
}

// The NavLink control: an automation object whose window is a child of the
// host's window, named by the site's IOleWindow.
class LinkControl final : public com::DispatchObject<IConnectionPointContainer, IObjectWithSite, IOleWindow> {
 public:
  LinkControl() = default;
  ~LinkControl();
  LinkControl(const LinkControl&) = delete;
  LinkControl& operator=(const LinkControl&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  // IDispatch, as _NavLink
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return com::IdsOfNames(kLinkMembers, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT* argumentError) override;
  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return com::EnumerateOne(&events_, points);
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  // IObjectWithSite
  HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override;
  HRESULT STDMETHODCALLTYPE GetSite(REFIID iid, void** site) override;
  // IOleWindow: the label's window, for the host to move.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  void Raise(const LinkEvent& event);
  void DestroyLabel();

  com::ModuleObject counted_;
  com::EventSource events_{*this, kLinkEventsId};
  std::wstring hyperLink_ = com::ToWide(kDefaultHyperLink);
  std::wstring caption_;
  bool captionSet_ = false;
  IUnknown* site_ = nullptr;
  HWND window_ = nullptr;
};

// The site's ambient display name: the instance's name in its container.
std::wstring AmbientDisplayName(IUnknown* site) {
  IDispatch* ambient = nullptr;
  if (FAILED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient)))) return {};
  DISPPARAMS none = {};
  VARIANT value;
  VariantInit(&value);
  std::wstring name;
  if (SUCCEEDED(ambient->Invoke(DISPID_AMBIENT_DISPLAYNAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                &value, nullptr, nullptr))) {
    com::ArgumentText(value, name);
  }
  VariantClear(&value);
  ambient->Release();
  return name;
}

LinkControl::~LinkControl() {
  events_.DisconnectAll();
  DestroyLabel();
  if (site_ != nullptr) site_->Release();
}

void LinkControl::DestroyLabel() {
  if (window_ == nullptr) return;
  const HWND window = window_;
  window_ = nullptr;
  SetLinkCallbacks(window, {});
  DestroyWindow(window);
}

HRESULT LinkControl::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kLinkInterfaceId)) {
    *object = static_cast<IDispatch*>(this);
  } else if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else if (IsEqualIID(iid, IID_IObjectWithSite)) {
    *object = static_cast<IObjectWithSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleWindow)) {
    *object = static_cast<IOleWindow*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

HRESULT LinkControl::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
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
    const Resolution resolution = Resolve(kLinkMembers, id, flags, parameters->cArgs, named);
    if (!resolution.operation) return com::ErrorOf(resolution.error);
    if (result != nullptr) VariantInit(result);
    std::wstring& field = id == link::kHyperLink ? hyperLink_ : caption_;
    if (*resolution.operation == Operation::kGet) return com::ReturnText(field, result);

    std::wstring text;
    if (const HRESULT converted = com::ArgumentText(parameters->rgvarg[0], text); FAILED(converted)) {
      if (argumentError != nullptr) *argumentError = 0;
      return converted;
    }
    field = std::move(text);
    if (id == link::kHyperLink) {
      SetLinkHyperLink(window_, hyperLink_);  // as given: no check, no prefix
    } else {
      captionSet_ = true;
      SetLinkCaption(window_, caption_);
    }
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT LinkControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  if (!IsEqualIID(iid, kLinkEventsId)) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  events_.AddRef();
  return S_OK;
}

HRESULT LinkControl::SetSite(IUnknown* site) {
  if (site != nullptr) site->AddRef();
  if (site_ != nullptr) site_->Release();
  site_ = site;
  DestroyLabel();
  if (site_ == nullptr) return S_OK;

  HWND parent = nullptr;
  IOleWindow* oleWindow = nullptr;
  if (SUCCEEDED(site_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)))) {
    oleWindow->GetWindow(&parent);
    oleWindow->Release();
  }
  if (parent == nullptr) return E_INVALIDARG;
  try {
    if (!captionSet_) {
      caption_ = AmbientDisplayName(site_);
      if (caption_.empty()) caption_ = L"NavLink1";
    }
    LinkCallbacks callbacks;
    callbacks.event = [this](const LinkEvent& event) { Raise(event); };
    callbacks.destroyed = [this] { window_ = nullptr; };
    window_ = CreateLinkWindow(parent, 0, 0, 0, hyperLink_, caption_, nullptr, std::move(callbacks));
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return window_ != nullptr ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

HRESULT LinkControl::GetSite(REFIID iid, void** site) {
  if (site == nullptr) return E_POINTER;
  *site = nullptr;
  if (site_ == nullptr) return E_FAIL;
  return site_->QueryInterface(iid, site);
}

void LinkControl::Raise(const LinkEvent& event) {
  AddRef();  // a handler may let go of the control
  switch (event.kind) {
    case LinkEventKind::kClick:
      events_.Fire(link::kClick, nullptr, 0);
      break;
    case LinkEventKind::kDblClick:
      events_.Fire(link::kDblClick, nullptr, 0);
      break;
    case LinkEventKind::kMouseDown:
    case LinkEventKind::kMouseMove:
    case LinkEventKind::kMouseUp: {
      SHORT button = event.button;
      SHORT shift = event.shift;
      float x = event.x;
      float y = event.y;
      VARIANTARG arguments[4];  // last argument first
      arguments[0].vt = VT_R4 | VT_BYREF;
      arguments[0].pfltVal = &y;
      arguments[1].vt = VT_R4 | VT_BYREF;
      arguments[1].pfltVal = &x;
      arguments[2].vt = VT_I2 | VT_BYREF;
      arguments[2].piVal = &shift;
      arguments[3].vt = VT_I2 | VT_BYREF;
      arguments[3].piVal = &button;
      const DISPID id = event.kind == LinkEventKind::kMouseDown   ? link::kMouseDown
                        : event.kind == LinkEventKind::kMouseMove ? link::kMouseMove
                                                                  : link::kMouseUp;
      events_.Fire(id, arguments, 4);
      break;
    }
  }
  Release();
}

}  // namespace

HWND CreateLinkWindow(HWND parent, int x, int y, int id, const std::wstring& hyperLink, const std::wstring& caption,
                      HFONT font, LinkCallbacks callbacks) {
  if (!com::RegisterWindowClass(kLinkWindowClass, LinkWindowProc, LoadCursorW(nullptr, IDC_HAND), CS_DBLCLKS)) {
    return nullptr;
  }
  LinkState state;
  state.hyperLink = hyperLink;
  state.caption = caption;
  state.font = font != nullptr ? font : reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
  state.callbacks = std::move(callbacks);
  const HWND link = CreateWindowExW(0, kLinkWindowClass, caption.c_str(), WS_CHILD | WS_VISIBLE, x, y, 0, 0, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), com::Module(), &state);
  LinkState* kept = StateOf(link);
  if (kept == nullptr) return nullptr;
  kept->mouse = LinkMouse(TwipsPerPixelOf(link));
  FitToCaption(link, *kept);
  return link;
}

void SetLinkHyperLink(HWND link, const std::wstring& hyperLink) {
  if (LinkState* state = StateOf(link)) state->hyperLink = hyperLink;
}

void SetLinkCaption(HWND link, const std::wstring& caption) {
  LinkState* state = StateOf(link);
  if (state == nullptr) return;
  state->caption = caption;
  SetWindowTextW(link, caption.c_str());
  FitToCaption(link, *state);
  InvalidateRect(link, nullptr, TRUE);
}

void SetLinkCallbacks(HWND link, LinkCallbacks callbacks) {
  if (LinkState* state = StateOf(link)) state->callbacks = std::move(callbacks);
}

HRESULT CreateLinkControl(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  auto* control = new (std::nothrow) LinkControl;
  if (control == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = control->QueryInterface(iid, object);
  control->Release();
  return result;
}

}  // namespace drovana::pellix
