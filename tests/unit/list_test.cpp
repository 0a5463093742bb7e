#include "library/list.h"

#include "library/inline_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace drovana {
namespace {

TEST(ListTest, IndicesRunFromOneToCount) {
  List<std::string> list;
  EXPECT_EQ(list.Count(), 0);
  list.Append("a");
  list.Append("b");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1], "a");
  EXPECT_EQ(list[2], "b");
  EXPECT_THROW(list[0], std::out_of_range);
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.Find(3), nullptr);
  ASSERT_NE(list.Find(2), nullptr);
  EXPECT_EQ(*list.Find(2), "b");
}

TEST(ListTest, RemoveShiftsLaterElementsDown) {
  List<std::string> list{"a", "b", "c"};
  EXPECT_TRUE(list.Remove(2));
  EXPECT_EQ(list, (List<std::string>{"a", "c"}));
  EXPECT_TRUE(list.Remove(2));
  EXPECT_EQ(list, (List<std::string>{"a"}));
  EXPECT_FALSE(list.Remove(0));
  EXPECT_FALSE(list.Remove(2));
  EXPECT_EQ(list, (List<std::string>{"a"}));
}

TEST(ListTest, ResizeKeepsContentsAndAddsEmptyElements) {
  List<std::string> list{"a", "b"};
  list.Resize(4);
  EXPECT_EQ(list, (List<std::string>{"a", "b", "", ""}));
  list.Resize(1);
  EXPECT_EQ(list, (List<std::string>{"a"}));
  list.Resize(-1);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace drovana

namespace drovana {
namespace {

TEST(InlineBufferListTest, BehavesLikeAnyListInlineAndOnTheHeap) {
  for (std::int32_t count : {3, 16, 17, 40}) {
    SCOPED_TRACE(count);
    List<std::uint8_t, InlineBuffer<std::uint8_t, 16>> list;
    for (std::int32_t i = 1; i <= count; ++i) list.Append(static_cast<std::uint8_t>(i));
    ASSERT_EQ(list.Count(), count);
    EXPECT_EQ(list[count], count);

    auto copy = list;  // deep: changing one leaves the other
    copy[1] = 99;
    EXPECT_EQ(list[1], 1);
    auto moved = std::move(copy);
    EXPECT_EQ(moved[1], 99);
    EXPECT_EQ(moved.Count(), count);
    copy = list;
    EXPECT_EQ(copy, list);

    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(list.Count(), count - 1);
    EXPECT_EQ(list[2], 3);
    list.Resize(count + 5);
    EXPECT_EQ(list[count + 5], 0);
    EXPECT_EQ(list[1], 1);
    list.Resize(1);
    EXPECT_EQ(list, (List<std::uint8_t, InlineBuffer<std::uint8_t, 16>>{1}));
  }
}

}  // namespace
}  // namespace drovana
