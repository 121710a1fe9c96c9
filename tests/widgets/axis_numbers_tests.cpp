// The numbers at the ends of a statistics plot's axis read as the curve between
// them: two different ends never read alike, and neither reads far off.
#include "widgets/Axis_numbers.h"
#include "widgets/Draggable_statistics.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

// Turns the QString pair from axis_texts into std::string for gtest to compare. The format
// defaults to Plain_number.
std::pair<std::string, std::string> texts(float min, float max, int format = Draggable_statistics::Plain_number)
{
    auto const [bottom, top] = axis_texts(min, max, format);
    return {bottom.toStdString(), top.toStdString()};
}

using Ends = std::pair<std::string, std::string>;

} // namespace

TEST(Axis_numbers, whole_numbers_stay_whole_and_small_spans_get_the_decimals_they_need)
{
    EXPECT_EQ(Ends("0", "12"), texts(0.f, 12.f));
    EXPECT_EQ(Ends("3", "12"), texts(3.2f, 12.4f)) << "within a tenth of the span";
    EXPECT_EQ(Ends("0", "1"), texts(0.f, 1.f));
    // A level's energy use: a tenth of one at most.
    EXPECT_EQ(Ends("0.00", "0.05"), texts(0.f, 0.05f)) << "not 0.1 for a curve that tops out at half of it";
    EXPECT_EQ(Ends("0.0", "0.7"), texts(0.f, 0.7f));
    EXPECT_EQ(Ends("0.35", "0.60"), texts(0.35f, 0.6f)) << "the same decimals at both ends";
    EXPECT_EQ(Ends("20.001", "20.002"), texts(20.001f, 20.002f));
    // Even at a million, a half-unit span gets one decimal, so the two ends differ.
    EXPECT_EQ(Ends("1000000.0", "1000000.5"), texts(1000000.f, 1000000.5f));
    EXPECT_EQ(Ends("0", "48000"), texts(0.f, 48000.f));
}

TEST(Axis_numbers, negative_tiny_and_equal_ends_read_true)
{
    EXPECT_EQ(Ends("-2", "2"), texts(-2.f, 2.f));
    EXPECT_EQ(Ends("-0.04", "0.00"), texts(-0.04f, 0.f));
    // -0.001 rounds to 0 with no decimals and is shown as "0", not "-0".
    EXPECT_EQ(Ends("0", "100"), texts(-0.001f, 100.f)) << "no minus before a zero";
    EXPECT_EQ(Ends("-0.003", "-0.001"), texts(-0.003f, -0.001f));
    // A span this tiny is written in exponent form rather than rounded to two zeros.
    EXPECT_EQ(Ends("0", "1e-12"), texts(0.f, 1e-12f));

    EXPECT_EQ(Ends("0", "0"), texts(0.f, 0.f));
    EXPECT_EQ(Ends("5", "5"), texts(5.f, 5.f));
    // Equal ends take the decimals their own value needs.
    EXPECT_EQ(Ends("0.3", "0.3"), texts(0.3f, 0.3f)) << "a flat line at 0.3 is not at 0";
    EXPECT_EQ(Ends("-0.002", "-0.002"), texts(-0.002f, -0.002f));
}

TEST(Axis_numbers, percentages_follow_the_same_rule_and_other_formats_show_nothing)
{
    EXPECT_EQ(Ends("0%", "100%"), texts(0.f, 1.f, Draggable_statistics::Percentage));
    EXPECT_EQ(Ends("0%", "5%"), texts(0.f, 0.05f, Draggable_statistics::Percentage));
    // A span of 0.4% needs one decimal, while 5% needs none.
    EXPECT_EQ(Ends("0.0%", "0.4%"), texts(0.f, 0.004f, Draggable_statistics::Percentage));
    EXPECT_EQ(Ends("-1%", "3%"), texts(-0.01f, 0.03f, Draggable_statistics::Percentage));
    EXPECT_EQ(Ends("", ""), texts(0.f, 1.f, Draggable_statistics::No_numbers));
    // A raw format value of 1 also gives empty texts, as No_numbers does.
    EXPECT_EQ(Ends("", ""), texts(0.f, 1.f, 1));
}
