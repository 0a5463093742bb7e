// Drovana.exe under Wine, as a user runs it: its first start, gestures from
// the real pointer to the programs they start, menus, other programs'
// commands, the tree, and the ways it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_client.h"
#include "drovana_test.h"
#include "forms/editor_ids.h"
#include "forms/main_window.h"
#include "forms/main_window_ids.h"
#include "screen.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Program = DrovanaTest;

// The lines of externals.ini for one application with one group of
// commands, without gestures: the messages count up from `firstMessage`,
// and each command's wParam is its index if `indexed`, else 0.
std::string ExternalLines(const std::string& application, const std::string& group,
                          const std::vector<std::string>& commands, int firstMessage = 0x8001, bool indexed = false) {
  std::string lines =
      application + "\r\n 1 \r\n" + group + "\r\n 0 \r\n\r\n " + std::to_string(commands.size()) + " \r\n";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    lines += commands[i] + "\r\n " + std::to_string(firstMessage + static_cast<int>(i)) + " \r\n " +
             std::to_string(indexed ? i : 0) + " \r\n 0 \r\n\r\n";
  }
  return lines;
}

// ---- Start-up.

class ProgramStart : public Program {};

// A first run in an empty folder: both settings messages, then the window
// and the icon; an accepted exit writes the three files for an empty
// library and the default settings.
TEST_F(ProgramStart, AFirstRunTellsTheUserThenShowsTheWindowAndSavesTheDefaults) {
  DrovanaApp& app = Start();
  const HWND first = app.WaitForMessageBox();
  ASSERT_NE(first, nullptr);
  const std::string reason = DrovanaApp::MessageText(first);
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(reason, "Drovana could not initialise correctly. Defaults will be used as necessary.");
  ASSERT_TRUE(app.Answer(first, IDOK));
  ASSERT_TRUE(app.AnswerMessage("Drovana could not initialise correctly. Defaults will be used as necessary.", IDOK));
  ASSERT_TRUE(app.Started());
  EXPECT_TRUE(app.TrayIcon().has_value());
  EXPECT_THAT(app.Tree(), IsEmpty());

  ASSERT_TRUE(app.ClickTray(MouseButton::kRight));
  EXPECT_TRUE(MenuShowsEntries(kTrayMenuEntries));
  SaveScreenshot(L"drovana-tray-menu.bmp");
  {
    // The menu with the corner of the screen it opened in.
    RECT menu = {};
    GetWindowRect(WaitForMenu(), &menu);
    SaveAreaShot(L"readme-tray-menu.bmp", {menu.left - 160, menu.top - 30, menu.right, menu.bottom});
  }
  ASSERT_TRUE(ChooseMenuEntry(3, kTrayMenuEntries));
  ASSERT_TRUE(app.AnswerMessage(kExitQuestion, IDYES));
  EXPECT_EQ(app.process().WaitForEnd(), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitForNoIcon(kDrovanaIconColour));
  EXPECT_EQ(Read(L"patterns.ini"), "");
  EXPECT_EQ(Read(L"externals.ini"), "");
  EXPECT_EQ(Read(L"startup.ini"), SettingsFile(200));
}

// A second copy finds the hook taken: it says so, gives back what it took
// (its icon included) and ends without writing; the first runs on.
TEST_F(ProgramStart, ASecondCopyEndsWithoutTouchingTheFirstsFiles) {
  WriteFiles(GroupLines("Tools", 2, "", {{"Marker", Marker("marker.txt", "first"), "31"}}));
  DrovanaApp& first = Start();
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.TrayIcon().has_value());

  DrovanaApp second(folder_);
  const HWND box = second.WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(DrovanaApp::MessageText(box), kHookFailure);
  // While the second copy says so, other programs still find the first,
  // and what they register reaches the first copy's library.
  EXPECT_EQ(DrovanaFindMainWindow(), first.window());
  ClientWindow client;
  EXPECT_TRUE(DrovanaRegisterApplication(DrovanaFindMainWindow(), client.window(), "Meanwhile"));
  EXPECT_TRUE(DrovanaRegisterCommand(DrovanaFindMainWindow(), client.window(), "Group", "Command", 0x8001, 0, 0));
  ASSERT_TRUE(second.Answer(box, IDOK));
  EXPECT_EQ(second.process().WaitForEnd(), std::optional<DWORD>(1));
  // The shell repaints its area after the program has gone.
  EXPECT_TRUE(WaitUntil([] { return TrayIcons(kDrovanaIconColour).size() == 1; })) << "the second copy's icon stayed";
  EXPECT_EQ(Read(L"startup.ini"), SettingsFile(kTimeout));

  // The first still recognises gestures.
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  EXPECT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("first"));
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"externals.ini"), ExternalLines("Meanwhile", "Group", {"Command"}));
}

// A hook library that cannot be loaded is named, with the system's reason;
// nothing is saved and no icon stays behind.
TEST_F(ProgramStart, AMissingHookLibraryIsNamedAndNothingIsSaved) {
  WriteFiles("");
  ASSERT_TRUE(DeleteFileW((folder_ + L"Drovana DLL.dll").c_str()));
  DrovanaApp& app = Start();
  const HWND box = app.WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  const std::string text = DrovanaApp::MessageText(box);
  EXPECT_EQ(text.rfind("Cannot load " + Narrow(folder_) + "Drovana dll.dll: ", 0), 0U) << text;
  EXPECT_GT(text.size(), ("Cannot load " + Narrow(folder_) + "Drovana dll.dll: ").size()) << "no reason given";
  ASSERT_TRUE(app.Answer(box, IDOK));
  EXPECT_EQ(app.process().WaitForEnd(), std::optional<DWORD>(1));
  EXPECT_TRUE(WaitForNoIcon(kDrovanaIconColour));
  EXPECT_EQ(Read(L"startup.ini"), SettingsFile(kTimeout));
  EXPECT_EQ(Read(L"patterns.ini"), "");
}

// Killed, and started again at once: the dead copy's hook does not keep
// the new one out.
TEST_F(ProgramStart, ARestartRightAfterAKillStartsNormally) {
  WriteFiles(GroupLines("Tools", 2, "", {{"Marker", Marker("marker.txt", "again"), "31"}}));
  {
    DrovanaApp killed(folder_);
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(killed.process().Kill());
  }
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  EXPECT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("again"));
  ASSERT_TRUE(ExitFromTray(true));
}

// ---- Gestures.

class ProgramGestures : public Program {};

// A "Direct" group's pattern runs once when drawn in one motion; the same
// strokes with a pause longer than the time-out between them run nothing.
TEST_F(ProgramGestures, ADirectPatternRunsWhenDrawnInOneMotionOnly) {
  WriteFiles(GroupLines(
      "Tools", 2, "0101",
      {{"Marker", Marker("marker.txt", "ran"), "31"}, {"Sentinel", Marker("marker.txt", "sentinel"), "13"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());

  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));

  ASSERT_TRUE(DrawGesture({200, 300}, {3}));
  Rest();  // the pause breaks the gesture
  ASSERT_TRUE(Draw({520, 300}, 0, 320, 2));
  // Another pattern after it: the broken one, had it run, would have been
  // started before it.
  ASSERT_TRUE(DrawGesture({200, 200}, {1, 3}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 2));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran", "sentinel"));
  ASSERT_TRUE(ExitFromTray(true));
}

// A "Popup" group's gesture opens its menu at the pointer; Escape runs
// nothing but arms the group, so that a pattern's gesture alone runs it;
// the menu's second entry runs the second pattern.
TEST_F(ProgramGestures, APopupGroupsMenuRunsTheChosenPatternAndArmsTheGroup) {
  WriteFiles(GroupLines(
      "Web", 1, "31", {{"Alpha", Marker("marker.txt", "alpha"), "64"}, {"Beta", Marker("marker.txt", "beta"), "46"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  // Before the group is armed its patterns do nothing.
  ASSERT_TRUE(DrawGesture({200, 500}, {4, 6}));

  // Down in one move: the menu opens where the pointer then stays.
  ASSERT_TRUE(DrawGesture({200, 200}, {3}));
  ASSERT_TRUE(MovePointer({520, 520}));
  const HWND menu = WaitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(MenuShowsEntries(2));
  RECT rect = {};
  GetWindowRect(menu, &rect);
  EXPECT_EQ(rect.left, 520) << "the menu opens at the pointer";
  EXPECT_EQ(rect.top, 520);
  ASSERT_TRUE(PressKey("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));

  ASSERT_TRUE(DrawGesture({200, 500}, {4, 6}));  // Beta, the group armed
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));

  ASSERT_TRUE(DrawGesture({200, 200}, {3, 1}));
  ASSERT_TRUE(ChooseMenuEntry(1, 2));
  ASSERT_TRUE(WaitForMarks("marker.txt", 2));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("beta", "alpha"));
  ASSERT_TRUE(ExitFromTray(true));
}

// Another program registers a command; the user gave it a gesture in an
// earlier run. Drawing it posts the command's message to the program, and
// the external view shows the command.
TEST_F(ProgramGestures, ARegisteredCommandIsPostedWhenItsGestureIsDrawn) {
  WriteFiles("", "Drovana Sample\r\n 1 \r\nSample\r\n 2 \r\n\r\n 1 \r\nSay hello\r\n 0 \r\n 0 \r\n 0 \r\n31\r\n");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  // A log path in quotes, with blanks.
  const std::wstring log = folder_ + L"the client.log";
  Process client(L"\"" + ProgramDirectory() + L"drovana-sample-client.exe\" \"" + log + L"\"");
  ASSERT_TRUE(WaitUntil([&] { return Lines(ReadFile(log)) == std::vector<std::string>{"registered"}; }))
      << ReadFile(log);

  ASSERT_TRUE(app.ChooseView(kExternalView));
  // The view changes, then the tree is rebuilt.
  EXPECT_TRUE(WaitUntil([&] {
    return app.Tree() == std::vector<std::string>{"Sample", "  Say hello"};
  })) << testing::PrintToString(app.Tree());

  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitUntil([&] { return Lines(ReadFile(log)).size() >= 2; })) << ReadFile(log);
  const HWND clientWindow = FindWindowA(nullptr, "Drovana Sample Client");
  ASSERT_NE(clientWindow, nullptr);
  PostMessageA(clientWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(client.WaitForEnd().has_value());
  EXPECT_THAT(Lines(ReadFile(log)), ElementsAre("registered", "message 32769 wParam 7 lParam -7"));

  // The registration is saved with the user's gesture kept.
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"externals.ini"),
            "Drovana Sample\r\n 1 \r\nSample\r\n 2 \r\n\r\n 1 \r\nSay hello\r\n 32769 \r\n 7 \r\n-7 \r\n31\r\n");
}

// ---- Other programs at once.

class ProgramClients : public Program {};

// The externals.ini lines of an application that registered `count`
// commands in "Group" as drovana_e2e_client.exe does.
std::string ClientLines(const std::string& name, int count, int firstMessage) {
  std::vector<std::string> commands;
  for (int i = 0; i < count; ++i) {
    char command[32];
    std::snprintf(command, sizeof command, "Command %03d", i);
    commands.emplace_back(command);
  }
  return ExternalLines(name, "Group", commands, firstMessage, true);
}

// Where a saved external library differs from the expected one: how many
// commands it holds, and its first line that differs.
std::string Difference(const std::string& saved, const std::string& expected) {
  const std::vector<std::string> savedLines = Lines(saved);
  const std::vector<std::string> expectedLines = Lines(expected);
  const auto commands = std::count_if(savedLines.begin(), savedLines.end(),
                                      [](const std::string& line) { return line.rfind("Command ", 0) == 0; });
  std::size_t i = 0;
  while (i < savedLines.size() && i < expectedLines.size() && savedLines[i] == expectedLines[i]) ++i;
  return "externals.ini holds " + std::to_string(commands) + " commands; its line " + std::to_string(i + 1) + " is \"" +
         (i < savedLines.size() ? savedLines[i] : std::string("(none)")) + "\" where \"" +
         (i < expectedLines.size() ? expectedLines[i] : std::string("(none)")) + "\" was expected";
}

// Two programs register a hundred commands each at the same moment. They
// share Drovana's one request buffer; the client header's lock keeps each
// request whole until Drovana has read it, so not one is lost or mixed.
TEST_F(ProgramClients, TwoProgramsRegisteringAtOnceLoseNoCommand) {
  constexpr int kCount = 100;
  WriteFiles("", "");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());

  const HANDLE start = CreateEventW(nullptr, TRUE, FALSE, L"DrovanaE2eClientsStart");
  ASSERT_NE(start, nullptr);
  ResetEvent(start);
  std::vector<std::unique_ptr<Process>> clients;
  const char* const names[] = {"Client A", "Client B"};
  const int firstMessages[] = {0x8001, 0x9001};
  for (int c = 0; c < 2; ++c) {
    // One after the other up to their registrations, so that the
    // applications come in a known order; then both at once.
    const std::wstring readyName = L"DrovanaE2eClientReady" + std::to_wstring(c);
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    ASSERT_NE(ready, nullptr);
    clients.push_back(std::make_unique<Process>(L"\"" + ProgramDirectory() + L"drovana_e2e_client.exe\" \"" +
                                                Widen(names[c]) + L"\" " + std::to_wstring(kCount) + L" " +
                                                std::to_wstring(firstMessages[c]) + L" " + readyName +
                                                L" DrovanaE2eClientsStart"));
    const DWORD waited = WaitForSingleObject(ready, kWaitMilliseconds);
    CloseHandle(ready);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << names[c] << " did not register";
  }
  SetEvent(start);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(clients[c]->WaitForEnd(60000), std::optional<DWORD>(0)) << names[c] << ": calls that failed";
  }
  CloseHandle(start);

  ASSERT_TRUE(ExitFromTray(true));
  const std::string saved = Read(L"externals.ini");
  const std::string expected =
      ClientLines(names[0], kCount, firstMessages[0]) + ClientLines(names[1], kCount, firstMessages[1]);
  EXPECT_TRUE(saved == expected) << Difference(saved, expected);
}

// ---- The tree.

class ProgramTree : public Program {};

// The groups have gestures but no behaviour: the pointer's way to the
// tree, the combo box and the toolbar must not open a menu or start a
// program, wherever an earlier test left it.
TEST_F(ProgramTree, BothViewsShowTheirGroupsAndRemoveRebuildsTheKeys) {
  WriteFiles(
      GroupLines("Web", 0, "0", {{"Mail", "mail.exe", "1"}, {"News", "news.exe", "2"}}) +
          GroupLines("Tools", 0, "3", {{"Notes", "notepad.exe", "13"}}) + GroupLines("Games", 0, "4", {}),
      "Player\r\n 2 \r\nPlay\r\n 2 \r\n4\r\n 1 \r\nNext\r\n 0 \r\n 0 \r\n 0 \r\n3\r\nStop\r\n 1 \r\n5\r\n 0 \r\n");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  EXPECT_THAT(app.Tree(), ElementsAre("Web", "  Mail", "  News", "Tools", "  Notes", "Games"));
  EXPECT_EQ(app.SelectedNode(), "Web");
  SaveScreenshot(L"drovana-main.bmp");
  SaveWindowShot(L"readme-main-window.bmp", app.window());

  ASSERT_TRUE(app.ChooseView(kExternalView));
  EXPECT_TRUE(WaitUntil([&] {
    return app.Tree() == std::vector<std::string>{"Play", "  Next", "Stop"};
  })) << testing::PrintToString(app.Tree());
  EXPECT_EQ(app.SelectedNode(), "Play");
  ASSERT_TRUE(app.ChooseView(kInternalView));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree().size() == 6; }));

  // Remove group 2 of 3: group 3 moves to 2, and its node's key with it,
  // so that a second Remove of the second node removes it.
  ASSERT_TRUE(app.ClickNode(3));
  ASSERT_TRUE(app.ClickToolbar(kRemoveButton));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree().size() == 4; }));
  EXPECT_THAT(app.Tree(), ElementsAre("Web", "  Mail", "  News", "Games"));
  ASSERT_TRUE(app.ClickNode(3));
  ASSERT_TRUE(app.ClickToolbar(kRemoveButton));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree().size() == 3; }));
  EXPECT_THAT(app.Tree(), ElementsAre("Web", "  Mail", "  News"));

  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 0, "0", {{"Mail", "mail.exe", "1"}, {"News", "news.exe", "2"}}));
}

// A program registers a new command while the user has a pattern
// selected: the tree shows the same pattern selected, and Remove takes
// only that pattern, not the first group with all of its patterns.
TEST_F(ProgramTree, ARegistrationLeavesTheSelectionOnItsPattern) {
  const std::string web = GroupLines("Web", 0, "", {{"Mail", "mail.exe", ""}, {"News", "news.exe", ""}});
  const std::string tools = GroupLines("Tools", 0, "", {{"Notes", "notepad.exe", ""}});
  WriteFiles(web + tools, ExternalLines("Player", "Play", {"Next"}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.ClickNode(2));
  ASSERT_EQ(app.SelectedNode(), "News");

  ClientWindow client;
  ASSERT_TRUE(DrovanaRegisterApplication(DrovanaFindMainWindow(), client.window(), "Player"));
  ASSERT_TRUE(DrovanaRegisterCommand(DrovanaFindMainWindow(), client.window(), "Play", "Stop", 0x8002, 0, 0));
  // The send has returned, so the tree has been rebuilt.
  EXPECT_EQ(app.SelectedNode(), "News");
  ASSERT_TRUE(app.ClickToolbar(kRemoveButton));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree().size() == 4; }));
  EXPECT_THAT(app.Tree(), ElementsAre("Web", "  Mail", "Tools", "  Notes"));
  EXPECT_EQ(app.SelectedNode(), "") << "nothing is selected after Remove";
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 0, "", {{"Mail", "mail.exe", ""}}) + tools);
}

// A program removes a command before the one the user selected: the tree
// shows the change at once with the same command selected, and Edit opens
// that command, not the one that moved into its old place.
TEST_F(ProgramTree, AnUnregistrationMovesTheSelectionWithItsCommand) {
  WriteFiles("", ExternalLines("Player", "Play", {"c0", "c1", "c2"}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ClientWindow client;
  ASSERT_TRUE(DrovanaRegisterApplication(DrovanaFindMainWindow(), client.window(), "Player"));
  ASSERT_TRUE(app.ChooseView(kExternalView));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree() == std::vector<std::string>{"Play", "  c0", "  c1", "  c2"}; }));
  ASSERT_TRUE(app.ClickNode(2));
  ASSERT_EQ(app.SelectedNode(), "c1");

  ASSERT_TRUE(DrovanaUnregisterCommand(DrovanaFindMainWindow(), client.window(), "Play", "c0"));
  EXPECT_THAT(app.Tree(), ElementsAre("Play", "  c1", "  c2"));
  EXPECT_EQ(app.SelectedNode(), "c1");
  ASSERT_TRUE(app.ClickToolbar(kEditButton));
  const HWND editor = app.WaitForWindow("#32770", "Edit Pattern");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(ControlText(GetDlgItem(editor, editor_ids::txtName)), "c1");
  PostMessageA(GetDlgItem(editor, editor_ids::cmdCancel), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor); }));
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"externals.ini"), ExternalLines("Player", "Play", {"c1", "c2"}, 0x8002));
}

// The tree takes keys; none of them may reach recognition as a mouse
// event (WM_USER, which the dialog keys' messages start from, is the hook's
// move): the recorded trace shows what the program handled.
TEST_F(ProgramTree, KeysInTheTreeAreNoMouseEvents) {
  WriteFiles(GroupLines("Web", 1, "0", {{"Mail", "mail.exe", "1"}}));
  DrovanaApp& app = Start(L"--record \"" + folder_ + L"keys.txt\"");
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.ClickNode(1));
  for (const char* key : {"Return", "Tab", "Escape", "Up", "Return"}) ASSERT_TRUE(PressKey(key));
  ASSERT_TRUE(ExitFromTray(true));
  for (const std::string& line : Lines(Read(L"keys.txt"))) EXPECT_NE(line, "move 0 0");
}

// ---- Ending.

class ProgramExit : public Program {};

// Closing asks: Cancel changes nothing, No hides the window and keeps the
// icon; Exit from the tray while hidden asks nothing and saves.
TEST_F(ProgramExit, NoHidesCancelKeepsAndExitWhileHiddenAsksNothing) {
  WriteFiles(GroupLines("Web", 1, "0", {}));
  Write(L"startup.ini", SettingsFile(kTimeout));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const HWND window = app.window();

  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(app.AnswerMessage(kExitQuestion, IDCANCEL));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(app.process().Ended());

  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(app.AnswerMessage(kExitQuestion, IDNO));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }));
  EXPECT_TRUE(app.TrayIcon().has_value());
  EXPECT_FALSE(app.process().Ended());
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 1, "0", {})) << "nothing saved yet";

  // The tray's left button brings the window back, and minimising hides it.
  ASSERT_TRUE(app.ClickTray(MouseButton::kLeft));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
  PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }));

  ASSERT_TRUE(ExitFromTray(false));
  EXPECT_TRUE(WaitForNoIcon(kDrovanaIconColour));
  EXPECT_EQ(Read(L"startup.ini"), SettingsFile(kTimeout));
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 1, "0", {}));
}

// The Restart Manager closes programs for an update: it asks, then ends
// the session for the program alone. Drovana saves and ends, also from
// inside the menu a gesture opened; it must not stay behind without its
// icon and hook.
TEST_F(ProgramExit, TheRestartManagersCloseSavesAndEndsTheProgram) {
  WriteFiles(GroupLines("Web", 1, "02", {{"Mail", "mail.exe", "1"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ClientWindow client;
  ASSERT_TRUE(DrovanaRegisterApplication(DrovanaFindMainWindow(), client.window(), "Player"));
  ASSERT_TRUE(DrovanaRegisterCommand(DrovanaFindMainWindow(), client.window(), "Play", "Next", 0x8001, 0, 0));
  ASSERT_TRUE(DrawGesture({600, 500}, {0, 2}));
  ASSERT_NE(WaitForMenu(), nullptr);

  EXPECT_EQ(Send(app.window(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
  SendMessageTimeoutA(app.window(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, kWaitMilliseconds, nullptr);
  EXPECT_EQ(app.process().WaitForEnd(), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitForNoIcon(kDrovanaIconColour));
  EXPECT_EQ(Read(L"externals.ini"), ExternalLines("Player", "Play", {"Next"}));
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 1, "02", {{"Mail", "mail.exe", "1"}}));
}

// The same while an editor adds a group: the program ends from inside the
// editor's dialog, and the group it had not stored yet is not saved.
TEST_F(ProgramExit, TheRestartManagersCloseUnderAnEditorEndsTheProgram) {
  const std::string web = GroupLines("Web", 1, "02", {{"Mail", "mail.exe", "1"}});
  WriteFiles(web);
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.ClickToolbar(kAddGroupButton));
  ASSERT_NE(app.WaitForWindow("#32770", "Edit Group"), nullptr);
  EXPECT_EQ(Send(app.window(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
  SendMessageTimeoutA(app.window(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, kWaitMilliseconds, nullptr);
  EXPECT_EQ(app.process().WaitForEnd(), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitForNoIcon(kDrovanaIconColour));
  EXPECT_EQ(Read(L"patterns.ini"), web);
}

// A session end that is cancelled after the question leaves the program as
// it was: its icon, its gestures, and an exit that asks and saves.
TEST_F(ProgramExit, ACancelledSessionEndChangesNothing) {
  WriteFiles(GroupLines("Tools", 2, "", {{"Marker", Marker("marker.txt", "ran"), "31"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  EXPECT_EQ(Send(app.window(), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
  Send(app.window(), WM_ENDSESSION, FALSE, ENDSESSION_CLOSEAPP);
  EXPECT_FALSE(app.process().Ended());
  EXPECT_TRUE(app.TrayIcon().has_value());
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));
  ASSERT_TRUE(ExitFromTray(true));
}

// ---- The options window.

class ProgramOptions : public Program {
 protected:
  HWND OpenOptions(DrovanaApp& app) {
    if (!app.ClickToolbar(kOptionsButton)) return nullptr;
    return app.WaitForWindow(win32::kOptionsWindowClass, win32::kOptionsWindowCaption);
  }
  // Clicks a window's button and waits until the window has closed.
  [[nodiscard]] bool CloseWith(HWND window, int button) {
    return ClickWindow(GetDlgItem(window, button)) && WaitUntil([&] { return !IsWindow(window); });
  }
  // Replaces a box's text the way a user does: click, select it all, type.
  [[nodiscard]] bool Retype(HWND options, int box, const std::string& text) {
    return ClickWindow(GetDlgItem(options, box)) && PressKey("End") && PressKey("shift+Home") && TypeText(text) &&
           WaitUntil([&] { return ControlText(GetDlgItem(options, box)) == text; });
  }
};

// The list shows the trace of the last move exactly as the core writes it,
// then the time-out; the label shows the pointer and the indicators the
// buttons.
TEST_F(ProgramOptions, TheDebugPanelShowsTheLastMovesTraceAndTheButtons) {
  WriteFiles("");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const HWND options = OpenOptions(app);
  ASSERT_NE(options, nullptr);
  const HWND list = GetDlgItem(options, win32::kDebugListId);

  // Over the desktop: a window disabled under the options window gets no
  // mouse input, and neither does the hook there.
  ASSERT_TRUE(MovePointer({100, 300}));
  Rest();
  ASSERT_TRUE(MovePointer({260, 300}));
  // 2.30619449019234 here, ...235 from the same core on Linux: the two C
  // libraries' arc tangents differ in the last bit.
  const std::vector<std::string> trace = {"160, 0",
                                          "Testing...",
                                          "0, 1.5207963267949, FALSE",
                                          "1, 1.5207963267949, FALSE",
                                          "2, 3.0915927, FALSE",
                                          "3, -0.05, TRUE",
                                          "4, 0.735398163397448, FALSE",
                                          "5, 2.30619449019234, FALSE",
                                          "6, 0.735398163397448, FALSE",
                                          "7, 2.30619449019234, FALSE",
                                          "TIMEOUT"};
  EXPECT_TRUE(WaitUntil([&] { return ListItems(list) == trace; })) << testing::PrintToString(ListItems(list));
  EXPECT_EQ(ControlText(GetDlgItem(options, win32::kCoordsLabelId)), "260, 300");
  SaveScreenshot(L"drovana-options.bmp");
  SaveWindowShot(L"readme-options-window.bmp", options, 0);

  // The left button held down in the window (the hook sees only the
  // client area's buttons), then released.
  RECT client = {};
  GetClientRect(options, &client);
  POINT corner = {4, client.bottom - 4};
  ClientToScreen(options, &corner);
  const HWND left = GetDlgItem(options, win32::kLeftStateId);
  RECT indicator = {};
  GetWindowRect(left, &indicator);
  const POINT middle = {(indicator.left + indicator.right) / 2, (indicator.top + indicator.bottom) / 2};
  EXPECT_EQ(PixelAt(middle), RGB(255, 0, 0));
  ASSERT_TRUE(MovePointer(corner));
  ASSERT_TRUE(PressButton(MouseButton::kLeft));
  EXPECT_TRUE(WaitUntil([&] { return PixelAt(middle) == RGB(0, 255, 0); })) << "the left indicator is not green";
  ASSERT_TRUE(ReleaseButton(MouseButton::kLeft));
  EXPECT_TRUE(WaitUntil([&] { return PixelAt(middle) == RGB(255, 0, 0); })) << "the left indicator is not red";

  ASSERT_TRUE(CloseWith(options, IDCANCEL));
  ASSERT_TRUE(ExitFromTray(true));
}

// The preferences window, opened from the options window: each choice is
// in force and in preferences.ini at once, the user's own lines kept.
class ProgramPreferences : public ProgramOptions {
 protected:
  // Waits until preferences.ini holds exactly `bytes`.
  [[nodiscard]] bool PreferencesRead(const std::string& bytes) {
    if (WaitUntil([&] { return Read(L"preferences.ini") == bytes; })) return true;
    ADD_FAILURE() << "preferences.ini holds:\n" << Read(L"preferences.ini");
    return false;
  }
  // The options window, and the preferences window opened from it: null
  // where one did not open.
  std::pair<HWND, HWND> OpenPreferences(DrovanaApp& app) {
    const HWND options = OpenOptions(app);
    if (options == nullptr || !ClickWindow(GetDlgItem(options, win32::kPreferencesButtonId))) return {options, nullptr};
    return {options, app.WaitForWindow(win32::kPreferencesWindowClass, win32::kPreferencesWindowCaption)};
  }
};

TEST_F(ProgramPreferences, EachChoiceIsInForceAndSavedAtOnce) {
  WriteFiles(
      GroupLines("Tools", 2, "0101",
                 {{"Marker", Marker("marker.txt", "ran"), "31"}, {"Plain", Marker("marker.txt", "plain"), "13"}}));
  Write(L"preferences.ini", "# mine\r\n");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const auto [options, preferences] = OpenPreferences(app);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(preferences, nullptr);
  const HWND trigger = GetDlgItem(preferences, win32::kTriggerComboId);
  const HWND steady = GetDlgItem(preferences, win32::kSteadyCheckId);
  EXPECT_EQ(Send(trigger, CB_GETCURSEL), 0);
  EXPECT_EQ(Send(steady, BM_GETCHECK), BST_UNCHECKED);

  ASSERT_TRUE(app.ChooseComboEntry(trigger, 1));
  EXPECT_TRUE(PreferencesRead("# mine\r\ntrigger=right\r\n"));
  ASSERT_TRUE(ClickWindow(steady));
  EXPECT_TRUE(PreferencesRead("# mine\r\ntrigger=right\r\nsteady=on\r\n"));
  const HWND hint = GetDlgItem(preferences, win32::kHintCheckId);
  EXPECT_EQ(Send(hint, BM_GETCHECK), BST_UNCHECKED);
  ASSERT_TRUE(ClickWindow(hint));
  EXPECT_TRUE(PreferencesRead("# mine\r\ntrigger=right\r\nsteady=on\r\nhint=on\r\n"));
  ASSERT_TRUE(CloseWith(preferences, IDCANCEL));
  ASSERT_TRUE(CloseWith(options, IDOK));

  // Plain motion runs nothing now; with the right button held a gesture
  // runs, smoothed (eight moves a stroke: the smoothing trails the pointer
  // by a few moves).
  ASSERT_TRUE(DrawGesture({200, 200}, {1, 3}));
  ASSERT_TRUE(MovePointer({200, 200}));
  ASSERT_TRUE(DrawHeld(MouseButton::kRight, {200, 200}, {3, 1}, 8));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));

  // The window shows what is in force when it opens again.
  const auto [again, shown] = OpenPreferences(app);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Send(GetDlgItem(shown, win32::kTriggerComboId), CB_GETCURSEL), 1);
  EXPECT_EQ(Send(GetDlgItem(shown, win32::kSteadyCheckId), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(Send(GetDlgItem(shown, win32::kHintCheckId), BM_GETCHECK), BST_CHECKED);
  ASSERT_TRUE(CloseWith(shown, IDCANCEL));
  ASSERT_TRUE(CloseWith(again, IDCANCEL));
  ASSERT_TRUE(ExitFromTray(true));
}

// The programs in front of which gestures pause: one chosen from those
// with windows open joins the list, the one selected leaves it, and the
// full-screen switch goes on; each change is in the file at once.
TEST_F(ProgramPreferences, TheListOfProgramsAndTheFullScreenSwitch) {
  WriteFiles(GroupLines("Tools", 2, "0101", {{"Marker", Marker("marker.txt", "ran"), "31"}}));
  Write(L"preferences.ini", "trigger=right\r\nignore=game.exe\r\n");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const auto [options, preferences] = OpenPreferences(app);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(preferences, nullptr);
  const HWND list = GetDlgItem(preferences, win32::kIgnoreListId);
  const HWND open = GetDlgItem(preferences, win32::kOpenProgramsComboId);
  const HWND fullscreen = GetDlgItem(preferences, win32::kPauseFullscreenCheckId);
  EXPECT_THAT(ListItems(list), ElementsAre("game.exe"));
  EXPECT_EQ(Send(fullscreen, BM_GETCHECK), BST_UNCHECKED);

  // The desktop's shell has windows open; Drovana itself is not offered.
  const std::vector<std::string> programs = ComboItems(open);
  EXPECT_THAT(programs, ::testing::Not(::testing::Contains("Drovana.exe")));
  const auto shell = std::find(programs.begin(), programs.end(), "explorer.exe");
  ASSERT_NE(shell, programs.end()) << testing::PrintToString(programs);
  ASSERT_TRUE(app.ChooseComboEntry(open, static_cast<int>(shell - programs.begin())));
  ASSERT_TRUE(ClickWindow(GetDlgItem(preferences, win32::kAddOpenProgramId)));
  EXPECT_TRUE(PreferencesRead("trigger=right\r\nignore=game.exe\r\nignore=explorer.exe\r\n"));
  EXPECT_THAT(ListItems(list), ElementsAre("game.exe", "explorer.exe"));

  ASSERT_TRUE(ClickWindow(fullscreen));
  EXPECT_TRUE(PreferencesRead("trigger=right\r\nignore=game.exe\r\nignore=explorer.exe\r\npause-fullscreen=on\r\n"));
  SaveWindowShot(L"readme-preferences-window.bmp", preferences, 0);

  // The first entry, clicked, then Remove.
  RECT inside = {};
  GetClientRect(list, &inside);
  POINT first = {inside.right / 2, static_cast<LONG>(Send(list, LB_GETITEMHEIGHT, 0)) / 2};
  ClientToScreen(list, &first);
  ASSERT_TRUE(Click(first));
  ASSERT_TRUE(WaitUntil([&] { return Send(list, LB_GETCURSEL) == 0; }));
  ASSERT_TRUE(ClickWindow(GetDlgItem(preferences, win32::kRemoveProgramId)));
  EXPECT_TRUE(PreferencesRead("trigger=right\r\nignore=explorer.exe\r\npause-fullscreen=on\r\n"));
  EXPECT_THAT(ListItems(list), ElementsAre("explorer.exe"));
  ASSERT_TRUE(CloseWith(preferences, IDCANCEL));
  ASSERT_TRUE(CloseWith(options, IDCANCEL));
  ASSERT_TRUE(ExitFromTray(true));
}

// Clearing "Enable Drovana" removes the hook at once: nothing is recognised
// until the box is set again, which the window shows when it opens again.
TEST_F(ProgramOptions, ClearingEnableStopsRecognitionUntilItIsSetAgain) {
  WriteFiles(GroupLines(
      "Tools", 2, "0101",
      {{"Marker", Marker("marker.txt", "ran"), "31"}, {"Sentinel", Marker("marker.txt", "sentinel"), "13"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  HWND options = OpenOptions(app);
  ASSERT_NE(options, nullptr);
  const auto checked = [&] { return Send(GetDlgItem(options, win32::kEnableCheckId), BM_GETCHECK) == BST_CHECKED; };
  EXPECT_TRUE(checked());
  ASSERT_TRUE(ClickWindow(GetDlgItem(options, win32::kEnableCheckId)));
  ASSERT_TRUE(WaitUntil([&] { return !checked(); }));
  ASSERT_TRUE(CloseWith(options, IDOK));

  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));  // not seen

  options = OpenOptions(app);
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(checked()) << "the box does not show that the hook is off";
  ASSERT_TRUE(ClickWindow(GetDlgItem(options, win32::kEnableCheckId)));
  ASSERT_TRUE(WaitUntil(checked));
  ASSERT_TRUE(CloseWith(options, IDOK));

  // Recognised again; the gesture drawn while it was off, had it run,
  // would have been started before this one.
  ASSERT_TRUE(DrawGesture({200, 200}, {1, 3}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(ExitFromTray(true));
}

// Apply stores what was typed, read the way the files are read; a time-out
// the timer cannot use takes the start-up default, and the box shows it.
TEST_F(ProgramOptions, ApplyStoresTheTypedSettingsAndTheyAreSaved) {
  WriteFiles("");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const HWND options = OpenOptions(app);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(ControlText(GetDlgItem(options, win32::kTimeoutBoxId)), std::to_string(kTimeout));
  ASSERT_TRUE(Retype(options, win32::kAngleToleranceBoxId, "0.5rad"));
  ASSERT_TRUE(Retype(options, win32::kMinActionLengthBoxId, "2.5"));
  ASSERT_TRUE(Retype(options, win32::kTimeoutBoxId, "letters"));
  ASSERT_TRUE(ClickWindow(GetDlgItem(options, win32::kApplyButtonId)));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(options, win32::kTimeoutBoxId)) == "200"; }));
  EXPECT_EQ(ControlText(GetDlgItem(options, win32::kAngleToleranceBoxId)), "0.5");
  EXPECT_EQ(ControlText(GetDlgItem(options, win32::kMinActionLengthBoxId)), "2");
  ASSERT_TRUE(CloseWith(options, IDOK));
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"startup.ini"), " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .5 \r\n 2 \r\n 200 \r\n-.05 \r\n");
}

// ---- The display window.

class ProgramDisplay : public Program {
 protected:
  // Whether the window shows any of the red of a stroke's head.
  static bool ShowsRed(HWND display) {
    RECT rect = {};
    GetWindowRect(display, &rect);
    const std::vector<COLORREF> pixels = ScreenPixels(rect);
    return std::find(pixels.begin(), pixels.end(), RGB(255, 0, 0)) != pixels.end();
  }
};

// The tray menu shows the window; a stroke shows its direction until the
// time-out clears it.
TEST_F(ProgramDisplay, ShowsTheDirectionDrawnUntilTheTimeOut) {
  WriteFiles("");
  // At (800, 40), 100 pixels square, hidden; away from the main window in
  // the screen's middle (Wine's desktop does not always keep a topmost
  // window above the window it activates).
  Write(L"startup.ini", " 12000 \r\n 600 \r\n 1500 \r\n 1500 \r\nFalse\r\n .12 \r\n 120 \r\n 1000 \r\n-.05 \r\n");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.ClickTray(MouseButton::kRight));
  ASSERT_TRUE(ChooseMenuEntry(2, kTrayMenuEntries));
  const HWND display = app.WaitForWindow(win32::kDisplayWindowClass, "");
  ASSERT_NE(display, nullptr);
  RECT rect = {};
  GetWindowRect(display, &rect);
  EXPECT_EQ(rect.left, 800);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 100);
  EXPECT_EQ(rect.bottom - rect.top, 100);

  // The pointer's way to the tray made strokes too; the time-out clears
  // them.
  ASSERT_TRUE(MovePointer({200, 400}));
  ASSERT_TRUE(WaitUntil([&] { return !ShowsRed(display); }));
  ASSERT_TRUE(MovePointer({200, 240}));  // up
  ASSERT_TRUE(WaitUntil([&] { return ShowsRed(display); })) << "no direction shows";
  SaveScreenshot(L"drovana-display.bmp");
  SaveWindowShot(L"readme-display-window.bmp", display, 20);
  EXPECT_TRUE(WaitUntil([&] { return !ShowsRed(display); })) << "the time-out did not clear it";
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_THAT(Lines(Read(L"startup.ini")), testing::ElementsAreArray({" 12000 ", " 600 ", " 1500 ", " 1500 ", "True",
                                                                      " .12 ", " 120 ", " 1000 ", "-.05 "}));
}

// Dragged by its inside and resized by its frame, it stays square, and its
// place and size come back after a restart.
TEST_F(ProgramDisplay, ItsPlaceAndSizeSurviveARestart) {
  WriteFiles("");
  Write(L"startup.ini", " 12000 \r\n 600 \r\n 1500 \r\n 1500 \r\nTrue\r\n .12 \r\n 120 \r\n 1000 \r\n-.05 \r\n");
  {
    DrovanaApp& app = Start();
    ASSERT_TRUE(app.Started());
    const HWND display = app.WaitForWindow(win32::kDisplayWindowClass, "");
    ASSERT_NE(display, nullptr);
    const auto placed = [&](RECT want) {
      RECT rect = {};
      return GetWindowRect(display, &rect) && EqualRect(&rect, &want);
    };
    // Ten pixels to the right by the inside, with the right button.
    ASSERT_TRUE(MovePointer({850, 90}));
    ASSERT_TRUE(PressButton(MouseButton::kRight));
    ASSERT_TRUE(MovePointer({855, 90}));
    ASSERT_TRUE(MovePointer({860, 90}));
    ASSERT_TRUE(ReleaseButton(MouseButton::kRight));
    EXPECT_TRUE(WaitUntil([&] { return placed({810, 40, 910, 140}); }));
    // The frame's lower right corner 40 to the right: 120 square.
    ASSERT_TRUE(MovePointer({908, 138}));
    ASSERT_TRUE(PressButton(MouseButton::kLeft));
    ASSERT_TRUE(MovePointer({948, 138}));
    ASSERT_TRUE(ReleaseButton(MouseButton::kLeft));
    EXPECT_TRUE(WaitUntil([&] { return placed({810, 40, 930, 160}); }));
    ASSERT_TRUE(ExitFromTray(true));
  }
  EXPECT_THAT(Lines(Read(L"startup.ini")), testing::ElementsAreArray({" 12150 ", " 600 ", " 1800 ", " 1800 ", "True",
                                                                      " .12 ", " 120 ", " 1000 ", "-.05 "}));
  DrovanaApp& again = Start();
  ASSERT_TRUE(again.Started());
  const HWND display = again.WaitForWindow(win32::kDisplayWindowClass, "");
  ASSERT_NE(display, nullptr);
  RECT rect = {};
  GetWindowRect(display, &rect);
  EXPECT_EQ(rect.left, 810);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right, 930);
  EXPECT_EQ(rect.bottom, 160);
  ASSERT_TRUE(ExitFromTray(true));
}

// ---- Recording.

class ProgramRecord : public Program {};

// --record writes what the program handled as a trace, which drovana-replay
// runs to the same actions.
TEST_F(ProgramRecord, ARecordedSessionReplaysToTheSameActions) {
  const std::string marker = Marker("marker.txt", "ran");
  WriteFiles(GroupLines("Tools", 2, "0101", {{"Marker", marker, "31"}}));
  DrovanaApp& app = Start(L"--record \"" + folder_ + L"session trace.txt\"");
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  ASSERT_TRUE(DrawGesture({200, 300}, {3}));
  Rest();
  ASSERT_TRUE(Draw({520, 300}, 0, 320, 2));
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));

  EXPECT_THAT(Replayed(L"session trace.txt", {"run "}), ElementsAre("run " + marker)) << Read(L"session trace.txt");
}

// A gesture's command cannot start, and its message box shows while the
// pointer goes on: those moves are measured from the move before them, so
// the next stroke is down, as drawn, not down and right from where the
// gesture began. The recorded trace replays to the same starts.
TEST_F(ProgramRecord, MovesWhileAnErrorBoxShowsRunAsDrawnAndReplayTheSame) {
  const std::string down = Marker("marker.txt", "down");
  const std::string slant = Marker("marker.txt", "down-right");
  const std::string sentinel = Marker("marker.txt", "sentinel");
  WriteFiles(GroupLines("Tools", 2, "",
                        {{"Fails", "missing-program.exe", "03"},
                         {"Down", down, "031"},
                         {"Slant", slant, "036"},
                         {"Sentinel", sentinel, "21"}}));
  DrovanaApp& app = Start(L"--record \"" + folder_ + L"trace.txt\"");
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(MovePointer({100, 600}));
  Rest();
  ASSERT_TRUE(Draw({100, 600}, 0, -130, 1));  // up
  ASSERT_TRUE(Draw({100, 470}, 130, 0, 1));   // right: "Fails", and its box
  ASSERT_TRUE(Draw({230, 470}, 0, 130, 1));   // down, handled inside the box
  ASSERT_TRUE(Draw({230, 600}, 0, 30, 1));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  const HWND box = app.WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(app.Answer(box, IDOK));
  // Anything that ran late would have been started before this.
  ASSERT_TRUE(DrawGesture({700, 300}, {2, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 2));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("down", "sentinel"));
  ASSERT_TRUE(ExitFromTray(true));

  EXPECT_THAT(Replayed(L"trace.txt", {"run ", "message "}),
              ElementsAre("run missing-program.exe", testing::StartsWith("message "), "run " + down, "run " + sentinel))
      << Read(L"trace.txt");
}

}  // namespace
}  // namespace drovana::e2e
