#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "registration.h"

namespace drovana::pellix {
namespace {

using ::testing::ElementsAre;

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// HKEY_CLASSES_ROOT as a map of keys to their values. The step numbered
// `failAt` among the changes (creating a key, writing a value) fails
// without changing anything; so does reading any value of `unreadable`.
class FakeRegistry final : public Registry {
 public:
  using Values = std::map<std::u16string, RegistryData>;
  std::map<std::u16string, Values> keys;
  int failAt = -1;
  int changes = 0;  // creations and writes asked for so far
  std::u16string unreadable;

  std::optional<bool> CreateKey(std::u16string_view key) override {
    const std::size_t cut = key.rfind(u'\\');
    if (cut != std::u16string_view::npos && !keys.contains(std::u16string(key.substr(0, cut)))) return std::nullopt;
    if (Fails()) return std::nullopt;
    return keys.try_emplace(std::u16string(key)).second;
  }
  bool ReadValue(std::u16string_view key, std::u16string_view name, std::optional<RegistryData>& data) override {
    const auto found = keys.find(std::u16string(key));
    if (found == keys.end() || key == unreadable) return false;
    const auto value = found->second.find(std::u16string(name));
    data = value != found->second.end() ? std::optional<RegistryData>(value->second) : std::nullopt;
    return true;
  }
  bool WriteValue(std::u16string_view key, std::u16string_view name, const RegistryData& data) override {
    const auto found = keys.find(std::u16string(key));
    if (found == keys.end() || Fails()) return false;
    found->second[std::u16string(name)] = data;
    return true;
  }
  bool DeleteValue(std::u16string_view key, std::u16string_view name) override {
    const auto found = keys.find(std::u16string(key));
    if (found == keys.end()) return false;
    found->second.erase(std::u16string(name));
    return true;
  }
  bool DeleteKey(std::u16string_view key) override {
    const std::u16string prefix = std::u16string(key) + u'\\';
    for (const auto& [name, values] : keys) {
      if (name.starts_with(prefix)) return false;  // it has subkeys
    }
    return keys.erase(std::u16string(key)) == 1;
  }

 private:
  bool Fails() { return changes++ == failAt; }
};

// The registry as text, one line per key and value, for readable failures.
std::vector<std::string> Dump(const FakeRegistry& registry) {
  std::vector<std::string> lines;
  for (const auto& [key, values] : registry.keys) {
    lines.push_back(Narrow(key));
    for (const auto& [name, data] : values) {
      std::string bytes;
      for (const std::uint8_t b : data.bytes) bytes += std::to_string(b) + ",";
      lines.push_back(Narrow(key) + " [" + Narrow(name) + "] " + std::to_string(data.type) + ":" + bytes);
    }
  }
  return lines;
}

constexpr char16_t kClassId[] = u"{A1F44CEF-C3BC-4B84-9737-AB68BE05B1F0}";

std::vector<RegistryWrite> Writes() {
  return ClassRegistration(kClassId, u"Pellix.kvnPellix", u"kvnPellix", u"C:\\Program Files\\Drovana\\Pellix.dll");
}

TEST(PellixRegistryWrites, AClassIsItsKeyItsServerAndItsProgIdBothWays) {
  const std::u16string classKey = u"CLSID\\" + std::u16string(kClassId);
  EXPECT_THAT(Writes(),
              ElementsAre(RegistryWrite{classKey, u"", u"kvnPellix"},
                          RegistryWrite{classKey + u"\\InprocServer32", u"", u"C:\\Program Files\\Drovana\\Pellix.dll"},
                          RegistryWrite{classKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
                          RegistryWrite{classKey + u"\\ProgID", u"", u"Pellix.kvnPellix"},
                          RegistryWrite{u"Pellix.kvnPellix", u"", u"kvnPellix"},
                          RegistryWrite{u"Pellix.kvnPellix\\CLSID", u"", kClassId}));
}

TEST(PellixRegistryWrites, StringsAreLittleEndianUtf16WithTheirZero) {
  EXPECT_EQ(StringData(u"A\u00E9\u4E2D"), (RegistryData{1, {'A', 0, 0xE9, 0, 0x2D, 0x4E, 0, 0}}));
  EXPECT_EQ(StringData(u""), (RegistryData{1, {0, 0}}));
}

TEST(PellixRegistryWrites, AllWrittenTheRegistryHoldsEveryValueAndWhatWasThere) {
  FakeRegistry registry;
  registry.keys[u"CLSID"][u"Other"] = StringData(u"kept");
  ASSERT_TRUE(WriteAll(Writes(), registry));
  const std::u16string classKey = u"CLSID\\" + std::u16string(kClassId);
  EXPECT_EQ(registry.keys.size(), 6U);
  EXPECT_EQ(registry.keys[u"CLSID"][u"Other"], StringData(u"kept"));
  EXPECT_EQ(registry.keys[classKey][u""], StringData(u"kvnPellix"));
  EXPECT_EQ(registry.keys[classKey + u"\\InprocServer32"][u"ThreadingModel"], StringData(u"Apartment"));
  EXPECT_EQ(registry.keys[u"Pellix.kvnPellix\\CLSID"][u""], StringData(kClassId));
}

// Whichever step fails, the registry ends as it began: created keys gone,
// values written over given back their old data, values that were not
// there gone. Both from nothing and over an older registration with
// values of other types and values registration does not write.
TEST(PellixRegistryWrites, AFailedStepTakesBackEveryEarlierOne) {
  const std::u16string classKey = u"CLSID\\" + std::u16string(kClassId);
  FakeRegistry fresh;
  fresh.keys[u"CLSID"];
  FakeRegistry older;
  older.keys[u"CLSID"];
  older.keys[classKey][u""] = StringData(u"old name");
  older.keys[classKey + u"\\InprocServer32"][u""] = StringData(u"C:\\Old\\Pellix.dll");
  older.keys[classKey + u"\\InprocServer32"][u"ThreadingModel"] = RegistryData{4, {1, 0, 0, 0}};
  older.keys[u"Pellix.kvnPellix"][u"EditFlags"] = RegistryData{3, {0, 0, 1, 0}};

  for (const FakeRegistry* start : {&fresh, &older}) {
    FakeRegistry counting = *start;
    ASSERT_TRUE(WriteAll(Writes(), counting));
    const int steps = counting.changes;
    EXPECT_GE(steps, 6);
    for (int failAt = 0; failAt < steps; ++failAt) {
      FakeRegistry registry = *start;
      registry.failAt = failAt;
      EXPECT_FALSE(WriteAll(Writes(), registry)) << "failing step " << failAt;
      EXPECT_EQ(Dump(registry), Dump(*start)) << "failing step " << failAt;
    }
  }
}

TEST(PellixRegistryWrites, AValueThatCannotBeReadIsNotWrittenAndTheRestIsTakenBack) {
  FakeRegistry registry;
  registry.keys[u"CLSID"];
  registry.keys[u"Pellix.kvnPellix"][u""] = StringData(u"another server's");
  registry.unreadable = u"Pellix.kvnPellix";
  const std::vector<std::string> before = Dump(registry);
  EXPECT_FALSE(WriteAll(Writes(), registry));
  EXPECT_EQ(Dump(registry), before);
}

}  // namespace
}  // namespace drovana::pellix
