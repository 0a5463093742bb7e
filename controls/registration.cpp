#include "registration.h"

namespace drovana::pellix {
namespace {

// What one step did, so that it can be undone.
struct Done {
  std::u16string key;
  std::u16string name;
  bool createdKey;                       // else a value was written
  std::optional<RegistryData> previous;  // the value's data before; empty if it had none
};

void Undo(const std::vector<Done>& done, Registry& registry) {
  // Newest first: a value before its key, a key before its parent.
  for (auto step = done.rbegin(); step != done.rend(); ++step) {
    if (step->createdKey) {
      registry.DeleteKey(step->key);
    } else if (step->previous) {
      registry.WriteValue(step->key, step->name, *step->previous);
    } else {
      registry.DeleteValue(step->key, step->name);
    }
  }
}

// Creates the key's levels that are missing, top first.
bool CreateKeys(std::u16string_view key, Registry& registry, std::vector<Done>& done) {
  for (std::size_t end = 0; end != std::u16string_view::npos;) {
    end = key.find(u'\\', end + 1);
    const std::u16string_view level = key.substr(0, end);
    const std::optional<bool> created = registry.CreateKey(level);
    if (!created) return false;
    if (*created) done.push_back({std::u16string(level), {}, true, std::nullopt});
  }
  return true;
}

}  // namespace

RegistryData StringData(std::u16string_view text) {
  RegistryData data{kRegistryString, {}};
  data.bytes.reserve((text.size() + 1) * 2);
  for (const char16_t c : text) {
    data.bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    data.bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  data.bytes.push_back(0);
  data.bytes.push_back(0);
  return data;
}

std::vector<RegistryWrite> ClassRegistration(std::u16string_view classId, std::u16string_view progId,
                                             std::u16string_view name, std::u16string_view path) {
  const std::u16string classKey = u"CLSID\\" + std::u16string(classId);
  const std::u16string server = classKey + u"\\InprocServer32";
  const std::u16string progIdKey(progId);
  return {
      {classKey, u"", std::u16string(name)},     {server, u"", std::u16string(path)},
      {server, u"ThreadingModel", u"Apartment"}, {classKey + u"\\ProgID", u"", progIdKey},
      {progIdKey, u"", std::u16string(name)},    {progIdKey + u"\\CLSID", u"", std::u16string(classId)},
  };
}

bool WriteAll(std::span<const RegistryWrite> writes, Registry& registry) {
  std::vector<Done> done;
  try {
    for (const RegistryWrite& write : writes) {
      std::optional<RegistryData> previous;
      bool written = CreateKeys(write.key, registry, done) && registry.ReadValue(write.key, write.name, previous);
      if (written) {
        // Noted before the write: a write that fails may still have
        // changed the value.
        done.push_back({write.key, write.name, false, std::move(previous)});
        written = registry.WriteValue(write.key, write.name, StringData(write.text));
      }
      if (!written) {
        Undo(done, registry);
        return false;
      }
    }
  } catch (...) {
    Undo(done, registry);
    throw;
  }
  return true;
}

}  // namespace drovana::pellix
