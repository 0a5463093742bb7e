#include "common/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace drovana {
namespace {

struct ScanCase {
  const char* text;
  double value;
  bool digits;
  bool complete;
  bool overflow;
  friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ScanNumberTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanNumberTest, ReadsTheLeadingNumber) {
  const ScanCase& c = GetParam();
  const NumberScan scan = ScanNumber(c.text);
  EXPECT_EQ(scan.value, c.value);
  EXPECT_EQ(scan.digits, c.digits);
  EXPECT_EQ(scan.complete, c.complete);
  EXPECT_EQ(scan.overflow, c.overflow);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScanNumberTest,
                         ::testing::Values(ScanCase{"", 0, false, true, false},             //
                                           ScanCase{"   ", 0, false, true, false},          //
                                           ScanCase{" 3 ", 3, true, true, false},           //
                                           ScanCase{"-5", -5, true, true, false},           //
                                           ScanCase{"- 5", -5, true, true, false},          //
                                           ScanCase{"+7", 7, true, true, false},            //
                                           ScanCase{"1 2 3", 123, true, true, false},       //
                                           ScanCase{"2.5", 2.5, true, true, false},         //
                                           ScanCase{" .12 ", 0.12, true, true, false},      //
                                           ScanCase{"-.05 ", -0.05, true, true, false},     //
                                           ScanCase{"5.", 5, true, true, false},            //
                                           ScanCase{"0.5rad", 0.5, true, false, false},     //
                                           ScanCase{"1,5", 1, true, false, false},          //
                                           ScanCase{"abc", 0, false, false, false},         //
                                           ScanCase{"-", 0, false, false, false},           //
                                           ScanCase{".", 0, false, false, false},           //
                                           ScanCase{" 1E-05 ", 1e-5, true, true, false},    //
                                           ScanCase{"1.5e+20", 1.5e20, true, true, false},  //
                                           ScanCase{"1D2", 100, true, true, false},         //
                                           ScanCase{"2e", 2, true, false, false},           //
                                           ScanCase{"2E+x", 2, true, false, false},         //
                                           ScanCase{"1e400", 0, true, true, true},          //
                                           ScanCase{"0.00001e400", 0, true, true, true},    //
                                           ScanCase{"1e-400", 0, true, true, false},        //
                                           ScanCase{"100000e-400", 0, true, true, false},   //
                                           ScanCase{"0e999999999999", 0, true, true, false}));

TEST(ReadInt32Test, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(ReadInt32("2.5"), 2);
  EXPECT_EQ(ReadInt32("3.5"), 4);
  EXPECT_EQ(ReadInt32("-2.5"), -2);
  EXPECT_EQ(ReadInt32("2.51"), 3);
  EXPECT_EQ(ReadInt32("abc"), 0);
  EXPECT_EQ(ReadInt32(" 2147483647 "), 2147483647);
  EXPECT_EQ(ReadInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ReadInt32("-2147483648.5"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ReadInt32("2147483648"), std::nullopt);
  EXPECT_EQ(ReadInt32("-2147483649"), std::nullopt);
  EXPECT_EQ(ReadInt32("1e400"), std::nullopt);
}

TEST(FormatNumberLineTest, WritesTheFilesNumberForm) {
  EXPECT_EQ(FormatNumberLine(std::int32_t{3}), " 3 ");
  EXPECT_EQ(FormatNumberLine(std::int32_t{0}), " 0 ");
  EXPECT_EQ(FormatNumberLine(std::int32_t{-5}), "-5 ");
  EXPECT_EQ(FormatNumberLine(std::numeric_limits<std::int32_t>::min()), "-2147483648 ");
  EXPECT_EQ(FormatNumberLine(0.12), " .12 ");
  EXPECT_EQ(FormatNumberLine(-0.05), "-.05 ");
  EXPECT_EQ(FormatNumberLine(120.0), " 120 ");
  EXPECT_EQ(FormatNumberLine(2.5), " 2.5 ");
  EXPECT_EQ(FormatNumberLine(0.0), " 0 ");
  EXPECT_EQ(FormatNumberLine(-0.0), " 0 ");
  EXPECT_EQ(FormatNumberLine(1e-5), " 1E-05 ");
  EXPECT_EQ(FormatNumberLine(3.14159265358979323846), " 3.14159265358979 ");
  EXPECT_EQ(FormatNumberLine(1234.5f), " 1234.5 ");
  EXPECT_EQ(FormatNumberLine(0.1f), " .1 ");
  EXPECT_EQ(FormatNumberLine(16777216.0f), " 16777216 ");
  EXPECT_EQ(FormatNumberLine(8.589973e9f), " 8589973504 ");
  EXPECT_EQ(FormatNumberLine(1e20f), " 1E+20 ");
}

TEST(FormatNumberLineTest, ReadsBackToTheSameValue) {
  for (double value : {0.12, -0.05, 1e-5, 3.5, -1234.25, 1.5e20}) {
    EXPECT_EQ(ScanNumber(FormatNumberLine(value)).value, value) << value;
  }
  for (float value : {0.1f, 1234.5f, -7.25f, 6000.f, 8.589973e9f, 16777217.f, 3.4028235e38f}) {
    EXPECT_EQ(static_cast<float>(ScanNumber(FormatNumberLine(value)).value), value) << value;
  }
}

}  // namespace
}  // namespace drovana
