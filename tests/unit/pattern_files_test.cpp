#include "library/pattern_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <system_error>

#include "fakes.h"

namespace drovana {
namespace {

using test::Application;
using test::ExternalGroup;
using test::ExternalPattern;
using test::Group;
using test::Pattern;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The Web example: a Popup group drawn 0, 2 with one pattern that starts
// notepad.exe, drawn 6, 4.
constexpr std::string_view kWeb =
    "Web\r\n 1 \r\n02\r\n 1 \r\n"
    "Editor\r\n 0 \r\nnotepad.exe\r\n 0 \r\n64\r\n";

GroupRecord WebGroup() {
  GroupRecord group = Group("Web", "02", {Pattern("Editor", "64")});
  group.Behaviour = kBehaviourPopup;
  group.Patterns[1].Data = "notepad.exe";
  return group;
}

List<GroupRecord> ReadGroups(std::string_view bytes, bool complete = true) {
  List<GroupRecord> groups;
  EXPECT_EQ(ReadInternalGroups(bytes, groups), complete);
  return groups;
}

TEST(PatternFileTest, ReadsAndWritesTheWebExampleByteForByte) {
  const List<GroupRecord> groups = ReadGroups(kWeb);
  EXPECT_EQ(groups, List<GroupRecord>{WebGroup()});
  EXPECT_EQ(WriteInternalGroups(groups), kWeb);
}

TEST(PatternFileTest, ExternalPatternsStoreMessageThenWParamThenLParam) {
  ApplicationRecord application =
      Application("Player", 0, {ExternalGroup("Transport", "3", {ExternalPattern("Next", "31")})});
  application.Groups[1].Behaviour = kBehaviourDirect;
  ExternalPatternRecord& next = application.Groups[1].Patterns[1];
  next.Message = 1034;
  next.WParam = -7;
  next.LParam = 99;
  const std::string bytes =
      "Player\r\n 1 \r\n"
      "Transport\r\n 2 \r\n3\r\n 1 \r\n"
      "Next\r\n 1034 \r\n-7 \r\n 99 \r\n31\r\n";
  EXPECT_EQ(WriteApplications({application}), bytes);

  List<ApplicationRecord> read;
  application.Window = 4242;  // never stored
  EXPECT_TRUE(ReadApplications(bytes, read));
  application.Window = 0;
  EXPECT_EQ(read, List<ApplicationRecord>{application});
}

TEST(PatternFileTest, BlankLinesBetweenGroupsAreSkippedAndNotWrittenBack) {
  const std::string bytes = "\r\n\r\n" + std::string(kWeb) + "\r\n\r\n" + std::string(kWeb) + "\r\n";
  const List<GroupRecord> groups = ReadGroups(bytes);
  EXPECT_EQ(groups, (List<GroupRecord>{WebGroup(), WebGroup()}));
  EXPECT_EQ(WriteInternalGroups(groups), std::string(kWeb) + std::string(kWeb));
}

TEST(PatternFileTest, EmptyLinesInsideARecordAreEmptyValues) {
  // An empty action line, an empty command line and an empty pattern name.
  const List<GroupRecord> groups = ReadGroups("G\r\n 2 \r\n\r\n 1 \r\n\r\n 0 \r\n\r\n 1 \r\n\r\n");
  ASSERT_EQ(groups.Count(), 1);
  EXPECT_EQ(groups[1].ActionCount(), 0);
  EXPECT_EQ(groups[1].Patterns[1].Name, "");
  EXPECT_EQ(groups[1].Patterns[1].Data, "");
  EXPECT_EQ(groups[1].Patterns[1].Disable, 1);
  EXPECT_EQ(WriteInternalGroups(groups), "G\r\n 2 \r\n\r\n 1 \r\n\r\n 0 \r\n\r\n 1 \r\n\r\n");
}

TEST(PatternFileTest, NumbersAreReadForgivinglyAndWrittenInTheWritersForm) {
  const List<GroupRecord> groups = ReadGroups("G\r\n2.5\r\n3x1\r\n0\r\nH\r\n-5\r\n\r\n 0 \r\n");
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups[1].Behaviour, 2);
  EXPECT_EQ(groups[1].Actions, test::Codes("301"));
  EXPECT_EQ(groups[2].Behaviour, -5);
  EXPECT_EQ(WriteInternalGroups(groups), "G\r\n 2 \r\n301\r\n 0 \r\nH\r\n-5 \r\n\r\n 0 \r\n");
}

TEST(PatternFileTest, AFileEndingInsideARecordKeepsEverythingReadSoFar) {
  // The second group promises two patterns; the file ends in the second.
  const std::string bytes =
      std::string(kWeb) + "Tools\r\n 2 \r\n1\r\n 2 \r\nCalc\r\n 0 \r\ncalc.exe\r\n 1 \r\n3\r\nHalf\r\n";
  const List<GroupRecord> groups = ReadGroups(bytes, false);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups[1], WebGroup());
  const GroupRecord& tools = groups[2];
  EXPECT_EQ(tools.Name, "Tools");
  ASSERT_EQ(tools.PatternCount(), 2);
  EXPECT_EQ(tools.Patterns[1].Data, "calc.exe");
  EXPECT_EQ(tools.Patterns[1].Disable, 1);
  EXPECT_EQ(tools.Patterns[2], Pattern("Half", ""));

  // A record cut before its count keeps the fields it had.
  const List<GroupRecord> cut = ReadGroups("Tools\r\n 2 \r\n", false);
  ASSERT_EQ(cut.Count(), 1);
  EXPECT_EQ(cut[1].Behaviour, 2);
  EXPECT_EQ(cut[1].PatternCount(), 0);
}

TEST(PatternFileTest, ANumberOutsideThirtyTwoBitsOrAnImpossibleCountStopsTheLoad) {
  EXPECT_EQ(ReadGroups(std::string(kWeb) + "G\r\n 2147483648 \r\n\r\n 0 \r\n" + std::string(kWeb), false).Count(), 2);
  // Counts that no file could hold: negative, or more than the lines left.
  for (const char* count : {"-1", "3", "2000000000"}) {
    const List<GroupRecord> groups = ReadGroups("G\r\n 1 \r\n\r\n " + std::string(count) + " \r\nA\r\nB\r\n", false);
    ASSERT_EQ(groups.Count(), 1) << count;
    EXPECT_EQ(groups[1].PatternCount(), 0) << count;
  }
  EXPECT_EQ(ReadGroups("G\r\n 1 \r\n\r\n 2 \r\nA\r\nB\r\n", false)[1].PatternCount(), 2);
}

TEST(PatternFileTest, LinesEndAtCrLfOrCrAndAStrayLineFeedIsABlank) {
  const List<GroupRecord> groups = ReadGroups("Two\nWords\r 1 \r\n0\r 0 ");
  ASSERT_EQ(groups.Count(), 1);
  EXPECT_EQ(groups[1].Name, "Two Words");
  EXPECT_EQ(groups[1].Behaviour, 1);
  EXPECT_EQ(groups[1].ActionCount(), 1);
}

TEST(PatternFileTest, EveryLibraryReadsBackAsWritten) {
  // Line breaks in names and commands become blanks, and a group or an
  // application without a name gets one, so that the file reads back.
  List<GroupRecord> groups{Group("multi\r\nline", "0123", {Pattern("p\n", "4567")}), Group("", "1")};
  groups[1].Patterns[1].Data = "notepad.exe\r\nc:\\evil.txt";
  List<ApplicationRecord> applications{Application("", 3, {ExternalGroup("g\r", "2")})};

  List<GroupRecord> groupsBack;
  EXPECT_TRUE(ReadInternalGroups(WriteInternalGroups(groups), groupsBack));
  List<ApplicationRecord> applicationsBack;
  EXPECT_TRUE(ReadApplications(WriteApplications(applications), applicationsBack));

  ASSERT_EQ(groupsBack.Count(), 2);
  EXPECT_EQ(groupsBack[1].Name, "multi  line");
  EXPECT_EQ(groupsBack[1].Patterns[1].Name, "p ");
  EXPECT_EQ(groupsBack[1].Patterns[1].Data, "notepad.exe  c:\\evil.txt");
  EXPECT_EQ(groupsBack[2].Name, kUnnamedRecord);
  ASSERT_EQ(applicationsBack.Count(), 1);
  EXPECT_EQ(applicationsBack[1].Name, kUnnamedRecord);
  EXPECT_EQ(applicationsBack[1].Groups[1].Name, "g ");
  EXPECT_EQ(applicationsBack[1].Window, 0);
}

TEST(SingleLineTest, ReplacesEveryLineBreakCharacterByABlank) {
  EXPECT_EQ(SingleLine("a\r\nb\rc\nd"), "a  b c d");
  EXPECT_EQ(SingleLine("plain"), "plain");
}

// A store whose chosen operations fail, over a real directory.
class FailingStore : public DirectoryStore {
 public:
  using DirectoryStore::DirectoryStore;
  std::string Write(const std::string& name, std::string_view bytes) override {
    return failWrite.count(name) ? "disk full" : DirectoryStore::Write(name, bytes);
  }
  std::string CopyToNew(const std::string& from, const std::string& to) override {
    return failCopy ? "access denied" : DirectoryStore::CopyToNew(from, to);
  }
  std::set<std::string> failWrite;
  bool failCopy = false;
};

struct PatternFilesTest : ::testing::Test {
  TempDir dir;
  FailingStore store{dir.path()};

  Library Load(PatternFiles& files) {
    Library library;
    files.LoadPatterns(library);
    return library;
  }
};

TEST_F(PatternFilesTest, EmptyFilesLoadAsAnEmptyLibraryAndAnEmptyLibrarySavesAsEmptyFiles) {
  dir.Write(kPatternsFile, "");
  dir.Write(kExternalsFile, "");
  PatternFiles files(store);
  EXPECT_EQ(Load(files), Library{});
  TempDir other;
  DirectoryStore otherStore(other.path());
  EXPECT_THAT(PatternFiles(otherStore).SavePatterns(Library{}), IsEmpty());
  EXPECT_THAT(other.Names(), ElementsAre("externals.ini", "patterns.ini"));
  EXPECT_EQ(other.Read(kPatternsFile), "");
  EXPECT_EQ(other.Read(kExternalsFile), "");
}

TEST_F(PatternFilesTest, ExternalsLoadWhenPatternsAreMissingOrDamaged) {
  const std::string externals = "App\r\n 1 \r\nG\r\n 1 \r\n3\r\n 0 \r\n";
  dir.Write(kExternalsFile, externals);
  PatternFiles files(store);
  EXPECT_EQ(Load(files).ApplicationCount(), 1);

  dir.Write(kPatternsFile, "G\r\n 99999999999 \r\n");
  PatternFiles again(store);
  const Library library = Load(again);
  EXPECT_EQ(library.InternalGroupCount(), 1);
  EXPECT_EQ(library.ApplicationCount(), 1);
}

TEST_F(PatternFilesTest, ADamagedFileIsKeptBesideItselfBeforeItIsReplaced) {
  const std::string damaged = std::string(kWeb) + "G\r\n 99999999999 \r\nlost\r\n 0 \r\n";
  dir.Write(kPatternsFile, damaged);
  dir.Write(kPatternsFile + std::string(".bak1"), "an earlier copy");
  PatternFiles files(store);
  Library library = Load(files);
  EXPECT_EQ(library.InternalGroupCount(), 2);
  EXPECT_THAT(files.SavePatterns(library), IsEmpty());
  EXPECT_EQ(dir.Read("patterns.ini.bak1"), "an earlier copy");
  EXPECT_EQ(dir.Read("patterns.ini.bak2"), damaged);
  EXPECT_EQ(dir.Read(kPatternsFile), std::string(kWeb) + "G\r\n 0 \r\n\r\n 0 \r\n");
  EXPECT_THAT(dir.Names(), ElementsAre("externals.ini", "patterns.ini", "patterns.ini.bak1", "patterns.ini.bak2"));

  // The copy is of the file as it was loaded: saving again replaces what
  // the first save wrote, which needs no copy.
  EXPECT_THAT(files.SavePatterns(library), IsEmpty());
  EXPECT_THAT(dir.Names(), ElementsAre("externals.ini", "patterns.ini", "patterns.ini.bak1", "patterns.ini.bak2"));

  // A file that loads completely is replaced without a copy.
  PatternFiles next(store);
  library = Load(next);
  EXPECT_THAT(next.SavePatterns(library), IsEmpty());
  EXPECT_THAT(dir.Names(), ElementsAre("externals.ini", "patterns.ini", "patterns.ini.bak1", "patterns.ini.bak2"));
}

TEST_F(PatternFilesTest, ADamagedFileThatCannotBeCopiedIsLeftAsItWas) {
  const std::string damaged = "G\r\n 99999999999 \r\n";
  dir.Write(kPatternsFile, damaged);
  store.failCopy = true;
  PatternFiles files(store);
  Library library = Load(files);
  library.InternalGroups.Append(WebGroup());
  const std::vector<SaveFailure> failures = files.SavePatterns(library);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].path, (dir.path() / kPatternsFile).string());
  EXPECT_EQ(failures[0].reason,
            "it did not load completely and no copy of it could be kept (access denied), so it was left as it was");
  EXPECT_EQ(dir.Read(kPatternsFile), damaged);
  EXPECT_EQ(dir.Read(kExternalsFile), "");
}

TEST(DirectoryStoreTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  DirectoryStore store(dir.path());
  EXPECT_EQ(store.Write("a.ini", "first"), "");
  EXPECT_EQ(store.Write("a.ini", "second"), "");
  EXPECT_EQ(dir.Read("a.ini"), "second");
  EXPECT_THAT(dir.Names(), ElementsAre("a.ini"));

  // The temporary file cannot be created where a directory stands.
  std::filesystem::create_directory(dir.path() / "a.ini.new");
  EXPECT_EQ(store.Write("a.ini", "third"), std::generic_category().message(EISDIR));
  EXPECT_EQ(dir.Read("a.ini"), "second");
}

TEST(DirectoryStoreTest, CopyToNewNeverOverwrites) {
  TempDir dir;
  DirectoryStore store(dir.path());
  dir.Write("a", "A");
  dir.Write("b", "B");
  EXPECT_EQ(store.CopyToNew("a", "c"), "");
  EXPECT_EQ(dir.Read("c"), "A");
  EXPECT_NE(store.CopyToNew("a", "b"), "");
  EXPECT_EQ(dir.Read("b"), "B");
}

TEST(ProgramFilesTest, AnUnwritablePatternFileIsReportedAndTheShutdownGoesOn) {
  test::ProgramFixture fixture;
  fixture.program.library.InternalGroups.Append(WebGroup());
  std::filesystem::create_directory(fixture.dir.path() / "patterns.ini.new");
  fixture.program.SaveAtShutdown();
  EXPECT_THAT(fixture.log.Take(),
              ElementsAre("message critical: Unable to save \"" + (fixture.dir.path() / "patterns.ini").string() +
                          "\": " + std::generic_category().message(EISDIR)));
  EXPECT_EQ(fixture.dir.Read(kPatternsFile), "<missing>");
  EXPECT_EQ(fixture.dir.Read(kExternalsFile), "");
  EXPECT_NE(fixture.dir.Read("startup.ini"), "<missing>");
}

}  // namespace
}  // namespace drovana
