#pragma once
// What must hold in every game state the scripted player sees, and the readers of the sim's
// state JSON that the checks and the player share.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantorum::sim {

/// Invariants of a game state: no NaN or infinity anywhere, no negative balance or cargo,
/// levels within their limits, a bounded number of asteroids. Returns one line per fault.
std::vector<std::string> checkInvariants(const nlohmann::ordered_json& state);

/// Resident memory of this process in MB (from /proc/self/statm), 0 when unknown.
double residentMb();

/// Reading one value of the state: `def` (or empty) when the key is absent or of another type.
namespace stateread {
double num(const nlohmann::ordered_json& j, const char* key, double def = 0.0);
int integer(const nlohmann::ordered_json& j, const char* key, int def = 0);
std::string text(const nlohmann::ordered_json& j, const char* key);
}  // namespace stateread

}  // namespace vantorum::sim
