#include "replay/replay.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

namespace drovana::replay {

namespace {

// Every port prints what was asked of it, one line each.
class Printer {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}
  void Line(std::string_view text) { out_ << text << '\n'; }

 private:
  std::ostream& out_;
};

}  // namespace

struct Session::Ports : GestureTimer,
                        DebugTrace,
                        MessageBoxes,
                        InputPanel,
                        MenuPort,
                        ProcessStarter,
                        MessagePoster,
                        ForegroundPort,
                        EnableSwitch,
                        PatternTree,
                        SharedView,
                        PassedOn,
                        PausePort,
                        WindowActions,
                        HintDisplay,
                        TrailDisplay {
  Ports(std::ostream& stream, FileStore& store, Options replayOptions)
      : out(stream), files(store), options(replayOptions) {}

  Printer out;
  FileStore& files;
  Options options;

  // The gesture timer on a clock that only `wait` advances.
  std::int64_t now = 0;
  std::int64_t startedAt = 0;
  std::int32_t interval = 0;
  bool running = false;
  void Restart() override {
    running = true;
    startedAt = now;
  }
  void Stop() override { running = false; }
  void SetInterval(std::int32_t milliseconds) override { interval = milliseconds; }
  bool Due() const { return running && interval > 0 && now - startedAt >= interval; }

  void Clear() override { out.Line("clear"); }
  void Add(const TraceLine& line) override { out.Line("debug " + FormatTraceLine(line)); }
  // Apart, since the trace has a Clear of its own.
  struct Display : DirectionDisplay {
    explicit Display(Printer& printer) : out(printer) {}
    void ShowDirection(DirectionCode code) override { out.Line("direction " + std::to_string(code)); }
    void Clear() override { out.Line("direction clear"); }
    Printer& out;
  } display{out};

  MessageAnswer Show(std::string_view text, MessageIcon, MessageButtons buttons) override {
    std::string line = "message ";
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      line += (text[i] == '\r' || text[i] == '\n') ? std::string("\\n") : std::string(1, text[i]);
    }
    out.Line(line);
    whileOpen();
    return buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kYes;
  }

  // Runs what the trace has handled while a menu or message box waits, and
  // gives that menu's answer; nothing when the trace has none.
  std::function<std::optional<std::int32_t>()> whileOpen = [] { return std::optional<std::int32_t>(); };

  void ShowCoordinates(std::int32_t x, std::int32_t y) override { out.Line("coords " + FormatCoordinates(x, y)); }
  void ShowButton(MouseButton button, bool down) override {
    static const char* const kNames[] = {"left", "middle", "right"};
    out.Line(std::string("button ") + kNames[static_cast<int>(button)] + (down ? " down" : " up"));
  }

  // Menus: the entries as appended, answered from the `choose` queue.
  std::vector<std::vector<std::string>> menus;
  std::deque<std::int32_t> answers;
  Handle Create() override {
    menus.emplace_back();
    return menus.size();
  }
  void Append(Handle menu, std::uint32_t flags, std::int32_t, std::string_view text) override {
    menus[menu - 1].push_back((flags & kMenuSeparator) != 0 ? std::string() : std::string(text));
  }
  void Modify(Handle menu, std::int32_t position, std::uint32_t, std::int32_t, std::string_view text) override {
    auto& entries = menus[menu - 1];
    if (position >= 0 && static_cast<std::size_t>(position) < entries.size()) {
      entries[static_cast<std::size_t>(position)] = std::string(text);
    }
  }
  std::int32_t Track(Handle menu, WindowHandle) override {
    std::string line = "menu ";
    const auto& entries = menus[menu - 1];
    for (std::size_t i = 0; i < entries.size(); ++i) line += (i == 0 ? "" : "|") + entries[i];
    out.Line(line);
    std::int32_t answer = 0;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    } else if (const auto held = whileOpen()) {
      answer = *held;
    }
    out.Line("chosen " + std::to_string(answer));
    return answer;
  }
  void Destroy(Handle) override {}

  bool FileExists(std::string_view path) override {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), ec);
  }
  // Actions that failed in the recorded run (starts, links, keys, window
  // commands), with the reasons the program showed.
  std::deque<std::string> failures;
  std::optional<std::string> Failed() {
    if (failures.empty()) return std::nullopt;
    std::string reason = std::move(failures.front());
    failures.pop_front();
    return reason;
  }
  std::string Start(std::string_view, std::string_view commandLine) override {
    out.Line("run " + std::string(commandLine));
    if (auto reason = Failed()) return *reason;
    if (!options.exec) return {};
#ifdef _WIN32
    const std::string command = "start \"\" " + std::string(commandLine);
#else
    const std::string command = std::string(commandLine) + " &";
#endif
    if (std::system(command.c_str()) != 0) return "The command could not be started.";
    return {};
  }
  std::string Open(std::string_view target) override {
    out.Line("open " + std::string(target));
    if (auto reason = Failed()) return *reason;
    if (!options.exec) return {};
#ifdef _WIN32
    // In quotes for the command shell, which a quote in the link would end.
    for (const char c : target) {
      if (c == '"' || static_cast<unsigned char>(c) < 0x20) return "The link could not be opened.";
    }
    const std::string command = "start \"\" \"" + std::string(target) + "\"";
#else
    // Quoted whole, so that the link is one argument and nothing in it is
    // read by the shell.
    std::string quoted = "'";
    for (const char c : target) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string command = "xdg-open " + quoted + "' >/dev/null 2>&1 &";
#endif
    if (std::system(command.c_str()) != 0) return "The link could not be opened.";
    return {};
  }
  // Keys and window commands are printed, never carried out: the replay
  // has no window under the pointer.
  std::string SendKeys(ScreenPoint, std::span<const Chord> chords) override {
    out.Line("keys " + ChordsText(chords));
    return Failed().value_or("");
  }
  std::string Command(ScreenPoint, WindowCommand command) override {
    out.Line("window " + std::string(WindowCommandName(command)));
    return Failed().value_or("");
  }
  ScreenPoint Pointer() override { return {}; }

  // The hint, as its lines read.
  void ShowUnderWay(std::span<const GestureHint> hints) override {
    std::string line = "hint";
    for (std::size_t i = 0; i < hints.size(); ++i) line += (i == 0 ? " " : ", ") + HintText(hints[i]);
    out.Line(hints.empty() ? "hint none" : line);
  }
  void ShowRan(std::string_view name, std::int32_t) override { out.Line("hint ran " + std::string(name)); }

  // The trail: where it starts and ends; each piece drawn is a move the
  // output shows already.
  void Begin(ScreenPoint at) override { out.Line("trail begin " + std::to_string(at.x) + " " + std::to_string(at.y)); }
  void Extend(ScreenPoint) override {}
  void End() override { out.Line("trail end"); }

  void Post(WindowHandle window, std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override {
    out.Line("post " + std::to_string(window) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
             std::to_string(lParam));
  }

  WindowHandle TakeForeground() override {
    out.Line("foreground");
    return 0;
  }
  void GiveBack(WindowHandle) override { out.Line("foreground back"); }

  // The hook, installed by start-up and switched by "Enable Drovana".
  bool hooked = true;
  void SetEnabled(bool enabled) override {
    if (enabled == hooked) return;  // installing twice fails; removing none changes nothing
    hooked = enabled;
    out.Line(enabled ? "hook on" : "hook off");
  }

  void FillPatternTree() override { out.Line("tree"); }
  void ExternalRecordRemoved(std::int32_t, std::int32_t, std::int32_t) override { out.Line("tree"); }

  void Passed(Kind kind, Trigger button) override {
    out.Line(std::string(kind == Kind::kClick ? "pass click " : "pass press ") + std::string(TriggerName(button)));
  }

  std::vector<std::uint8_t> shared = std::vector<std::uint8_t>(kSharedMemorySize);
  std::span<const std::uint8_t> Bytes() override { return shared; }

  // The window in front as the trace's `program` and `fullscreen` lines
  // tell it: the recorded run wrote a change found at a first stroke or a
  // press before the event it was found in.
  FrontWindow front;
  FrontWindow FrontNow() override { return front; }
  void PauseChanged(const std::optional<std::string>& reason) override {
    out.Line(reason ? "pause " + *reason : std::string("resume"));
  }
};

Session::Session(FileStore& files, std::ostream& out, Options options)
    : ports_(std::make_unique<Ports>(out, files, options)),
      program_({.timer = *ports_,
                .trace = *ports_,
                .display = ports_->display,
                .messages = *ports_,
                .files = files,
                .panel = *ports_,
                .menus = *ports_,
                .processes = *ports_,
                .poster = *ports_,
                .foreground = *ports_,
                .enable = *ports_,
                .tree = *ports_,
                .sharedView = *ports_,
                .passed = *ports_,
                .pause = *ports_,
                .windows = *ports_,
                .hints = *ports_,
                .trail = *ports_}) {
  program_.dispatcher.mainWindow = 1;  // a window to own the menus
  ports_->whileOpen = [this] { return RunWhileOpen(); };
  program_.LoadAtStartup();
}

Session::~Session() = default;

namespace {

// Splits a line into blank-separated words; the last word may take the
// rest of the line (a name with blanks).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Words(std::string_view line, std::size_t count) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) break;
    if (words.size() + 1 == count) {
      std::size_t end = line.size();
      while (end > pos && IsBlank(line[end - 1])) --end;
      words.push_back(line.substr(pos, end - pos));
      break;
    }
    std::size_t end = pos;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::optional<std::int64_t> Integer(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

constexpr std::int64_t kMin32 = -2147483648LL;
constexpr std::int64_t kMax32 = 2147483647LL;
constexpr std::int64_t kMaxUnsigned32 = 4294967295LL;

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int64_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// A name as a client writes it: at most 99 characters and a zero byte.
void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  text = text.substr(0, kTextFieldSize - 1);
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

namespace {

bool IsNoInput(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

bool Session::NextLine(std::string& line) {
  if (reader_.ahead) {
    line = std::move(*reader_.ahead);
    reader_.ahead.reset();
    return true;
  }
  if (reader_.in == nullptr || !std::getline(*reader_.in, line)) return false;
  ++reader_.number;
  return true;
}

const std::string* Session::PeekLine() {
  std::string line;
  while (!reader_.ahead) {
    if (reader_.in == nullptr || !std::getline(*reader_.in, line)) return nullptr;
    ++reader_.number;
    if (!IsNoInput(line)) reader_.ahead = std::move(line);
  }
  return &*reader_.ahead;
}

std::optional<TraceError> Session::Run(std::istream& trace) {
  reader_ = {&trace, 0, std::nullopt};
  error_.reset();
  std::string line;
  std::optional<TraceError> error;
  while (!error && NextLine(line)) {
    error = RunLine(line, reader_.number);
    if (!error && error_) error = std::exchange(error_, std::nullopt);
  }
  reader_ = {};
  return error;
}

std::optional<std::int32_t> Session::RunWhileOpen() {
  const std::string* next = error_ ? nullptr : PeekLine();
  if (next == nullptr) return std::nullopt;
  const std::vector<std::string_view> head = Words(*next, 2);
  if (head.empty() || head[0] != "during") return std::nullopt;
  std::string line;
  NextLine(line);
  // Each wait runs inside the one before it: a trace cannot nest them
  // deeper than the stack holds.
  if (waiting_ >= kMostWaiting) {
    error_ = TraceError{reader_.number, "more than " + std::to_string(kMostWaiting) + " menus or boxes wait at once"};
    return 0;
  }
  ++waiting_;
  struct Leave {
    int& waiting;
    ~Leave() { --waiting; }
  } leave{waiting_};
  while (NextLine(line)) {
    const std::vector<std::string_view> words = Words(line, 3);
    if (!words.empty() && words[0] == "end") {
      const auto answer = words.size() == 2 ? Integer(words[1], kMin32, kMax32) : std::optional<std::int64_t>(0);
      if (!answer || words.size() > 2) {
        error_ = TraceError{reader_.number, "expected \"end\" or \"end N\""};
        return 0;
      }
      return static_cast<std::int32_t>(*answer);
    }
    if (auto error = RunLine(line, reader_.number)) error_ = std::move(error);
    if (error_) return 0;
  }
  return 0;  // the trace ended while it waited
}

std::optional<TraceError> Session::RunLine(std::string_view line, int number) {
  const std::vector<std::string_view> head = Words(line, 2);
  if (head.empty() || head[0][0] == '#') return std::nullopt;
  const std::string_view verb = head[0];
  const auto fail = [number](std::string message) { return TraceError{number, std::move(message)}; };
  Ports& ports = *ports_;
  MessageRouter& router = program_.router;

  if (verb == "move") {
    const auto words = Words(line, 3);
    const auto x = words.size() == 3 ? Integer(words[1], kMin32, kMax32) : std::nullopt;
    const auto y = words.size() == 3 ? Integer(words[2], kMin32, kMax32) : std::nullopt;
    if (!x || !y) return fail("expected \"move X Y\"");
    lastX_ = static_cast<std::int32_t>(*x);
    lastY_ = static_cast<std::int32_t>(*y);
    // With the hook removed no mouse event reaches the program.
    if (ports.hooked) Handle(MSG_MOUSE_MOVE, lastX_, lastY_);
    return std::nullopt;
  }
  if (verb == "down" || verb == "up") {
    const auto words = Words(line, 2);
    const bool down = verb == "down";
    struct Input {
      std::string_view name;
      std::uint32_t down;
      std::uint32_t up;
      std::int32_t wParam;  // a key's number; a button's is its position
    };
    static constexpr Input kInputs[] = {
        {"left", MSG_LEFT_DOWN, MSG_LEFT_UP, -1},    {"middle", MSG_MIDDLE_DOWN, MSG_MIDDLE_UP, -1},
        {"right", MSG_RIGHT_DOWN, MSG_RIGHT_UP, -1}, {"x1", MSG_X1_DOWN, MSG_X1_UP, -1},
        {"x2", MSG_X2_DOWN, MSG_X2_UP, -1},          {"ctrl", MSG_KEY_DOWN, MSG_KEY_UP, 0},
        {"shift", MSG_KEY_DOWN, MSG_KEY_UP, 1},      {"alt", MSG_KEY_DOWN, MSG_KEY_UP, 2},
    };
    const Input* input = nullptr;
    for (const Input& candidate : kInputs) {
      if (words.size() == 2 && words[1] == candidate.name) input = &candidate;
    }
    if (input == nullptr) return fail("expected \"" + std::string(verb) + " left|middle|right|x1|x2|ctrl|shift|alt\"");
    const std::uint32_t message = down ? input->down : input->up;
    if (ports.hooked) Handle(message, input->wParam < 0 ? lastX_ : input->wParam, input->wParam < 0 ? lastY_ : 0);
    return std::nullopt;
  }
  if (verb == "wait") {
    const auto words = Words(line, 2);
    const auto ms = words.size() == 2 ? Integer(words[1], 0, kMax32) : std::nullopt;
    if (!ms) return fail("expected \"wait MS\" with MS from 0");
    ports.now += *ms;
    if (ports.Due()) program_.recognizer.theTimer_Timer();
    router.Tick(ports.now);
    return std::nullopt;
  }
  if (verb == "choose") {
    const auto words = Words(line, 2);
    const auto n = words.size() == 2 ? Integer(words[1], kMin32, kMax32) : std::nullopt;
    if (!n) return fail("expected \"choose N\"");
    ports.answers.push_back(static_cast<std::int32_t>(*n));
    return std::nullopt;
  }
  if (verb == "fail") {
    const auto words = Words(line, 2);
    if (words.size() != 2) return fail("expected \"fail REASON\"");
    ports.failures.emplace_back(words[1]);
    return std::nullopt;
  }
  if (verb == "during" || verb == "end") {
    // Nothing waits for them here: the recorded menu or box did not open
    // in this run (other files, other answers), and what was handled while
    // it waited runs as it comes.
    const auto words = Words(line, 3);
    const bool valid = verb == "during" ? words.size() == 1
                                        : words.size() == 1 || (words.size() == 2 && Integer(words[1], kMin32, kMax32));
    if (!valid) return fail(verb == "during" ? "expected \"during\"" : "expected \"end\" or \"end N\"");
    return std::nullopt;
  }
  if (verb == "prefer" || verb == "unprefer") {
    const bool add = verb == "prefer";
    const auto words = Words(line, 2);
    const std::size_t equals = words.size() == 2 ? words[1].find('=') : std::string_view::npos;
    const auto key = equals == std::string_view::npos ? std::string_view() : words[1].substr(0, equals);
    const auto value = equals == std::string_view::npos ? std::string_view() : words[1].substr(equals + 1);
    if (equals == std::string_view::npos ||
        !(add ? program_.SetPreference(key, value) : program_.RemovePreference(key, value))) {
      return fail(add ? "expected \"prefer KEY=VALUE\" with a key of preferences.ini"
                      : "expected \"unprefer KEY=VALUE\" with a list key of preferences.ini");
    }
    return std::nullopt;
  }
  if (verb == "program" || verb == "fullscreen") {
    if (auto error = ReadFront(line, number)) return error;
    // A `program` line and the `fullscreen` line right after it tell of one
    // window in front: taken together, the pause changes once.
    const std::string* ahead = verb == "program" ? PeekLine() : nullptr;
    if (ahead != nullptr && Words(*ahead, 2)[0] == "fullscreen") {
      std::string next;
      NextLine(next);
      if (auto error = ReadFront(next, reader_.number)) return error;
    }
    router.SetFront(ports.front);
    return std::nullopt;
  }
  if (verb == "paused-press") {
    if (Words(line, 2).size() != 1) return fail("expected \"paused-press\"");
    Handle(MSG_TRIGGER_PAUSED, 0, 0);
    return std::nullopt;
  }
  if (verb == "enable") {
    const auto words = Words(line, 2);
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) return fail("expected \"enable on|off\"");
    ports.SetEnabled(words[1] == "on");
    return std::nullopt;
  }
  if (verb == "app") {
    const auto words = Words(line, 3);
    const auto window = words.size() == 3 ? Integer(words[1], kMin32, kMax32) : std::nullopt;
    if (!window) return fail("expected \"app HWND NAME\"");
    std::fill(ports.shared.begin(), ports.shared.end(), 0);
    PutWord(ports.shared, 0, *window);
    PutText(ports.shared, 4, words[2]);
    Handle(MSG_EXTERNAL, 0, 0);
    return std::nullopt;
  }
  if (verb == "command" || verb == "uncommand") {
    const bool add = verb == "command";
    const auto words = Words(line, add ? 6 : 3);
    const std::size_t names = add ? 5 : 2;
    const auto window = words.size() == names + 1 ? Integer(words[1], kMin32, kMax32) : std::nullopt;
    const auto message = add && window ? Integer(words[2], kMin32, kMaxUnsigned32) : std::optional<std::int64_t>(0);
    const auto wParam = add && window ? Integer(words[3], kMin32, kMax32) : std::optional<std::int64_t>(0);
    const auto lParam = add && window ? Integer(words[4], kMin32, kMax32) : std::optional<std::int64_t>(0);
    const std::size_t bar = window ? words[names].find('|') : std::string_view::npos;
    if (!window || !message || !wParam || !lParam || bar == std::string_view::npos) {
      return fail(add ? "expected \"command HWND MESSAGE WPARAM LPARAM GROUP|PATTERN\""
                      : "expected \"uncommand HWND GROUP|PATTERN\"");
    }
    std::fill(ports.shared.begin(), ports.shared.end(), 0);
    PutWord(ports.shared, 0, *window);
    PutText(ports.shared, 4, words[names].substr(0, bar));
    PutText(ports.shared, 104, words[names].substr(bar + 1));
    PutWord(ports.shared, 204, *wParam);
    PutWord(ports.shared, 208, *lParam);
    PutWord(ports.shared, 212, *message);
    Handle(MSG_EXTERNAL, add ? 1 : 2, 0);
    return std::nullopt;
  }
  if (verb == "request") {
    const auto words = Words(line, 3);
    const auto wParam = words.size() >= 2 ? Integer(words[1], kMin32, kMax32) : std::nullopt;
    const std::string_view hex = words.size() == 3 ? words[2] : std::string_view();
    const bool even = hex.size() % 2 == 0 && hex.size() / 2 <= kSharedMemorySize;
    const auto digit = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    bool valid = wParam && even;
    for (char c : hex) valid = valid && digit(c) >= 0;
    if (!valid) return fail("expected \"request WPARAM HEX\" with at most 1000 bytes of hexadecimal");
    std::fill(ports.shared.begin(), ports.shared.end(), 0);
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      ports.shared[i] = static_cast<std::uint8_t>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
    }
    Handle(MSG_EXTERNAL, static_cast<std::int32_t>(*wParam), 0);
    return std::nullopt;
  }
  return fail("unknown line \"" + std::string(verb) + "\"");
}

std::optional<TraceError> Session::ReadFront(std::string_view line, int number) {
  const auto words = Words(line, 2);
  if (words[0] == "program") {
    if (words.size() != 2) return TraceError{number, "expected \"program NAME\""};
    ports_->front.program = std::string(words[1]);
    return std::nullopt;
  }
  if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
    return TraceError{number, "expected \"fullscreen on|off\""};
  }
  ports_->front.fullscreen = words[1] == "on";
  return std::nullopt;
}

void Session::Handle(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
  program_.router.SetTime(ports_->now);
  program_.router.MainWindowProc(message, wParam, lParam);
}

void Session::Save() { program_.SaveAtShutdown(); }

}  // namespace drovana::replay
