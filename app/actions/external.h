// Requests from other programs: they write a record at the start of the
// shared memory and send MSG_EXTERNAL with wParam 0 (register the
// application), 1 (register or update a command) or 2 (remove a command).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "actions/ports.h"
#include "input/message_router.h"
#include "library/library.h"

namespace drovana {

inline constexpr const char* kSharedMemoryName = "sum943ifhiwuzhs";
inline constexpr std::size_t kSharedMemorySize = 1000;
inline constexpr std::size_t kTextFieldSize = 100;
inline constexpr std::size_t kApplicationRequestSize = 104;
inline constexpr std::size_t kPatternRequestSize = 216;

// Packed, little-endian, as the client writes them.
struct ApplicationRequest {
  WindowHandle Window = 0;  // offset 0
  std::string AppName;      // offset 4, 100 bytes
};

struct PatternRequest {
  WindowHandle Window = 0;    // offset 0
  std::string GroupName;      // offset 4, 100 bytes
  std::string PatternName;    // offset 104, 100 bytes
  std::int32_t WParam = 0;    // offset 204
  std::int32_t LParam = 0;    // offset 208
  std::uint32_t Message = 0;  // offset 212
};

// The text before the field's first zero byte; all of it when it has none.
std::string BytesToText(std::span<const std::uint8_t> field);

// Decode the record at the start of the view; nullopt when the view is too
// short to hold it. Names lose their line breaks, as everywhere in the
// library.
std::optional<ApplicationRequest> DecodeApplicationRequest(std::span<const std::uint8_t> view);
std::optional<PatternRequest> DecodePatternRequest(std::span<const std::uint8_t> view);

// Remove pattern p of group g of application a, or group g, shifting the
// later ones down. Out-of-range indices change nothing and return false.
bool RemoveExternalPattern(Library& library, std::int32_t a, std::int32_t g, std::int32_t p);
bool RemoveExternalGroup(Library& library, std::int32_t a, std::int32_t g);

class ExternalInterface : public ExternalRequestHandler {
 public:
  ExternalInterface(Library& library, SharedView& view, PatternTree& tree);

  // lParam is not used; the request is in the shared view.
  void RegisterApplication(std::int32_t lParam) override;
  void RegisterExternalPattern(std::int32_t lParam) override;
  void UnregisterExternalPattern(std::int32_t lParam) override;

 private:
  Library& library_;
  SharedView& view_;
  PatternTree& tree_;
};

}  // namespace drovana
