// The host's side of Pellix: how a program creates a control, sites it on
// one of its windows, calls its members by dispatch identifier and receives
// its events. Drovana creates its tray control from Pellix.dll in its own
// folder, without registration, so it runs where regsvr32 never ran; any
// other host can create the controls by ProgID once the library is
// registered, and site them the same way.
#pragma once

#include <ocidl.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "members.h"
#include "pellix_ids.h"

namespace drovana::pellix {

// Pellix.dll loaded from the program's own folder, never from the search
// path, and kept while any control made from it lives.
class ControlLibrary {
 public:
  static std::shared_ptr<ControlLibrary> LoadBesideProgram(HRESULT& error);
  ~ControlLibrary();  // unloads the library only when it says it can go
  ControlLibrary(const ControlLibrary&) = delete;
  ControlLibrary& operator=(const ControlLibrary&) = delete;

  // DllGetClassObject, then IClassFactory::CreateInstance.
  HRESULT Create(const CLSID& classId, IDispatch** control) const;
  // DllCanUnloadNow.
  HRESULT CanUnloadNow() const;
  HMODULE Module() const { return module_; }

 private:
  ControlLibrary() = default;
  HMODULE module_ = nullptr;
  HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, LPVOID*) = nullptr;
  HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
};

// An event as the sink receives it: its identifier and its arguments in
// Invoke's order (last first).
using EventHandler = std::function<void(DISPID id, const DISPPARAMS& arguments)>;

// One control sited on a window of the host, its events connected.
class HostedControl {
 public:
  // Sites the control on `window` (whose name in the host is `displayName`)
  // and connects `handler` to its outgoing interface `events`.
  static HRESULT Site(IDispatch* control, HWND window, std::wstring displayName, const IID& events,
                      EventHandler handler, std::unique_ptr<HostedControl>& hosted);
  // Creates the control from the library and sites it.
  static HRESULT Create(std::shared_ptr<ControlLibrary> library, const CLSID& classId, HWND window,
                        std::wstring displayName, const IID& events, EventHandler handler,
                        std::unique_ptr<HostedControl>& hosted);
  ~HostedControl();  // disconnects, unsites and lets go of the control
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  HRESULT Call(DispId id);
  HRESULT PutText(DispId id, std::wstring_view text);
  HRESULT GetText(DispId id, std::wstring& text);
  HRESULT PutReference(DispId id, IDispatch* object);  // by reference: a Set
  HRESULT GetReference(DispId id, IDispatch** object);
  HRESULT IdOfName(std::wstring_view name, DISPID& id);
  IDispatch* Control() const { return control_; }

 private:
  HostedControl() = default;
  HRESULT Invoke(DispId id, WORD flags, VARIANTARG* argument, VARIANT* result);

  std::shared_ptr<ControlLibrary> library_;  // released last
  IDispatch* control_ = nullptr;
  IUnknown* site_ = nullptr;
  IDispatch* sink_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

// The tray control's events, decoded.
struct TrayEvent {
  DispId id;  // tray::kMouseClick or tray::kMouseMove
  std::int32_t button;
  float x = 0;
  float y = 0;
};
bool DecodeTrayEvent(DISPID id, const DISPPARAMS& arguments, TrayEvent& event);

// The label's events, decoded.
struct LinkHostEvent {
  DispId id;  // one of link::
  std::int16_t button = 0;
  std::int16_t shift = 0;
  float x = 0;
  float y = 0;
};
bool DecodeLinkEvent(DISPID id, const DISPPARAMS& arguments, LinkHostEvent& event);

}  // namespace drovana::pellix
