#include "drovana_app.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "forms/main_window_ids.h"
#include "screen.h"

namespace drovana::e2e {

namespace {

using win32::kMainWindowCaption;
using win32::kMainWindowClass;

// Memory in another process, for the messages whose arguments point to it.
class Remote {
 public:
  Remote(HWND window, std::size_t size) : size_(size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process_ != nullptr) memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~Remote() {
    if (memory_ != nullptr) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;

  bool Valid() const { return memory_ != nullptr; }
  std::uintptr_t Address(std::size_t offset = 0) const { return reinterpret_cast<std::uintptr_t>(memory_) + offset; }
  template <class T>
  bool Write(const T& value, std::size_t offset = 0) {
    return offset + sizeof value <= size_ &&
           WriteProcessMemory(process_, reinterpret_cast<void*>(Address(offset)), &value, sizeof value, nullptr);
  }
  bool Read(void* into, std::size_t bytes, std::size_t offset = 0) const {
    return offset + bytes <= size_ &&
           ReadProcessMemory(process_, reinterpret_cast<void*>(Address(offset)), into, bytes, nullptr);
  }

 private:
  std::size_t size_;
  HANDLE process_ = nullptr;
  void* memory_ = nullptr;
};

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// The visible (or, `hidden` too, all) top-level windows of a class, of one
// process or of any.
std::vector<HWND> TopWindows(const char* className, DWORD processId = 0, bool hidden = false) {
  struct Search {
    const char* className;
    DWORD processId;
    bool hidden;
    std::vector<HWND> found;
  } search{className, processId, hidden, {}};
  struct Each {
    static BOOL CALLBACK Window(HWND window, LPARAM data) {
      auto& s = *reinterpret_cast<Search*>(data);
      char name[64] = {};
      GetClassNameA(window, name, sizeof name);
      if (lstrcmpA(name, s.className) == 0 && (s.hidden || IsWindowVisible(window)) &&
          (s.processId == 0 || ProcessOf(window) == s.processId)) {
        s.found.push_back(window);
      }
      return TRUE;
    }
  };
  EnumWindows(Each::Window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kWaitMilliseconds,
                      &length);
  return text;
}

// The centre of a rectangle in a window's client coordinates, on the screen.
POINT ScreenCentre(HWND window, const RECT& rect) {
  POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(window, &centre);
  return centre;
}

// An item's rectangle through a message that fills a RECT in the sender's
// memory: the tree's and the toolbar's.
std::optional<RECT> RemoteRect(HWND window, UINT message, WPARAM wParam, const RECT& in) {
  Remote remote(window, sizeof(RECT));
  if (!remote.Valid() || !remote.Write(in)) return std::nullopt;
  DWORD_PTR ok = 0;
  if (!SendMessageTimeoutA(window, message, wParam, static_cast<LPARAM>(remote.Address()), SMTO_NORMAL,
                           kWaitMilliseconds, &ok) ||
      ok == 0) {
    return std::nullopt;
  }
  RECT out = {};
  if (!remote.Read(&out, sizeof out)) return std::nullopt;
  return out;
}

struct TreeNode {
  HTREEITEM item;
  std::string text;
  bool child;
};

std::vector<TreeNode> TreeNodes(HWND tree) {
  std::vector<TreeNode> nodes;
  constexpr std::size_t kTextSize = 512;
  Remote remote(tree, sizeof(TVITEMA) + kTextSize);
  if (!remote.Valid()) return nodes;
  const auto text = [&](HTREEITEM item) {
    TVITEMA data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = reinterpret_cast<char*>(remote.Address(sizeof(TVITEMA)));
    data.cchTextMax = kTextSize;
    char buffer[kTextSize] = {};
    if (!remote.Write(data) || !Send(tree, TVM_GETITEMA, 0, static_cast<LPARAM>(remote.Address())) ||
        !remote.Read(buffer, kTextSize, sizeof(TVITEMA))) {
      return std::string("<unreadable>");
    }
    return std::string(buffer);
  };
  const auto next = [&](HTREEITEM item, WPARAM how) {
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  for (HTREEITEM group = next(nullptr, TVGN_ROOT); group != nullptr; group = next(group, TVGN_NEXT)) {
    nodes.push_back({group, text(group), false});
    for (HTREEITEM pattern = next(group, TVGN_CHILD); pattern != nullptr; pattern = next(pattern, TVGN_NEXT)) {
      nodes.push_back({pattern, text(pattern), true});
    }
  }
  return nodes;
}

}  // namespace

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kWaitMilliseconds, &result);
  return static_cast<LRESULT>(result);
}

std::string SettingsFile(int timeout) {
  return " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n " + std::to_string(timeout) + " \r\n-.05 \r\n";
}

std::wstring DrovanaApp::NewFolder(const std::wstring& name) {
  const std::wstring runs = ProgramDirectory() + L"runs\\";
  CreateDirectoryW(runs.c_str(), nullptr);
  const std::wstring folder = runs + name + L"\\";
  // What an earlier run left: the folder is made anew.
  CreateDirectoryW(folder.c_str(), nullptr);
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) DeleteFileW((folder + entry.cFileName).c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  for (const wchar_t* file : {L"Drovana.exe", L"Drovana DLL.dll", L"Pellix.dll"}) {
    const std::wstring from = ProgramDirectory() + L"drovana\\" + file;
    if (!CopyFileW(from.c_str(), (folder + file).c_str(), FALSE)) {
      ADD_FAILURE() << "cannot copy the program's files, error " << GetLastError();
    }
  }
  return folder;
}

DrovanaApp::DrovanaApp(std::wstring folder, const std::wstring& arguments)
    : folder_(std::move(folder)),
      process_(L"\"" + folder_ + L"Drovana.exe\"" + (arguments.empty() ? L"" : L" " + arguments), folder_) {}

HWND DrovanaApp::WaitForWindow(const char* className, const char* caption) {
  HWND found = nullptr;
  const bool appeared = WaitUntil([&] {
    for (HWND window : TopWindows(className, process_.Id())) {
      if (caption == nullptr || WindowText(window) == caption) found = window;
    }
    return found != nullptr || process_.Ended();
  });
  if (found == nullptr) {
    ADD_FAILURE() << "no window " << className << (caption != nullptr ? std::string(" \"") + caption + "\"" : "")
                  << " appeared: " << (appeared ? "the program ended" : "time-out");
  }
  return found;
}

HWND DrovanaApp::WaitForMainWindow() {
  window_ = WaitForWindow(kMainWindowClass, kMainWindowCaption);
  return window_;
}

bool DrovanaApp::Started() { return WaitForMainWindow() != nullptr; }

bool DrovanaApp::Recognising() {
  const bool named = WaitUntil([&] {
    for (HWND window : TopWindows(kMainWindowClass, process_.Id(), true)) {
      if (WindowText(window) == kMainWindowCaption) return true;
    }
    return process_.Ended();
  });
  if (named && !process_.Ended()) return true;
  ADD_FAILURE() << "the program did not finish starting: " << (named ? "it ended" : "time-out");
  return false;
}

HWND DrovanaApp::WaitForMessageBox() { return WaitForWindow("#32770", nullptr); }

std::string DrovanaApp::MessageText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

bool DrovanaApp::Answer(HWND box, int button) {
  const HWND control = GetDlgItem(box, button);
  if (control == nullptr) {
    ADD_FAILURE() << "the message box has no button " << button;
    return false;
  }
  PostMessageA(control, BM_CLICK, 0, 0);
  return WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

bool DrovanaApp::AnswerMessage(const std::string& text, int button) {
  const HWND box = WaitForMessageBox();
  if (box == nullptr) return false;
  const std::string shown = MessageText(box);
  EXPECT_EQ(shown, text);
  return shown == text && Answer(box, button);
}

std::vector<std::string> DrovanaApp::Tree() {
  std::vector<std::string> lines;
  if (window_ == nullptr) return lines;
  for (const TreeNode& node : TreeNodes(GetDlgItem(window_, win32::kTreeId))) {
    lines.push_back((node.child ? "  " : "") + node.text);
  }
  return lines;
}

std::string DrovanaApp::SelectedNode() {
  const HWND tree = GetDlgItem(window_, win32::kTreeId);
  const auto selected = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  for (const TreeNode& node : TreeNodes(tree)) {
    if (node.item == selected) return node.text;
  }
  return {};
}

bool DrovanaApp::ClickNode(std::size_t index) {
  const HWND tree = GetDlgItem(window_, win32::kTreeId);
  const std::vector<TreeNode> nodes = TreeNodes(tree);
  if (index >= nodes.size()) return false;
  // The message takes the item in the rectangle's first field.
  RECT in = {};
  std::memcpy(&in, &nodes[index].item, sizeof(HTREEITEM));
  // Only the text: a click beside it would not select the node.
  const std::optional<RECT> rect = RemoteRect(tree, TVM_GETITEMRECT, TRUE, in);
  if (!rect) return false;
  if (!Click(ScreenCentre(tree, *rect))) return false;
  return WaitUntil(
      [&] { return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) == nodes[index].item; });
}

bool DrovanaApp::ClickToolbar(int position) {
  const HWND toolbar = GetDlgItem(window_, win32::kToolbarId);
  const std::optional<RECT> rect = RemoteRect(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(position - 1), {});
  return rect.has_value() && Click(ScreenCentre(toolbar, *rect));
}

bool DrovanaApp::ChooseView(int index) { return ChooseComboEntry(GetDlgItem(window_, win32::kViewComboId), index); }

bool DrovanaApp::ChooseComboEntry(HWND combo, int index) {
  RECT box = {};
  GetClientRect(combo, &box);
  if (!Click(ScreenCentre(combo, box))) return false;
  HWND list = nullptr;
  if (!WaitUntil([&] {
        const auto lists = TopWindows("ComboLBox", process_.Id());
        list = lists.empty() ? nullptr : lists[0];
        return list != nullptr;
      })) {
    return false;
  }
  const auto height = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
  RECT inside = {};
  GetClientRect(list, &inside);
  // A long list opens scrolled to the entry chosen before: scrolled as the
  // user would with its bar, the entry shows.
  auto top = static_cast<int>(Send(list, LB_GETTOPINDEX));
  if (height > 0 && (index < top || index >= top + inside.bottom / height)) {
    Send(list, LB_SETTOPINDEX, static_cast<WPARAM>(index));
    top = static_cast<int>(Send(list, LB_GETTOPINDEX));
  }
  POINT entry = {inside.right / 2, height * (index - top) + height / 2};
  ClientToScreen(list, &entry);
  // The list closes after the choice is made: until then it covers what
  // lies below the box, and the next click would land on it.
  return Click(entry) &&
         WaitUntil([&] { return Send(combo, CB_GETCURSEL) == index && !Send(combo, CB_GETDROPPEDSTATE); });
}

std::optional<POINT> DrovanaApp::TrayIcon() { return WaitForOneIcon(kDrovanaIconColour); }

bool DrovanaApp::ClickTray(MouseButton button) {
  const std::optional<POINT> icon = TrayIcon();
  return icon.has_value() && Click(*icon, button);
}

bool Click(POINT point, MouseButton button) {
  return MovePointer(point) && PressButton(button) && ReleaseButton(button);
}

bool ClickWindow(HWND window) {
  RECT rect = {};
  return GetWindowRect(window, &rect) && Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

namespace {

// The entries of another program's list box or combo box, by the box's
// messages: how many, each one's length and its text.
std::vector<std::string> Entries(HWND box, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  // The system copies a list's text across processes itself (as
  // WM_GETTEXT's): the buffer is this process's. Asked in UTF-16, which is
  // what Wine hands across whatever the message's character set.
  std::vector<std::string> items;
  const LRESULT count = Send(box, countMessage);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    if (Send(box, lengthMessage, static_cast<WPARAM>(i)) >= 512 ||
        !SendMessageTimeoutW(box, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                             kWaitMilliseconds, &length)) {
      items.push_back("<unreadable>");
      continue;
    }
    std::string item;
    for (const wchar_t* c = text; *c != 0; ++c) item += *c < 0x80 ? static_cast<char>(*c) : '?';
    items.push_back(item);
  }
  return items;
}

}  // namespace

std::vector<std::string> ListItems(HWND list) { return Entries(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT); }

std::vector<std::string> ComboItems(HWND combo) { return Entries(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

std::string ControlText(HWND control) { return WindowText(control); }

COLORREF PixelAt(POINT point) { return ScreenPixels({point.x, point.y, point.x + 1, point.y + 1}).at(0); }

HWND WaitForMenu() {
  HWND menu = nullptr;
  if (!WaitUntil([&] {
        const auto menus = TopWindows("#32768");
        menu = menus.empty() ? nullptr : menus[0];
        return menu != nullptr;
      })) {
    ADD_FAILURE() << "no menu appeared";
  }
  return menu;
}

namespace {

// The rows of a menu that hold an entry: its text is black, or the whole
// entry is in the highlight colour. Spacers are grey lines.
std::vector<std::pair<LONG, LONG>> MenuEntryRows(HWND menu) {
  std::vector<std::pair<LONG, LONG>> entries;
  RECT rect = {};
  GetWindowRect(menu, &rect);
  const RECT inside = {rect.left + 3, rect.top + 2, rect.right - 3, rect.bottom - 2};
  const int width = inside.right - inside.left;
  const std::vector<COLORREF> pixels = ScreenPixels(inside);
  const COLORREF highlights[] = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENUHILIGHT)};
  LONG start = -1;
  for (LONG y = 0; y <= inside.bottom - inside.top; ++y) {
    bool entry = false;
    int lit = 0;
    for (int x = 0; y < inside.bottom - inside.top && x < width; ++x) {
      const COLORREF c = pixels[static_cast<std::size_t>(y * width + x)];
      if (GetRValue(c) < 0x50 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50) entry = true;
      if (c == highlights[0] || c == highlights[1]) ++lit;
    }
    entry = entry || lit > width / 2;
    if (entry && start < 0) start = y;
    if (!entry && start >= 0) {
      entries.push_back({inside.top + start, inside.top + y - 1});
      start = -1;
    }
  }
  return entries;
}

}  // namespace

namespace {

// The rows of the menu's `count` entries, once it shows them all: it paints
// them one after the other, and a read can catch it halfway.
std::optional<std::vector<std::pair<LONG, LONG>>> EntryRows(HWND menu, int count) {
  std::vector<std::pair<LONG, LONG>> rows;
  if (!WaitUntil([&] {
        rows = MenuEntryRows(menu);
        return rows.size() == static_cast<std::size_t>(count);
      })) {
    ADD_FAILURE() << "the menu shows " << rows.size() << " entries, not " << count;
    return std::nullopt;
  }
  return rows;
}

}  // namespace

bool MenuShowsEntries(int count) {
  const HWND menu = WaitForMenu();
  return menu != nullptr && EntryRows(menu, count).has_value();
}

bool ChooseMenuEntry(int entry, int count) {
  if (entry < 1 || entry > count) {
    ADD_FAILURE() << "no entry " << entry << " in a menu of " << count;
    return false;
  }
  const HWND menu = WaitForMenu();
  if (menu == nullptr) return false;
  const auto rows = EntryRows(menu, count);
  if (!rows) return false;
  RECT rect = {};
  GetWindowRect(menu, &rect);
  const auto& [top, bottom] = (*rows)[static_cast<std::size_t>(entry - 1)];
  return Click({(rect.left + rect.right) / 2, (top + bottom) / 2}) &&
         WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); });
}

bool WaitForNoProcess(const wchar_t* exeName) {
  return WaitUntil([&] {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
      if (_wcsicmp(entry.szExeFile, exeName) == 0) running = true;
    }
    CloseHandle(snapshot);
    return !running;
  });
}

}  // namespace drovana::e2e
