// What DllRegisterServer writes under HKEY_CLASSES_ROOT, and how it takes
// back what it wrote when a later write fails, so that a failed
// registration leaves the registry as it found it: never a class whose
// ProgID is missing, nor a ProgID that names a class that is not there.
// Free of Windows: server_win32.cpp gives the registry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovana::pellix {

// A value as the registry keeps it: its type and its bytes.
struct RegistryData {
  std::uint32_t type;
  std::vector<std::uint8_t> bytes;
  bool operator==(const RegistryData&) const = default;
};

constexpr std::uint32_t kRegistryString = 1;  // REG_SZ

// A string value: UTF-16, little-endian, with its terminating zero.
RegistryData StringData(std::u16string_view text);

// One string value to write. Keys are paths under HKEY_CLASSES_ROOT with
// backslashes between their levels; an empty name is the key's default
// value.
struct RegistryWrite {
  std::u16string key;
  std::u16string name;
  std::u16string text;
  bool operator==(const RegistryWrite&) const = default;
};

// The values that register one class: its class key with the in-process
// server and its ProgID, and the ProgID's key naming the class. `classId`
// is the class identifier in braces.
std::vector<RegistryWrite> ClassRegistration(std::u16string_view classId, std::u16string_view progId,
                                             std::u16string_view name, std::u16string_view path);

// HKEY_CLASSES_ROOT, as registration uses it. Each call reports failure.
class Registry {
 public:
  virtual ~Registry() = default;
  // Creates the key, whose parent exists, or opens it: whether it was
  // created; nothing when it could be neither.
  virtual std::optional<bool> CreateKey(std::u16string_view key) = 0;
  // A value of an existing key: `data` is empty when there is no such
  // value. False when it could not be read.
  virtual bool ReadValue(std::u16string_view key, std::u16string_view name, std::optional<RegistryData>& data) = 0;
  virtual bool WriteValue(std::u16string_view key, std::u16string_view name, const RegistryData& data) = 0;
  virtual bool DeleteValue(std::u16string_view key, std::u16string_view name) = 0;
  // A key without subkeys.
  virtual bool DeleteKey(std::u16string_view key) = 0;
};

// Writes the values in order, creating their keys a level at a time. When
// a step fails, what the earlier steps did is undone, newest first: each
// value gets its old data back or goes, and each key they created goes.
// True when every value was written.
bool WriteAll(std::span<const RegistryWrite> writes, Registry& registry);

}  // namespace drovana::pellix
