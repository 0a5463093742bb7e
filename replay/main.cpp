// drovana-replay: runs a trace of mouse events and requests through the
// recognition core and prints every effect the program would have; with
// --check, draws every gesture of a library and reports those that cannot
// fire as themselves.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "replay/check.h"
#include "replay/replay.h"

namespace {

constexpr const char* kUsage =
    "usage: drovana-replay [--dir DIR] [--save] [--exec] [TRACE]\n"
    "       drovana-replay --check DIR\n"
    "  Starts like Drovana in DIR (default: the current directory), reads the\n"
    "  trace from TRACE or standard input and prints every effect.\n"
    "  --save  end like an accepted exit: write the pattern and settings files\n"
    "  --exec  really start the command lines that patterns run\n"
    "  --check draw every gesture of the library in DIR and report, one line\n"
    "          each, those that cannot fire as themselves (exit status 1)\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  std::string tracePath;
  std::string checkDir;
  bool check = false;
  bool others = false;  // any option that only a replay takes
  bool save = false;
  drovana::replay::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check" && i + 1 < argc && !check) {
      check = true;
      checkDir = argv[++i];
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
      others = true;
    } else if (arg == "--save") {
      save = true;
      others = true;
    } else if (arg == "--exec") {
      options.exec = true;
      others = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && tracePath.empty()) {
      tracePath = arg;
      others = true;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (check) {
    if (others) {
      std::cerr << kUsage;
      return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(checkDir, ec)) {
      std::cerr << "drovana-replay: cannot read " << checkDir << ": not a directory\n";
      return 2;
    }
    drovana::DirectoryStore files(checkDir);
    return drovana::replay::RunCheck(files, std::cout, std::cerr);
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
