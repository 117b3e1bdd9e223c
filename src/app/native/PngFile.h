#pragma once
// Writing RGBA pixels as a PNG file (the icon, screenshots).

#include <cstdint>
#include <string>
#include <vector>

namespace vantorum {

class PngFile {
  public:
    /// `rgba` holds width x height pixels; with bottomUp set the first row is the bottom
    /// one (as glReadPixels gives it). False when the file could not be written.
    static bool write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, bool bottomUp = false);
};

}  // namespace vantorum
