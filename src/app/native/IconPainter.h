#pragma once
// The game's icon, painted in code: a ringed planet on dark space in a rounded square.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorum {

class IconPainter {
  public:
    /// RGBA pixels, size x size, rows from the top.
    static std::vector<std::uint8_t> paint(int size);
    /// Writes the icon as a PNG; false when the file could not be written.
    static bool writePng(const std::string& path, int size);
};

}  // namespace vantorum
