#include "com_win32.h"

#include <oleauto.h>
#include <olectl.h>

#include <algorithm>
#include <new>

namespace drovana::pellix::com {
namespace {

HINSTANCE module = nullptr;
LONG objects = 0;
LONG locks = 0;
// Every apartment (thread) of the host creates its own controls, and the
// first control of a kind registers its class: two apartments doing that at
// once would both find the class missing, and the second registration
// would fail. The lock spans the look-up and the registration.
SRWLOCK classesLock = SRWLOCK_INIT;
std::vector<std::wstring> registeredClasses;  // under classesLock

class ConnectionPointEnumerator final : public RefCounted<IEnumConnectionPoints> {
 public:
  ConnectionPointEnumerator(IConnectionPoint* point, ULONG position) : point_(point), position_(position) {
    point_->AddRef();
  }
  ~ConnectionPointEnumerator() { point_->Release(); }
  ConnectionPointEnumerator(const ConnectionPointEnumerator&) = delete;
  ConnectionPointEnumerator& operator=(const ConnectionPointEnumerator&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumConnectionPoints)) {
      *object = static_cast<IEnumConnectionPoints*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, IConnectionPoint** points, ULONG* fetched) override {
    if (points == nullptr || (wanted > 1 && fetched == nullptr)) return E_POINTER;
    ULONG given = 0;
    if (wanted > 0 && position_ == 0) {
      points[0] = point_;
      point_->AddRef();
      position_ = 1;
      given = 1;
    }
    if (fetched != nullptr) *fetched = given;
    return given == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (count == 0) return S_OK;
    const bool enough = position_ == 0 && count == 1;
    position_ = 1;
    return enough ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new (std::nothrow) ConnectionPointEnumerator(point_, position_);
    return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ModuleObject counted_;
  IConnectionPoint* point_;
  ULONG position_;
};

bool RegisterWindowClassLocked(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, UINT style) {
  if (std::find(registeredClasses.begin(), registeredClasses.end(), name) != registeredClasses.end()) return true;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = cursor;
  windowClass.lpszClassName = name;
  if (RegisterClassExW(&windowClass) == 0) return false;
  try {
    registeredClasses.emplace_back(name);
  } catch (...) {
    UnregisterClassW(name, module);
    return false;
  }
  return true;
}

}  // namespace

HINSTANCE Module() { return module; }
void SetModule(HINSTANCE instance) { module = instance; }

void ObjectCreated() { InterlockedIncrement(&objects); }
void ObjectDestroyed() { InterlockedDecrement(&objects); }
void LockServer(bool lock) {
  if (lock) {
    InterlockedIncrement(&locks);
  } else {
    InterlockedDecrement(&locks);
  }
}
bool CanUnload() {
  return InterlockedCompareExchange(&objects, 0, 0) == 0 && InterlockedCompareExchange(&locks, 0, 0) == 0;
}

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, UINT style) {
  AcquireSRWLockExclusive(&classesLock);
  const bool registered = RegisterWindowClassLocked(name, procedure, cursor, style);
  ReleaseSRWLockExclusive(&classesLock);
  return registered;
}

void UnregisterClasses() {
  AcquireSRWLockExclusive(&classesLock);
  for (const std::wstring& name : registeredClasses) UnregisterClassW(name.c_str(), module);
  registeredClasses.clear();
  ReleaseSRWLockExclusive(&classesLock);
}

std::u16string ToU16(std::wstring_view text) { return {text.begin(), text.end()}; }
std::wstring ToWide(std::u16string_view text) { return {text.begin(), text.end()}; }

std::string ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const std::wstring wide = ToWide(text);
  const int length = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

HRESULT ErrorOf(InvokeError error) {
  switch (error) {
    case InvokeError::kBadParamCount:
      return DISP_E_BADPARAMCOUNT;
    case InvokeError::kNoNamedArgs:
      return DISP_E_NONAMEDARGS;
    case InvokeError::kMemberNotFound:
      break;
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT IdsOfNames(std::span<const Member> members, LPOLESTR* names, UINT count, DISPID* ids) {
  if (count == 0) return S_OK;
  if (names == nullptr || ids == nullptr) return E_POINTER;
  HRESULT result = S_OK;
  const std::optional<DispId> id = names[0] != nullptr ? FindMember(members, ToU16(names[0])) : std::optional<DispId>();
  ids[0] = id.value_or(DISPID_UNKNOWN);
  if (!id) result = DISP_E_UNKNOWNNAME;
  // No member has named parameters.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

HRESULT ArgumentText(const VARIANTARG& argument, std::wstring& text) {
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT result = VariantChangeType(&converted, const_cast<VARIANTARG*>(&argument), 0, VT_BSTR);
  if (FAILED(result)) return DISP_E_TYPEMISMATCH;
  text.assign(converted.bstrVal != nullptr ? converted.bstrVal : L"", SysStringLen(converted.bstrVal));
  VariantClear(&converted);
  return S_OK;
}

HRESULT ArgumentObject(const VARIANTARG& argument, IUnknown** object) {
  *object = nullptr;
  IUnknown* value = nullptr;
  switch (argument.vt) {
    case VT_DISPATCH:
      value = argument.pdispVal;
      break;
    case VT_UNKNOWN:
      value = argument.punkVal;
      break;
    case VT_DISPATCH | VT_BYREF:
      if (argument.ppdispVal == nullptr) return E_POINTER;
      value = *argument.ppdispVal;
      break;
    case VT_UNKNOWN | VT_BYREF:
      if (argument.ppunkVal == nullptr) return E_POINTER;
      value = *argument.ppunkVal;
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  if (value != nullptr) value->AddRef();
  *object = value;
  return S_OK;
}

HRESULT ReturnText(const std::wstring& text, VARIANT* result) {
  if (result == nullptr) return S_OK;
  VariantInit(result);
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return result->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

EventSource::~EventSource() { DisconnectAll(); }

void EventSource::Fire(DISPID id, VARIANTARG* arguments, UINT count) {
  // The sinks as they are now: a handler may change the list.
  std::vector<IDispatch*> sinks;
  sinks.reserve(sinks_.size());
  for (const auto& [cookie, sink] : sinks_) {
    sink->AddRef();
    sinks.push_back(sink);
  }
  container_.AddRef();
  for (IDispatch* sink : sinks) {
    DISPPARAMS parameters = {arguments, nullptr, count, 0};
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    sink->Release();
  }
  container_.Release();
}

void EventSource::DisconnectAll() {
  auto sinks = std::move(sinks_);
  sinks_.clear();
  for (const auto& [cookie, sink] : sinks) sink->Release();
}

HRESULT EventSource::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT EventSource::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = events_;
  return S_OK;
}

HRESULT EventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = &container_;
  container_.AddRef();
  return S_OK;
}

HRESULT EventSource::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  // A sink implements the event interface itself, or plain IDispatch.
  IDispatch* dispatch = nullptr;
  if (FAILED(sink->QueryInterface(events_, reinterpret_cast<void**>(&dispatch))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  try {
    sinks_.emplace_back(nextCookie_, dispatch);
  } catch (...) {
    dispatch->Release();
    return E_OUTOFMEMORY;
  }
  *cookie = nextCookie_++;
  return S_OK;
}

HRESULT EventSource::Unadvise(DWORD cookie) {
  const auto found =
      std::find_if(sinks_.begin(), sinks_.end(), [cookie](const auto& entry) { return entry.first == cookie; });
  if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = found->second;
  sinks_.erase(found);
  sink->Release();
  return S_OK;
}

HRESULT EventSource::EnumConnections(IEnumConnections** connections) {
  if (connections != nullptr) *connections = nullptr;
  return E_NOTIMPL;
}

HRESULT EnumerateOne(IConnectionPoint* point, IEnumConnectionPoints** points) {
  if (points == nullptr) return E_POINTER;
  *points = new (std::nothrow) ConnectionPointEnumerator(point, 0);
  return *points != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace drovana::pellix::com
