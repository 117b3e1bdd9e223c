/*
 * Checks that the buffer covers the whole picture, then has stb_image_write encode it as
 * four-channel PNG.
 */
#include "app/native/PngFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace vantorum {

bool PngFile::write(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba, bool bottomUp) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    // The flip is a global stb setting, so it is set for each write and cleared afterwards.
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

}  // namespace vantorum
