#include "forms/recorder.h"

#include <algorithm>
#include <utility>

#include "actions/external.h"
#include "input/message_router.h"

namespace drovana {

TraceRecorder::TraceRecorder(TextSink& sink, std::int64_t start) : sink_(sink), last_(start) {
  sink_.WriteLine("# recorded by Drovana: replay with drovana-replay --dir <Drovana's folder> <this file>");
}

std::string TraceRecorder::EventLine(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                                     std::span<const std::uint8_t> shared) {
  switch (message) {
    case MSG_MOUSE_MOVE:
      return "move " + std::to_string(wParam) + " " + std::to_string(lParam);
    case MSG_LEFT_DOWN:
      return "down left";
    case MSG_LEFT_UP:
      return "up left";
    case MSG_MIDDLE_DOWN:
      return "down middle";
    case MSG_MIDDLE_UP:
      return "up middle";
    case MSG_RIGHT_DOWN:
      return "down right";
    case MSG_RIGHT_UP:
      return "up right";
    case MSG_X1_DOWN:
      return "down x1";
    case MSG_X1_UP:
      return "up x1";
    case MSG_X2_DOWN:
      return "down x2";
    case MSG_X2_UP:
      return "up x2";
    case MSG_TRIGGER_PAUSED:
      return "paused-press";
    case MSG_KEY_DOWN:
    case MSG_KEY_UP: {
      if (wParam < 0 || wParam > 2) return {};
      return std::string(message == MSG_KEY_DOWN ? "down " : "up ") +
             std::string(TriggerName(TriggerOf(static_cast<TriggerKey>(wParam))));
    }
    case MSG_EXTERNAL: {
      // The longest request is all a handler reads; the replay zeroes the
      // rest, so trailing zero bytes need not be written.
      std::size_t size = std::min(shared.size(), kPatternRequestSize);
      while (size > 0 && shared[size - 1] == 0) --size;
      static const char kDigits[] = "0123456789abcdef";
      std::string line = "request " + std::to_string(wParam) + " ";
      for (std::size_t i = 0; i < size; ++i) {
        line += kDigits[shared[i] >> 4];
        line += kDigits[shared[i] & 15];
      }
      if (size == 0) line += "00";
      return line;
    }
    default:
      return {};
  }
}

void TraceRecorder::Wait(std::int64_t now, std::vector<std::string>& lines) {
  if (now > last_) lines.push_back("wait " + std::to_string(now - last_));
  if (now > last_) last_ = now;
}

void TraceRecorder::Emit(std::vector<std::string> lines) {
  if (open_.empty()) {
    for (const std::string& line : lines) sink_.WriteLine(line);
    return;
  }
  Frame& frame = open_.back();
  std::vector<std::string>& to =
      !frame.modals.empty() && frame.modals.back().open ? frame.modals.back().lines : frame.later;
  to.insert(to.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

void TraceRecorder::BeginEvent(std::int64_t now, std::string line) {
  Frame frame;
  Wait(now, frame.lines);
  frame.event = std::move(line);
  open_.push_back(std::move(frame));
}

void TraceRecorder::ModalOpened() {
  if (open_.empty()) return;  // a menu or box that no input opened
  open_.back().modals.push_back({});
}

void TraceRecorder::Close(bool menu, std::int32_t answer) {
  if (open_.empty()) return;
  std::vector<Modal>& modals = open_.back().modals;
  // A menu answered without having been announced waited for nothing.
  if (modals.empty() || !modals.back().open) modals.push_back({});
  Modal& modal = modals.back();
  modal.menu = menu;
  modal.answer = answer;
  modal.open = false;
}

void TraceRecorder::MenuAnswered(std::int32_t id) { Close(true, id); }

void TraceRecorder::BoxClosed() { Close(false, 0); }

void TraceRecorder::StartFailed(std::string_view reason) {
  if (open_.empty()) return;
  // One line: the system's text ends in a line break, and has no other.
  std::string text(reason);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  open_.back().lines.push_back("fail " + (text.empty() ? std::string("?") : text));
}

void TraceRecorder::EndEvent() {
  if (open_.empty()) return;
  Frame frame = std::move(open_.back());
  open_.pop_back();
  std::vector<std::string> lines = std::move(frame.lines);
  const bool inside =
      std::any_of(frame.modals.begin(), frame.modals.end(), [](const Modal& modal) { return !modal.lines.empty(); });
  if (!inside) {
    // The replay answers a menu from the queue of `choose` lines; a box
    // needs no answer.
    for (const Modal& modal : frame.modals) {
      if (modal.menu) lines.push_back("choose " + std::to_string(modal.answer));
    }
    lines.push_back(std::move(frame.event));
  } else {
    lines.push_back(std::move(frame.event));
    for (Modal& modal : frame.modals) {
      lines.push_back("during");
      lines.insert(lines.end(), std::make_move_iterator(modal.lines.begin()),
                   std::make_move_iterator(modal.lines.end()));
      lines.push_back(modal.menu ? "end " + std::to_string(modal.answer) : "end");
    }
  }
  lines.insert(lines.end(), std::make_move_iterator(frame.later.begin()), std::make_move_iterator(frame.later.end()));
  Emit(std::move(lines));
}

void TraceRecorder::TimedOut(std::int64_t now) {
  std::vector<std::string> lines;
  Wait(now, lines);
  Emit(std::move(lines));
}

void TraceRecorder::Preferred(std::int64_t now, std::string_view key, std::string_view value, bool removed) {
  std::vector<std::string> lines;
  Wait(now, lines);
  lines.push_back((removed ? "unprefer " : "prefer ") + std::string(key) + "=" + std::string(value));
  Emit(std::move(lines));
}

void TraceRecorder::Noted(std::int64_t now, std::vector<std::string> lines) {
  if (!open_.empty() && (open_.back().modals.empty() || !open_.back().modals.back().open)) {
    std::vector<std::string>& before = open_.back().lines;
    before.insert(before.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    return;
  }
  std::vector<std::string> all;
  Wait(now, all);
  all.insert(all.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  Emit(std::move(all));
}

void TraceRecorder::Enabled(std::int64_t now, bool on) {
  std::vector<std::string> lines;
  Wait(now, lines);
  lines.push_back(on ? "enable on" : "enable off");
  Emit(std::move(lines));
}

std::int32_t RecordingMenus::Track(Handle menu, WindowHandle owner) {
  recorder_.ModalOpened();
  const std::int32_t id = menus_.Track(menu, owner);
  recorder_.MenuAnswered(id);
  return id;
}

namespace {

std::string Recorded(TraceRecorder& recorder, std::string error) {
  if (!error.empty()) recorder.StartFailed(error);
  return error;
}

}  // namespace

std::string RecordingProcesses::Start(std::string_view program, std::string_view commandLine) {
  return Recorded(recorder_, processes_.Start(program, commandLine));
}

std::string RecordingProcesses::Open(std::string_view target) { return Recorded(recorder_, processes_.Open(target)); }

std::string RecordingWindows::SendKeys(ScreenPoint at, std::span<const Chord> chords) {
  return Recorded(recorder_, windows_.SendKeys(at, chords));
}

std::string RecordingWindows::Command(ScreenPoint at, WindowCommand command) {
  return Recorded(recorder_, windows_.Command(at, command));
}

MessageAnswer RecordingMessageBoxes::Show(std::string_view text, MessageIcon icon, MessageButtons buttons) {
  recorder_.ModalOpened();
  const MessageAnswer answer = messages_.Show(text, icon, buttons);
  recorder_.BoxClosed();
  return answer;
}

}  // namespace drovana
