#include "library/list.h"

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
