// Pellix.dll's four entry points: the class objects of the two controls,
// the unload check, and registration under their ProgIDs.
#include <olectl.h>
#include <windows.h>

#include <new>
#include <string>

#include "com_win32.h"
#include "navlink_win32.h"
#include "pellix_ids.h"
#include "tray_icon_win32.h"

namespace drovana::pellix {
namespace {

using Creator = HRESULT (*)(REFIID, void**);

class ClassFactory final : public com::RefCounted<IClassFactory> {
 public:
  explicit ClassFactory(Creator creator) : creator_(creator) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return creator_(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    com::LockServer(lock != FALSE);
    return S_OK;
  }

 private:
  // A class object lives in this library's code: while a host holds one,
  // the library must stay loaded, so it counts like any other object.
  com::ModuleObject counted_;
  Creator creator_;
};

struct Registration {
  const CLSID& classId;
  const wchar_t* progId;
  const wchar_t* name;
};

const Registration kRegistrations[] = {
    {kTrayClassId, kTrayProgId, L"kvnPellix"},
    {kLinkClassId, kLinkProgId, L"NavLink"},
};

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

bool SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

std::wstring DefaultValue(const std::wstring& key) {
  wchar_t value[64] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

bool Register(const Registration& registration, const std::wstring& path) {
  const std::wstring classId = GuidText(registration.classId);
  const std::wstring classKey = L"CLSID\\" + classId;
  const std::wstring progIdKey = registration.progId;
  return SetValue(classKey, nullptr, registration.name) && SetValue(classKey + L"\\InprocServer32", nullptr, path) &&
         SetValue(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
         SetValue(classKey + L"\\ProgID", nullptr, registration.progId) &&
         SetValue(progIdKey, nullptr, registration.name) && SetValue(progIdKey + L"\\CLSID", nullptr, classId);
}

bool Deleted(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

bool Unregister(const Registration& registration) {
  const std::wstring classId = GuidText(registration.classId);
  bool done = Deleted(RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + classId).c_str()));
  // The ProgID only while it still names our class: another server may
  // have taken the name since.
  const std::wstring progIdKey = registration.progId;
  const std::wstring named = DefaultValue(progIdKey + L"\\CLSID");
  if (named.empty() || _wcsicmp(named.c_str(), classId.c_str()) == 0) {
    done = Deleted(RegDeleteTreeW(HKEY_CLASSES_ROOT, progIdKey.c_str())) && done;
  }
  return done;
}

}  // namespace
}  // namespace drovana::pellix

using namespace drovana::pellix;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    com::SetModule(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Unloaded by FreeLibrary, so with no object and no window left: the
    // classes must go with the code their procedures live in.
    com::UnregisterClasses();
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  Creator creator = nullptr;
  if (IsEqualCLSID(classId, kTrayClassId)) {
    creator = CreateTrayControl;
  } else if (IsEqualCLSID(classId, kLinkClassId)) {
    creator = CreateLinkControl;
  } else {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  auto* factory = new (std::nothrow) ClassFactory(creator);
  if (factory == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}

STDAPI DllCanUnloadNow() { return com::CanUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(com::Module(), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
  try {
    for (const Registration& registration : kRegistrations) {
      if (!Register(registration, path)) return SELFREG_E_CLASS;
    }
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

STDAPI DllUnregisterServer() {
  bool done = true;
  try {
    for (const Registration& registration : kRegistrations) done = Unregister(registration) && done;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return done ? S_OK : SELFREG_E_CLASS;
}
