#include "library/library.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using test::Group;
using test::Pattern;

struct CodecCase {
  std::string text;
  std::vector<DirectionCode> codes;
  std::string formatted;  // ActionsToString of the parsed codes
  friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ActionsCodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(ActionsCodecTest, ParsesOneCodePerCharacterAndFormatsDigits) {
  const CodecCase& c = GetParam();
  ActionList actions{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};  // replaced, not merged
  EXPECT_EQ(StringToActions(actions, c.text), static_cast<std::int32_t>(c.codes.size()));
  ASSERT_EQ(actions.Count(), static_cast<std::int32_t>(c.codes.size()));
  for (std::int32_t i = 1; i <= actions.Count(); ++i) EXPECT_EQ(actions[i], c.codes[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(ActionsToString(actions), c.formatted);
}

INSTANTIATE_TEST_SUITE_P(Texts, ActionsCodecTest,
                         ::testing::Values(CodecCase{"", {}, ""},                                        //
                                           CodecCase{"01234567", {0, 1, 2, 3, 4, 5, 6, 7}, "01234567"},  //
                                           CodecCase{"0246", {0, 2, 4, 6}, "0246"},                      //
                                           CodecCase{"7a0", {7, 0, 0}, "700"},                           //
                                           CodecCase{"89", {8, 9}, "89"},                                //
                                           CodecCase{" -.+3", {0, 0, 0, 0, 3}, "00003"}));

TEST(RemoveGroupTest, ShiftsLaterGroupsWithTheirPatterns) {
  Library library;
  library.InternalGroups.Append(Group("one", "0"));
  library.InternalGroups.Append(Group("two", "1"));
  library.InternalGroups.Append(Group("three", "2", {Pattern("p", "31"), Pattern("q", "13")}));
  const GroupRecord three = library.InternalGroups[3];

  std::int32_t g = 2;
  EXPECT_TRUE(RemoveGroup(library, g));
  EXPECT_EQ(g, 2);
  ASSERT_EQ(library.InternalGroupCount(), 2);
  EXPECT_EQ(library.InternalGroups[1].Name, "one");
  EXPECT_EQ(library.InternalGroups[2], three);

  EXPECT_TRUE(RemoveGroup(library, 2));  // the last: only shrinks
  EXPECT_EQ(library.InternalGroupCount(), 1);
  EXPECT_FALSE(RemoveGroup(library, 2));
  EXPECT_FALSE(RemoveGroup(library, 0));
  EXPECT_EQ(library.InternalGroupCount(), 1);
}

TEST(RemovePatternTest, ShiftsLaterPatternsAndLeavesAnEmptyGroup) {
  Library library;
  library.InternalGroups.Append(Group("g", "0", {Pattern("a", "1"), Pattern("b", "2"), Pattern("c", "3")}));
  EXPECT_TRUE(RemovePattern(library, 1, 1));
  ASSERT_EQ(library.InternalGroups[1].PatternCount(), 2);
  EXPECT_EQ(library.InternalGroups[1].Patterns[1], Pattern("b", "2"));
  EXPECT_EQ(library.InternalGroups[1].Patterns[2], Pattern("c", "3"));
  EXPECT_TRUE(RemovePattern(library, 1, 2));
  EXPECT_TRUE(RemovePattern(library, 1, 1));
  EXPECT_EQ(library.InternalGroups[1].PatternCount(), 0);
  EXPECT_FALSE(RemovePattern(library, 1, 1));
  EXPECT_FALSE(RemovePattern(library, 2, 1));
}

TEST(LibraryTest, RecordsCopyDeeply) {
  GroupRecord original = Group("g", "31", {Pattern("p", "13")});
  GroupRecord copy = original;
  copy.Name = "changed";
  copy.Actions[1] = 0;
  copy.Patterns[1].Name = "changed";
  copy.Patterns[1].Actions[2] = 0;
  EXPECT_EQ(original, Group("g", "31", {Pattern("p", "13")}));
}

}  // namespace
}  // namespace drovana
