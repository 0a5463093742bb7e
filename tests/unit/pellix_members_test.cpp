#include <gtest/gtest.h>

#include <vector>

#include "members.h"

namespace drovana::pellix {
namespace {

TEST(PellixMembers, TheTrayInterfaceHasItsIdentifiersAndKindsInOrder) {
  struct Expected {
    std::u16string_view name;
    DispId id;
    MemberKind kind;
  };
  const Expected expected[] = {
      {u"UpdateTray", 0x60030002, MemberKind::kMethod},       {u"About", -552, MemberKind::kMethod},
      {u"TrayIcon", 0x68030001, MemberKind::kPropertyPutRef}, {u"RemoveFromTray", 0x60030003, MemberKind::kMethod},
      {u"AddToTray", 0x60030004, MemberKind::kMethod},        {u"TrayToolTip", 0x68030000, MemberKind::kPropertyLet},
  };
  ASSERT_EQ(std::size(kTrayMembers), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(kTrayMembers[i].name == expected[i].name) << i;
    EXPECT_EQ(kTrayMembers[i].id, expected[i].id) << i;
    EXPECT_EQ(kTrayMembers[i].kind, expected[i].kind) << i;
  }
  EXPECT_EQ(tray::kMouseClick, 1);
  EXPECT_EQ(tray::kMouseMove, 2);
}

TEST(PellixMembers, NamesAreFoundWhateverTheirCase) {
  struct Case {
    std::u16string_view name;
    std::optional<DispId> id;
  };
  const Case cases[] = {
      {u"AddToTray", 0x60030004},      {u"addtotray", 0x60030004},
      {u"TRAYTOOLTIP", 0x68030000},    {u"about", -552},
      {u"trayIcon", 0x68030001},       {u"UpdateTray", 0x60030002},
      {u"RemoveFromTray", 0x60030003}, {u"AddToTray ", std::nullopt},
      {u"AddTo", std::nullopt},        {u"", std::nullopt},
      {u"HyperLink", std::nullopt},  // the label's, not the tray's
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindMember(kTrayMembers, c.name), c.id) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(FindMember(kLinkMembers, u"hyperlink"), link::kHyperLink);
  EXPECT_EQ(FindMember(kLinkMembers, u"Caption"), link::kCaption);
}

TEST(PellixMembers, InvokeIsResolvedByKindFlagsAndArguments) {
  using enum InvokeError;
  struct Case {
    DispId id;
    std::uint16_t flags;
    std::uint32_t arguments;
    std::vector<DispId> named;
    std::optional<Operation> operation;
    InvokeError error;
  };
  const Case cases[] = {
      // methods
      {tray::kAddToTray, kInvokeMethod, 0, {}, Operation::kCall, kMemberNotFound},
      {tray::kAddToTray, kInvokeMethod | kInvokeGet, 0, {}, Operation::kCall, kMemberNotFound},
      {tray::kAbout, kInvokeMethod, 0, {}, Operation::kCall, kMemberNotFound},
      {tray::kRemoveFromTray, kInvokePut, 1, {kPropertyPutArgument}, std::nullopt, kMemberNotFound},
      {tray::kUpdateTray, kInvokeMethod, 1, {}, std::nullopt, kBadParamCount},
      {tray::kUpdateTray, kInvokeMethod, 1, {7}, std::nullopt, kNoNamedArgs},
      // a Let property
      {tray::kTrayToolTip, kInvokeGet, 0, {}, Operation::kGet, kMemberNotFound},
      {tray::kTrayToolTip, kInvokePut, 1, {kPropertyPutArgument}, Operation::kPut, kMemberNotFound},
      {tray::kTrayToolTip, kInvokePut, 1, {}, Operation::kPut, kMemberNotFound},
      {tray::kTrayToolTip, kInvokePutRef, 1, {kPropertyPutArgument}, std::nullopt, kMemberNotFound},
      {tray::kTrayToolTip, kInvokePut, 2, {kPropertyPutArgument}, std::nullopt, kBadParamCount},
      {tray::kTrayToolTip, kInvokePut, 1, {0}, std::nullopt, kNoNamedArgs},
      {tray::kTrayToolTip, kInvokeGet, 1, {}, std::nullopt, kBadParamCount},
      // a Set property
      {tray::kTrayIcon, kInvokeGet, 0, {}, Operation::kGet, kMemberNotFound},
      {tray::kTrayIcon, kInvokePutRef, 1, {kPropertyPutArgument}, Operation::kPut, kMemberNotFound},
      {tray::kTrayIcon, kInvokePut | kInvokePutRef, 1, {kPropertyPutArgument}, Operation::kPut, kMemberNotFound},
      {tray::kTrayIcon, kInvokePut, 1, {kPropertyPutArgument}, std::nullopt, kMemberNotFound},
      // unknown
      {0, kInvokeMethod, 0, {}, std::nullopt, kMemberNotFound},
      {tray::kMouseClick, kInvokeMethod, 0, {}, std::nullopt, kMemberNotFound},
  };
  for (const Case& c : cases) {
    const Resolution r = Resolve(kTrayMembers, c.id, c.flags, c.arguments, c.named);
    EXPECT_EQ(r.operation, c.operation) << std::hex << c.id << " flags " << c.flags;
    if (!c.operation) {
      EXPECT_EQ(r.error, c.error) << std::hex << c.id << " flags " << c.flags;
    }
  }
}

}  // namespace
}  // namespace drovana::pellix
