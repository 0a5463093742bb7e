// Pellix.dll as a COM server, loaded into the test itself from the test's
// folder: its class objects and counts, its interfaces, the exact member
// kinds of its dispatch interface, and its events through a connection
// point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "members.h"
#include "pellix_ids.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;
namespace tray = pellix::tray;

struct Event {
  DISPID id;
  std::vector<std::wstring> arguments;  // as text, first argument first
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* out) {
  *out << "{" << e.id;
  for (const std::wstring& a : e.arguments) *out << ", " << std::string(a.begin(), a.end());
  *out << "}";
}

// A sink that records events and may change a by-reference argument.
class RecordingSink final : public IDispatch {
 public:
  explicit RecordingSink(const IID& eventsId) : events_(eventsId) {}
  std::vector<Event> events;
  bool changeArguments = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    Event event{id, {}};
    for (UINT i = parameters->cArgs; i-- > 0;) {
      VARIANTARG& argument = parameters->rgvarg[i];
      VARIANT text;
      VariantInit(&text);
      VariantChangeType(&text, &argument, 0, VT_BSTR);
      event.arguments.emplace_back(text.bstrVal != nullptr ? text.bstrVal : L"?");
      VariantClear(&text);
      std::wstring type = argument.vt == (VT_I4 | VT_BYREF)   ? L"&long"
                          : argument.vt == (VT_R4 | VT_BYREF) ? L"&single"
                                                              : L"other";
      event.arguments.back() += L":" + type;
      if (changeArguments && argument.vt == (VT_I4 | VT_BYREF)) *argument.plVal = 999;
    }
    events.push_back(event);
    return S_OK;
  }
  ULONG references() const { return references_; }

 private:
  IID events_;
  ULONG references_ = 0;
};

class PellixServer : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryW((ProgramDirectory() + pellix::kLibraryFileName).c_str());
    ASSERT_NE(library_, nullptr);
    getClassObject_ = reinterpret_cast<decltype(getClassObject_)>(
        reinterpret_cast<void*>(GetProcAddress(library_, "DllGetClassObject")));
    canUnloadNow_ =
        reinterpret_cast<decltype(canUnloadNow_)>(reinterpret_cast<void*>(GetProcAddress(library_, "DllCanUnloadNow")));
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  void TearDown() override {
    if (control_ != nullptr) control_->Release();
    if (library_ != nullptr) {
      EXPECT_EQ(canUnloadNow_(), S_OK) << "an object outlived the test";
      FreeLibrary(library_);
    }
  }

  IClassFactory* Factory(const CLSID& classId) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject_(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }
  IDispatch* Create(const CLSID& classId) {
    IClassFactory* factory = Factory(classId);
    if (factory == nullptr) return nullptr;
    IDispatch* control = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
    factory->Release();
    return control;
  }
  IDispatch* Tray() { return control_ = Create(pellix::kTrayClassId); }

  HRESULT Invoke(DISPID id, WORD flags, std::vector<VARIANTARG> arguments, VARIANT* result = nullptr,
                 UINT* argumentError = nullptr) {
    DISPID put = DISPID_PROPERTYPUT;
    const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS parameters = {arguments.data(), isPut ? &put : nullptr, static_cast<UINT>(arguments.size()),
                             isPut ? 1U : 0U};
    UINT error = ~0U;
    const HRESULT outcome = control_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, nullptr,
                                             argumentError != nullptr ? argumentError : &error);
    return outcome;
  }

  HMODULE library_ = nullptr;
  HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, LPVOID*) = nullptr;
  HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
  IDispatch* control_ = nullptr;
};

VARIANTARG Long(LONG value) {
  VARIANTARG v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANTARG Object(IDispatch* object) {
  VARIANTARG v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  return v;
}

TEST_F(PellixServer, ClassObjectsCountUntilReleasedAndLocksKeepTheLibrary) {
  EXPECT_EQ(canUnloadNow_(), S_OK);
  IClassFactory* unknownClass = nullptr;
  EXPECT_EQ(getClassObject_(IID_IDispatch, IID_IClassFactory, reinterpret_cast<void**>(&unknownClass)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(unknownClass, nullptr);

  IClassFactory* factory = Factory(pellix::kTrayClassId);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "a class object runs the library's code";
  IUnknown* object = nullptr;
  IUnknown* outer = factory;
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&object)), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "locked";
  factory = Factory(pellix::kLinkClassId);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "a label lives";
  object->Release();
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(PellixServer, TheTrayControlAnswersForItsInterfacesWithOneIdentity) {
  ASSERT_NE(Tray(), nullptr);
  const IID interfaces[] = {IID_IDispatch, pellix::kTrayInterfaceId, IID_IConnectionPointContainer,
                            IID_IObjectWithSite};
  IUnknown* identity = nullptr;
  ASSERT_EQ(control_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  for (const IID& iid : interfaces) {
    IUnknown* face = nullptr;
    ASSERT_EQ(control_->QueryInterface(iid, reinterpret_cast<void**>(&face)), S_OK);
    IUnknown* back = nullptr;
    ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, identity);
    back->Release();
    face->Release();
  }
  identity->Release();
  IUnknown* none = nullptr;
  EXPECT_EQ(control_->QueryInterface(pellix::kTrayEventsId, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PellixServer, InvokeKnowsEachMembersKindAndArguments) {
  ASSERT_NE(Tray(), nullptr);
  VARIANT result;
  VariantInit(&result);

  // TrayToolTip: a String, coerced as Basic does; get and let only.
  EXPECT_EQ(Invoke(tray::kTrayToolTip, DISPATCH_PROPERTYPUT, {Long(12)}), S_OK);
  ASSERT_EQ(Invoke(tray::kTrayToolTip, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_STREQ(result.bstrVal, L"12");
  VariantClear(&result);
  EXPECT_EQ(Invoke(tray::kTrayToolTip, DISPATCH_PROPERTYPUTREF, {Long(1)}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(tray::kTrayToolTip, DISPATCH_PROPERTYPUT, {Long(1), Long(2)}), DISP_E_BADPARAMCOUNT);

  // TrayIcon: a picture, get and set by reference only.
  ASSERT_EQ(Invoke(tray::kTrayIcon, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  IPicture* picture = nullptr;
  ASSERT_EQ(result.pdispVal->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
  SHORT type = 0;
  picture->get_Type(&type);
  EXPECT_EQ(type, PICTYPE_ICON) << "the default is an icon";
  picture->Release();
  EXPECT_EQ(Invoke(tray::kTrayIcon, DISPATCH_PROPERTYPUT, {Object(result.pdispVal)}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(tray::kTrayIcon, DISPATCH_PROPERTYPUTREF, {Object(result.pdispVal)}), S_OK);
  VariantClear(&result);
  EXPECT_EQ(Invoke(tray::kTrayIcon, DISPATCH_PROPERTYPUTREF, {Object(nullptr)}), CTL_E_INVALIDPROPERTYVALUE);
  UINT argumentError = ~0U;
  EXPECT_EQ(Invoke(tray::kTrayIcon, DISPATCH_PROPERTYPUTREF, {Long(5)}, nullptr, &argumentError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 0U);

  // Methods take no arguments; properties are no methods' names.
  EXPECT_EQ(Invoke(tray::kRemoveFromTray, DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(Invoke(tray::kUpdateTray, DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(Invoke(tray::kAddToTray, DISPATCH_METHOD, {Long(1)}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Invoke(tray::kAddToTray, DISPATCH_PROPERTYPUT, {Long(1)}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(0x60030005, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
  DISPPARAMS none = {};
  const IID notNull = IID_IDispatch;
  EXPECT_EQ(control_->Invoke(tray::kUpdateTray, notNull, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);

  // Names: a member's, then no named parameters.
  std::wstring member = L"trayTOOLTIP";
  std::wstring parameter = L"Value";
  LPOLESTR names[] = {member.data(), parameter.data()};
  DISPID ids[2] = {};
  EXPECT_EQ(control_->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], tray::kTrayToolTip);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST_F(PellixServer, EventsReachEverySinkWithTheirOwnArguments) {
  ASSERT_NE(Tray(), nullptr);
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(pellix::kTrayEventsId, &point), S_OK);
  IID events = {};
  ASSERT_EQ(point->GetConnectionInterface(&events), S_OK);
  EXPECT_TRUE(IsEqualIID(events, pellix::kTrayEventsId));
  IConnectionPointContainer* back = nullptr;
  ASSERT_EQ(point->GetConnectionPointContainer(&back), S_OK);
  EXPECT_EQ(back, container);
  back->Release();
  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1U);
  EXPECT_EQ(listed[0], point);
  listed[0]->Release();
  points->Release();

  RecordingSink first(pellix::kTrayEventsId);
  RecordingSink second(pellix::kTrayEventsId);
  // The last sink changes the by-reference arguments after reading them:
  // that must not change what the next event reports.
  second.changeArguments = true;
  DWORD firstCookie = 0;
  DWORD secondCookie = 0;
  ASSERT_EQ(point->Advise(&first, &firstCookie), S_OK);
  ASSERT_EQ(point->Advise(&second, &secondCookie), S_OK);
  EXPECT_NE(firstCookie, secondCookie);
  EXPECT_EQ(point->Unadvise(firstCookie + secondCookie + 7), CONNECT_E_NOCONNECTION);

  // The shell's callbacks, as its own window receives them.
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, pellix::kTrayWindowClass, nullptr)) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) break;
  }
  ASSERT_NE(window, nullptr);
  SendMessageW(window, 512, 0, 0x200);  // the pointer over the icon
  SendMessageW(window, 512, 1, 0x201);  // another icon's identifier: not ours
  SendMessageW(window, 512, 0, 0x201);  // a press
  const int dots = [] {
    const HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return value;
  }();
  const auto twips = [dots](int message) { return std::to_wstring(message * 1440 / dots) + L":&single"; };
  const std::vector<Event> expected = {
      {tray::kMouseMove, {L"512:&long", twips(512), L"0:&single"}},
      {tray::kMouseMove, {L"513:&long", twips(513), L"0:&single"}},
      {tray::kMouseClick, {L"513:&long"}},
  };
  EXPECT_EQ(first.events, expected);
  EXPECT_EQ(second.events, expected);

  ASSERT_EQ(point->Unadvise(firstCookie), S_OK);
  EXPECT_EQ(first.references(), 0U);
  SendMessageW(window, 512, 0, 0x202);
  EXPECT_EQ(first.events.size(), 3U);
  EXPECT_EQ(second.events.size(), 5U);
  point->Release();
  container->Release();
  control_->Release();
  control_ = nullptr;
  EXPECT_EQ(second.references(), 0U) << "the control let go of its sinks";
}

TEST_F(PellixServer, TheLabelKeepsItsDefaultsUntilSited) {
  control_ = Create(pellix::kLinkClassId);
  ASSERT_NE(control_, nullptr);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Invoke(pellix::link::kHyperLink, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_STREQ(result.bstrVal, L"http://");
  VariantClear(&result);
  IOleWindow* oleWindow = nullptr;
  ASSERT_EQ(control_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)), S_OK);
  HWND window = nullptr;
  EXPECT_EQ(oleWindow->GetWindow(&window), E_FAIL) << "no window before a site";
  oleWindow->Release();
  // No check and no prefix on a link.
  VARIANTARG text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"drovana.example");
  EXPECT_EQ(Invoke(pellix::link::kHyperLink, DISPATCH_PROPERTYPUT, {text}), S_OK);
  VariantClear(&text);
  ASSERT_EQ(Invoke(pellix::link::kHyperLink, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_STREQ(result.bstrVal, L"drovana.example");
  VariantClear(&result);
}

// ---- Apartments: threads of one host, each with controls of its own.

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);

// What the apartments of one round share.
struct Round {
  GetClassObject getClassObject = nullptr;
  HANDLE go = nullptr;       // set once every apartment waits for it
  HANDLE created = nullptr;  // set by the last apartment to be done creating
  LONG creating = 0;         // apartments not yet done creating
};

struct Apartment {
  Round* round = nullptr;
  HANDLE ready = nullptr;  // set when the apartment waits for `go`
  HRESULT result = E_PENDING;
};

// Under Wine a thread's first window opens the thread's own connection to
// the X server, with its input method, and the thread's end closes it.
// libX11 and libXext (Debian 12's 1.8.4 and 1.3.4) keep process-wide lists
// of those that they change without a lock covering every use: threads
// opening theirs at once, or one closing its own while another still uses
// its own, now and then corrupt the process's Unix heap, and glibc aborts
// the thread that finds it (probes without Pellix, and even without Wine,
// do the same). So each apartment opens its connection before `go`, one
// after the other, and closes it only once every apartment is done
// creating: what meets at `go` is Pellix's code.
void OpenWindowSystem() {
  if (const HWND first = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) {
    DestroyWindow(first);
  }
}

// Creates a tray control, whose window class is registered with the first
// one, as soon as `go` is set, and keeps it until every apartment of the
// round is done creating.
DWORD WINAPI ApartmentMain(void* parameter) {
  auto& apartment = *static_cast<Apartment*>(parameter);
  Round& round = *apartment.round;
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  OpenWindowSystem();
  SetEvent(apartment.ready);
  IClassFactory* factory = nullptr;
  IDispatch* control = nullptr;
  if (FAILED(initialised)) {
    apartment.result = initialised;
  } else if (WaitForSingleObject(round.go, kWaitMilliseconds) != WAIT_OBJECT_0) {
    apartment.result = E_ABORT;
  } else {
    apartment.result =
        round.getClassObject(pellix::kTrayClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(apartment.result)) {
      apartment.result = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control));
    }
  }
  if (InterlockedDecrement(&round.creating) == 0) SetEvent(round.created);
  WaitForSingleObject(round.created, kWaitMilliseconds);
  if (control != nullptr) control->Release();
  if (factory != nullptr) factory->Release();
  if (SUCCEEDED(initialised)) CoUninitialize();
  return 0;
}

// The library registers its window classes with the first control that
// needs one. Several apartments doing so at the same moment all get their
// controls; each round loads the library afresh, so that its classes are
// registered again.
TEST(PellixApartments, ApartmentsCreatingTheirFirstControlsAtOnceAllGetThem) {
  constexpr int kRounds = 20;
  constexpr int kApartments = 4;
  const std::wstring path = ProgramDirectory() + pellix::kLibraryFileName;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    const HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr);
    const auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    const auto canUnloadNow = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllCanUnloadNow")));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
    WNDCLASSEXW known = {};
    known.cbSize = sizeof known;
    EXPECT_FALSE(GetClassInfoExW(library, pellix::kTrayWindowClass, &known)) << "round " << round;

    Round shared{getClassObject, CreateEventW(nullptr, TRUE, FALSE, nullptr),
                 CreateEventW(nullptr, TRUE, FALSE, nullptr), kApartments};
    ASSERT_NE(shared.go, nullptr);
    ASSERT_NE(shared.created, nullptr);
    std::vector<Apartment> apartments(kApartments, Apartment{&shared});
    std::vector<HANDLE> threads;
    for (Apartment& apartment : apartments) {
      apartment.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      const HANDLE thread =
          apartment.ready != nullptr ? CreateThread(nullptr, 0, ApartmentMain, &apartment, 0, nullptr) : nullptr;
      EXPECT_NE(thread, nullptr);
      if (thread == nullptr) {
        // Stands for the apartment that never started, so that the others
        // are not kept waiting for it.
        if (InterlockedDecrement(&shared.creating) == 0) SetEvent(shared.created);
        continue;
      }
      threads.push_back(thread);
      EXPECT_EQ(WaitForSingleObject(apartment.ready, kWaitMilliseconds), WAIT_OBJECT_0) << "round " << round;
    }
    SetEvent(shared.go);
    const DWORD ended =
        WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 2 * kWaitMilliseconds);
    EXPECT_EQ(ended, WAIT_OBJECT_0) << "round " << round;
    for (const HANDLE thread : threads) CloseHandle(thread);
    for (const Apartment& apartment : apartments) {
      if (apartment.ready != nullptr) CloseHandle(apartment.ready);
    }
    CloseHandle(shared.go);
    CloseHandle(shared.created);
    for (std::size_t i = 0; i < apartments.size(); ++i) {
      EXPECT_EQ(apartments[i].result, S_OK) << "round " << round << ", apartment " << i;
    }
    EXPECT_EQ(canUnloadNow(), S_OK);
    // An apartment still running may still be in the library's code.
    if (ended == WAIT_OBJECT_0) FreeLibrary(library);
  }
}

}  // namespace
}  // namespace drovana::e2e
