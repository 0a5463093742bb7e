// The library on disk: the internal groups in "patterns.ini", the external
// applications in "externals.ini". One field per line, CR LF line ends, no
// headers: a record is as many lines as its shape says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/file_store.h"
#include "library/library.h"

namespace drovana {

inline constexpr const char* kPatternsFile = "patterns.ini";
inline constexpr const char* kExternalsFile = "externals.ini";

// Appends the records in `bytes` to the list. Returns false when the text
// stopped before its end: a record cut short, a number that does not fit 32
// bits, or a count larger than the lines left. Everything read up to there
// stays, including a partly read record.
bool ReadInternalGroups(std::string_view bytes, List<GroupRecord>& groups);
bool ReadApplications(std::string_view bytes, List<ApplicationRecord>& applications);

// Writes the records so that the readers above give them back. A top-level
// record without a name would be skipped as an empty line, so it is written
// under kUnnamedRecord instead.
std::string WriteInternalGroups(const List<GroupRecord>& groups);
std::string WriteApplications(const List<ApplicationRecord>& applications);

inline constexpr const char* kUnnamedRecord = "(unnamed)";

class PatternFiles {
 public:
  explicit PatternFiles(FileStore& store) : store_(store) {}

  // Loads both files into an empty library, each on its own: a missing or
  // damaged "patterns.ini" does not keep "externals.ini" from loading.
  // Silent: a missing file is a first run, a damaged one loads what it can.
  void LoadPatterns(Library& library);

  // Replaces both files. A file that did not load to its end is first
  // copied beside itself as "<name>.bak1" (or the first free .bakN), so the
  // part that could not be read is not lost; if that copy fails, the file
  // is left as it is. Returns the files that could not be written.
  std::vector<SaveFailure> SavePatterns(const Library& library);

 private:
  std::string KeepCopy(const std::string& name);
  void Save(const std::string& name, std::string_view bytes, bool& keepCopy, std::vector<SaveFailure>& failures);

  FileStore& store_;
  bool keepPatterns_ = false;
  bool keepExternals_ = false;
};

}  // namespace drovana
