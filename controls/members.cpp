#include "members.h"

#include <algorithm>

namespace drovana::pellix {
namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

Resolution Fail(InvokeError error) { return {std::nullopt, error}; }

}  // namespace

std::optional<DispId> FindMember(std::span<const Member> members, std::u16string_view name) {
  for (const Member& member : members) {
    if (SameName(member.name, name)) return member.id;
  }
  return std::nullopt;
}

Resolution Resolve(std::span<const Member> members, DispId id, std::uint16_t flags, std::uint32_t argumentCount,
                   std::span<const DispId> namedArguments) {
  const auto member = std::find_if(members.begin(), members.end(), [id](const Member& m) { return m.id == id; });
  if (member == members.end()) return Fail(InvokeError::kMemberNotFound);

  if (member->kind == MemberKind::kMethod) {
    // Basic calls a method used as a value with both flags.
    if ((flags & (kInvokeMethod | kInvokeGet)) == 0) return Fail(InvokeError::kMemberNotFound);
    if (!namedArguments.empty()) return Fail(InvokeError::kNoNamedArgs);
    if (argumentCount != 0) return Fail(InvokeError::kBadParamCount);
    return {Operation::kCall};
  }

  const std::uint16_t putFlag = member->kind == MemberKind::kPropertyLet ? kInvokePut : kInvokePutRef;
  if ((flags & putFlag) != 0) {
    if (argumentCount != 1) return Fail(InvokeError::kBadParamCount);
    if (namedArguments.size() > 1 || (namedArguments.size() == 1 && namedArguments[0] != kPropertyPutArgument)) {
      return Fail(InvokeError::kNoNamedArgs);
    }
    return {Operation::kPut};
  }
  if ((flags & (kInvokeGet | kInvokeMethod)) != 0) {
    if (!namedArguments.empty()) return Fail(InvokeError::kNoNamedArgs);
    if (argumentCount != 0) return Fail(InvokeError::kBadParamCount);
    return {Operation::kGet};
  }
  return Fail(InvokeError::kMemberNotFound);
}

}  // namespace drovana::pellix
