#include "forms/editors.h"

#include "recognition/direction.h"

namespace drovana {

namespace {

// The stored gesture starts from its first code: progress made on the old
// one says nothing about the new one.
void StoreGesture(Gesture& gesture, std::string_view actions) {
  StringToActions(gesture.Actions, actions);
  gesture.Progress = 0;
}

BehaviourOption OptionOf(std::int32_t behaviour) {
  return behaviour == kBehaviourDirect ? kDirectOption : kPopupOption;
}

std::int32_t BehaviourOf(BehaviourOption option) {
  return option == kDirectOption ? kBehaviourDirect : kBehaviourPopup;
}

}  // namespace

std::optional<RecordIdentity> IdentityOf(const Library& library, const NodeRef& target) {
  RecordIdentity identity;
  if (target.application == 0) {
    const GroupRecord* group = library.InternalGroups.Find(target.group);
    if (group == nullptr) return std::nullopt;
    identity.group = group->Name;
    if (target.pattern == 0) {
      identity.actions = group->Actions;
      identity.behaviour = group->Behaviour;
      return identity;
    }
    const PatternRecord* pattern = group->Patterns.Find(target.pattern);
    if (pattern == nullptr) return std::nullopt;
    identity.pattern = pattern->Name;
    identity.actions = pattern->Actions;
    identity.kind = pattern->Kind;
    identity.data = pattern->Data;
    identity.disable = pattern->Disable;
    return identity;
  }
  const ApplicationRecord* application = library.Applications.Find(target.application);
  if (application == nullptr) return std::nullopt;
  identity.application = application->Name;
  const ExternalGroupRecord* group = application->Groups.Find(target.group);
  if (group == nullptr) return std::nullopt;
  identity.group = group->Name;
  if (target.pattern == 0) {
    identity.actions = group->Actions;
    identity.behaviour = group->Behaviour;
    return identity;
  }
  const ExternalPatternRecord* pattern = group->Patterns.Find(target.pattern);
  if (pattern == nullptr) return std::nullopt;
  identity.pattern = pattern->Name;
  identity.actions = pattern->Actions;
  return identity;
}

// ---- What both editors share.

SequenceEditor::SequenceEditor(Library& library, MessageBoxes& messages, EditorWindow& window, PreviewCanvas& canvas,
                               DemoTimer& timer)
    : library_(library), messages_(messages), window_(window), preview_(canvas, timer) {}

bool SequenceEditor::Begin(bool pattern, const char* goneMessage) {
  target_ = {library_.EditApplication, library_.EditGroup, pattern ? library_.EditPattern : 0};
  // A pattern editor on pattern 0 would be editing the group.
  if (!pattern || target_.pattern != 0) identity_ = IdentityOf(library_, target_);
  if (identity_) return true;
  messages_.Show(goneMessage, MessageIcon::kExclamation);
  Finish(false);
  return false;
}

void SequenceEditor::ShowActions(std::string actions) {
  actions_ = std::move(actions);
  window_.SetActions(actions_);
  preview_.Restart(actions_);
}

void SequenceEditor::txtActions_Change(std::string_view text) {
  actions_ = text;
  preview_.Restart(actions_);
}

void SequenceEditor::cmdActions_Click(std::int32_t index) {
  if (index < 0 || index >= kDirectionCount) return;
  ShowActions(actions_ + static_cast<char>('0' + index));
}

void SequenceEditor::cmdCancel_Click() { Finish(false); }

void SequenceEditor::Form_Unload() { Finish(false); }

bool SequenceEditor::StillThere(const char* goneMessage) {
  if (IdentityOf(library_, target_) == identity_) return true;
  messages_.Show(goneMessage, MessageIcon::kExclamation);
  Finish(false);
  return false;
}

void SequenceEditor::Finish(bool stored) {
  preview_.Stop();
  if (closed_) return;
  closed_ = true;
  stored_ = stored;
  window_.Unload();
}

// ---- The pattern editor.

PatternEditor::PatternEditor(Library& library, MessageBoxes& messages, PatternEditorWindow& window, FileDialog& files,
                             ActOnDialogs& acts, PreviewCanvas& canvas, DemoTimer& timer)
    : SequenceEditor(library, messages, window, canvas, timer), window_(window), files_(files), acts_(acts) {}

bool PatternEditor::Form_Load() {
  if (!Begin(true, kPatternGoneMessage)) return false;
  std::string actions;
  if (!external()) {
    const PatternRecord& pattern = library_.InternalGroups[target_.group].Patterns[target_.pattern];
    window_.EnableSettings(true);
    name_ = pattern.Name;
    data_ = pattern.Data;
    // Only 1 switches recognition off; any other value acts as a clear box.
    disable_ = pattern.Disable == 1;
    actions = ActionsToString(pattern.Actions);
  } else {
    const ExternalPatternRecord& pattern =
        library_.Applications[target_.application].Groups[target_.group].Patterns[target_.pattern];
    // Another program owns what the pattern does; the user gives it only
    // its gesture.
    window_.EnableSettings(false);
    name_ = pattern.Name;
    data_.clear();
    disable_ = false;
    actions = ActionsToString(pattern.Actions);
  }
  window_.SetName(name_);
  window_.SetData(data_);
  window_.SetMeaning(DescribeAction(data_));
  window_.SetDisable(disable_);
  ShowActions(std::move(actions));
  return true;
}

void PatternEditor::buttonData_Click() {
  if (external() || closed_) return;
  std::string chosen = files_.ShowOpen(kAllFilesFilter);
  // The dialog's message loop may have seen the editor closed.
  if (chosen.empty() || closed_) return;
  ShowData(std::move(chosen));
}

void PatternEditor::txtData_Change(std::string_view text) {
  data_ = text;
  window_.SetMeaning(DescribeAction(data_));
}

void PatternEditor::ShowData(std::string data) {
  data_ = std::move(data);
  window_.SetData(data_);
  window_.SetMeaning(DescribeAction(data_));
}

void PatternEditor::buttonActs_Click() {
  if (external() || closed_) return;
  const std::int32_t chosen = acts_.ShowChoices(ActOnChoices());
  // Each box's message loop may have seen the editor closed.
  if (closed_) return;
  std::optional<std::string> text;
  if (chosen == kChooseKeystroke) {
    text = acts_.AskKeystroke();
  } else if (chosen == kChooseWebPage) {
    // A link already there is offered for changing.
    const Action action = ParseAction(data_);
    const std::optional<std::string> typed = acts_.AskAddress(action.kind == Action::Kind::kOpen ? data_ : "");
    if (typed) text = WebPageText(*typed);
  } else {
    text = WindowChoiceText(chosen);
  }
  if (!text || text->empty() || closed_) return;
  ShowData(std::move(*text));
}

void PatternEditor::cmdOK_Click() {
  if (closed_) return;
  // An external pattern's name is not the user's to give, nor stored.
  if (!external() && name_.empty()) {
    messages_.Show(kNoNameMessage, MessageIcon::kExclamation);
    return;
  }
  preview_.Stop();
  if (!StillThere(kPatternGoneMessage)) return;
  if (!external()) {
    PatternRecord& pattern = library_.InternalGroups[target_.group].Patterns[target_.pattern];
    pattern.Name = SingleLine(name_);
    pattern.Kind = 0;
    pattern.Data = SingleLine(data_);
    pattern.Disable = disable_ ? 1 : 0;
    StoreGesture(pattern, actions_);
  } else {
    StoreGesture(library_.Applications[target_.application].Groups[target_.group].Patterns[target_.pattern], actions_);
  }
  Finish(true);
}

// ---- The group editor.

GroupEditor::GroupEditor(Library& library, MessageBoxes& messages, GroupEditorWindow& window, PreviewCanvas& canvas,
                         DemoTimer& timer)
    : SequenceEditor(library, messages, window, canvas, timer), window_(window) {}

bool GroupEditor::Form_Load() {
  if (!Begin(false, kGroupGoneMessage)) return false;
  const auto load = [this](const auto& group) {
    name_ = group.Name;
    behaviour_ = OptionOf(group.Behaviour);
    return ActionsToString(group.Actions);
  };
  std::string actions = target_.application == 0
                            ? load(library_.InternalGroups[target_.group])
                            : load(library_.Applications[target_.application].Groups[target_.group]);
  window_.SetName(name_);
  window_.SetBehaviour(behaviour_);
  ShowActions(std::move(actions));
  return true;
}

void GroupEditor::behaviourOptions_Click(std::int32_t index) {
  if (index == kPopupOption || index == kDirectOption) behaviour_ = static_cast<BehaviourOption>(index);
}

void GroupEditor::cmdOK_Click() {
  if (closed_) return;
  if (name_.empty()) {
    messages_.Show(kNoNameMessage, MessageIcon::kExclamation);
    return;
  }
  preview_.Stop();
  if (!StillThere(kGroupGoneMessage)) return;
  // The group's patterns are not the group editor's.
  const auto store = [this](auto& group) {
    group.Name = SingleLine(name_);
    group.Behaviour = BehaviourOf(behaviour_);
    StoreGesture(group, actions_);
  };
  if (target_.application == 0) {
    store(library_.InternalGroups[target_.group]);
  } else {
    store(library_.Applications[target_.application].Groups[target_.group]);
  }
  Finish(true);
}

}  // namespace drovana
