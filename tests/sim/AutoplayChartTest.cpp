/*
 * Feeds a hand-made 720-hour report to the SVG writer, reads the system labels back out of the
 * text with a regular expression, and compares their positions pair by pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/sim/AutoplayReports.h"

namespace vantorum::sim {
namespace {

struct Label {
    double x, y;
    std::string text;
};

std::vector<Label> systemLabels(const std::string& svg) {
    std::vector<Label> out;
    const std::regex re(
        R"re(<text x="([0-9.]+)" y="([0-9.]+)" fill="#ffc800">(system \d)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
         ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return out;
}

// A month-long run squeezes the early systems into a few pixels of the time axis.
TEST(AutoplayChart, SystemLabelsThatOpenCloseTogetherDoNotOverlap) {
    AutoplayReport r;
    r.played = 720 * 3600.0;
    // The axis spans 2,592,000 seconds, so the opening at 1330 falls about 0.05% along it and the
    // one at 31282 about 1.2%, nearly on top of each other.
    r.systemOpened = {0.0, 1330.0, 31282.0, 144540.0, 519085.0, 2335009.0};
    for (int h = 0; h <= 720; h += 24) {
        ProgressRow row;
        row.time = h * 3600.0;
        row.points = std::pow(10.0, 4 + h / 100.0);
        r.rows.push_back(row);
    }
    std::ostringstream svg;
    writeSvg(r, svg);
    ASSERT_EQ(svg.str().rfind("<svg", 0), 0u);
    EXPECT_NE(svg.str().find("</svg>"), std::string::npos);

    std::vector<Label> labels = systemLabels(svg.str());
    // Six opening times give five labels. Stopping on another count keeps the pair loop from
    // passing with nothing to compare.
    ASSERT_EQ(labels.size(), 5u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            // Labels on different rows may share an x, so only equal heights need the 64 units
            // between them.
            if (labels[i].y != labels[j].y) continue;
            EXPECT_GE(std::fabs(labels[i].x - labels[j].x), 64.0)
                << labels[i].text << " and " << labels[j].text << " share a row";
        }
    }
}

}  // namespace
}  // namespace vantorum::sim
