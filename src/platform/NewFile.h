#pragma once
// Writing a file that did not exist before, the one safe way the game writes files: the store's
// temporary file, exports and the kept copy of an import.

#include <string>

namespace vantorum {

/// Creates `path` as a new file (never an existing one, never through a link), writes `data`
/// and flushes it to the disk. False with errno's value in `err` on failure, and then nothing
/// of the file is left behind.
bool writeNewFile(const std::string& path, const std::string& data, int& err);

}  // namespace vantorum
