// The files of one directory, as bytes. The program uses its own directory;
// tests use a temporary one, or a fake that fails on purpose.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace drovana {

struct ReadResult {
  enum class Status { kOk, kMissing, kFailed };
  Status status = Status::kMissing;
  std::string bytes;
  std::string reason;  // the system's words, when kFailed
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  virtual ReadResult Read(const std::string& name) = 0;
  // Replaces the file as a whole or not at all. Returns the system's reason
  // for a failure, empty on success.
  virtual std::string Write(const std::string& name, std::string_view bytes) = 0;
  // Copies `from` to the new file `to`; fails when `to` already exists.
  virtual std::string CopyToNew(const std::string& from, const std::string& to) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // The full path, for messages.
  virtual std::string PathOf(const std::string& name) = 0;
};

struct SaveFailure {
  std::string path;
  std::string reason;
};

// What the user is told about a file that could not be written.
std::string SaveFailureText(const SaveFailure& failure);

class DirectoryStore : public FileStore {
 public:
  explicit DirectoryStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

  ReadResult Read(const std::string& name) override;
  std::string Write(const std::string& name, std::string_view bytes) override;
  std::string CopyToNew(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& name) override;
  std::string PathOf(const std::string& name) override;

 private:
  std::filesystem::path directory_;
};

// Files held in memory: for running the core where no directory should be
// touched (fuzzing, tests).
class MemoryStore : public FileStore {
 public:
  ReadResult Read(const std::string& name) override;
  std::string Write(const std::string& name, std::string_view bytes) override;
  std::string CopyToNew(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& name) override { return files.count(name) != 0; }
  std::string PathOf(const std::string& name) override { return name; }

  std::map<std::string, std::string> files;
};

}  // namespace drovana
