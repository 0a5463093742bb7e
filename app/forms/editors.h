// The pattern editor ("Edit Pattern") and the group editor ("Edit Group") as
// the program's behaviour: each reads the record the library's editing
// selection names, follows what the user types and clicks, animates the
// gesture, and writes the record back on OK. The Win32 windows
// (editors_win32) turn their messages into these calls and carry out the
// ports.
//
// An editor is modal, and while it is open other programs' requests are
// still handled: they may remove external records or shift them to other
// indices. So an editor keeps no reference into the library; OK looks the
// record up again by its indices and stores only if the same record is
// still there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/message_box.h"
#include "forms/act_on.h"
#include "forms/preview.h"
#include "forms/tree_keys.h"
#include "library/library.h"

namespace drovana {

inline constexpr const char* kNoNameMessage = "You must supply a name!";
inline constexpr const char* kPatternGoneMessage =
    "This pattern was removed or moved while you were editing it. Nothing was stored.";
inline constexpr const char* kGroupGoneMessage =
    "This group was removed or moved while you were editing it. Nothing was stored.";
// The file dialog's filter: pairs of description and pattern, split by '|'.
inline constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*";

// The group editor's two option buttons.
enum BehaviourOption : std::int32_t { kPopupOption = 0, kDirectOption = 1 };

// What both editor windows show. A call from the editor never comes back
// as a change event: the editor already knows what it set.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;
  virtual void SetName(std::string_view text) = 0;
  virtual void SetActions(std::string_view text) = 0;  // the sequence box
  // Closes the window; the editor is done.
  virtual void Unload() = 0;
};

class PatternEditorWindow : public EditorWindow {
 public:
  virtual void SetData(std::string_view text) = 0;
  // What the "Act On" text will do, in words, under the field.
  virtual void SetMeaning(std::string_view text) = 0;
  virtual void SetDisable(bool checked) = 0;
  // The name, the command line, the check box, the browse button and the
  // menu button beside it.
  virtual void EnableSettings(bool enabled) = 0;
};

// What fills "Act On" for the user. Each waits, running a message loop,
// until the user answers.
class ActOnDialogs {
 public:
  virtual ~ActOnDialogs() = default;
  // The menu, under its button: the chosen entry's id, or 0.
  virtual std::int32_t ShowChoices(std::span<const ActOnChoice> choices) = 0;
  // The keystroke box: "Act On" text for the keys pressed or picked
  // ("keys:Ctrl+W"); nothing when cancelled.
  virtual std::optional<std::string> AskKeystroke() = 0;
  // The web page's box, filled with `address`: what was typed; nothing
  // when cancelled.
  virtual std::optional<std::string> AskAddress(std::string_view address) = 0;
};

class GroupEditorWindow : public EditorWindow {
 public:
  virtual void SetBehaviour(BehaviourOption option) = 0;
};

// The common Open dialog. Runs a message loop until the user answers.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Opens with an empty file name; returns the chosen file, or the empty
  // string when the user cancelled.
  virtual std::string ShowOpen(std::string_view filter) = 0;
};

// What tells one record from another that has taken its place: its names up
// the tree and the fields only the user changes. Fields that change while
// the editor is open without the record moving (matcher progress, a
// re-registered command's message, the group's list of patterns) are left
// out.
struct RecordIdentity {
  std::string application;
  std::string group;
  std::string pattern;
  ActionList actions;
  std::int32_t behaviour = 0;
  std::int32_t kind = 0;
  std::string data;
  std::int32_t disable = 0;
  friend bool operator==(const RecordIdentity&, const RecordIdentity&) = default;
};

// The record at `target` (the group itself when target.pattern is 0), if it
// exists.
std::optional<RecordIdentity> IdentityOf(const Library& library, const NodeRef& target);

// What the two editors share: the name, the sequence with its direction
// buttons and animation, Cancel and the close box.
class SequenceEditor {
 public:
  SequenceEditor(const SequenceEditor&) = delete;
  SequenceEditor& operator=(const SequenceEditor&) = delete;

  void txtName_Change(std::string_view text) { name_ = text; }
  // The user typed in the sequence box: the animation starts again.
  void txtActions_Change(std::string_view text);
  // Direction button `index` (0 to 7) appends its code to the sequence.
  void cmdActions_Click(std::int32_t index);
  void tmrdemo_Timer() { preview_.Tick(); }
  void cmdCancel_Click();
  // The window's close box: as Cancel, nothing is stored.
  void Form_Unload();

  // Whether OK stored the record.
  bool stored() const { return stored_; }
  const NodeRef& target() const { return target_; }
  const std::string& name() const { return name_; }
  const std::string& actions() const { return actions_; }
  const Preview& preview() const { return preview_; }

 protected:
  SequenceEditor(Library& library, MessageBoxes& messages, EditorWindow& window, PreviewCanvas& canvas,
                 DemoTimer& timer);

  // Takes the editing selection, a pattern or (`pattern` false) a group;
  // false when it names none, which has been said and the window closed.
  bool Begin(bool pattern, const char* goneMessage);
  void ShowActions(std::string actions);
  // After OK's checks: true when the record is still where it was when the
  // editor opened; otherwise says so and closes the window.
  bool StillThere(const char* goneMessage);
  void Finish(bool stored);

  Library& library_;
  MessageBoxes& messages_;
  EditorWindow& window_;
  Preview preview_;
  NodeRef target_;
  std::optional<RecordIdentity> identity_;
  std::string name_;
  std::string actions_;
  bool stored_ = false;
  bool closed_ = false;
};

class PatternEditor : public SequenceEditor {
 public:
  PatternEditor(Library& library, MessageBoxes& messages, PatternEditorWindow& window, FileDialog& files,
                ActOnDialogs& acts, PreviewCanvas& canvas, DemoTimer& timer);

  // Fills the window from the selected pattern and starts the animation.
  // False when the selection names no pattern (said, and the window closed).
  bool Form_Load();
  // The words under the field follow the text.
  void txtData_Change(std::string_view text);
  void checkDisable_Click(bool checked) { disable_ = checked; }
  void buttonData_Click();
  // The menu beside "Act On": its choice replaces the text.
  void buttonActs_Click();
  void cmdOK_Click();

  bool external() const { return target_.application != 0; }
  const std::string& data() const { return data_; }
  bool disable() const { return disable_; }

 private:
  // The text set for the user, shown with its meaning.
  void ShowData(std::string data);

  PatternEditorWindow& window_;
  FileDialog& files_;
  ActOnDialogs& acts_;
  std::string data_;
  bool disable_ = false;
};

class GroupEditor : public SequenceEditor {
 public:
  GroupEditor(Library& library, MessageBoxes& messages, GroupEditorWindow& window, PreviewCanvas& canvas,
              DemoTimer& timer);

  bool Form_Load();
  void behaviourOptions_Click(std::int32_t index);
  void cmdOK_Click();

  BehaviourOption behaviour() const { return behaviour_; }

 private:
  GroupEditorWindow& window_;
  BehaviourOption behaviour_ = kPopupOption;
};

}  // namespace drovana
