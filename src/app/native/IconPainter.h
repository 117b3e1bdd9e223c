#pragma once
// The game's icon, painted in code: a ringed planet on dark space in a rounded square.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorum {

class IconPainter {
  public:
    /// RGBA pixels, size x size, rows from the top. A maskable icon fills its square and
    /// keeps the picture in the middle four fifths, where every launcher's mask leaves it whole.
    static std::vector<std::uint8_t> paint(int size, bool maskable = false);
    /// Writes the icon as a PNG; false when the file could not be written.
    static bool writePng(const std::string& path, int size, bool maskable = false);
};

}  // namespace vantorum
