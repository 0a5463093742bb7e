// drovana-replay: runs a trace of mouse events and requests through the
// recognition core and prints every effect the program would have.
#include <fstream>
#include <iostream>
#include <string>

#include "replay/replay.h"

namespace {

constexpr const char* kUsage =
    "usage: drovana-replay [--dir DIR] [--save] [--exec] [TRACE]\n"
    "  Starts like Drovana in DIR (default: the current directory), reads the\n"
    "  trace from TRACE or standard input and prints every effect.\n"
    "  --save  end like an accepted exit: write the pattern and settings files\n"
    "  --exec  really start the command lines that patterns run\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  std::string tracePath;
  bool save = false;
  drovana::replay::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--save") {
      save = true;
    } else if (arg == "--exec") {
      options.exec = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && tracePath.empty()) {
      tracePath = arg;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  std::ifstream file;
  if (!tracePath.empty()) {
    file.open(tracePath, std::ios::binary);
    if (!file) {
      std::cerr << "drovana-replay: cannot open " << tracePath << "\n";
      return 2;
    }
  }
  std::ios::sync_with_stdio(false);
  drovana::DirectoryStore files(dir);
  drovana::replay::Session session(files, std::cout, options);
  if (const auto error = session.Run(tracePath.empty() ? std::cin : file)) {
    std::cout.flush();
    std::cerr << "drovana-replay: line " << error->line << ": " << error->message << "\n";
    return 1;
  }
  if (save) session.Save();
  std::cout.flush();
  return std::cout ? 0 : 1;
}
