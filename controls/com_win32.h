// The COM plumbing Pellix's controls share: the module's object and lock
// counts, the connection point through which events reach the host's
// sinks, and the conversions between automation values and our strings.
#pragma once

#include <ocidl.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "members.h"

namespace drovana::pellix::com {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

HINSTANCE Module();
void SetModule(HINSTANCE module);

// DllCanUnloadNow's counts: every live object (controls, class factories,
// enumerators, an open about box) and every IClassFactory::LockServer(TRUE).
void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);
bool CanUnload();

// Registers the window class once per load of the library, whichever
// apartment asks first; UnregisterClasses at unload, when no object (and so
// no window) is left.
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, UINT style = 0);
void UnregisterClasses();

std::u16string ToU16(std::wstring_view text);
std::wstring ToWide(std::u16string_view text);
std::string ToAnsi(std::u16string_view text);

HRESULT ErrorOf(InvokeError error);

// GetIDsOfNames against a member table.
HRESULT IdsOfNames(std::span<const Member> members, LPOLESTR* names, UINT count, DISPID* ids);

// An argument as a string, as Basic would coerce it.
HRESULT ArgumentText(const VARIANTARG& argument, std::wstring& text);
// An argument that must be an object; null for Nothing.
HRESULT ArgumentObject(const VARIANTARG& argument, IUnknown** object);
HRESULT ReturnText(const std::wstring& text, VARIANT* result);

// Reference counting for an object that implements `Interfaces`: these
// AddRef and Release override those of every interface, and the object
// deletes itself when its last reference goes.
template <class... Interfaces>
class RefCounted : public Interfaces... {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  LONG references_ = 1;
};

// The same with IDispatch first, for objects that have no type library.
template <class... Interfaces>
class DispatchObject : public RefCounted<IDispatch, Interfaces...> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }
};

// Counts the object in the module for its lifetime.
class ModuleObject {
 public:
  ModuleObject() { ObjectCreated(); }
  ~ModuleObject() { ObjectDestroyed(); }
  ModuleObject(const ModuleObject&) = delete;
  ModuleObject& operator=(const ModuleObject&) = delete;
};

// One outgoing interface of a control. Its lifetime is the control's: it
// forwards AddRef and Release to the container.
class EventSource final : public IConnectionPoint {
 public:
  EventSource(IConnectionPointContainer& container, const IID& events) : container_(container), events_(events) {}
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  // Calls every sink's Invoke with the arguments in Invoke's order (last
  // first). A sink may advise, unadvise or release the control meanwhile.
  void Fire(DISPID id, VARIANTARG* arguments, UINT count);
  // Releases every sink (the control is going away).
  void DisconnectAll();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }
  // IConnectionPoint
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

 private:
  IConnectionPointContainer& container_;
  IID events_;
  std::vector<std::pair<DWORD, IDispatch*>> sinks_;
  DWORD nextCookie_ = 1;
};

// IConnectionPointContainer::EnumConnectionPoints for a control with one
// outgoing interface.
HRESULT EnumerateOne(IConnectionPoint* point, IEnumConnectionPoints** points);

}  // namespace drovana::pellix::com
