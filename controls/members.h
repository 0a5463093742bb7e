// The automation members of the controls: names, dispatch identifiers and
// kinds, which hosts bind to and so must never change; and how an
// IDispatch::Invoke call is resolved against them. Free of Windows: the
// Win32 objects carry out what Resolve decides.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace drovana::pellix {

using DispId = std::int32_t;

enum class MemberKind {
  kMethod,
  kPropertyLet,     // get, and put by value (a Let in Basic)
  kPropertyPutRef,  // get, and put by reference (a Set in Basic)
};

struct Member {
  std::u16string_view name;
  DispId id;
  MemberKind kind;
};

// _kvnPellix, the tray control's default interface, in its order.
namespace tray {
constexpr DispId kUpdateTray = 0x60030002;
constexpr DispId kAbout = -552;  // the standard about-box identifier
constexpr DispId kTrayIcon = 0x68030001;
constexpr DispId kRemoveFromTray = 0x60030003;
constexpr DispId kAddToTray = 0x60030004;
constexpr DispId kTrayToolTip = 0x68030000;
// __kvnPellix, its events.
constexpr DispId kMouseClick = 1;  // (Button As Long) by reference
constexpr DispId kMouseMove = 2;   // (Button As Long, x As Single, y As Single) by reference
}  // namespace tray

constexpr Member kTrayMembers[] = {
    {u"UpdateTray", tray::kUpdateTray, MemberKind::kMethod},
    {u"About", tray::kAbout, MemberKind::kMethod},
    {u"TrayIcon", tray::kTrayIcon, MemberKind::kPropertyPutRef},
    {u"RemoveFromTray", tray::kRemoveFromTray, MemberKind::kMethod},
    {u"AddToTray", tray::kAddToTray, MemberKind::kMethod},
    {u"TrayToolTip", tray::kTrayToolTip, MemberKind::kPropertyLet},
};

// _NavLink, the hyperlink label's default interface.
namespace link {
constexpr DispId kHyperLink = 0x68030000;
constexpr DispId kCaption = 0x68030001;
// __NavLink: the standard identifiers of these events.
constexpr DispId kClick = -600;
constexpr DispId kDblClick = -601;
constexpr DispId kMouseDown = -605;  // (Button As Integer, Shift As Integer, X As Single, Y As Single)
constexpr DispId kMouseMove = -606;  // the same
constexpr DispId kMouseUp = -607;    // the same
}  // namespace link

constexpr Member kLinkMembers[] = {
    {u"HyperLink", link::kHyperLink, MemberKind::kPropertyLet},
    {u"Caption", link::kCaption, MemberKind::kPropertyLet},
};

// GetIDsOfNames: names compare without regard to the case of ASCII letters,
// as Basic's do.
std::optional<DispId> FindMember(std::span<const Member> members, std::u16string_view name);

// IDispatch::Invoke's flags.
enum InvokeFlags : std::uint16_t {
  kInvokeMethod = 1,
  kInvokeGet = 2,
  kInvokePut = 4,
  kInvokePutRef = 8,
};

enum class Operation { kCall, kGet, kPut };

enum class InvokeError {
  kMemberNotFound,  // no such identifier, or not with these flags
  kBadParamCount,
  kNoNamedArgs,  // named arguments other than a put's value
};

struct Resolution {
  std::optional<Operation> operation;
  InvokeError error = InvokeError::kMemberNotFound;  // when there is no operation
};

// What an Invoke of `id` with `flags` and its arguments does. A put passes
// its value as the one argument, named DISPID_PROPERTYPUT (-3).
Resolution Resolve(std::span<const Member> members, DispId id, std::uint16_t flags, std::uint32_t argumentCount,
                   std::span<const DispId> namedArguments);

constexpr DispId kPropertyPutArgument = -3;

}  // namespace drovana::pellix
