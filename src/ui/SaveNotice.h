#pragma once
// What the player is told when the saved game could not be read at start: that it could
// not be read, what became of it and what was loaded instead, in English or German.

#include <string>

#include "platform/PrefStore.h"

namespace vantorum {

struct Platform;

/// The notice for `report`; empty when the saved game was read as it was.
std::string SaveNoticeText(const LoadReport& report, const Platform& p);

}  // namespace vantorum
