#pragma once
// A new game in the headless sim on a screen of a given size, taken straight to the
// mothership's planet with a station built there: the busiest display, which several
// layer tests look at.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "../../tools/sim/Sim.h"
#include "platform/DateTime.h"

namespace vantorum::testing {

inline std::unique_ptr<sim::Sim> simOnScreen(float w, float h, float density) {
    sim::Options o;
    o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
    o.screenWidth = w;
    o.screenHeight = h;
    o.screenDensity = density;
    return std::make_unique<sim::Sim>(o);
}

/// Hints closed, to the mothership's planet (not through the star system's view), a station
/// built and its cargo explanation closed. Call with ASSERT_NO_FATAL_FAILURE.
inline void toBuiltStation(sim::Sim& sim) {
    for (const char* line :
         {"run 2", "press GuiScript.Click_CloseHints", "press GuiScript.Click_ZoomShip", "run 1.5",
          "press GuiScript.Click_Build_Station", "run 0.1",
          "press FeedbackScript.Click_CloseCargoHelp", "run 1.5"}) {
        std::ostringstream out;
        ASSERT_EQ(sim.execute(line, out), sim::Sim::Outcome::Ok) << line << ": " << out.str();
    }
}

}  // namespace vantorum::testing
