// Any bytes, read as either pattern file: no crash, no hang, and what a
// save of the loaded library writes loads completely to the same library.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/pattern_files.h"

namespace {

template <class List, class Read, class Write>
void RoundTrip(std::string_view bytes, Read read, Write write) {
  List loaded;
  read(bytes, loaded);
  const std::string saved = write(loaded);
  List reloaded;
  if (!read(saved, reloaded) || !(reloaded == loaded) || write(reloaded) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using namespace drovana;
  RoundTrip<List<GroupRecord>>(bytes, ReadInternalGroups, WriteInternalGroups);
  RoundTrip<List<ApplicationRecord>>(bytes, ReadApplications, WriteApplications);
  return 0;
}
