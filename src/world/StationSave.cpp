// A planet slot's part of the saved game: keys are UniqueID followed by the field name.

#include "core/SavedNumber.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "world/StationScript.h"

namespace vantorum {

// UniqueID must be set before this runs, as awake does, or the slots would all read the same keys.
// The last argument of each read equals the field's initial value in the class.
void StationScript::load() {
    const PrefStore& prefs = *platform().prefs;
    const std::string& id = UniqueID;
    // Any positive number means built, which takes in the 100 that Save writes.
    HasStation = readSavedInt(prefs, id + "HasStation", 0) > 0;
    planetCargo = readSavedAmount(prefs, id + "planetCargo", 0.0);
    stationCargo = readSavedAmount(prefs, id + "stationCargo", 0.0);
    transportLevel1 = readSavedInt(prefs, id + "transportLevel1", 1);
    transportLevel2 = readSavedInt(prefs, id + "transportLevel2", 0);
    transportLevel3 = readSavedInt(prefs, id + "transportLevel3", 0);
    mineLevel1 = readSavedInt(prefs, id + "mineLevel1", 1);
    mineLevel2 = readSavedInt(prefs, id + "mineLevel2", 0);
    mineLevel3 = readSavedInt(prefs, id + "mineLevel3", 0);
}

void StationScript::Save() {
    PrefStore& prefs = *platform().prefs;
    const std::string& id = UniqueID;
    prefs.setInt(id + "HasStation", HasStation ? 100 : 0);
    // Cargo is a double that can grow past the int range, so it is written as text.
    prefs.setString(id + "planetCargo", formatSavedDouble(planetCargo));
    prefs.setString(id + "stationCargo", formatSavedDouble(stationCargo));
    prefs.setInt(id + "transportLevel1", transportLevel1);
    prefs.setInt(id + "transportLevel2", transportLevel2);
    prefs.setInt(id + "transportLevel3", transportLevel3);
    prefs.setInt(id + "mineLevel1", mineLevel1);
    prefs.setInt(id + "mineLevel2", mineLevel2);
    prefs.setInt(id + "mineLevel3", mineLevel3);
    // Not read back by load: awake computes the rank from the keys instead.
    prefs.setInt(id + "costmultiplier", costmultiplier);
}

}  // namespace vantorum
