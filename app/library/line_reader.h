// Reads the line-per-field files. A line ends at CR LF or at a lone CR; a
// lone LF inside a line is taken as a blank, since no field holds a line
// break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/library.h"

namespace drovana {

std::vector<std::string_view> SplitLines(std::string_view bytes);

class LineReader {
 public:
  // Thrown when the text cannot go on: the end came in the middle of a
  // record, or a line does not hold what its place requires.
  struct Stop {
    const char* reason;
  };

  explicit LineReader(std::string_view bytes) : lines_(SplitLines(bytes)) {}

  bool AtEnd() const { return next_ >= lines_.size(); }
  std::size_t LinesLeft() const { return lines_.size() - next_; }

  // Skips empty lines, then takes the first line of a top-level record.
  // False at the end of the text.
  bool NextRecord(std::string& name);

  std::string Text();
  std::int32_t Number();  // rounded, halves to even; Stop when out of 32 bits
  void Actions(ActionList& actions);
  // A count of nested records. Stop when negative, or larger than the lines
  // left: every nested record takes lines, and a damaged count would
  // otherwise allocate billions of records.
  std::int32_t Count();
  // The raw line, for callers with their own reading rules.
  std::string_view Line();

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

}  // namespace drovana
