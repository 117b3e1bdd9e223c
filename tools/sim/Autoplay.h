#pragma once
// The sim's `autoplay` command: the scripted player (AutoplayPlayer.h) with its options,
// invariant checks and reports.

#include <iosfwd>
#include <string>
#include <vector>

#include "AutoplayInvariants.h"
#include "AutoplayOptions.h"
#include "AutoplayPlayer.h"
#include "AutoplayReports.h"
#include "Sim.h"

namespace vantorum::sim {

/// Plays, prints the table, writes the files.
Sim::Outcome autoplayCommand(Sim& sim, const std::vector<std::string>& words, std::ostream& out);

}  // namespace vantorum::sim
