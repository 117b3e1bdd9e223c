#pragma once
// How many frames a second the front ends draw: 60, or 30 with the battery saver of the
// options, which is saved with the game. The front ends ask wanted() once a frame; only
// this file knows the preference behind it.

namespace vantorum {

class PrefStore;

namespace framerate {

inline constexpr int kNormal = 60;
inline constexpr int kBatterySaver = 30;

/// Whether the player has switched the battery saver on (off in a new game).
bool batterySaver(const PrefStore& prefs);
/// Keeps the choice in the store; the caller saves.
void setBatterySaver(PrefStore& prefs, bool on);
/// Frames a second to draw: kBatterySaver with the battery saver, else kNormal.
int wanted(const PrefStore& prefs);

}  // namespace framerate
}  // namespace vantorum
