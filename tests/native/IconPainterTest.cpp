#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/native/IconPainter.h"

namespace vantorum {
namespace {

std::uint8_t alphaAt(const std::vector<std::uint8_t>& px, int size, int x, int y) {
    return px[(static_cast<std::size_t>(y) * size + x) * 4 + 3];
}

// The launcher's mask cuts the maskable icon's corners itself, so it must fill them and keep
// the planet well inside; the plain icon has its own rounded, see-through corners.
TEST(IconPainter, MaskableIconFillsItsSquareAndShrinksThePicture) {
    const int n = 128;
    const auto plain = IconPainter::paint(n);
    const auto mask = IconPainter::paint(n, true);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(n) * n * 4);
    ASSERT_EQ(mask.size(), plain.size());
    for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) {
        EXPECT_EQ(alphaAt(plain, n, x, y), 0) << x << "," << y;
        EXPECT_EQ(alphaAt(mask, n, x, y), 255) << x << "," << y;
    }
    // Just inside the plain planet's top edge (radius 0.26 of the size, centre at 0.53) the
    // maskable icon (radius 0.208) shows the dark sky.
    const int x = n / 2, y = static_cast<int>(n * (0.53 - 0.25));
    auto brightness = [&](const std::vector<std::uint8_t>& px) {
        const std::size_t o = (static_cast<std::size_t>(y) * n + x) * 4;
        return px[o] + px[o + 1] + px[o + 2];
    };
    EXPECT_GT(brightness(plain), brightness(mask) + 100);
}

}  // namespace
}  // namespace vantorum
