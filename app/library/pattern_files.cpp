#include "library/pattern_files.h"

#include "common/number_text.h"
#include "library/line_reader.h"

namespace drovana {

namespace {

void ReadPattern(LineReader& in, PatternRecord& pattern) {
  pattern.Name = in.Text();
  pattern.Kind = in.Number();
  pattern.Data = in.Text();
  pattern.Disable = in.Number();
  in.Actions(pattern.Actions);
}

void ReadPattern(LineReader& in, ExternalPatternRecord& pattern) {
  pattern.Name = in.Text();
  pattern.Message = in.Number();
  pattern.WParam = in.Number();
  pattern.LParam = in.Number();
  in.Actions(pattern.Actions);
}

// The group lines after its name: behaviour, gesture, patterns.
template <class Group>
void ReadGroupBody(LineReader& in, Group& group) {
  group.Behaviour = in.Number();
  in.Actions(group.Actions);
  group.Patterns.Resize(in.Count());
  for (auto& pattern : group.Patterns) ReadPattern(in, pattern);
}

}  // namespace

bool ReadInternalGroups(std::string_view bytes, List<GroupRecord>& groups) {
  LineReader in(bytes);
  try {
    std::string name;
    while (in.NextRecord(name)) {
      GroupRecord& group = groups.Append();
      group.Name = std::move(name);
      ReadGroupBody(in, group);
    }
  } catch (const LineReader::Stop&) {
    return false;
  }
  return true;
}

bool ReadApplications(std::string_view bytes, List<ApplicationRecord>& applications) {
  LineReader in(bytes);
  try {
    std::string name;
    while (in.NextRecord(name)) {
      ApplicationRecord& application = applications.Append();
      application.Name = std::move(name);
      application.Groups.Resize(in.Count());
      for (ExternalGroupRecord& group : application.Groups) {
        group.Name = in.Text();
        ReadGroupBody(in, group);
      }
    }
  } catch (const LineReader::Stop&) {
    return false;
  }
  return true;
}

namespace {

class LineWriter {
 public:
  void Text(std::string_view text) { Line(SingleLine(text)); }
  void TopLevelName(std::string_view name) { Text(name.empty() ? std::string_view(kUnnamedRecord) : name); }
  void Number(std::int32_t value) { Line(FormatNumberLine(value)); }
  void Actions(const ActionList& actions) { Line(ActionsToString(actions)); }
  std::string Take() { return std::move(out_); }

 private:
  void Line(std::string_view line) {
    out_ += line;
    out_ += "\r\n";
  }
  std::string out_;
};

void WritePattern(LineWriter& out, const PatternRecord& pattern) {
  out.Text(pattern.Name);
  out.Number(pattern.Kind);
  out.Text(pattern.Data);
  out.Number(pattern.Disable);
  out.Actions(pattern.Actions);
}

void WritePattern(LineWriter& out, const ExternalPatternRecord& pattern) {
  out.Text(pattern.Name);
  out.Number(pattern.Message);
  out.Number(pattern.WParam);
  out.Number(pattern.LParam);
  out.Actions(pattern.Actions);
}

template <class Group>
void WriteGroupBody(LineWriter& out, const Group& group) {
  out.Number(group.Behaviour);
  out.Actions(group.Actions);
  out.Number(group.PatternCount());
  for (const auto& pattern : group.Patterns) WritePattern(out, pattern);
}

}  // namespace

std::string WriteInternalGroups(const List<GroupRecord>& groups) {
  LineWriter out;
  for (const GroupRecord& group : groups) {
    out.TopLevelName(group.Name);
    WriteGroupBody(out, group);
  }
  return out.Take();
}

std::string WriteApplications(const List<ApplicationRecord>& applications) {
  LineWriter out;
  for (const ApplicationRecord& application : applications) {
    out.TopLevelName(application.Name);
    out.Number(application.GroupCount());
    for (const ExternalGroupRecord& group : application.Groups) {
      out.Text(group.Name);
      WriteGroupBody(out, group);
    }
  }
  return out.Take();
}

void PatternFiles::LoadPatterns(Library& library) {
  const auto load = [this](const char* name, auto& list, auto read) {
    const ReadResult file = store_.Read(name);
    if (file.status == ReadResult::Status::kMissing) return false;
    return file.status == ReadResult::Status::kFailed || !read(file.bytes, list);
  };
  keepPatterns_ = load(kPatternsFile, library.InternalGroups, ReadInternalGroups);
  keepExternals_ = load(kExternalsFile, library.Applications, ReadApplications);
}

std::vector<SaveFailure> PatternFiles::SavePatterns(const Library& library) {
  std::vector<SaveFailure> failures;
  Save(kPatternsFile, WriteInternalGroups(library.InternalGroups), keepPatterns_, failures);
  Save(kExternalsFile, WriteApplications(library.Applications), keepExternals_, failures);
  return failures;
}

void PatternFiles::Save(const std::string& name, std::string_view bytes, bool& keepCopy,
                        std::vector<SaveFailure>& failures) {
  if (keepCopy && store_.Exists(name)) {
    const std::string reason = KeepCopy(name);
    if (!reason.empty()) {
      failures.push_back({store_.PathOf(name), "it did not load completely and no copy of it could be kept (" + reason +
                                                   "), so it was left as it was"});
      return;
    }
  }
  keepCopy = false;
  const std::string reason = store_.Write(name, bytes);
  if (!reason.empty()) failures.push_back({store_.PathOf(name), reason});
}

std::string PatternFiles::KeepCopy(const std::string& name) {
  // Never over an earlier copy: that one may hold another lost remainder.
  for (int n = 1; n < 1000; ++n) {
    const std::string copy = name + ".bak" + std::to_string(n);
    if (!store_.Exists(copy)) return store_.CopyToNew(name, copy);
  }
  return "too many earlier copies";
}

}  // namespace drovana
