#include "render/GlyphSdf.h"

#include <algorithm>
#include <cmath>

namespace vantorum::sdf {
namespace {

// Each sum below is written as stbtt_GetGlyphSDF writes it, operand types included, so the
// roundings and the bytes are the same.

float cubeRoot(float x) {
    if (x < 0) return -static_cast<float>(std::pow(-x, 1.0f / 3.0f));
    return static_cast<float>(std::pow(x, 1.0f / 3.0f));
}

// Roots of t^3 + a t^2 + b t + c.
int solveCubic(float a, float b, float c, float* r) {
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const float z = static_cast<float>(std::sqrt(d));
        float u = (-q + z) / 2;
        float v = (-q - z) / 2;
        u = cubeRoot(u);
        v = cubeRoot(v);
        r[0] = s + u + v;
        return 1;
    }
    const float u = static_cast<float>(std::sqrt(-p / 3));
    const float v = static_cast<float>(std::acos(-std::sqrt(-27 / p3) * q / 2)) / 3;
    const float m = static_cast<float>(std::cos(v));
    const float n = static_cast<float>(std::cos(v - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

// Crossings of a ray along +x from (ox, oy) with the curve q0 q1 q2: the distance along
// the ray (negative: before the origin) and the curve's direction there.
int rayHitsCurve(float ox, float oy, const float q0[2], const float q1[2], const float q2[2],
                 float hits[2][2]) {
    const float ray[2] = {1, 0};
    const float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
    const float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
    const float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
    const float roperp = oy * ray[0] - ox * ray[1];
    const float a = q0perp - 2 * q1perp + q2perp;
    const float b = q1perp - q0perp;
    const float c = q0perp - roperp;
    float s0 = 0., s1 = 0.;
    int found = 0;
    if (a != 0.0) {
        const float discr = b * b - a * c;
        if (discr > 0.0) {
            const float rcpna = -1 / a;
            const float d = static_cast<float>(std::sqrt(discr));
            s0 = (b + d) * rcpna;
            s1 = (b - d) * rcpna;
            if (s0 >= 0.0 && s0 <= 1.0) found = 1;
            if (d > 0.0 && s1 >= 0.0 && s1 <= 1.0) {
                if (found == 0) s0 = s1;
                ++found;
            }
        }
    } else {
        s0 = c / (-2 * b);
        if (s0 >= 0.0 && s0 <= 1.0) found = 1;
    }
    if (found == 0) return 0;
    const float rcpLen2 = 1 / (ray[0] * ray[0] + ray[1] * ray[1]);
    const float rayX = ray[0] * rcpLen2, rayY = ray[1] * rcpLen2;
    const float q0d = q0[0] * rayX + q0[1] * rayY;
    const float q1d = q1[0] * rayX + q1[1] * rayY;
    const float q2d = q2[0] * rayX + q2[1] * rayY;
    const float rod = ox * rayX + oy * rayY;
    const float q10d = q1d - q0d;
    const float q20d = q2d - q0d;
    const float q0rd = q0d - rod;
    hits[0][0] = q0rd + s0 * (2.0f - 2.0f * s0) * q10d + s0 * s0 * q20d;
    hits[0][1] = a * s0 + b;
    if (found < 2) return 1;
    hits[1][0] = q0rd + s1 * (2.0f - 2.0f * s1) * q10d + s1 * s1 * q20d;
    hits[1][1] = a * s1 + b;
    return 2;
}

// A straight edge's part of the winding number at (x, y), in font units.
int lineWinding(float x, float y, int x0, int y0, int x1, int y1) {
    if (y > std::min(y0, y1) && y < std::max(y0, y1) && x > std::min(x0, x1)) {
        const float xInter = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
        if (xInter < x) return y0 < y1 ? 1 : -1;
    }
    return 0;
}

// The winding number at (x, y) in font units over the edges that span the row.
int winding(float x, float y, const Vertex* v, const std::vector<int>& edges) {
    int w = 0;
    for (const int i : edges) {
        if (v[i].type == Vertex::kLine) {
            w += lineWinding(x, y, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
            continue;
        }
        const int x0 = v[i - 1].x, y0 = v[i - 1].y;
        const int x1 = v[i].cx, y1 = v[i].cy;
        const int x2 = v[i].x, y2 = v[i].y;
        const int ax = std::min(x0, std::min(x1, x2));
        const int ay = std::min(y0, std::min(y1, y2));
        const int by = std::max(y0, std::max(y1, y2));
        if (!(y > ay && y < by && x > ax)) continue;
        const float q0[2] = {static_cast<float>(x0), static_cast<float>(y0)};
        const float q1[2] = {static_cast<float>(x1), static_cast<float>(y1)};
        const float q2[2] = {static_cast<float>(x2), static_cast<float>(y2)};
        if ((q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1])) {
            w += lineWinding(x, y, x0, y0, x2, y2);
            continue;
        }
        float hits[2][2];
        const int n = rayHitsCurve(x, y, q0, q1, q2, hits);
        if (n >= 1 && hits[0][0] < 0) w += hits[0][1] < 0 ? -1 : 1;
        if (n >= 2 && hits[1][0] < 0) w += hits[1][1] < 0 ? -1 : 1;
    }
    return w;
}

// An edge in pixels (y down): it ends at (x0, y0) and starts at (x2, y2); a curve bends
// towards (x1, y1). `pre` is a line's reciprocal length or a curve's reciprocal |q0-2q1+q2|^2.
struct Edge {
    int index = 0;
    bool curve = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float pre = 0;
    float boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
};

// Lowers `best` to the distance from (sx, sy) to a line from (x0, y0) to (x1, y1).
void nearLine(const Edge& e, float sx, float sy, float& best) {
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < best * best) best = static_cast<float>(std::sqrt(dist2));
    const float dist =
        static_cast<float>(std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx))) * e.pre;
    if (dist < best) {
        // Only where the nearest point of the line lies on the segment.
        const float dx = x1 - x0, dy = y1 - y0;
        const float px = x0 - sx, py = y0 - sy;
        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
        if (t >= 0.0f && t <= 1.0f) best = dist;
    }
}

// Lowers `best` to the distance from (sx, sy) to the curve, where it may be nearer.
void nearCurve(const Edge& e, float sx, float sy, float& best) {
    if (!(sx > e.boxX0 - best && sx < e.boxX1 + best && sy > e.boxY0 - best && sy < e.boxY1 + best))
        return;
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
    int num = 0;
    const float ax = x1 - x0, ay = y1 - y0;
    const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    const float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    const float aInv = e.pre;
    if (aInv == 0.0) {
        // Of second degree: the quadratic formula, or a line's.
        const float a = 3 * (ax * bx + ay * by);
        const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        const float c = mx * ax + my * ay;
        if (a == 0.0) {
            if (b != 0.0) res[num++] = -c / b;
        } else {
            const float discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                const float root = static_cast<float>(std::sqrt(discriminant));
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        const float b = 3 * (ax * bx + ay * by) * aInv;
        const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        const float d = (mx * ax + my * ay) * aInv;
        num = solveCubic(b, c, d, res);
    }
    float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < best * best) best = static_cast<float>(std::sqrt(dist2));
    for (int k = 0; k < num; ++k) {
        if (!(res[k] >= 0.0f && res[k] <= 1.0f)) continue;
        const float t = res[k], it = 1.0f - t;
        const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
        const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
        dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        if (dist2 < best * best) best = static_cast<float>(std::sqrt(dist2));
    }
}

}  // namespace

std::vector<std::uint8_t> field(const std::vector<Vertex>& outline, float scale, Box box,
                                std::uint8_t onEdge, float distScale) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (w <= 0 || h <= 0 || scale == 0.0f || outline.empty()) return {};
    const float scaleX = scale, scaleY = -scale;  // y down
    const Vertex* v = outline.data();
    const int count = static_cast<int>(outline.size());

    std::vector<Edge> edges;
    for (int i = 1; i < count; ++i) {
        if (v[i].type != Vertex::kLine && v[i].type != Vertex::kCurve) continue;
        Edge e;
        e.index = i;
        e.curve = v[i].type == Vertex::kCurve;
        e.x0 = v[i].x * scaleX;
        e.y0 = v[i].y * scaleY;
        if (e.curve) {
            e.x1 = v[i].cx * scaleX;
            e.y1 = v[i].cy * scaleY;
            e.x2 = v[i - 1].x * scaleX;
            e.y2 = v[i - 1].y * scaleY;
            const float bx = e.x0 - 2 * e.x1 + e.x2, by = e.y0 - 2 * e.y1 + e.y2;
            const float len2 = bx * bx + by * by;
            e.pre = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
            e.boxX0 = std::min(std::min(e.x0, e.x1), e.x2);
            e.boxY0 = std::min(std::min(e.y0, e.y1), e.y2);
            e.boxX1 = std::max(std::max(e.x0, e.x1), e.x2);
            e.boxY1 = std::max(std::max(e.y0, e.y1), e.y2);
        } else {
            e.x1 = v[i - 1].x * scaleX;
            e.y1 = v[i - 1].y * scaleY;
            const float len = static_cast<float>(
                std::sqrt((e.x1 - e.x0) * (e.x1 - e.x0) + (e.y1 - e.y0) * (e.y1 - e.y0)));
            e.pre = len == 0 ? 0.0f : 1.0f / len;
            if (e.pre == 0.0f) continue;  // a point: no distance of its own
            e.boxX0 = std::min(e.x0, e.x1);
            e.boxY0 = std::min(e.y0, e.y1);
            e.boxX1 = std::max(e.x0, e.x1);
            e.boxY1 = std::max(e.y0, e.y1);
        }
        edges.push_back(e);
    }

    // Farther than this from the outline every value clamps: edges beyond it are not measured.
    const float reach =
        static_cast<float>(std::max<int>(onEdge, 255 - onEdge) + 2) / std::max(distScale, 1e-6f);

    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::vector<int> spanning;
    std::vector<const Edge*> nearRow, near;
    for (int y = box.y0; y < box.y1; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        // The row in font units, kept off the outline's points as the crossings need.
        float gy = sy / scaleY;
        const float frac = static_cast<float>(std::fmod(gy, 1.0f));
        if (frac < 0.01f)
            gy += 0.01f;
        else if (frac > 0.99f)
            gy -= 0.01f;
        spanning.clear();
        for (int i = 1; i < count; ++i) {
            int lo = v[i - 1].y, hi = v[i - 1].y;
            if (v[i].type == Vertex::kLine) {
                lo = std::min<int>(lo, v[i].y);
                hi = std::max<int>(hi, v[i].y);
            } else if (v[i].type == Vertex::kCurve) {
                lo = std::min<int>(lo, std::min<int>(v[i].y, v[i].cy));
                hi = std::max<int>(hi, std::max<int>(v[i].y, v[i].cy));
            } else {
                continue;
            }
            if (gy > lo && gy < hi) spanning.push_back(i);
        }
        nearRow.clear();
        for (const Edge& e : edges)
            if (sy > e.boxY0 - reach && sy < e.boxY1 + reach) nearRow.push_back(&e);

        std::uint8_t* row = out.data() + static_cast<std::size_t>(y - box.y0) * w;
        for (int x = box.x0; x < box.x1; ++x) {
            const float sx = static_cast<float>(x) + 0.5f;
            // The lines first: they are quick, and the distance they leave lets most curves
            // be passed over by their boxes.
            float best = reach;
            for (const Edge* e : nearRow)
                if (!e->curve && sx > e->boxX0 - reach && sx < e->boxX1 + reach)
                    nearLine(*e, sx, sy, best);
            for (const Edge* e : nearRow)
                if (e->curve) nearCurve(*e, sx, sy, best);
            if (winding(sx / scaleX, gy, v, spanning) == 0) best = -best;  // outside
            float value = onEdge + distScale * best;
            value = std::clamp(value, 0.0f, 255.0f);
            row[x - box.x0] = static_cast<std::uint8_t>(value);
        }
    }
    return out;
}

}  // namespace vantorum::sdf
