// Pellix.dll's four entry points: the class objects of the two controls,
// the unload check, and registration under their ProgIDs.
#include <olectl.h>
#include <windows.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "com_win32.h"
#include "navlink_win32.h"
#include "pellix_ids.h"
#include "registration.h"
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

bool Deleted(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

// The classes key registration writes under: HKEY_CLASSES_ROOT for the
// machine, HKEY_CURRENT_USER\Software\Classes for one user.
class ClassesRoot final : public Registry {
 public:
  explicit ClassesRoot(HKEY root) : root_(root) {}

  std::optional<bool> CreateKey(std::u16string_view key) override {
    HKEY handle = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root_, Wide(key).c_str(), 0, nullptr, 0, KEY_QUERY_VALUE, nullptr, &handle, &disposition) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    RegCloseKey(handle);
    return disposition == REG_CREATED_NEW_KEY;
  }

  bool ReadValue(std::u16string_view key, std::u16string_view name, std::optional<RegistryData>& data) override {
    const Key open(root_, key, KEY_QUERY_VALUE);
    if (open.handle == nullptr) return false;
    const std::wstring value = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExW(open.handle, value.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
      data.reset();
      return true;
    }
    if (result != ERROR_SUCCESS) return false;
    std::vector<std::uint8_t> bytes(size);
    result = RegQueryValueExW(open.handle, value.c_str(), nullptr, &type, bytes.data(), &size);
    if (result != ERROR_SUCCESS) return false;
    bytes.resize(size);
    data = RegistryData{type, std::move(bytes)};
    return true;
  }

  bool WriteValue(std::u16string_view key, std::u16string_view name, const RegistryData& data) override {
    const Key open(root_, key, KEY_SET_VALUE);
    return open.handle != nullptr && RegSetValueExW(open.handle, Wide(name).c_str(), 0, data.type, data.bytes.data(),
                                                    static_cast<DWORD>(data.bytes.size())) == ERROR_SUCCESS;
  }

  bool DeleteValue(std::u16string_view key, std::u16string_view name) override {
    const Key open(root_, key, KEY_SET_VALUE);
    return open.handle != nullptr && Deleted(RegDeleteValueW(open.handle, Wide(name).c_str()));
  }

  bool DeleteKey(std::u16string_view key) override { return Deleted(RegDeleteKeyW(root_, Wide(key).c_str())); }

 private:
  struct Key {
    Key(HKEY root, std::u16string_view key, REGSAM access) {
      if (RegOpenKeyExW(root, Wide(key).c_str(), 0, access, &handle) != ERROR_SUCCESS) handle = nullptr;
    }
    ~Key() {
      if (handle != nullptr) RegCloseKey(handle);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY handle = nullptr;
  };

  static std::wstring Wide(std::u16string_view text) { return com::ToWide(text); }

  HKEY root_;
};

std::wstring DefaultValue(HKEY root, const std::wstring& key) {
  wchar_t value[64] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

bool Unregister(HKEY root, const Registration& registration) {
  const std::wstring classId = GuidText(registration.classId);
  bool done = Deleted(RegDeleteTreeW(root, (L"CLSID\\" + classId).c_str()));
  // The ProgID only while it still names our class: another server may
  // have taken the name since.
  const std::wstring progIdKey = registration.progId;
  const std::wstring named = DefaultValue(root, progIdKey + L"\\CLSID");
  if (named.empty() || _wcsicmp(named.c_str(), classId.c_str()) == 0) {
    done = Deleted(RegDeleteTreeW(root, progIdKey.c_str())) && done;
  }
  return done;
}

HRESULT Register(HKEY root) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(com::Module(), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
  try {
    std::vector<RegistryWrite> writes;
    for (const Registration& registration : kRegistrations) {
      const auto values = ClassRegistration(com::ToU16(GuidText(registration.classId)), com::ToU16(registration.progId),
                                            com::ToU16(registration.name), com::ToU16(std::wstring_view(path, length)));
      writes.insert(writes.end(), values.begin(), values.end());
    }
    ClassesRoot classesRoot(root);
    return WriteAll(writes, classesRoot) ? S_OK : SELFREG_E_CLASS;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT UnregisterAll(HKEY root) {
  bool done = true;
  try {
    for (const Registration& registration : kRegistrations) done = Unregister(root, registration) && done;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return done ? S_OK : SELFREG_E_CLASS;
}

// The current user's own classes, which the system reads before the
// machine's: a registration there needs no administrator.
class UserClasses {
 public:
  UserClasses() {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                        nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~UserClasses() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  UserClasses(const UserClasses&) = delete;
  UserClasses& operator=(const UserClasses&) = delete;
  HKEY key() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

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

STDAPI DllRegisterServer() { return Register(HKEY_CLASSES_ROOT); }

STDAPI DllUnregisterServer() { return UnregisterAll(HKEY_CLASSES_ROOT); }

// `regsvr32 /n /i:user Pellix.dll` registers the controls for the current
// user only, and `regsvr32 /u /n /i:user` takes that back: what an
// installer that asks for no administrator does. Without "user" it is the
// machine-wide registration.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine) {
  if (commandLine == nullptr || _wcsicmp(commandLine, L"user") != 0) {
    return install ? DllRegisterServer() : DllUnregisterServer();
  }
  const UserClasses classes;
  if (classes.key() == nullptr) return SELFREG_E_CLASS;
  return install ? Register(classes.key()) : UnregisterAll(classes.key());
}
