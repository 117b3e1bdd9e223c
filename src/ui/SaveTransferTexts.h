#pragma once
// What the player reads about exporting and importing a saved game, in English or German.
// The display shows these; the desktop game also shows the outcome of `--import FILE`.

#include <string>

#include "platform/SaveTransfer.h"

namespace vantorum::transfertext {

std::string exported(bool german, const std::string& path);
std::string downloaded(bool german, const std::string& name);
std::string exportFailed(bool german);
/// Where the front end has no file picker (the desktop game takes the file at start).
std::string importHowTo(bool german);
std::string imported(bool german);
std::string refused(bool german, savetransfer::Refusal why);
std::string undone(bool german);
std::string undoFailed(bool german);

}  // namespace vantorum::transfertext
