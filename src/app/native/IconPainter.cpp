/*
 * Computes the icon pixel by pixel from distance formulas instead of drawing shapes into a canvas.
 * For each pixel paint() layers background, stars, back of the ring, planet and front of the ring;
 * each shape yields a signed distance, cover() turns that into an edge coverage, and blend() lays
 * the colour over what is there. writePng() passes the finished bytes to the PNG writer.
 */
#include "app/native/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "app/native/PngFile.h"

namespace vantorum {
namespace {

struct Rgba {
    float r, g, b, a;
};

void blend(Rgba& dst, Rgba src, float coverage) {
    const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
    dst.r = dst.r * (1.0f - a) + src.r * a;
    dst.g = dst.g * (1.0f - a) + src.g * a;
    dst.b = dst.b * (1.0f - a) + src.b * a;
    dst.a = dst.a + a * (1.0f - dst.a);
}

// Coverage of a shape from its signed distance in pixels (negative inside).
float cover(float distance) {
    // The edge is a ramp one pixel wide: 0.25 px inside gives 0.75, and from 0.5 px outside the
    // result is 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// x and y are measured from the box's centre. With half 47 and radius 20, the point (50, 0) gives
// qx 23 and qy -27, so 23 + 0 - 20 = 3 px outside; the centre gives -47.
float roundedBox(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - half + radius, qy = std::abs(y) - half + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

std::vector<std::uint8_t> IconPainter::paint(int size, bool maskable) {
    const float S = static_cast<float>(size);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    // The ring's outer edge lies 1.75 * 1.09 planet radii out. Scaled by 0.8 that is about 0.397
    // of the size, just within the 0.4 that the middle four fifths allow.
    const float scale = maskable ? 0.8f : 1.0f;
    const float pr = S * 0.26f * scale;                                 // planet radius
    const float pcx = S * 0.5f, pcy = S * (maskable ? 0.524f : 0.53f);  // planet centre
    const float tilt = -0.35f, ca = std::cos(tilt), sa = std::sin(tilt);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Samples at the pixel's centre, hence the half.
            const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
            Rgba c{0, 0, 0, 0};
            // Background: rounded square, deep blue to violet.
            const float bg =
                maskable ? 1.0f
                         : cover(roundedBox(x - S * 0.5f, y - S * 0.5f, S * 0.47f, S * 0.2f));
            const float v = y / S;
            blend(c, Rgba{0.03f + 0.12f * v, 0.04f + 0.03f * v, 0.12f + 0.18f * v, 1.0f}, bg);
            // Wholly outside the rounded square the pixel stays transparent, and no later layer is
            // drawn there.
            if (bg <= 0.0f) {
                for (int k = 0; k < 4; ++k)
                    out[(static_cast<std::size_t>(py) * size + px) * 4 + k] = 0;
                continue;
            }
            // A few stars.
            const float stars[][3] = {{0.2f, 0.2f, 0.012f},   {0.78f, 0.16f, 0.016f},
                                      {0.85f, 0.72f, 0.01f},  {0.15f, 0.8f, 0.011f},
                                      {0.62f, 0.88f, 0.009f}, {0.33f, 0.1f, 0.008f}};
            for (const auto& st : stars) {
                const float d = std::hypot(x - st[0] * S, y - st[1] * S) - st[2] * S;
                blend(c, Rgba{1.0f, 0.95f, 0.85f, 1.0f}, cover(d) * bg);
            }
            // The ring in two halves: the back half behind the planet, the front half over it.
            const float rx = (x - pcx) * ca + (y - pcy) * sa, ry = -(x - pcx) * sa + (y - pcy) * ca;
            // Rotated into the ring's axes, ell is 1 on the middle line of an ellipse of 1.75 by
            // 0.5 planet radii.
            const float ell = std::hypot(rx / (pr * 1.75f), ry / (pr * 0.5f));
            // The band reaches 0.09 to either side of that line. Multiplying by the short
            // half-axis gives pixels, exact there and too small toward the long ends, where the
            // edge turns out softer.
            const float ringD = (std::abs(ell - 1.0f) - 0.09f) * pr * 0.5f;
            const Rgba ring{1.0f, 0.78f, 0.1f, 0.95f};
            if (ry < 0.0f) blend(c, ring, cover(ringD));
            // The planet, lit from the top left.
            const float dx = (x - pcx) / pr, dy = (y - pcy) / pr;
            const float pd = (std::sqrt(dx * dx + dy * dy) - 1.0f) * pr;
            // cover() is already 0 from half a pixel outside, so the skip loses nothing.
            if (pd < 1.0f) {
                // Height of a unit sphere above the pixel. The max keeps rim pixels just outside
                // the disc from taking the root of a negative number.
                const float nz = std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
                const float light = std::clamp(-0.55f * dx - 0.6f * dy + 0.58f * nz, 0.0f, 1.0f);
                const float band = 0.5f + 0.5f * std::sin(dy * 9.0f + dx * 1.5f);
                // The floor of 0.18 keeps the unlit side visible.
                const float l = 0.18f + 0.82f * light;
                blend(c,
                      Rgba{(0.55f + 0.4f * band) * l, (0.28f + 0.2f * band) * l,
                           (0.22f + 0.1f * band) * l, 1.0f},
                      cover(pd));
            }
            if (ry >= 0.0f) blend(c, ring, cover(ringD));
            const std::size_t o = (static_cast<std::size_t>(py) * size + px) * 4;
            // Rounds to nearest, so 0.5 becomes 128; the clamp keeps the value within a byte.
            out[o + 0] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            out[o + 1] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            out[o + 2] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            out[o + 3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

bool IconPainter::writePng(const std::string& path, int size, bool maskable) {
    const auto pixels = paint(size, maskable);
    return PngFile::write(path, size, size, pixels);
}

}  // namespace vantorum
