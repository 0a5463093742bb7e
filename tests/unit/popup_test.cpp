#include "actions/popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct PopupTest : ::testing::Test {
  test::EventLog log;
  test::FakeMenus menus{log};
};

TEST_F(PopupTest, IdentifiersFollowAppendOrderWithSpacersCounted) {
  {
    Popup popup(menus);
    popup.AddItem("Show Main Window", kMenuString);
    popup.AddSpacer();
    popup.AddItem("Display Window", kMenuChecked);
    popup.AddSpacer();
    popup.AddItem("Exit", kMenuString);
    popup.SetWindow(42);
    menus.answers = {5};
    EXPECT_EQ(popup.DoPopup(), 5);
    EXPECT_EQ(menus.lastOwner, 42);
  }
  const auto& entries = menus.Entries(1);
  ASSERT_EQ(entries.size(), 5U);
  const std::uint32_t flags[] = {kMenuString, kMenuSeparator, kMenuChecked, kMenuSeparator, kMenuString};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].id, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(entries[i].flags, flags[i]);
  }
  EXPECT_THAT(log.Take(), ElementsAre("menu Show Main Window||Display Window||Exit", "chosen 5"));
  EXPECT_EQ(menus.destroyed[1], 1);
}

TEST_F(PopupTest, WithoutAnOwnerNothingIsShown) {
  Popup popup(menus);
  popup.AddItem("A", kMenuString);
  menus.answers = {1};
  EXPECT_EQ(popup.DoPopup(), 0);
  popup.SetWindow(0);
  EXPECT_EQ(popup.DoPopup(), 0);
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(PopupTest, AlterItemChangesTheEntryAtAPosition) {
  Popup popup(menus);
  popup.AddItem("A", kMenuString);
  popup.AddItem("B", kMenuString);
  popup.AlterItem(1, kMenuChecked, "b");
  const auto& entries = menus.Entries(1);
  EXPECT_EQ(entries[1].text, "b");
  EXPECT_EQ(entries[1].flags, kMenuChecked | kMenuByPosition);
  EXPECT_EQ(entries[1].id, 1);
  popup.AddItem("C", kMenuString);
  EXPECT_EQ(entries[2].id, 3);  // numbering goes on from the count
}

class NoMenus : public test::FakeMenus {
 public:
  using FakeMenus::FakeMenus;
  Handle Create() override { return 0; }
};

TEST(PopupFailureTest, AMenuThatCouldNotBeCreatedReturnsZero) {
  test::EventLog log;
  NoMenus menus(log);
  menus.answers = {1};
  {
    Popup popup(menus);
    popup.AddItem("A", kMenuString);
    popup.SetWindow(42);
    EXPECT_EQ(popup.DoPopup(), 0);
  }
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_TRUE(menus.destroyed.empty());
}

}  // namespace
}  // namespace drovana
