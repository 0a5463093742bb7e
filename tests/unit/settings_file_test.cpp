#include "library/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view kDefaultsFile =
    " 1200 \r\n 900 \r\n 480 \r\n 480 \r\nTrue\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n";
constexpr const char* kFallback =
    "message information: Drovana could not initialise correctly. Defaults will be used as necessary.";

TEST(SettingsFileTest, WritesNineLinesInTheWritersForm) {
  EXPECT_EQ(WriteSettings(Settings{}, DisplayPlacement{1200, 900, 480, 480, true}), kDefaultsFile);
  EXPECT_EQ(WriteSettings(Settings{0, 0.5, 1000, 0.25}, DisplayPlacement{-15.5f, 0, 1234.5f, 600, false}),
            "-15.5 \r\n 0 \r\n 1234.5 \r\n 600 \r\nFalse\r\n .5 \r\n 0 \r\n 1000 \r\n .25 \r\n");
}

TEST(SettingsFileTest, ReadsWhatItWrites) {
  const Settings settings{75, 0.2, 350, -0.1};
  const DisplayPlacement display{3000.5f, 45, 600, 600, true};
  Settings settingsBack{};
  DisplayPlacement displayBack{};
  EXPECT_EQ(ReadSettings(WriteSettings(settings, display), settingsBack, displayBack), std::nullopt);
  EXPECT_EQ(settingsBack, settings);
  EXPECT_EQ(displayBack, display);
}

struct BadLineCase {
  const char* text;
  int line;
  const char* description;
  friend void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.description << " at " << c.line; }
};

class SettingsStopTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(SettingsStopTest, StopsAtTheLineKeepingWhatCameBefore) {
  const BadLineCase& c = GetParam();
  Settings settings{0, 0, 0, 0};
  DisplayPlacement display{};
  const auto error = ReadSettings(c.text, settings, display);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line, c.line);
  EXPECT_EQ(error->description, c.description);
  EXPECT_EQ(display.Left, 1.0f);  // line 1 is always good here
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStopTest,
    ::testing::Values(
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\nTrue\r\n", 6, "Input past end of file"},
        BadLineCase{" 1 \r\n 2 \r\n 1e39 \r\n", 3, "Overflow"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\nmaybe\r\n", 5, "Type mismatch"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\n1x\r\n", 5, "Type mismatch"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\n0\r\n 1e999 \r\n", 6, "Overflow"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\n0\r\n .1 \r\n 3000000000 \r\n", 7, "Overflow"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\n0\r\n .1 \r\n 5 \r\n 65536 \r\n", 8, "Invalid property value"},
        BadLineCase{" 1 \r\n 2 \r\n 3 \r\n 4 \r\n0\r\n .1 \r\n 5 \r\n-1 \r\n", 8, "Invalid property value"}));

// 65535 is the longest interval the timer takes: the bound itself loads.
TEST(SettingsFileTest, TheLongestTimeoutTheTimerTakesLoads) {
  Settings settings{0, 0, 0, 0};
  DisplayPlacement display{};
  EXPECT_EQ(ReadSettings(" 1 \r\n 2 \r\n 3 \r\n 4 \r\n0\r\n .1 \r\n 5 \r\n 65535 \r\n-.05 \r\n", settings, display),
            std::nullopt);
  EXPECT_EQ(settings.Timeout, 65535);
  EXPECT_EQ(settings.OrientationCorrection, -0.05);
}

TEST(SettingsFileTest, TruthLineTakesWordsInAnyCaseOrNumbers) {
  for (const auto& [text, visible] : std::vector<std::pair<std::string, bool>>{{"True", true},
                                                                               {"FALSE", false},
                                                                               {" true ", true},
                                                                               {"fAlSe", false},
                                                                               {" 0 ", false},
                                                                               {"-2", true},
                                                                               {"0.5", true}}) {
    DisplayPlacement display{};
    display.Visible = !visible;
    Settings settings;
    ReadSettings(" 1 \r\n 2 \r\n 3 \r\n 4 \r\n" + text + "\r\n", settings, display);
    EXPECT_EQ(display.Visible, visible) << text;
  }
}

struct StartupTest : ::testing::Test {
  test::ProgramFixture fixture;
  Program& program = fixture.program;
};

TEST_F(StartupTest, FirstRunWithoutFilesTellsTheUserAndStartsWithDefaults) {
  program.LoadAtStartup();
  EXPECT_THAT(fixture.log.Take(), ElementsAre("message: File not found", kFallback, "timer interval 200"));
  EXPECT_EQ(program.settings, Settings{});
  EXPECT_EQ(program.library, Library{});

  program.SaveAtShutdown();
  EXPECT_THAT(fixture.log.Take(), ::testing::IsEmpty());
  EXPECT_THAT(fixture.dir.Names(), ElementsAre("externals.ini", "patterns.ini", "startup.ini"));
  EXPECT_EQ(fixture.dir.Read("startup.ini"),
            " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n");
}

TEST_F(StartupTest, FiveLinesPlaceTheDisplayAndTheSettingsTakeTheirDefaults) {
  fixture.dir.Write("startup.ini", " 1500 \r\n 750 \r\n 600 \r\n 600 \r\nTrue\r\n");
  program.LoadAtStartup();
  EXPECT_THAT(fixture.log.Take(), ElementsAre("message: Input past end of file", kFallback, "timer interval 200"));
  EXPECT_EQ(program.displayPlacement, (DisplayPlacement{1500, 750, 600, 600, true}));
  EXPECT_EQ(program.settings, Settings{});
}

TEST_F(StartupTest, ZeroSettingsBecomeDefaultsAndTheTimerGetsTheEffectiveTimeout) {
  fixture.dir.Write("startup.ini", " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
  program.LoadAtStartup();
  EXPECT_THAT(fixture.log.Take(), ElementsAre("timer interval 200"));
  EXPECT_EQ(program.settings, Settings{});
  EXPECT_EQ(fixture.timer.interval, 200);
}

TEST_F(StartupTest, SettingsSurviveARestart) {
  fixture.dir.Write("startup.ini", kDefaultsFile);
  program.LoadAtStartup();
  program.settings = Settings{0, 0.3, 450, -0.05};
  program.displayPlacement.Left = 2400;
  program.SaveAtShutdown();

  test::ProgramFixture restart;  // a new run on the same file
  restart.dir.Write("startup.ini", fixture.dir.Read("startup.ini"));
  Program& restarted = restart.program;
  restarted.LoadAtStartup();
  EXPECT_THAT(restart.log.Take(), ElementsAre("timer interval 450"));
  EXPECT_EQ(restarted.settings, (Settings{120, 0.3, 450, -0.05}));
  EXPECT_EQ(restarted.displayPlacement, (DisplayPlacement{2400, 900, 480, 480, true}));
}

TEST_F(StartupTest, PatternFilesAreLoadedAfterTheSettings) {
  fixture.dir.Write("startup.ini", kDefaultsFile);
  fixture.dir.Write("patterns.ini", "Web\r\n 1 \r\n02\r\n 0 \r\n");
  fixture.dir.Write("externals.ini", "App\r\n 0 \r\n");
  program.LoadAtStartup();
  ASSERT_EQ(program.library.InternalGroupCount(), 1);
  EXPECT_EQ(program.library.InternalGroups[1].Name, "Web");
  ASSERT_EQ(program.library.ApplicationCount(), 1);
  EXPECT_EQ(program.library.Applications[1].Name, "App");
}

TEST_F(StartupTest, AnUnwritableSettingsFileIsReported) {
  std::filesystem::create_directory(fixture.dir.path() / "startup.ini.new");
  program.SaveAtShutdown();
  EXPECT_THAT(fixture.log.Take(),
              ElementsAre("message: Unable to save \"" + (fixture.dir.path() / "startup.ini").string() +
                          "\": " + std::generic_category().message(EISDIR)));
}

}  // namespace
}  // namespace drovana
