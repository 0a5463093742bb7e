// The pattern and group editors of Drovana.exe under Wine, used as a user
// uses them: the toolbar opens them, the user types and clicks, and what
// they stored shows in the tree, in the gestures that work and in the
// files the program writes at exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_client.h"
#include "drovana_test.h"
#include "forms/act_on_win32.h"
#include "forms/editor_ids.h"
#include "forms/editors.h"
#include "forms/main_window.h"
#include "forms/main_window_ids.h"
#include "screen.h"

namespace drovana::e2e {
namespace {

namespace ids = editor_ids;
using ::testing::ElementsAre;

bool Checked(HWND button) { return Send(button, BM_GETCHECK) == BST_CHECKED; }

// The keys that type `text` (letters, digits and the few signs of a path).
std::string KeysFor(const std::string& text) {
  std::string keys;
  for (const char c : text) {
    std::string key;
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      key = std::string(1, c);
    } else {
      switch (c) {
        case ' ':
          key = "space";
          break;
        case '\\':
          key = "backslash";
          break;
        case ':':
          key = "colon";
          break;
        case '.':
          key = "period";
          break;
        case '_':
          key = "underscore";
          break;
        case '-':
          key = "minus";
          break;
        default:
          ADD_FAILURE() << "no key for '" << c << "'";
          return {};
      }
    }
    keys += (keys.empty() ? "" : " ") + key;
  }
  return keys;
}

// What the editor on the screen shows and how the user works it.
class EditorWindow {
 public:
  explicit EditorWindow(HWND window) : window_(window) {}
  HWND window() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  std::string Text(int id) const { return ControlText(Control(id)); }

  [[nodiscard]] bool ClickControl(int id) const {
    RECT rect = {};
    if (!GetWindowRect(Control(id), &rect)) {
      ADD_FAILURE() << "the editor has no control " << id;
      return false;
    }
    return Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }
  [[nodiscard]] bool ClickArrow(int code) const { return ClickControl(ids::cmdActions + code); }

  // Clicks into a text box, goes to its end and types; true once the box
  // shows what it showed before with `text` added.
  [[nodiscard]] bool TypeInto(int id, const std::string& text) const {
    const std::string expected = Text(id) + text;
    if (!ClickControl(id) || !PressKey("End") || !PressKey(KeysFor(text))) return false;
    if (!WaitUntil([&] { return Text(id) == expected; })) {
      ADD_FAILURE() << "the box shows \"" << Text(id) << "\", not \"" << expected << "\"";
      return false;
    }
    return true;
  }

  // Empties the sequence box from the keyboard.
  [[nodiscard]] bool ClearActions() const {
    const std::size_t length = Text(ids::txtActions).size();
    if (!ClickControl(ids::txtActions) || !PressKey("End")) return false;
    for (std::size_t i = 0; i < length; ++i) {
      if (!PressKey("BackSpace")) return false;
    }
    return WaitUntil([&] { return Text(ids::txtActions).empty(); });
  }

  // The drawing box's inside on the screen.
  RECT DrawBox() const {
    const HWND box = Control(ids::drawBox);
    RECT inside = {};
    GetClientRect(box, &inside);
    POINT topLeft = {0, 0};
    ClientToScreen(box, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + inside.right, topLeft.y + inside.bottom};
  }

  // Pixels of a colour in a rectangle of the screen.
  static int Count(const RECT& area, COLORREF colour) {
    int count = 0;
    for (const COLORREF c : ScreenPixels(area)) count += c == colour ? 1 : 0;
    return count;
  }

  // Waits until the animation has drawn at least `strokes` strokes since
  // the box was last cleared: the number of red dots, told apart by the
  // count of red pixels, as each dot is a disc of 10 pixels.
  [[nodiscard]] bool WaitForStrokes(int strokes) const {
    int red = 0;
    const bool drawn = WaitUntil([&] {
      red = Count(DrawBox(), RGB(255, 0, 0));
      return red >= strokes * 60;
    });
    if (!drawn) ADD_FAILURE() << "the preview shows " << red << " red pixels, not " << strokes << " dots";
    return drawn;
  }

  // OK or Cancel; true once the editor has gone.
  [[nodiscard]] bool Close(int button) const {
    return ClickControl(button) && WaitUntil([&] { return !IsWindow(window_) || !IsWindowVisible(window_); });
  }

 private:
  HWND window_;
};

using Client = ClientWindow;

constexpr UINT kPlayMessage = WM_APP + 5;

class Editors : public DrovanaTest {
 protected:
  // Opens an editor from the toolbar and waits for it.
  std::optional<EditorWindow> Open(int toolbarButton, const char* caption) {
    if (!app_->ClickToolbar(toolbarButton)) return std::nullopt;
    const HWND editor = app_->WaitForWindow("#32770", caption);
    if (editor == nullptr) return std::nullopt;
    return EditorWindow(editor);
  }

  // The program's message box over an open editor (both are dialogs): its
  // text, answered with OK.
  [[nodiscard]] bool AnswerBox(const std::string& text) {
    const HWND box = app_->WaitForWindow("#32770", "Drovana");
    if (box == nullptr) return false;
    EXPECT_EQ(DrovanaApp::MessageText(box), text);
    return DrovanaApp::MessageText(box) == text && app_->Answer(box, IDOK);
  }
};

// ---- Adding a group and a pattern.

class EditorsAdd : public Editors {};

// A group made with Add Group and the group editor, a pattern made in it
// with Add Pattern, the browse button and the direction buttons: the tree
// shows them, the pattern's gesture starts its command line, and the exit
// writes both.
TEST_F(EditorsAdd, ANewGroupAndPatternShowInTheTreeAndTheGestureRunsTheCommand) {
  WriteFiles("");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());

  const std::optional<EditorWindow> group = Open(kAddGroupButton, "Edit Group");
  ASSERT_TRUE(group.has_value());
  EXPECT_EQ(group->Text(ids::settingsFrame), "Settings");
  EXPECT_EQ(group->Text(ids::kNameLabel), "Name: ");
  EXPECT_EQ(group->Text(ids::kBehaviourLabel), "Behaviour: ");
  EXPECT_EQ(group->Text(ids::behaviourOptions + kPopupOption), "Popup");
  EXPECT_EQ(group->Text(ids::behaviourOptions + kDirectOption), "Direct");
  EXPECT_EQ(group->Text(ids::actionsFrame), "Actions");
  EXPECT_EQ(group->Text(ids::cmdOK), "OK");
  EXPECT_EQ(group->Text(ids::cmdCancel), "Cancel");
  // A new group: no name, "Popup", no sequence and a blank box.
  EXPECT_EQ(group->Text(ids::txtName), "");
  EXPECT_TRUE(Checked(group->Control(ids::behaviourOptions + kPopupOption)));
  EXPECT_FALSE(Checked(group->Control(ids::behaviourOptions + kDirectOption)));
  EXPECT_EQ(group->Text(ids::txtActions), "");
  // Once the new window has painted itself, the box is all white.
  const RECT box = group->DrawBox();
  const int area = (box.right - box.left) * (box.bottom - box.top);
  EXPECT_GT(area, 0);
  EXPECT_TRUE(WaitUntil([&] { return EditorWindow::Count(box, RGB(255, 255, 255)) == area; }));

  ASSERT_TRUE(group->TypeInto(ids::txtName, "Tools"));
  ASSERT_TRUE(group->ClickControl(ids::behaviourOptions + kDirectOption));
  ASSERT_TRUE(WaitUntil([&] { return Checked(group->Control(ids::behaviourOptions + kDirectOption)); }));
  // The group's own gesture: a diamond, which no click path here draws.
  for (const int code : {4, 6, 5, 7}) ASSERT_TRUE(group->ClickArrow(code));
  ASSERT_TRUE(WaitUntil([&] { return group->Text(ids::txtActions) == "4657"; })) << group->Text(ids::txtActions);
  ASSERT_TRUE(group->WaitForStrokes(2));
  SaveScreenshot(L"editors-group.bmp");
  SaveWindowShot(L"readme-group-editor.bmp", group->window(), 0);
  ASSERT_TRUE(group->Close(ids::cmdOK));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree() == std::vector<std::string>{"Tools"}; }));

  const std::optional<EditorWindow> pattern = Open(kAddPatternButton, "Edit Pattern");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->Text(ids::kDataLabel), "Act On: ");
  EXPECT_EQ(pattern->Text(ids::checkDisable), "Disable Drovana on execution:");
  EXPECT_EQ(pattern->Text(ids::txtName), "");
  EXPECT_EQ(pattern->Text(ids::txtData), "");
  EXPECT_FALSE(Checked(pattern->Control(ids::checkDisable)));
  ASSERT_TRUE(pattern->TypeInto(ids::txtName, "Marker"));

  // The command line: the program from the file dialog, then its arguments
  // typed after it. The file is relative: the program starts its commands
  // in its own current folder, which the dialog leaves where it was.
  ASSERT_TRUE(pattern->ClickControl(ids::buttonData));
  const HWND open = app.WaitForWindow("#32770", "Open");
  ASSERT_NE(open, nullptr);
  const std::string program = Narrow(ProgramDirectory()) + "drovana_e2e_marker.exe";
  ASSERT_TRUE(PressKey(KeysFor(program)));
  ASSERT_TRUE(PressKey("Return"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); }));
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtData) == program; })) << pattern->Text(ids::txtData);
  ASSERT_TRUE(pattern->TypeInto(ids::txtData, " marker.txt added"));

  ASSERT_TRUE(pattern->ClickArrow(3));
  ASSERT_TRUE(pattern->ClickArrow(1));
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtActions) == "31"; })) << pattern->Text(ids::txtActions);
  ASSERT_TRUE(pattern->WaitForStrokes(2));
  SaveScreenshot(L"editors-pattern.bmp");
  SaveWindowShot(L"readme-pattern-editor.bmp", pattern->window(), 0);
  ASSERT_TRUE(pattern->Close(ids::cmdOK));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree() == std::vector<std::string>{"Tools", "  Marker"}; }));

  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("added"));

  ASSERT_TRUE(ExitFromTray());
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Tools", 2, "4657", {{"Marker", program + " marker.txt added", "31"}}));
}

// ---- Filling "Act On" for the user.

class EditorsActOn : public Editors {};

// The menu beside "Act On": a keystroke pressed in the box's field and a
// key picked from its list, a window command, then a web page; the words
// under the field follow, and OK stores the last.
TEST_F(EditorsActOn, TheMenuFillsTheFieldAndTheWordsSayWhatItDoes) {
  WriteFiles(GroupLines("Tools", 2, "", {{"Action", "notepad.exe", "31"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(app.ClickNode(1));
  const std::optional<EditorWindow> pattern = Open(kEditButton, "Edit Pattern");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->Text(ids::lblMeaning), "Starts this command line");
  constexpr int kEntries = 7;  // spacers left out

  ASSERT_TRUE(pattern->ClickControl(ids::buttonActs));
  ASSERT_TRUE(ChooseMenuEntry(1, kEntries));  // "Keystroke..."
  const HWND box = app.WaitForWindow("#32770", "Keystroke");
  ASSERT_NE(box, nullptr);
  // The field has the focus and takes Ctrl+W as it is pressed.
  ASSERT_TRUE(PressKey("ctrl+w"));
  const HWND field = GetDlgItem(box, win32::act_on_ids::kCapture);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(field) == "Ctrl+W"; })) << ControlText(field);
  // Win, which no field takes, from the list.
  ASSERT_TRUE(app.ChooseComboEntry(GetDlgItem(box, win32::act_on_ids::kKeyList), 3));
  ASSERT_TRUE(ClickWindow(GetDlgItem(box, win32::act_on_ids::kAdd)));
  ASSERT_TRUE(WaitUntil([&] { return ControlText(field) == "Ctrl+W Win"; })) << ControlText(field);
  SaveWindowShot(L"readme-keystroke.bmp", box, 0);
  ASSERT_TRUE(ClickWindow(GetDlgItem(box, IDOK)));
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtData) == "keys:Ctrl+W Win"; }))
      << pattern->Text(ids::txtData);
  EXPECT_EQ(pattern->Text(ids::lblMeaning), "Sends Ctrl+W, then Win to the window under the pointer");
  ASSERT_TRUE(pattern->WaitForStrokes(2));
  SaveWindowShot(L"readme-pattern-keys.bmp", pattern->window(), 0);

  ASSERT_TRUE(pattern->ClickControl(ids::buttonActs));
  ASSERT_TRUE(ChooseMenuEntry(5, kEntries));  // "Close Window"
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtData) == "window:close"; }));
  EXPECT_EQ(pattern->Text(ids::lblMeaning), "Closes the window under the pointer");

  ASSERT_TRUE(pattern->ClickControl(ids::buttonActs));
  ASSERT_TRUE(ChooseMenuEntry(7, kEntries));  // "Web Page..."
  const HWND page = app.WaitForWindow("#32770", "Web Page");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PressKey(KeysFor("example.com")));
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(page, win32::act_on_ids::kAddress)) == "example.com"; }));
  ASSERT_TRUE(PressKey("Return"));
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtData) == "https://example.com"; }));
  EXPECT_EQ(pattern->Text(ids::lblMeaning), "Opens https://example.com as the Run box would");

  ASSERT_TRUE(pattern->Close(ids::cmdOK));
  ASSERT_TRUE(ExitFromTray());
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Tools", 2, "", {{"Action", "https://example.com", "31"}}));
}

// ---- Cancelling.

class EditorsCancel : public Editors {};

// Add Group, then Cancel, Escape or the close box: the new group leaves no
// trace in the tree or the file, whatever was typed.
TEST_F(EditorsCancel, CancellingANewGroupLeavesNothing) {
  WriteFiles(GroupLines("Web", 1, "0", {{"Mail", "mail.exe", "1"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const std::vector<std::string> before = {"Web", "  Mail"};
  ASSERT_EQ(app.Tree(), before);

  for (const char* how : {"Cancel", "Escape", "close box"}) {
    SCOPED_TRACE(how);
    const std::optional<EditorWindow> group = Open(kAddGroupButton, "Edit Group");
    ASSERT_TRUE(group.has_value());
    ASSERT_TRUE(group->TypeInto(ids::txtName, "Temp"));
    ASSERT_TRUE(group->ClickControl(ids::behaviourOptions + kDirectOption));
    ASSERT_TRUE(group->ClickArrow(2));
    ASSERT_TRUE(WaitUntil([&] { return group->Text(ids::txtActions) == "2"; }));
    const std::string way = how;
    if (way == "Cancel") {
      ASSERT_TRUE(group->Close(ids::cmdCancel));
    } else {
      if (way == "Escape") {
        ASSERT_TRUE(group->ClickControl(ids::txtName));
        ASSERT_TRUE(PressKey("Escape"));
      } else {
        PostMessageA(group->window(), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(group->window()) || !IsWindowVisible(group->window()); }));
    }
    // The toolbar works again once the editor has gone; the tree is as it was.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }));
    EXPECT_EQ(app.Tree(), before);
  }

  // OK with no name keeps the editor open and stores nothing either.
  const std::optional<EditorWindow> group = Open(kAddGroupButton, "Edit Group");
  ASSERT_TRUE(group.has_value());
  ASSERT_TRUE(group->ClickControl(ids::cmdOK));
  ASSERT_NE(app.WaitForWindow("#32770", "Drovana"), nullptr);
  // The editor takes no clicks while the message shows.
  EXPECT_FALSE(IsWindowEnabled(group->window()));
  ASSERT_TRUE(AnswerBox(kNoNameMessage));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(group->window()) != FALSE; }));
  EXPECT_TRUE(IsWindowVisible(group->window()));
  ASSERT_TRUE(group->Close(ids::cmdCancel));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }));
  EXPECT_EQ(app.Tree(), before);

  ASSERT_TRUE(ExitFromTray());
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Web", 1, "0", {{"Mail", "mail.exe", "1"}}));
}

// ---- Changing a gesture.

class EditorsSequence : public Editors {};

// A pattern's sequence emptied and entered anew with the direction
// buttons: the new gesture runs the command, the old one no longer does.
TEST_F(EditorsSequence, TheNewGestureWorksAndTheOldOneNoLonger) {
  const std::string marker = Marker("marker.txt", "ran");
  WriteFiles(GroupLines("Tools", 2, "", {{"Marker", marker, "31"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));

  ASSERT_TRUE(app.ClickNode(1));
  const std::optional<EditorWindow> pattern = Open(kEditButton, "Edit Pattern");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->Text(ids::txtName), "Marker");
  EXPECT_EQ(pattern->Text(ids::txtData), marker);
  EXPECT_EQ(pattern->Text(ids::txtActions), "31");
  EXPECT_FALSE(Checked(pattern->Control(ids::checkDisable)));
  ASSERT_TRUE(pattern->WaitForStrokes(1));

  ASSERT_TRUE(pattern->ClearActions());
  ASSERT_TRUE(WaitUntil([&] { return EditorWindow::Count(pattern->DrawBox(), RGB(255, 0, 0)) == 0; }))
      << "an empty sequence leaves the box blank";
  ASSERT_TRUE(pattern->ClickArrow(2));
  ASSERT_TRUE(pattern->ClickArrow(0));
  ASSERT_TRUE(WaitUntil([&] { return pattern->Text(ids::txtActions) == "20"; })) << pattern->Text(ids::txtActions);
  ASSERT_TRUE(pattern->Close(ids::cmdOK));

  // The old gesture first: had it run, its mark would come before the new one's.
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(DrawGesture({600, 600}, {2, 0}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 2));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran", "ran"));

  ASSERT_TRUE(ExitFromTray());
  EXPECT_EQ(Read(L"patterns.ini"), GroupLines("Tools", 2, "", {{"Marker", marker, "20"}}));
}

// ---- Another program's commands.

class EditorsExternal : public Editors {};

// A registered group becomes "Direct" in the group editor; its command
// gets its gesture in the pattern editor, where only the sequence can
// change; a command that another program removes while its editor is open
// is not written when OK is pressed.
TEST_F(EditorsExternal, OnlyTheSequenceIsEditedAndARemovedCommandIsNotWritten) {
  WriteFiles("");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  Client client;
  ASSERT_NE(client.window(), nullptr);
  const HWND drovana = app.window();
  ASSERT_TRUE(DrovanaRegisterApplication(drovana, client.window(), "Editors E2E"));
  ASSERT_TRUE(DrovanaRegisterCommand(drovana, client.window(), "Transport", "Play", kPlayMessage, 7, 8));
  ASSERT_TRUE(DrovanaRegisterCommand(drovana, client.window(), "Transport", "Stop", kPlayMessage + 1, 0, 0));
  ASSERT_TRUE(app.ChooseView(kExternalView));
  ASSERT_TRUE(WaitUntil([&] { return app.Tree() == std::vector<std::string>{"Transport", "  Play", "  Stop"}; }));

  // A new registration acts on nothing until the user picks a behaviour.
  ASSERT_TRUE(app.ClickNode(0));
  const std::optional<EditorWindow> group = Open(kEditButton, "Edit Group");
  ASSERT_TRUE(group.has_value());
  EXPECT_EQ(group->Text(ids::txtName), "Transport");
  EXPECT_TRUE(Checked(group->Control(ids::behaviourOptions + kPopupOption)));
  EXPECT_TRUE(IsWindowEnabled(group->Control(ids::txtName)));
  ASSERT_TRUE(group->ClickControl(ids::behaviourOptions + kDirectOption));
  ASSERT_TRUE(WaitUntil([&] { return Checked(group->Control(ids::behaviourOptions + kDirectOption)); }));
  ASSERT_TRUE(group->Close(ids::cmdOK));

  ASSERT_TRUE(app.ClickNode(1));
  const std::optional<EditorWindow> play = Open(kEditButton, "Edit Pattern");
  ASSERT_TRUE(play.has_value());
  EXPECT_EQ(play->Text(ids::txtName), "Play");
  EXPECT_EQ(play->Text(ids::txtData), "");
  for (const int id : {ids::txtName, ids::txtData, ids::buttonData, ids::checkDisable}) {
    EXPECT_FALSE(IsWindowEnabled(play->Control(id))) << id;
  }
  for (const int id : {ids::txtActions, ids::cmdActions, ids::cmdOK, ids::cmdCancel}) {
    EXPECT_TRUE(IsWindowEnabled(play->Control(id))) << id;
  }
  ASSERT_TRUE(play->ClickArrow(3));
  ASSERT_TRUE(play->ClickArrow(1));
  ASSERT_TRUE(WaitUntil([&] { return play->Text(ids::txtActions) == "31"; }));
  ASSERT_TRUE(play->Close(ids::cmdOK));

  client.AnyMessage(kPlayMessage);
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  EXPECT_TRUE(client.WaitForMessage(kPlayMessage, 7, 8));

  // While "Play" is open again, its program removes it: "Stop" moves into
  // its place, and must not receive what was meant for "Play".
  ASSERT_TRUE(app.ClickNode(1));
  const std::optional<EditorWindow> again = Open(kEditButton, "Edit Pattern");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->Text(ids::txtName), "Play");
  EXPECT_EQ(again->Text(ids::txtActions), "31");
  ASSERT_TRUE(DrovanaUnregisterCommand(drovana, client.window(), "Transport", "Play"));
  ASSERT_TRUE(again->ClickArrow(0));
  ASSERT_TRUE(WaitUntil([&] { return again->Text(ids::txtActions) == "310"; }));
  ASSERT_TRUE(again->ClickControl(ids::cmdOK));
  ASSERT_TRUE(AnswerBox(kPatternGoneMessage));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(again->window()) || !IsWindowVisible(again->window()); }));

  ASSERT_TRUE(ExitFromTray());
  EXPECT_EQ(Read(L"externals.ini"), "Editors E2E\r\n 1 \r\nTransport\r\n 2 \r\n\r\n 1 \r\nStop\r\n " +
                                        std::to_string(kPlayMessage + 1) + " \r\n 0 \r\n 0 \r\n\r\n");
}

}  // namespace
}  // namespace drovana::e2e
