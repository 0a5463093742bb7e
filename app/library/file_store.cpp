#include "library/file_store.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

namespace drovana {

namespace {

// Half a second in all, at most, on Windows.
#ifdef _WIN32
constexpr int kReplaceAttempts = 50;
#else
constexpr int kReplaceAttempts = 1;
#endif

std::string ErrnoReason() {
  const int error = errno;
  return error != 0 ? std::generic_category().message(error) : "input/output error";
}

}  // namespace

std::string SaveFailureText(const SaveFailure& failure) {
  return "Unable to save \"" + failure.path + "\": " + failure.reason;
}

ReadResult DirectoryStore::Read(const std::string& name) {
  const std::filesystem::path path = directory_ / name;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    return {ec ? ReadResult::Status::kFailed : ReadResult::Status::kMissing, {}, ec.message()};
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {ReadResult::Status::kFailed, {}, ErrnoReason()};
  ReadResult result{ReadResult::Status::kOk, {}, {}};
  result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return {ReadResult::Status::kFailed, {}, ErrnoReason()};
  return result;
}

std::string DirectoryStore::Write(const std::string& name, std::string_view bytes) {
  // Written beside the target and renamed over it, so that a crash or a
  // full disk leaves either the old file or the new one, never half of one.
  const std::filesystem::path target = directory_ / name;
  const std::filesystem::path temporary = directory_ / (name + ".new");
  {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return ErrnoReason();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      const std::string reason = ErrnoReason();
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return reason;
    }
  }
  // On Windows another program that has the old file open for a moment (a
  // virus scanner, an indexer, a backup tool, a reader) keeps it from being
  // replaced: the rename is tried again for a short while before the save
  // gives up. Elsewhere an open file is no obstacle, and a failure stays.
  std::error_code ec;
  for (int attempt = 1;; ++attempt) {
    std::filesystem::rename(temporary, target, ec);
    if (!ec || attempt >= kReplaceAttempts) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return ec.message();
  }
  return {};
}

std::string DirectoryStore::CopyToNew(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(directory_ / from, directory_ / to, std::filesystem::copy_options::none, ec);
  return ec ? ec.message() : std::string();
}

bool DirectoryStore::Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(directory_ / name, ec);
}

std::string DirectoryStore::PathOf(const std::string& name) { return (directory_ / name).string(); }

ReadResult MemoryStore::Read(const std::string& name) {
  const auto file = files.find(name);
  if (file == files.end()) return {ReadResult::Status::kMissing, {}, {}};
  return {ReadResult::Status::kOk, file->second, {}};
}

std::string MemoryStore::Write(const std::string& name, std::string_view bytes) {
  files[name] = std::string(bytes);
  return {};
}

std::string MemoryStore::CopyToNew(const std::string& from, const std::string& to) {
  if (files.count(to) != 0) return "file exists";
  const auto file = files.find(from);
  if (file == files.end()) return "file not found";
  files[to] = file->second;
  return {};
}

}  // namespace drovana
