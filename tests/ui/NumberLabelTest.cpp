// A number label is formatted again exactly when its text could differ: a new number, a
// new language, or a text written by someone else; never for a settled screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Headless.h"
#include "ui/NumberLabel.h"

namespace vantorum {
namespace {

struct NumberLabelTest : ::testing::Test {
    HeadlessPlatform hp;
    TextLabel label;
    NumberLabel number;
    int formats = 0;

    void set(double value) {
        number.set(&label, value, hp.platform, [&](std::string& out) {
            ++formats;
            out += hp.platform.language() + " " + std::to_string(value);
        });
    }
};

TEST_F(NumberLabelTest, FormatsOnlyWhenTheTextCouldDiffer) {
    label.text = "old text, longer than the new one";
    set(5.0);
    EXPECT_EQ(label.text, "English " + std::to_string(5.0)) << "written afresh, not appended";
    set(5.0);
    EXPECT_EQ(formats, 1) << "the same number in the same language";

    set(6.0);
    EXPECT_EQ(formats, 2);
    EXPECT_EQ(label.text, "English " + std::to_string(6.0));

    hp.device.language = "German";
    set(6.0);
    EXPECT_EQ(formats, 3);
    EXPECT_EQ(label.text, "German " + std::to_string(6.0));

    label.text = "written elsewhere";
    set(6.0);
    EXPECT_EQ(formats, 4) << "a text it did not write is replaced";
    EXPECT_EQ(label.text, "German " + std::to_string(6.0));
}

TEST_F(NumberLabelTest, ZeroSignsAndNaNAreTold) {
    // Compared bit for bit: -0 and 0 may be shown differently, NaN equals its own bits.
    set(0.0);
    set(-0.0);
    EXPECT_EQ(formats, 2);
    const double nan = std::nan("");
    set(nan);
    set(nan);
    EXPECT_EQ(formats, 3);
}

TEST_F(NumberLabelTest, NoLabelNoFormatting) {
    number.set(nullptr, 1.0, hp.platform, [&](std::string&) { ++formats; });
    EXPECT_EQ(formats, 0);
}

}  // namespace
}  // namespace vantorum
