// The film itself: a flight through a starfield past planets, the game's name, a countdown
// and the skip button. Drawn with the renderer's overlay layer, so it needs no GL of its own.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/native/InGameVideo.h"
#include "render/Renderer.h"

namespace vantorum {
namespace {

// Each visible star draws five panels, so this can mean up to 1800 panels a frame.
constexpr int kStars = 360;

// Fixed pseudo-random numbers in [0, 1) so the film is the same every time.
float hash01(int i, int salt) {
    // The salt gives one star separate values for x, y and depth. Only 24 bits are kept, which a
    // float holds exactly, so dividing by 2^24 stays below 1.
    std::uint32_t h =
        static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// Eases from 0 at a to 1 at b and stays flat outside; a and b must differ. smooth(1.0, 2.2, 1.6)
// has t = 0.5 and gives 0.5.
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Direction and radius are in units of 0.35 of the frame's width, as seen at depth 1.
struct PassingPlanet {
    float start;  // seconds
    float dirX, dirY;
    float radius;
    Color color;
};

// Each pass lasts 3.2 s, so neighbours overlap and the last one, from 6.1 s, is over at 9.3 s,
// before the film ends.
constexpr PassingPlanet kPlanets[] = {
    {0.6f, -0.55f, 0.35f, 0.16f, {0.85f, 0.45f, 0.2f, 1.0f}},
    {2.4f, 0.6f, -0.3f, 0.12f, {0.25f, 0.7f, 0.75f, 1.0f}},
    {4.3f, -0.4f, -0.5f, 0.2f, {0.55f, 0.35f, 0.8f, 1.0f}},
    {6.1f, 0.5f, 0.45f, 0.14f, {0.3f, 0.5f, 0.95f, 1.0f}},
};

void circle(Renderer& r, float cx, float cy, float radius, Color c) {
    // A square panel whose corner radius is half its side comes out as a disc.
    r.overlayPanel(Rect{cx - radius, cy - radius, radius * 2.0f, radius * 2.0f}, c, radius);
}

}  // namespace

// Each frame follows from elapsed_ and the frame size alone, with nothing remembered between
// calls. Later panels cover earlier ones, so the order below is the layering from back to front.
void InGameVideo::draw(Renderer& r, int fbWidth, int fbHeight) const {
    if (!showing_) return;
    const float W = static_cast<float>(fbWidth), H = static_cast<float>(fbHeight);
    const float s = std::min(W / 1080.0f, H / 1920.0f);
    const float cx = W * 0.5f, cy = H * 0.45f;
    const float t = elapsed_;
    const float focal = std::max(W, H) * 0.5f;

    r.beginOverlay(fbWidth, fbHeight);
    r.overlayPanel(Rect{0, 0, W, H}, Color{0.01f, 0.01f, 0.035f, 1.0f}, 0.0f);

    // The sun we leave behind at the start.
    const float sunFade = 1.0f - smooth(0.0f, 2.5f, t);
    if (sunFade > 0.0f) {
        const float grow = 1.0f + t * 1.5f;
        // Largest first: the faint discs pile up into a glow that brightens inward, and the small
        // bright core lands on top.
        for (int i = 4; i >= 0; --i) {
            const float rad = (60.0f + 70.0f * static_cast<float>(i)) * s * grow;
            circle(r, cx, cy, rad, Color{1.0f, 0.75f, 0.35f, sunFade * (i == 0 ? 0.9f : 0.12f)});
        }
    }

    // Stars rushing past: each star's depth falls steadily and wraps round.
    const float speed = 0.18f + 0.12f * smooth(0.0f, 3.0f, t);
    for (int i = 0; i < kStars; ++i) {
        const float x = hash01(i, 1) * 2.0f - 1.0f, y = hash01(i, 2) * 2.0f - 1.0f;
        float z = hash01(i, 3) - t * speed;
        // Subtracting the floor wraps the depth into 0 to 1. At t = 3 the speed is 0.3, so a star
        // that starts at 0.2 reaches -0.7 and comes back as 0.3.
        z -= std::floor(z);
        // Keeps the depth at 0.04 or more, since the projection below divides by it.
        z = 0.04f + z * 0.96f;
        const float px = cx + x * focal / z * 0.35f, py = cy + y * focal / z * 0.35f;
        // Tests the star's head only; the 20 px margin lets stars slide over the edge instead of
        // vanishing at it.
        if (px < -20 || py < -20 || px > W + 20 || py > H + 20) continue;
        const float bright = std::clamp(1.2f - z, 0.15f, 1.0f);
        // Size grows with the square of nearness, up to about 15 px times s, and never falls below
        // 2 px, so distant stars stay visible on small frames.
        const float size = std::max(2.0f, (1.0f - z) * (1.0f - z) * 16.0f * s);
        // A short trail toward the centre shows the speed.
        for (int k = 4; k >= 0; --k) {
            const float zk = z + 0.02f * static_cast<float>(k);
            const float tx = cx + x * focal / zk * 0.35f, ty = cy + y * focal / zk * 0.35f;
            const float a = bright * (k == 0 ? 1.0f : 0.4f / static_cast<float>(k + 1));
            r.overlayPanel(Rect{tx - size * 0.5f, ty - size * 0.5f, size, size},
                           Color{0.85f, 0.9f, 1.0f, a}, size * 0.5f);
        }
    }

    // Planets that swell and slide out of view as we pass them.
    for (const auto& p : kPlanets) {
        const float u = (t - p.start) / 3.2f;
        if (u <= 0.0f || u >= 1.0f) continue;
        // Depth falls from 1 to 0.08, so offset and radius end 12.5 times as large as they began,
        // slowly at first and then in a rush.
        const float z = 1.0f - 0.92f * u;
        // Both axes use the width, so a tall frame does not bend the planet's direction.
        const float px = cx + p.dirX * W * 0.35f / z, py = cy + p.dirY * W * 0.35f / z;
        const float rad = p.radius * W * 0.35f / z;
        // Only the entry fades, over the first 0.48 s; at u = 1 the table's planets have all left
        // the frame sideways.
        const float fade = smooth(0.0f, 0.15f, u);
        const Color dark{p.color.r * 0.35f, p.color.g * 0.35f, p.color.b * 0.35f, fade};
        circle(r, px, py, rad * 1.15f, Color{p.color.r, p.color.g, p.color.b, 0.12f * fade});
        circle(r, px, py, rad, dark);
        // The lit disc is smaller and shifted up and left, which leaves a dark crescent at the
        // lower right.
        circle(r, px - rad * 0.15f, py - rad * 0.15f, rad * 0.82f,
               Color{p.color.r, p.color.g, p.color.b, fade});
        circle(r, px - rad * 0.35f, py - rad * 0.35f, rad * 0.3f,
               Color{std::min(1.0f, p.color.r + 0.3f), std::min(1.0f, p.color.g + 0.3f),
                     std::min(1.0f, p.color.b + 0.3f), 0.5f * fade});
    }

    // The name, then a line about the game, then the reward.
    const Color money{1.0f, 0.78431374f, 0.0f, smooth(1.0f, 2.2f, t)};
    r.overlayText("VANTORUM", Rect{0, H * 0.2f, W, 200.0f * s}, money, 150.0f * s,
                  TextAlign::Center, true);
    // This line and the reward line share one rectangle. The product takes this one to 0 at 7.6 s,
    // just when the other starts to appear, so they never overlap.
    const Color soft{0.85f, 0.9f, 1.0f, smooth(2.5f, 3.5f, t) * (1.0f - smooth(7.0f, 7.6f, t))};
    r.overlayText(german_ ? "Ein Flug durch die Galaxie" : "A flight through the galaxy",
                  Rect{0, H * 0.2f + 190.0f * s, W, 90.0f * s}, soft, 56.0f * s);
    const Color gold{1.0f, 0.9f, 0.5f, smooth(7.6f, 8.3f, t)};
    r.overlayText(german_ ? "Deine Belohnung ist unterwegs!" : "Your reward is on its way!",
                  Rect{0, H * 0.2f + 190.0f * s, W, 90.0f * s}, gold, 60.0f * s, TextAlign::Center,
                  true);

    // Countdown and progress.
    const int left = std::max(0, static_cast<int>(std::ceil(kLength - t)));
    const std::string countdown =
        (german_ ? "Belohnung in " : "Reward in ") + std::to_string(left) + " s";
    r.overlayText(countdown, Rect{0, H - 220.0f * s, W, 80.0f * s}, Color{0.8f, 0.85f, 0.95f, 0.9f},
                  44.0f * s);
    const Rect bar{W * 0.1f, H - 120.0f * s, W * 0.8f, 16.0f * s};
    r.overlayPanel(bar, Color{1.0f, 1.0f, 1.0f, 0.15f}, bar.h * 0.5f);
    r.overlayPanel(Rect{bar.x, bar.y, bar.w * std::clamp(t / kLength, 0.0f, 1.0f), bar.h},
                   Color{1.0f, 0.78431374f, 0.0f, 0.95f}, bar.h * 0.5f);

    // The same rectangle that tap() tests, so the visible button and the touch area cannot drift
    // apart.
    const Rect skip = skipButton(fbWidth, fbHeight);
    r.overlayPanel(skip, Color{0.08f, 0.09f, 0.15f, 0.85f}, skip.h * 0.3f);
    // The longer German word gets smaller type to suit the same button width.
    r.overlayText(german_ ? "Überspringen" : "Skip", skip, Color{1.0f, 1.0f, 1.0f, 1.0f},
                  (german_ ? 36.0f : 48.0f) * s, TextAlign::Center, true);
    r.endOverlay();
}

}  // namespace vantorum
