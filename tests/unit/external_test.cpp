#include "actions/external.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using test::Codes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kTextFieldSize, 0);
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

struct ExternalTest : ::testing::Test {
  test::ProgramFixture fixture;
  Library& library = fixture.program.library;
  std::vector<std::uint8_t>& view = fixture.sharedView.bytes;

  std::vector<std::string> RegisterApplication(std::int32_t window, std::string_view name) {
    PutWord(view, 0, static_cast<std::uint32_t>(window));
    PutText(view, 4, name);
    fixture.program.router.MainWindowProc(MSG_EXTERNAL, 0, 0);
    return fixture.log.Take();
  }
  std::vector<std::string> Pattern(std::int32_t wParam, std::int32_t window, std::string_view group,
                                   std::string_view pattern, std::uint32_t message = 0, std::int32_t wp = 0,
                                   std::int32_t lp = 0) {
    PutWord(view, 0, static_cast<std::uint32_t>(window));
    PutText(view, 4, group);
    PutText(view, 104, pattern);
    PutWord(view, 204, static_cast<std::uint32_t>(wp));
    PutWord(view, 208, static_cast<std::uint32_t>(lp));
    PutWord(view, 212, message);
    fixture.program.router.MainWindowProc(MSG_EXTERNAL, static_cast<std::int32_t>(wParam), 0);
    return fixture.log.Take();
  }
  std::vector<std::string> RegisterPattern(std::int32_t window, std::string_view group, std::string_view pattern,
                                           std::uint32_t message = 1034, std::int32_t wp = 1, std::int32_t lp = 2) {
    return Pattern(1, window, group, pattern, message, wp, lp);
  }
  std::vector<std::string> Unregister(std::int32_t window, std::string_view group, std::string_view pattern) {
    return Pattern(2, window, group, pattern);
  }
  std::vector<std::string> Names(const ExternalGroupRecord& group) {
    std::vector<std::string> names;
    for (const auto& p : group.Patterns) names.push_back(p.Name);
    return names;
  }
};

TEST(BytesToTextTest, EndsAtTheFirstZeroOrTheFieldsEnd) {
  std::vector<std::uint8_t> field(kTextFieldSize, 'a');
  EXPECT_EQ(BytesToText(field), std::string(100, 'a'));
  field[99] = 0;
  EXPECT_EQ(BytesToText(field), std::string(99, 'a'));
  field[3] = 0;
  EXPECT_EQ(BytesToText(field), "aaa");
  field[0] = 0;
  EXPECT_EQ(BytesToText(field), "");
}

TEST(DecodeTest, ReadsPackedLittleEndianRecords) {
  std::vector<std::uint8_t> bytes(kPatternRequestSize);
  PutWord(bytes, 0, 0x00012345);
  PutText(bytes, 4, "Group");
  PutText(bytes, 104, "Pattern");
  PutWord(bytes, 204, static_cast<std::uint32_t>(-5));
  PutWord(bytes, 208, 0x7FFFFFFF);
  PutWord(bytes, 212, 0xC0000001);
  const auto request = DecodePatternRequest(bytes);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Window, 0x12345);
  EXPECT_EQ(request->GroupName, "Group");
  EXPECT_EQ(request->PatternName, "Pattern");
  EXPECT_EQ(request->WParam, -5);
  EXPECT_EQ(request->LParam, 0x7FFFFFFF);
  EXPECT_EQ(request->Message, 0xC0000001U);

  // A view too short for the record is no request.
  EXPECT_FALSE(DecodePatternRequest(std::span(bytes).first(kPatternRequestSize - 1)));
  EXPECT_TRUE(DecodeApplicationRequest(std::span(bytes).first(kApplicationRequestSize)));
  EXPECT_FALSE(DecodeApplicationRequest(std::span(bytes).first(kApplicationRequestSize - 1)));
}

TEST(DecodeTest, ATextFieldWithoutAZeroByteStopsAtItsEnd) {
  std::vector<std::uint8_t> bytes(kPatternRequestSize, 'g');
  std::fill(bytes.begin() + 104, bytes.begin() + 204, 'p');
  const auto request = DecodePatternRequest(bytes);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->GroupName, std::string(100, 'g'));
  EXPECT_EQ(request->PatternName, std::string(100, 'p'));
}

TEST_F(ExternalTest, RegisteringANameAgainRebindsItsWindow) {
  EXPECT_THAT(RegisterApplication(10, "Player"), IsEmpty());
  RegisterApplication(20, "Player");
  RegisterApplication(30, "player");  // another name: letter case counts
  ASSERT_EQ(library.ApplicationCount(), 2);
  EXPECT_EQ(library.Applications[1].Name, "Player");
  EXPECT_EQ(library.Applications[1].Window, 20);
  EXPECT_EQ(library.Applications[2].Window, 30);
}

TEST_F(ExternalTest, NamesAreTakenWholeWithoutLineBreaksAndNeverEmpty) {
  RegisterApplication(10, std::string(99, 'n'));
  RegisterApplication(11, "");
  RegisterApplication(12, "two\r\nlines");
  ASSERT_EQ(library.ApplicationCount(), 2);
  EXPECT_EQ(library.Applications[1].Name, std::string(99, 'n'));
  EXPECT_EQ(library.Applications[2].Name, "two  lines");
  RegisterPattern(12, "g\n", "p\r");
  EXPECT_EQ(library.Applications[2].Groups[1].Name, "g ");
  EXPECT_EQ(library.Applications[2].Groups[1].Patterns[1].Name, "p ");
}

TEST_F(ExternalTest, AMappingSmallerThanTheRequestIsIgnored) {
  view.resize(kApplicationRequestSize);
  RegisterApplication(10, "Player");
  EXPECT_EQ(library.ApplicationCount(), 1);
  EXPECT_THAT(RegisterPattern(10, "g", "p"), IsEmpty());
  EXPECT_EQ(library.Applications[1].GroupCount(), 0);
  view.resize(kApplicationRequestSize - 1);
  RegisterApplication(10, "Other");
  EXPECT_EQ(library.ApplicationCount(), 1);
}

TEST_F(ExternalTest, PatternsOfAnUnknownWindowAreIgnored) {
  EXPECT_THAT(RegisterPattern(10, "g", "p"), IsEmpty());
  EXPECT_EQ(library, Library{});
}

TEST_F(ExternalTest, ANewGroupGetsItsOnePatternAndNoBehaviour) {
  RegisterApplication(10, "Player");
  EXPECT_THAT(RegisterPattern(10, "Transport", "Play", 1034, -1, 9), IsEmpty());  // the tree is not rebuilt
  const ExternalGroupRecord& group = library.Applications[1].Groups[1];
  EXPECT_EQ(group.Name, "Transport");
  EXPECT_EQ(group.Behaviour, kBehaviourNone);
  EXPECT_EQ(group.ActionCount(), 0);
  ASSERT_EQ(group.PatternCount(), 1);
  EXPECT_EQ(group.Patterns[1].Name, "Play");
  EXPECT_EQ(group.Patterns[1].Message, 1034);
  EXPECT_EQ(group.Patterns[1].WParam, -1);
  EXPECT_EQ(group.Patterns[1].LParam, 9);
}

TEST_F(ExternalTest, ANewPatternIsAppendedAndTheTreeRebuilt) {
  RegisterApplication(10, "Player");
  RegisterPattern(10, "Transport", "Play");
  EXPECT_THAT(RegisterPattern(10, "Transport", "Stop"), ElementsAre("tree"));
  EXPECT_THAT(RegisterPattern(10, "Transport", "stop"), ElementsAre("tree"));
  EXPECT_THAT(Names(library.Applications[1].Groups[1]), ElementsAre("Play", "Stop", "stop"));
}

TEST_F(ExternalTest, RegisteringAKnownPatternKeepsTheUsersGesture) {
  RegisterApplication(10, "Player");
  RegisterPattern(10, "Transport", "Play", 1034, 1, 2);
  ExternalPatternRecord& play = library.Applications[1].Groups[1].Patterns[1];
  play.Actions = Codes("31");
  EXPECT_THAT(RegisterPattern(10, "Transport", "Play", 2000, 3, 4), IsEmpty());
  EXPECT_EQ(play.Message, 2000);
  EXPECT_EQ(play.WParam, 3);
  EXPECT_EQ(play.LParam, 4);
  EXPECT_EQ(play.Actions, Codes("31"));
}

TEST_F(ExternalTest, OnlyTheFirstApplicationWithTheWindowIsChanged) {
  RegisterApplication(10, "One");
  RegisterApplication(10, "Two");
  RegisterPattern(10, "g", "p");
  EXPECT_EQ(library.Applications[1].GroupCount(), 1);
  EXPECT_EQ(library.Applications[2].GroupCount(), 0);
}

TEST_F(ExternalTest, UnregisteringShiftsLaterPatternsAndDropsAnEmptyGroup) {
  RegisterApplication(10, "Player");
  for (const char* name : {"a", "b", "c"}) RegisterPattern(10, "First", name);
  RegisterPattern(10, "Second", "only");
  RegisterPattern(10, "Third", "t");
  fixture.log.Take();

  // The tree learns what went, so that its keys can follow the records.
  EXPECT_THAT(Unregister(10, "First", "b"), ElementsAre("tree without 1 1 2"));
  EXPECT_THAT(Names(library.Applications[1].Groups[1]), ElementsAre("a", "c"));

  EXPECT_THAT(Unregister(10, "Second", "only"), ElementsAre("tree without 1 2 0"));
  ASSERT_EQ(library.Applications[1].GroupCount(), 2);
  EXPECT_EQ(library.Applications[1].Groups[2].Name, "Third");
  EXPECT_THAT(Names(library.Applications[1].Groups[2]), ElementsAre("t"));

  const Library before = library;
  EXPECT_THAT(Unregister(10, "First", "missing"), IsEmpty());
  EXPECT_THAT(Unregister(10, "Missing", "a"), IsEmpty());
  EXPECT_THAT(Unregister(11, "First", "a"), IsEmpty());
  EXPECT_EQ(library, before);
}

TEST_F(ExternalTest, UnregisteringSearchesOnThroughLaterApplicationsWithTheWindow) {
  RegisterApplication(10, "One");
  RegisterApplication(10, "Two");
  library.Applications[2].Groups.Append(test::ExternalGroup("g", "", {test::ExternalPattern("p", "")}));
  Unregister(10, "g", "p");
  EXPECT_EQ(library.Applications[2].GroupCount(), 0);
}

TEST(RemoveExternalTest, OutOfRangeIndicesChangeNothing) {
  Library library;
  library.Applications.Append(
      test::Application("A", 1, {test::ExternalGroup("g", "", {test::ExternalPattern("p", "")})}));
  EXPECT_FALSE(RemoveExternalPattern(library, 1, 1, 2));
  EXPECT_FALSE(RemoveExternalPattern(library, 2, 1, 1));
  EXPECT_FALSE(RemoveExternalGroup(library, 1, 2));
  EXPECT_TRUE(RemoveExternalPattern(library, 1, 1, 1));
  EXPECT_TRUE(RemoveExternalGroup(library, 1, 1));
  EXPECT_EQ(library.Applications[1].GroupCount(), 0);
}

}  // namespace
}  // namespace drovana
