#include "pellix_host_win32.h"

#include <olectl.h>

#include <new>
#include <utility>

#include "com_win32.h"

namespace drovana::pellix {
namespace {

// The host window and the control's name in it, as the control asks for them.
class Site final : public com::DispatchObject<IOleWindow> {
 public:
  Site(HWND window, std::wstring displayName) : window_(window), displayName_(std::move(displayName)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
    } else if (IsEqualIID(iid, IID_IDispatch)) {
      *object = static_cast<IDispatch*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // The ambient properties: only the display name.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (id != DISPID_AMBIENT_DISPLAYNAME || (flags & DISPATCH_PROPERTYGET) == 0 || displayName_.empty()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    if (result == nullptr) return E_POINTER;
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(displayName_.c_str());
    return result->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  HWND window_;
  std::wstring displayName_;
};

class Sink final : public com::DispatchObject<> {
 public:
  Sink(const IID& events, EventHandler handler) : events_(events), handler_(std::move(handler)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    if (arguments == nullptr) return E_POINTER;
    try {
      if (handler_) handler_(id, *arguments);
    } catch (...) {
      return E_FAIL;
    }
    return S_OK;
  }

 private:
  IID events_;
  EventHandler handler_;
};

template <typename T>
void ReleaseAndClear(T*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

bool ArgumentAs(const DISPPARAMS& arguments, UINT fromLast, VARTYPE type, VARIANT& value) {
  if (fromLast >= arguments.cArgs || arguments.rgvarg == nullptr) return false;
  VariantInit(&value);
  return SUCCEEDED(VariantChangeType(&value, &arguments.rgvarg[fromLast], 0, type));
}

}  // namespace

std::shared_ptr<ControlLibrary> ControlLibrary::LoadBesideProgram(HRESULT& error) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    error = E_FAIL;
    return nullptr;
  }
  std::wstring file(path, length);
  file = file.substr(0, file.find_last_of(L'\\') + 1) + kLibraryFileName;
  std::shared_ptr<ControlLibrary> library(new (std::nothrow) ControlLibrary);
  if (library == nullptr) {
    error = E_OUTOFMEMORY;
    return nullptr;
  }
  // A full path: the library beside the program and no other.
  library->module_ = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library->module_ == nullptr) {
    error = HRESULT_FROM_WIN32(GetLastError());
    return nullptr;
  }
  library->getClassObject_ = reinterpret_cast<decltype(getClassObject_)>(
      reinterpret_cast<void*>(GetProcAddress(library->module_, "DllGetClassObject")));
  library->canUnloadNow_ = reinterpret_cast<decltype(canUnloadNow_)>(
      reinterpret_cast<void*>(GetProcAddress(library->module_, "DllCanUnloadNow")));
  if (library->getClassObject_ == nullptr || library->canUnloadNow_ == nullptr) {
    error = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  error = S_OK;
  return library;
}

ControlLibrary::~ControlLibrary() {
  if (module_ == nullptr) return;
  // An object the host leaked, or a class object it keeps, still runs
  // code of the library: then it stays.
  if (canUnloadNow_ == nullptr || canUnloadNow_() == S_OK) FreeLibrary(module_);
}

HRESULT ControlLibrary::Create(const CLSID& classId, IDispatch** control) const {
  if (control == nullptr) return E_POINTER;
  *control = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT result = getClassObject_(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result)) return result;
  result = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(control));
  factory->Release();
  return result;
}

HRESULT ControlLibrary::CanUnloadNow() const { return canUnloadNow_(); }

HRESULT HostedControl::Site(IDispatch* control, HWND window, std::wstring displayName, const IID& events,
                            EventHandler handler, std::unique_ptr<HostedControl>& hosted) {
  hosted.reset();
  if (control == nullptr) return E_POINTER;
  std::unique_ptr<HostedControl> made(new (std::nothrow) HostedControl);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->control_ = control;
  control->AddRef();

  made->site_ = static_cast<IOleWindow*>(new (std::nothrow) pellix::Site(window, std::move(displayName)));
  if (made->site_ == nullptr) return E_OUTOFMEMORY;
  IObjectWithSite* withSite = nullptr;
  HRESULT result = control->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite));
  if (FAILED(result)) return result;
  result = withSite->SetSite(made->site_);
  withSite->Release();
  if (FAILED(result)) return result;

  made->sink_ = new (std::nothrow) Sink(events, std::move(handler));
  if (made->sink_ == nullptr) return E_OUTOFMEMORY;
  IConnectionPointContainer* container = nullptr;
  result = control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(result)) return result;
  result = container->FindConnectionPoint(events, &made->point_);
  container->Release();
  if (FAILED(result)) return result;
  result = made->point_->Advise(made->sink_, &made->cookie_);
  if (FAILED(result)) return result;
  hosted = std::move(made);
  return S_OK;
}

HRESULT HostedControl::Create(std::shared_ptr<ControlLibrary> library, const CLSID& classId, HWND window,
                              std::wstring displayName, const IID& events, EventHandler handler,
                              std::unique_ptr<HostedControl>& hosted) {
  hosted.reset();
  if (library == nullptr) return E_POINTER;
  IDispatch* control = nullptr;
  HRESULT result = library->Create(classId, &control);
  if (FAILED(result)) return result;
  result = Site(control, window, std::move(displayName), events, std::move(handler), hosted);
  control->Release();
  if (SUCCEEDED(result)) hosted->library_ = std::move(library);
  return result;
}

HostedControl::~HostedControl() {
  if (point_ != nullptr && cookie_ != 0) point_->Unadvise(cookie_);
  ReleaseAndClear(point_);
  if (control_ != nullptr) {
    IObjectWithSite* withSite = nullptr;
    if (SUCCEEDED(control_->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)))) {
      withSite->SetSite(nullptr);
      withSite->Release();
    }
  }
  ReleaseAndClear(control_);
  ReleaseAndClear(sink_);
  ReleaseAndClear(site_);
}

HRESULT HostedControl::Invoke(DispId id, WORD flags, VARIANTARG* argument, VARIANT* result) {
  DISPID putName = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS parameters = {argument, put ? &putName : nullptr, argument != nullptr ? 1U : 0U, put ? 1U : 0U};
  UINT argumentError = 0;
  return control_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, nullptr, &argumentError);
}

HRESULT HostedControl::Call(DispId id) { return Invoke(id, DISPATCH_METHOD, nullptr, nullptr); }

HRESULT HostedControl::PutText(DispId id, std::wstring_view text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (value.bstrVal == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = Invoke(id, DISPATCH_PROPERTYPUT, &value, nullptr);
  VariantClear(&value);
  return result;
}

HRESULT HostedControl::GetText(DispId id, std::wstring& text) {
  VARIANT value;
  VariantInit(&value);
  HRESULT result = Invoke(id, DISPATCH_PROPERTYGET, nullptr, &value);
  if (SUCCEEDED(result)) result = VariantChangeType(&value, &value, 0, VT_BSTR);
  if (SUCCEEDED(result)) text.assign(value.bstrVal != nullptr ? value.bstrVal : L"", SysStringLen(value.bstrVal));
  VariantClear(&value);
  return result;
}

HRESULT HostedControl::PutReference(DispId id, IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  return Invoke(id, DISPATCH_PROPERTYPUTREF, &value, nullptr);
}

HRESULT HostedControl::GetReference(DispId id, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  VARIANT value;
  VariantInit(&value);
  HRESULT result = Invoke(id, DISPATCH_PROPERTYGET, nullptr, &value);
  if (SUCCEEDED(result) && value.vt != VT_DISPATCH) result = DISP_E_TYPEMISMATCH;
  if (SUCCEEDED(result)) {
    *object = value.pdispVal;
    if (*object != nullptr) (*object)->AddRef();
  }
  VariantClear(&value);
  return result;
}

HRESULT HostedControl::IdOfName(std::wstring_view name, DISPID& id) {
  std::wstring copy(name);
  LPOLESTR names[] = {copy.data()};
  return control_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

bool DecodeTrayEvent(DISPID id, const DISPPARAMS& arguments, TrayEvent& event) {
  VARIANT button, x, y;
  if (id == tray::kMouseClick && arguments.cArgs == 1 && ArgumentAs(arguments, 0, VT_I4, button)) {
    event = {tray::kMouseClick, button.lVal};
    return true;
  }
  if (id == tray::kMouseMove && arguments.cArgs == 3 && ArgumentAs(arguments, 2, VT_I4, button) &&
      ArgumentAs(arguments, 1, VT_R4, x) && ArgumentAs(arguments, 0, VT_R4, y)) {
    event = {tray::kMouseMove, button.lVal, x.fltVal, y.fltVal};
    return true;
  }
  return false;
}

bool DecodeLinkEvent(DISPID id, const DISPPARAMS& arguments, LinkHostEvent& event) {
  if ((id == link::kClick || id == link::kDblClick) && arguments.cArgs == 0) {
    event = {id};
    return true;
  }
  VARIANT button, shift, x, y;
  if ((id == link::kMouseDown || id == link::kMouseMove || id == link::kMouseUp) && arguments.cArgs == 4 &&
      ArgumentAs(arguments, 3, VT_I2, button) && ArgumentAs(arguments, 2, VT_I2, shift) &&
      ArgumentAs(arguments, 1, VT_R4, x) && ArgumentAs(arguments, 0, VT_R4, y)) {
    event = {id, button.iVal, shift.iVal, x.fltVal, y.fltVal};
    return true;
  }
  return false;
}

}  // namespace drovana::pellix
