#include "replay/check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "library/pattern_files.h"
#include "library/settings_file.h"
#include "program.h"
#include "recognition/direction.h"
#include "recognition/matcher.h"
#include "recognition/recognizer.h"
#include "replay/null_ports.h"

namespace drovana::replay {

namespace {

// A gesture of the library: internal ones have application 0; pattern 0 is
// the group's own gesture. Ordered as the matcher scans them.
struct GestureId {
  std::int32_t a = 0;
  std::int32_t g = 0;
  std::int32_t p = 0;
  friend auto operator<=>(const GestureId&, const GestureId&) = default;
};

// How a user draws: steps of 10 px along the stroke, at least 20 of them
// (200 px on each moving axis), and on until the stroke is recognised and
// 5 steps beyond, which the quantiser reports as repeats.
constexpr std::int32_t kStep = 10;
constexpr int kMinSteps = 20;
constexpr int kStepsPastReport = 5;
constexpr int kMaxSteps = 20000;  // 200,000 px: no screen is that wide

// ---------------------------------------------------------------- drawing

struct Event {
  int stroke = 0;  // the stroke whose report completed it, 1-based
  GestureId who;
  bool acted = false;        // the dispatch did something: a menu, a start, a post
  bool switchedOff = false;  // it switched recognition off
};

struct Drawing {
  std::vector<Event> events;
  int delivered = 0;         // strokes recognised before the drawing ended
  int failedStroke = 0;      // a stroke that was not recognised (1-based), or 0
  int strayCode = -1;        // what was recognised instead, if anything
  bool switchedOff = false;  // recognition was switched off on the way
  std::int32_t armedSource = 0;
  std::int32_t armedGroup = 0;
};

// One program that has just started: the library and settings as loaded,
// nothing drawn, nothing armed. Its ports count what the actions ask for;
// no menu is ever answered, no process started, no message posted.
class Bench : NullPorts, GestureDispatch {
 public:
  Bench(const Library& library, const Settings& settings)
      : program_(Ports(files_)),
        // The real quantiser and matcher, reporting to the real dispatch
        // through this bench, which notes who was dispatched.
        recognizer_(program_.library, program_.settings, {*this, *this, *this, *this}) {
    program_.library = library;
    program_.settings = settings;
    program_.dispatcher.mainWindow = 1;
  }

  Drawing Draw(const ActionList& codes, std::int32_t armSource, std::int32_t armGroup) {
    program_.dispatcher.ArmedSource = armSource;
    program_.dispatcher.ArmedGroup = armGroup;
    codes_ = &codes;
    const std::int32_t n = codes.Count();
    for (segment_ = 1; segment_ <= n && hooked_; ++segment_) {
      const DirectionRecord vector = recognizer_.Directions()[codes[segment_]];
      reported_ = false;
      int steps = 0;
      int past = 0;
      while (hooked_ && steps < kMaxSteps && !(reported_ && steps >= kMinSteps && past >= kStepsPastReport)) {
        if (reported_) ++past;
        // With the hook removed no move reaches the program.
        recognizer_.QuantiseMove(vector.dirX * kStep, vector.dirY * kStep);
        ++steps;
      }
      if (!reported_ && hooked_) {
        drawing_.failedStroke = segment_;
        break;
      }
    }
    drawing_.switchedOff = !hooked_;
    drawing_.armedSource = program_.dispatcher.ArmedSource;
    drawing_.armedGroup = program_.dispatcher.ArmedGroup;
    return drawing_;
  }

 private:
  // The quantiser reports a stroke: the one being drawn, a repeat of the
  // one before, or something no user meant.
  void ShowDirection(DirectionCode code) override {
    const ActionList& codes = *codes_;
    if (code == codes[segment_]) {
      reported_ = true;
      drawing_.delivered = segment_;
    } else if (!(segment_ > 1 && code == codes[segment_ - 1]) && drawing_.strayCode < 0) {
      drawing_.strayCode = code;
      drawing_.failedStroke = segment_;
    }
  }
  void DispatchInternal(std::int32_t g, std::int32_t p) override {
    Note({0, g, p}, [&] { program_.dispatcher.DispatchInternal(g, p); });
  }
  void DispatchExternal(std::int32_t a, std::int32_t g, std::int32_t p) override {
    Note({a, g, p}, [&] { program_.dispatcher.DispatchExternal(a, g, p); });
  }
  template <class Dispatch>
  void Note(GestureId who, Dispatch dispatch) {
    const int before = actions_;
    const bool hookedBefore = hooked_;
    dispatch();
    drawing_.events.push_back({drawing_.delivered, who, actions_ != before, hookedBefore && !hooked_});
  }

  // What the actions ask of the desktop: counted, never done.
  Handle Create() override {
    ++actions_;
    return 1;
  }
  std::string Start(std::string_view, std::string_view) override {
    ++actions_;
    return {};
  }
  std::string Open(std::string_view) override {
    ++actions_;
    return {};
  }
  std::string SendKeys(ScreenPoint, std::span<const Chord>) override {
    ++actions_;
    return {};
  }
  std::string Command(ScreenPoint, WindowCommand) override {
    ++actions_;
    return {};
  }
  // An Act On text that cannot be carried out runs all the same: it says
  // why.
  MessageAnswer Show(std::string_view, MessageIcon, MessageButtons) override {
    ++actions_;
    return MessageAnswer::kOk;
  }
  void Post(WindowHandle, std::uint32_t, std::int32_t, std::int32_t) override { ++actions_; }
  void SetEnabled(bool enabled) override {
    ++actions_;
    hooked_ = enabled;
  }

  MemoryStore files_;  // never read: the library is handed over loaded
  Program program_;
  Recognizer recognizer_;
  const ActionList* codes_ = nullptr;
  std::int32_t segment_ = 0;
  bool reported_ = false;
  bool hooked_ = true;
  int actions_ = 0;
  Drawing drawing_;
};

// ---------------------------------------------------------------- loading

// Start-up's part that concerns gestures, through a program of its own:
// settings with their defaults, then both pattern files; then every
// application registers, in order, through the request it would send.
class Loader : NullPorts {
 public:
  explicit Loader(FileStore& files) : program(Ports(files)) {
    program.LoadAtStartup();
    const std::int32_t count = program.library.ApplicationCount();
    for (std::int32_t a = 1; a <= count; ++a) {
      // A name is sent in a 100-byte field; one that fills it has no zero.
      const std::string& name = program.library.Applications[a].Name;
      std::fill(shared_.begin(), shared_.end(), 0);
      const std::uint32_t window = 1000 + static_cast<std::uint32_t>(a);
      for (std::size_t i = 0; i < 4; ++i) shared_[i] = static_cast<std::uint8_t>(window >> (8 * i));
      std::copy_n(name.begin(), std::min(name.size(), kTextFieldSize), shared_.begin() + 4);
      program.router.MainWindowProc(MSG_EXTERNAL, 0, 0);
    }
    // A name that did not come back as itself was added as a new
    // application; it has no gestures.
    program.library.Applications.Resize(count);
  }

  Program program;

 private:
  std::span<const std::uint8_t> Bytes() override { return shared_; }

  std::vector<std::uint8_t> shared_ = std::vector<std::uint8_t>(kSharedMemorySize);
};

// ---------------------------------------------------------------- names

std::string Quote(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// The name of element `index` of `list`, with "#k" (its place among the
// elements of that name) when the name is not unique in the list.
template <class List>
std::string NameIn(const List& list, std::int32_t index) {
  const std::string& name = list[index].Name;
  int same = 0;
  int place = 0;
  for (std::int32_t i = 1; i <= list.Count(); ++i) {
    if (list[i].Name != name) continue;
    ++same;
    if (i == index) place = same;
  }
  std::string text = Quote(name);
  if (same > 1) {
    text += '#';
    text += std::to_string(place);
  }
  return text;
}

// ---------------------------------------------------------------- checking

struct Entry {
  GestureId id;
  const Gesture* gesture = nullptr;
  std::string subject;       // as printed
  std::string groupSubject;  // its group's, for a pattern
  bool isGroup = false;
  std::int32_t behaviour = 0;   // the group's
  std::int32_t kind = 0;        // an internal pattern's
  std::string badAction;        // why its Act On text cannot be carried out, if it cannot
  std::string registerProblem;  // why its application never registers, if it does not
};

class Checker {
 public:
  Checker(const Library& library, const Settings& settings) : library_(library), settings_(settings) { Collect(); }

  std::vector<std::string> Run() {
    for (const Entry& entry : entries_) Check(entry);
    return std::move(findings_);
  }

 private:
  void Collect() {
    std::int32_t g = 0;
    for (const GroupRecord& group : library_.InternalGroups) {
      ++g;
      const std::string groupSubject = "group " + NameIn(library_.InternalGroups, g);
      Add(MakeEntry({0, g, 0}, group, groupSubject, {}, group.Behaviour));
      std::int32_t p = 0;
      for (const PatternRecord& pattern : group.Patterns) {
        ++p;
        Entry entry = MakeEntry({0, g, p}, pattern, groupSubject + " pattern " + NameIn(group.Patterns, p),
                                groupSubject, group.Behaviour);
        entry.kind = pattern.Kind;
        if (pattern.Kind == 0) {
          const Action action = ParseAction(pattern.Data);
          if (action.kind == Action::Kind::kBad) entry.badAction = action.text;
        }
        Add(std::move(entry));
      }
    }
    std::int32_t a = 0;
    for (const ApplicationRecord& application : library_.Applications) {
      ++a;
      const std::string appSubject = "app " + NameIn(library_.Applications, a);
      std::string problem;
      if (application.Window == 0) {
        problem =
            application.Name.size() > kTextFieldSize
                ? "its name is longer than the " + std::to_string(kTextFieldSize) + " characters a registration carries"
                : "an earlier application has the same name and takes every registration";
      }
      g = 0;
      for (const ExternalGroupRecord& group : application.Groups) {
        ++g;
        const std::string groupSubject = appSubject + " group " + NameIn(application.Groups, g);
        Entry groupEntry = MakeEntry({a, g, 0}, group, groupSubject, {}, group.Behaviour);
        groupEntry.registerProblem = problem;
        Add(std::move(groupEntry));
        std::int32_t p = 0;
        for (const ExternalPatternRecord& pattern : group.Patterns) {
          ++p;
          Entry entry = MakeEntry({a, g, p}, pattern, groupSubject + " command " + NameIn(group.Patterns, p),
                                  groupSubject, group.Behaviour);
          entry.registerProblem = problem;
          Add(std::move(entry));
        }
      }
    }
  }

  static Entry MakeEntry(GestureId id, const Gesture& gesture, std::string subject, std::string groupSubject,
                         std::int32_t behaviour) {
    Entry entry;
    entry.id = id;
    entry.gesture = &gesture;
    entry.subject = std::move(subject);
    entry.groupSubject = std::move(groupSubject);
    entry.isGroup = id.p == 0;
    entry.behaviour = behaviour;
    return entry;
  }

  void Add(Entry entry) {
    index_[entry.id] = entries_.size();
    entries_.push_back(std::move(entry));
  }

  const Entry& Of(GestureId id) const { return entries_[index_.at(id)]; }

  static std::string Codes(const Gesture& gesture) { return "[" + ActionsToString(gesture.Actions) + "]"; }
  std::string Named(GestureId id) const {
    const Entry& entry = Of(id);
    return entry.subject + " " + Codes(*entry.gesture);
  }

  void Report(const Entry& entry, std::string_view verdict, const std::string& why,
              const std::optional<Drawing>& drawing) {
    std::string line = std::string(verdict) + ": " + entry.subject + " " + Codes(*entry.gesture) + ": " + why;
    if (drawing) {
      std::string runs;
      for (const Event& event : drawing->events) {
        if (!event.acted) continue;
        runs += (runs.empty() ? "" : ", ") + Of(event.who).subject;
      }
      line += "; runs: " + (runs.empty() ? std::string("nothing") : runs);
    }
    findings_.push_back(std::move(line));
  }

  static bool Acts(std::int32_t behaviour) { return behaviour == kBehaviourPopup || behaviour == kBehaviourDirect; }

  Drawing Draw(const Entry& entry, bool armOwnGroup) const {
    Bench bench(library_, settings_);
    return armOwnGroup ? bench.Draw(entry.gesture->Actions, entry.id.a, entry.id.g)
                       : bench.Draw(entry.gesture->Actions, 0, 0);
  }

  void Check(const Entry& entry) {
    const ActionList& codes = entry.gesture->Actions;
    const std::int32_t n = codes.Count();
    const std::pair<std::int32_t, std::int32_t> group{entry.id.a, entry.id.g};
    const bool popupPattern = !entry.isGroup && entry.behaviour == kBehaviourPopup;

    // What the gesture is, before anything is drawn. Whether it is drawn or
    // chosen from its group's menu, what it does only shows a message.
    if (!entry.badAction.empty()) {
      Report(entry, "bad-action", "its Act On text cannot be carried out: " + entry.badAction, {});
      return;
    }
    if (n == 0) {
      if (entry.isGroup) {
        if (!entry.registerProblem.empty()) {
          Report(entry, "unregistered", "its application never registers: " + entry.registerProblem, {});
        } else if (!Acts(entry.behaviour)) {
          Report(entry, "no-behaviour", NoBehaviour(entry), {});
        } else if (entry.behaviour == kBehaviourPopup) {
          Report(entry, "empty", "has no gesture, so its menu never shows and its Popup group is never armed", {});
        }
        // A Direct group needs no gesture: its patterns act without it.
        return;
      }
      const bool menu = menuShows_.count(group) != 0;
      Report(entry, "empty",
             menu ? "has no gesture; it runs only from the menu of " + entry.groupSubject
                  : "has no gesture, and the menu of " + entry.groupSubject + " never shows: it can never run",
             {});
      return;
    }
    for (std::int32_t k = 1; k <= n; ++k) {
      if (codes[k] < kDirectionCount) continue;
      Report(entry, "bad-code",
             "code " + std::to_string(codes[k]) + " at position " + std::to_string(k) +
                 " is no direction: no stroke is ever reported as it",
             {});
      return;
    }

    // Draw it as the user would, in the state they would be in: a
    // pattern of a Popup group with its group armed, if anything arms it.
    const bool armed = popupPattern && armable_.count(group) != 0;
    const Drawing drawing = Draw(entry, armed);
    bool fired = false;
    int firedAt = 0;
    for (const Event& event : drawing.events) {
      if (event.who == entry.id && event.acted && !fired) {
        fired = true;
        firedAt = event.stroke;
      }
    }
    if (entry.isGroup && fired) menuShows_.insert(group);
    if (entry.isGroup && entry.behaviour == kBehaviourPopup && fired && drawing.armedSource == entry.id.a &&
        drawing.armedGroup == entry.id.g) {
      armable_.insert(group);
    }

    if (drawing.failedStroke != 0) {
      const DirectionCode code = codes[drawing.failedStroke];
      std::string why = "stroke " + std::to_string(drawing.failedStroke) + " (" + DirectionName(code) + ") is ";
      why += drawing.strayCode >= 0 ? "recognised as " + std::to_string(drawing.strayCode) + " (" +
                                          DirectionName(static_cast<DirectionCode>(drawing.strayCode)) + ")"
                                    : std::string("never recognised");
      why += " with these settings";
      Report(entry, "undrawable", why, drawing);
      return;
    }
    if (!entry.registerProblem.empty()) {
      Report(entry, "unregistered", "its application never registers: " + entry.registerProblem, drawing);
      return;
    }
    if (!Acts(entry.behaviour)) {
      Report(entry, "no-behaviour", NoBehaviour(entry), drawing);
      return;
    }
    for (std::int32_t k = 2; k <= n; ++k) {
      if (codes[k] != codes[k - 1]) continue;
      Report(entry, "repeat",
             "code " + std::to_string(codes[k]) + " (" + DirectionName(codes[k]) + ") twice in a row, at positions " +
                 std::to_string(k - 1) + " and " + std::to_string(k) +
                 ", is one stroke: the matcher takes the second as a repeat of the first",
             drawing);
      return;
    }
    if (entry.id.a == 0 && !entry.isGroup && entry.kind != 0 && !fired) {
      Report(entry, "inert", "kind " + std::to_string(entry.kind) + " starts nothing", drawing);
      return;
    }
    if (popupPattern && !armed) {
      Report(
          entry, "unarmed",
          "its Popup group is never armed: drawing the gesture of " + entry.groupSubject + " does not leave it armed",
          drawing);
      return;
    }

    // Drawn and delivered: what the core did is the truth; find the rule.
    if (fired) {
      for (const Event& event : drawing.events) {
        if (!event.acted || event.who == entry.id || event.stroke >= firedAt) continue;
        Report(entry, "prefix",
               Named(event.who) + " fires first, at stroke " + std::to_string(event.stroke) + " of " +
                   std::to_string(n) + LeftArmed(entry, drawing),
               drawing);
        return;
      }
      for (const Event& event : drawing.events) {
        if (!event.acted || event.who == entry.id || event.stroke != firedAt) continue;
        // Both halves act on one stroke, and an external gesture passed
        // over for an earlier one completes on the stroke's next report.
        const Entry& other = Of(event.who);
        if (other.gesture->Actions == entry.gesture->Actions) {
          Report(entry, Same(entry, other),
                 "same gesture as " + Named(other.id) + "; both fire on the same stroke" + LeftArmed(entry, drawing),
                 drawing);
        } else {
          Report(entry, "together", Named(event.who) + " fires on the same stroke" + LeftArmed(entry, drawing),
                 drawing);
        }
        return;
      }
      return;  // fires as itself alone
    }
    Explain(entry, drawing);
  }

  static const char* Same(const Entry& entry, const Entry& other) {
    return other.isGroup == entry.isGroup ? "duplicate" : "group-equals-pattern";
  }

  static std::string NoBehaviour(const Entry& entry) {
    const std::string behaviour = "behaviour " + std::to_string(entry.behaviour) + " is neither Popup nor Direct";
    return entry.isGroup ? behaviour + ": its gesture does nothing and its patterns never act"
                         : "its group's " + behaviour + ", so it never acts";
  }

  std::string LeftArmed(const Entry& entry, const Drawing& drawing) const {
    if (!entry.isGroup || entry.behaviour != kBehaviourPopup) return {};
    if (drawing.armedSource == entry.id.a && drawing.armedGroup == entry.id.g) return {};
    return ", and the group is not left armed";
  }

  // Why a gesture that was drawn whole did not fire.
  void Explain(const Entry& entry, const Drawing& drawing) {
    const std::int32_t n = entry.gesture->ActionCount();
    const auto stroke = [n](int k) { return "at stroke " + std::to_string(k) + " of " + std::to_string(n); };

    // Recognition switched off on the way: the rest never arrived.
    if (drawing.switchedOff) {
      for (const Event& event : drawing.events) {
        if (!event.switchedOff) continue;
        Report(entry, "prefix",
               Named(event.who) + " fires first, " + stroke(event.stroke) + ", and switches recognition off", drawing);
        return;
      }
    }
    // Dispatched, but its group was disarmed by something that ran before
    // it: on an earlier stroke, or on the same one (the internal gesture's
    // action comes before the external one's).
    for (std::size_t i = 0; i < drawing.events.size(); ++i) {
      if (drawing.events[i].who != entry.id) continue;
      for (std::size_t j = 0; j < i; ++j) {
        const Event& before = drawing.events[j];
        if (!before.acted || before.who == entry.id) continue;
        const Entry& other = Of(before.who);
        if (before.stroke != drawing.events[i].stroke) {
          Report(entry, "prefix",
                 Named(other.id) + " fires first, " + stroke(before.stroke) + ", and disarms its group", drawing);
        } else if (other.gesture->Actions == entry.gesture->Actions) {
          Report(entry, Same(entry, other),
                 "same gesture as " + Named(other.id) +
                     ", which fires on the same stroke, just before it, and "
                     "disarms its group",
                 drawing);
        } else {
          Report(entry, "together",
                 Named(other.id) + " fires on the same stroke, just before it, and disarms its group", drawing);
        }
        return;
      }
    }

    if (entry.id.a == 0) {
      // Internal: every gesture is stepped on every stroke, and at the last
      // one the best-length rule passes it over for one that comes first
      // with the same codes or with more codes that start with them. (A
      // gesture of one code completes on entry, where nothing that is only
      // entering can outgrow it.)
      const ActionList& codes = entry.gesture->Actions;
      std::optional<GestureId> longer;
      for (const Entry& other : entries_) {
        if (other.id.a != 0 || !(other.id < entry.id)) continue;
        const ActionList& theirs = other.gesture->Actions;
        if (theirs.Count() < n || !std::equal(codes.begin(), codes.end(), theirs.begin())) continue;
        if (theirs.Count() == n) {
          Report(entry, Same(entry, other), "same gesture as " + Named(other.id) + ", which comes first", drawing);
          return;
        }
        if (!longer && n > 1) longer = other.id;
      }
      if (longer) {
        Report(entry, "shadowed",
               Named(*longer) +
                   " comes first and is still being drawn: a completed gesture runs only if it is "
                   "longer than every gesture before it",
               drawing);
        return;
      }
    } else {
      // External: the first external gesture to complete on a stroke runs
      // and the ones after it are not stepped with that stroke.
      for (const Event& event : drawing.events) {
        if (event.who.a == 0 || !(event.who < entry.id)) continue;
        if (event.stroke < n) {
          Report(entry, "prefix",
                 Named(event.who) + " completes first, " + stroke(event.stroke) + ", so it misses that stroke",
                 drawing);
          return;
        }
        const Entry& other = Of(event.who);
        if (other.gesture->Actions == entry.gesture->Actions) {
          Report(entry, Same(entry, other), "same gesture as " + Named(other.id) + ", which comes first", drawing);
        } else {
          Report(entry, "shadowed",
                 Named(other.id) +
                     " completes on the same stroke and comes first: of the external gestures the "
                     "first to complete runs",
                 drawing);
        }
        return;
      }
    }
    Report(entry, "lost", "the matcher does not choose it and no rule here explains why", drawing);
  }

  const Library& library_;
  const Settings& settings_;
  std::vector<Entry> entries_;
  std::map<GestureId, std::size_t> index_;
  std::set<std::pair<std::int32_t, std::int32_t>> menuShows_;  // groups whose gesture shows their menu
  std::set<std::pair<std::int32_t, std::int32_t>> armable_;    // Popup groups their gesture leaves armed
  std::vector<std::string> findings_;
};

}  // namespace

CheckReport CheckLibrary(FileStore& files) {
  CheckReport report;
  for (const char* name : {kPatternsFile, kExternalsFile, kSettingsFile}) {
    const ReadResult file = files.Read(name);
    if (file.status == ReadResult::Status::kFailed) {
      report.errors.push_back("cannot read " + files.PathOf(name) + ": " + file.reason);
    }
  }
  if (!report.errors.empty()) return report;

  Loader loader(files);
  // A file that stops early loads only what comes before; say so first.
  const auto stopsEarly = [&files](const char* name, auto read, auto list) {
    const ReadResult file = files.Read(name);
    return file.status == ReadResult::Status::kOk && !read(file.bytes, list);
  };
  if (stopsEarly(kPatternsFile, ReadInternalGroups, List<GroupRecord>())) {
    report.findings.push_back(std::string("damaged: file ") + Quote(kPatternsFile) +
                              ": it stops before its end; only what comes before is loaded and checked");
  }
  if (stopsEarly(kExternalsFile, ReadApplications, List<ApplicationRecord>())) {
    report.findings.push_back(std::string("damaged: file ") + Quote(kExternalsFile) +
                              ": it stops before its end; only what comes before is loaded and checked");
  }
  for (std::string& line : Checker(loader.program.library, loader.program.settings).Run()) {
    report.findings.push_back(std::move(line));
  }
  return report;
}

int RunCheck(FileStore& files, std::ostream& out, std::ostream& err) {
  const CheckReport report = CheckLibrary(files);
  for (const std::string& error : report.errors) err << "drovana-replay: " << error << "\n";
  if (!report.errors.empty()) return 2;
  for (const std::string& line : report.findings) out << line << "\n";
  out.flush();
  if (!out) return 2;
  return report.findings.empty() ? 0 : 1;
}

}  // namespace drovana::replay
