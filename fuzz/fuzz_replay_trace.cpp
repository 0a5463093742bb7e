// Any bytes as a replay trace, run against a small library held in memory:
// no crash, no hang, no sanitizer report, whatever the lines say.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "replay/replay.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovana;
  MemoryStore files;
  files.files["patterns.ini"] =
      "Web\r\n 1 \r\n0\r\n 2 \r\nMail\r\n 0 \r\nmail.exe\r\n 1 \r\n2\r\nNotes\r\n 0 \r\n\r\n 0 \r\n31\r\n"
      "Quick\r\n 2 \r\n1\r\n 1 \r\nOne\r\n 0 \r\none.exe\r\n 0 \r\n3\r\n";
  files.files["externals.ini"] =
      "Player\r\n 1 \r\nTransport\r\n 2 \r\n2\r\n 1 \r\nNext\r\n 1034 \r\n 1 \r\n 0 \r\n31\r\n";
  NullBuffer buffer;
  std::ostream out(&buffer);
  replay::Session session(files, out, {});
  std::istringstream trace(std::string(reinterpret_cast<const char*>(data), size));
  session.Run(trace);
  session.Save();
  return 0;
}
