/*
 * Builds triangle meshes in code, plus the directions and sizes of the stars. Spheres and the
 * torus are laid out as grids or subdivided with shared vertices and smooth normals, while rocks,
 * ships and station parts go through Builder, which gives each triangle its own three vertices and
 * a flat normal. Builder works like a pen: its transform, paint and emit values are set first and
 * stamped on whatever is added next, so the order of statements in a shape matters. Ships point
 * their nose to -Z and carry their engines at +Z. Many shapes end with fitToUnitCube, so their
 * numbers are proportions rather than final sizes.
 */
#include "render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace vantorum {

namespace {

constexpr float kPi = 3.14159265358979f;

// Small deterministic generator so shapes never depend on the game's random numbers.
struct Lcg {
    std::uint32_t s;
    // The multiplier is odd, so different seeds start from different states even after the 32-bit
    // wrap; seed 0 starts at 12345.
    explicit Lcg(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    // Uses the upper 24 bits, since the low bits of such a generator repeat quickly. A float holds
    // 24 bits exactly, so the result runs from 0 up to but not including 1.
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// A zero-area triangle has a zero cross product; the fallback to +Y keeps a division by zero, and
// so NaN, out of the normals.
Vec3 safeNormal(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-8f ? v / l : Vec3{0.0f, 1.0f, 0.0f};
}

// Builds flat-shaded low-poly parts under a transform.
class Builder {
  public:
    MeshData data;
    // Applied to points as they are added; changing it later does not move what is already in
    // data.
    glm::mat4 xf{1.0f};
    // Paint and emit stay in force until set again; push does not restore them.
    float paint = 1.0f;
    float emit = 0.0f;

    // The normal comes from the transformed corners, so rotation needs no separate normal matrix.
    // A mirroring transform would turn the winding and the normal inwards. Indices are 16 bits
    // wide, so one mesh can hold at most 65536 vertices, at three per triangle.
    void tri(Vec3 a, Vec3 b, Vec3 c) {
        a = apply(a);
        b = apply(b);
        c = apply(c);
        Vec3 n = safeNormal(glm::cross(b - a, c - a));
        auto base = static_cast<std::uint16_t>(data.vertices.size());
        for (Vec3 p : {a, b, c}) data.vertices.push_back({p, n, paint, emit});
        for (int i = 0; i < 3; ++i) data.indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    // Corners counter-clockwise seen from the outside.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // Split along a-c, and the halves get separate normals: four corners that are not in one
        // plane show a crease there.
        tri(a, b, c);
        tri(a, c, d);
    }
    // c is the centre and h the half size, so a box spans c - h to c + h.
    void box(Vec3 c, Vec3 h) {
        Vec3 p[8];
        // Bit 0 of the corner number picks the x side, bit 1 y and bit 2 z: corner 5 is +x, -y,
        // +z. The six faces below rely on this numbering.
        for (int i = 0; i < 8; ++i)
            p[i] = c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        quad(p[0], p[2], p[3], p[1]);  // -z
        quad(p[4], p[5], p[7], p[6]);  // +z
        quad(p[0], p[4], p[6], p[2]);  // -x
        quad(p[1], p[3], p[7], p[5]);  // +x
        quad(p[0], p[1], p[5], p[4]);  // -y
        quad(p[2], p[6], p[7], p[3]);  // +y
    }
    // A hull lofted through elliptic cross-sections along Z; a section of zero size is a
    // point (nose or tail).
    struct Section {
        float z, halfW, halfH;
        float lift = 0.0f;  // moves the section's centre up
    };
    // Needs at least one section, since the ends are read with front and back. Roll, in radians,
    // turns the corners within the section: four sides with kPi / 4 put flat faces at the top and
    // sides instead of corners.
    void loft(const std::vector<Section>& s, int sides, float roll = 0.0f) {
        auto ringPoint = [&](const Section& sec, int i) {
            float a = roll + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            return Vec3{std::cos(a) * sec.halfW, std::sin(a) * sec.halfH + sec.lift, sec.z};
        };
        for (std::size_t k = 0; k + 1 < s.size(); ++k) {
            for (int i = 0; i < sides; ++i) {
                Vec3 a = ringPoint(s[k], i), b = ringPoint(s[k], i + 1);
                Vec3 c = ringPoint(s[k + 1], i + 1), d = ringPoint(s[k + 1], i);
                // Only a section with both halves zero is a point. Its ring corners coincide, so
                // one triangle of the quad would have no area; the branches below keep the other
                // one.
                bool pointA = s[k].halfW <= 0.0f && s[k].halfH <= 0.0f;
                bool pointB = s[k + 1].halfW <= 0.0f && s[k + 1].halfH <= 0.0f;
                // Sections run toward +Z; this winding faces outward.
                if (pointA)
                    tri(a, c, d);
                else if (pointB)
                    tri(a, b, c);
                else
                    quad(a, b, c, d);
            }
        }
        capEnd(s.front(), sides, roll, true);
        capEnd(s.back(), sides, roll, false);
    }
    // A triangular fin: root edge from r0 to r1 on the hull, tip point; thickness t.
    void fin(Vec3 r0, Vec3 r1, Vec3 tip, float t) {
        // Half the thickness to either side of the fin's plane: t = 0.02 moves the two faces 0.01
        // each way.
        Vec3 n = safeNormal(glm::cross(r1 - r0, tip - r0)) * (t * 0.5f);
        // The centroid lies inside the slab, which lets outward choose the winding. Callers can
        // therefore mirror a fin by negating x without reordering its points.
        Vec3 mid = (r0 + r1 + tip) / 3.0f;
        // The first two calls make the broad faces; the other six close the three edges with two
        // triangles apiece.
        outward(mid, r0 + n, r1 + n, tip + n);
        outward(mid, r0 - n, tip - n, r1 - n);
        outward(mid, r0 - n, r1 - n, r1 + n);
        outward(mid, r0 - n, r1 + n, r0 + n);
        outward(mid, r1 - n, tip - n, tip + n);
        outward(mid, r1 - n, tip + n, r1 + n);
        outward(mid, tip - n, r0 - n, r0 + n);
        outward(mid, tip - n, r0 + n, tip + n);
    }
    // A triangle of a convex part, wound to face away from the piece's centre.
    void outward(Vec3 centre, Vec3 a, Vec3 b, Vec3 c) {
        // A negative dot product means the normal points back at the centre, so two corners are
        // swapped. The test uses untransformed points and holds as long as xf does not mirror.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0.0f)
            tri(a, c, b);
        else
            tri(a, b, c);
    }
    // Multiplying on the right applies m to the points first and the outer transform afterwards,
    // so pushes nest. Only xf is put back when body returns.
    void push(glm::mat4 m, auto&& body) {
        glm::mat4 saved = xf;
        xf = xf * m;
        body();
        xf = saved;
    }

  private:
    Vec3 apply(Vec3 p) const { return Vec3(xf * glm::vec4(p, 1.0f)); }
    void capEnd(const Section& sec, int sides, float roll, bool front) {
        // A nose or tail point has no opening to close.
        if (sec.halfW <= 0.0f && sec.halfH <= 0.0f) return;
        Vec3 centre{0.0f, sec.lift, sec.z};
        for (int i = 0; i < sides; ++i) {
            float a0 = roll + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            float a1 = roll + 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            Vec3 p0{std::cos(a0) * sec.halfW, std::sin(a0) * sec.halfH + sec.lift, sec.z};
            Vec3 p1{std::cos(a1) * sec.halfW, std::sin(a1) * sec.halfH + sec.lift, sec.z};
            // The front cap must face -Z and the back cap +Z, so the same fan is wound in opposite
            // directions.
            if (front)
                tri(centre, p1, p0);
            else
                tri(centre, p0, p1);
        }
    }
};

glm::mat4 translate(Vec3 t) {
    return glm::translate(glm::mat4(1.0f), t);
}
glm::mat4 rotateY(float deg) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(deg), Vec3{0, 1, 0});
}
// At 90 degrees +Z turns to -Y, so a loft's first section, the one with the lowest z, ends up
// highest.
glm::mat4 rotateX(float deg) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(deg), Vec3{1, 0, 0});
}

// A cylinder along Z centred at c (loft is always about the Z axis through the origin).
void cylinder(Builder& b, Vec3 c, float r, float halfLen, int sides) {
    // Both end sections have size, so loft caps them and the cylinder is closed.
    b.push(translate(c), [&] { b.loft({{-halfLen, r, r}, {halfLen, r, r}}, sides); });
}

void engine(Builder& b, Vec3 c, float r, float len) {
    // Saved because both values are changed below; a caller can go on with its own paint and glow
    // after adding an engine.
    float savedEmit = b.emit, savedPaint = b.paint;
    b.paint = 0.0f;
    b.emit = 0.0f;
    cylinder(b, c, r * 1.15f, len * 0.5f, 8);
    b.emit = 1.0f;
    b.paint = 1.0f;
    // Glowing nozzle face just behind the housing.
    b.push(translate(c + Vec3{0, 0, len * 0.5f + 0.004f}), [&] {
        // The 0.004 gap keeps the glowing face out of the housing's end plane, where the two would
        // flicker. For the shuttle, c.z = 0.42 and len = 0.08: the housing ends at 0.46 and the
        // nozzle runs from 0.464 to 0.474.
        b.loft({{0.0f, r, r}, {0.01f, r * 0.8f, r * 0.8f}}, 8);
    });
    b.emit = savedEmit;
    b.paint = savedPaint;
}

}  // namespace

namespace mesh {

// Returns a sphere of diameter 1 with its poles on Y. Too small arguments are raised to the least
// that still encloses a volume; large ones are not limited, and (slices + 1) * (stacks + 1) has to
// fit 16-bit indices.
MeshData uvSphere(int slices, int stacks) {
    slices = std::max(3, slices);
    stacks = std::max(2, stacks);
    MeshData d;
    for (int j = 0; j <= stacks; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(stacks);
        float phi = v * kPi;
        // The last column repeats the first one's positions, so a row holds slices + 1 vertices
        // and the quads need no wrap-around.
        for (int i = 0; i <= slices; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(slices);
            float th = u * 2.0f * kPi;
            // The minus on z makes the columns run the way that winds the triangles below
            // outwards.
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), -std::sin(phi) * std::sin(th)};
            d.vertices.push_back({n * 0.5f, n, 1.0f, 0.0f});
        }
    }
    int row = slices + 1;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            auto a = static_cast<std::uint16_t>(j * row + i);
            auto b = static_cast<std::uint16_t>(a + row);
            auto c = static_cast<std::uint16_t>(b + 1);
            auto e = static_cast<std::uint16_t>(a + 1);
            // In the top row a and e are both the pole, and in the bottom row b and c are, so the
            // triangle using both would have no area. With 3 slices and 2 stacks, 6 triangles
            // remain.
            if (j != 0) d.indices.insert(d.indices.end(), {a, b, e});
            if (j != stacks - 1) d.indices.insert(d.indices.end(), {e, b, c});
        }
    return d;
}

// The normal field of this mesh carries a colour, not a direction, so it must not be lit like the
// others. The triangles still face outwards as in uvSphere; a view from inside sees their backs.
MeshData skySphere(int slices, int stacks) {
    MeshData d = uvSphere(slices, stacks);
    // A soft spot of light around centre; a higher power makes it tighter. At 60 degrees off and
    // power 5 it gives 0.5^5, about 0.03. The max keeps the far half at zero, where an odd power
    // would otherwise subtract light.
    auto blob = [](Vec3 dir, Vec3 centre, float power) {
        return std::pow(std::max(glm::dot(dir, glm::normalize(centre)), 0.0f), power);
    };
    for (MeshVertex& v : d.vertices) {
        const Vec3 n = glm::normalize(v.position);
        Vec3 c{0.006f, 0.008f, 0.02f};
        c += Vec3{0.11f, 0.035f, 0.16f} * blob(n, {0.6f, 0.3f, -0.7f}, 5.0f) * 0.8f;
        c += Vec3{0.015f, 0.07f, 0.13f} * blob(n, {-0.7f, -0.25f, -0.45f}, 4.0f) * 0.8f;
        c += Vec3{0.12f, 0.04f, 0.05f} * blob(n, {0.1f, -0.8f, 0.5f}, 7.0f) * 0.4f;
        c += Vec3{0.03f, 0.05f, 0.1f} * blob(n, {-0.2f, 0.7f, 0.6f}, 3.0f) * 0.4f;
        // A faint milky band across the sky below, where the game mostly looks.
        const float band =
            std::exp(-std::abs(glm::dot(n, glm::normalize(Vec3{0.35f, 0.25f, 1.0f}))) * 6.0f);
        // The product of sines stays within -1..1, so this varies between 0.2 and 1 and never
        // turns the band negative.
        const float patchy = 0.6f + 0.4f * std::sin(n.x * 7.0f + std::sin(n.y * 5.0f) * 2.0f) *
                                        std::sin(n.z * 6.0f + n.y * 3.0f);
        // The band is 1 on the great circle at right angles to its axis and fades to exp(-6),
        // about 0.0025, along the axis.
        c += Vec3{0.05f, 0.045f, 0.08f} * band * patchy * 0.9f;
        c += Vec3{0.06f, 0.02f, 0.09f} * blob(n, {0.5f, -0.7f, -0.4f}, 4.0f) * 0.6f;
        c += Vec3{0.01f, 0.05f, 0.08f} * blob(n, {-0.5f, -0.75f, 0.5f}, 5.0f) * 0.6f;
        // Colours exist only at the vertices, so a coarse sphere blurs the spots and the patches.
        v.normal = c;
    }
    return d;
}

// Lies in the XZ plane around Y. majorRadius runs to the middle of the tube, so the outer edge is
// at majorRadius + minorRadius.
MeshData torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    MeshData d;
    for (int i = 0; i <= segments; ++i) {
        float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 dir{std::cos(u), 0.0f, std::sin(u)};
        // Both loops run one step past the full turn, repeating the seam vertices: 48 segments and
        // 8 sides give 49 * 9 = 441.
        for (int j = 0; j <= sides; ++j) {
            float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
            Vec3 n = dir * std::cos(v) + Vec3{0.0f, std::sin(v), 0.0f};
            d.vertices.push_back({dir * majorRadius + n * minorRadius, n, 1.0f, 0.0f});
        }
    }
    int row = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            auto a = static_cast<std::uint16_t>(i * row + j);
            auto b = static_cast<std::uint16_t>(a + row);
            auto c = static_cast<std::uint16_t>(b + 1);
            auto e = static_cast<std::uint16_t>(a + 1);
            d.indices.insert(d.indices.end(), {a, e, b, e, c, b});
        }
    return d;
}

namespace {
// Points have length 1, so they serve as normals too; tris holds three indices per triangle.
struct Ico {
    std::vector<Vec3> points;
    std::vector<std::uint16_t> tris;
};
// Starts from 12 points and 20 triangles. A pass turns each triangle into four, giving 42, 162,
// 642 points and so on, or 10 * 4^n + 2 after n passes.
Ico icoPoints(int subdivisions) {
    // The golden ratio, about 1.618; with it all edges of the starting solid are equally long.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Ico m;
    for (Vec3 p : {Vec3{-1, t, 0}, Vec3{1, t, 0}, Vec3{-1, -t, 0}, Vec3{1, -t, 0}, Vec3{0, -1, t},
                   Vec3{0, 1, t}, Vec3{0, -1, -t}, Vec3{0, 1, -t}, Vec3{t, 0, -1}, Vec3{t, 0, 1},
                   Vec3{-t, 0, -1}, Vec3{-t, 0, 1}})
        m.points.push_back(glm::normalize(p));
    m.tris = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
              4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
              6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int s = 0; s < subdivisions; ++s) {
        // Remembers the midpoint of an edge within one pass, so that two neighbouring triangles
        // share it. Separate copies would come apart when asteroid moves the points.
        std::map<std::pair<int, int>, std::uint16_t> mid;
        auto midpoint = [&](std::uint16_t a, std::uint16_t b) {
            // Neighbours walk their common edge in opposite directions; sorting the pair gives
            // both the same key.
            std::pair<int, int> key{std::min<int>(a, b), std::max<int>(a, b)};
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            auto idx = static_cast<std::uint16_t>(m.points.size());
            m.points.push_back(glm::normalize(m.points[a] + m.points[b]));
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<std::uint16_t> next;
        for (std::size_t i = 0; i < m.tris.size(); i += 3) {
            std::uint16_t a = m.tris[i], b = m.tris[i + 1], c = m.tris[i + 2];
            std::uint16_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, all wound like the parent.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        m.tris = std::move(next);
    }
    return m;
}
}  // namespace

MeshData icosphere(int subdivisions) {
    // Five passes give 10242 points, well inside 16-bit indices; seven would give 163842 and
    // overflow them.
    Ico m = icoPoints(std::clamp(subdivisions, 0, 5));
    MeshData d;
    for (Vec3 p : m.points) d.vertices.push_back({p * 0.5f, p, 1.0f, 0.0f});
    d.indices = m.tris;
    return d;
}

// The same seed gives the same rock, as long as the number and order of the draws below stay
// unchanged.
MeshData asteroid(std::uint32_t seed) {
    Ico m = icoPoints(2);
    Lcg rng(seed);
    struct Bump {
        Vec3 dir;
        // Radius is a straight-line distance on the unit sphere; a positive depth raises a hill
        // and a negative one digs a hollow.
        float radius, depth;
    };
    std::vector<Bump> bumps;
    for (int i = 0; i < 9; ++i) {
        // Braces evaluate their items from left to right. Function arguments in parentheses have
        // no such fixed order, and the shape could then differ between compilers.
        Vec3 dir = safeNormal({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)});
        bumps.push_back({dir, rng.range(0.35f, 0.8f), rng.range(-0.22f, 0.18f)});
    }
    Vec3 stretch{rng.range(0.8f, 1.15f), rng.range(0.65f, 0.9f), rng.range(0.85f, 1.2f)};
    std::vector<Vec3> pts;
    for (Vec3 p : m.points) {
        float r = 1.0f;
        for (const Bump& b : bumps) {
            float x = glm::length(p - b.dir) / b.radius;
            // A parabola, full at the bump's centre and zero at its rim, so it joins without a
            // step. Depth -0.2 at x = 0.5 gives -0.2 * 0.75 = -0.15. Overlapping bumps add up.
            if (x < 1.0f) r += b.depth * (1.0f - x * x);
        }
        r += rng.range(-0.05f, 0.05f);
        // Shared points are moved before Builder splits them into faces, so neighbouring faces
        // still meet exactly.
        pts.push_back(p * r * stretch);
    }
    Builder b;
    for (std::size_t i = 0; i < m.tris.size(); i += 3)
        b.tri(pts[m.tris[i]], pts[m.tris[i + 1]], pts[m.tris[i + 2]]);
    // Slight variation in the rock's tone, face by face.
    for (std::size_t i = 0; i < b.data.vertices.size(); i += 3) {
        // Builder stores three vertices per triangle in order, so a step of three visits one face
        // at a time.
        float tone = rng.range(0.82f, 1.0f);
        for (std::size_t k = 0; k < 3; ++k) b.data.vertices[i + k].paint = tone;
    }
    fitToUnitCube(b.data);
    // A member is not moved automatically on return as a local variable is; without std::move the
    // vertices and indices would be copied.
    return std::move(b.data);
}

// Not fitted to the unit cube, so these coordinates are the final ones.
MeshData stationHub() {
    Builder b;
    // Central column, upright along Y.
    b.push(rotateX(90.0f), [&] {
        b.paint = 0.0f;
        b.loft({{-0.42f, 0.0f, 0.0f},
                {-0.36f, 0.06f, 0.06f},
                {-0.2f, 0.07f, 0.07f},
                {-0.12f, 0.13f, 0.13f},
                {0.12f, 0.13f, 0.13f},
                {0.2f, 0.07f, 0.07f},
                {0.4f, 0.05f, 0.05f},
                {0.46f, 0.0f, 0.0f}},
               8);
        b.paint = 1.0f;
        b.loft({{-0.09f, 0.16f, 0.16f}, {0.09f, 0.16f, 0.16f}}, 8);
    });
    // Window band.
    b.emit = 1.0f;
    // Radius 0.165 against the collar's 0.16 lets the glowing band stand just outside it.
    b.push(rotateX(90.0f), [&] { b.loft({{-0.02f, 0.165f, 0.165f}, {0.02f, 0.165f, 0.165f}}, 8); });
    b.emit = 0.0f;
    // Solar panels on the mast.
    b.paint = 0.35f;
    // The panels start at x = 0.2 - 0.12 = 0.08 on either side, which is where the crossbar below
    // ends.
    for (float side : {-1.0f, 1.0f}) b.box({side * 0.2f, 0.3f, 0.0f}, {0.12f, 0.004f, 0.045f});
    b.paint = 0.0f;
    b.box({0.0f, 0.3f, 0.0f}, {0.08f, 0.01f, 0.01f});
    // Beacon on top.
    b.emit = 1.0f;
    b.box({0.0f, 0.47f, 0.0f}, {0.015f, 0.02f, 0.015f});
    return std::move(b.data);
}

MeshData stationRing() {
    MeshData ring = torus(0.42f, 0.035f, 48, 8);
    Builder b;
    // tri takes its indices from the current vertex count, so boxes can be appended behind the
    // torus without shifting its indices.
    b.data = std::move(ring);
    // Pods on the rim make the turning visible.
    for (int i = 0; i < 6; ++i) {
        float deg = 60.0f * static_cast<float>(i);
        b.push(rotateY(deg), [&] {
            b.paint = 0.0f;
            b.box({0.42f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.07f});
            b.emit = 1.0f;
            // Reaches x = 0.475 while the pod ends at 0.47, so the window shows on the outer face.
            b.box({0.472f, 0.0f, 0.0f}, {0.003f, 0.018f, 0.05f});
            b.emit = 0.0f;
            if (i % 2 == 0) {
                b.paint = 0.0f;
                // Only the pods at 0, 120 and 240 degrees get a spoke. It runs from x = 0.02, near
                // the axis, to 0.4, inside the tube, whose inner edge is at 0.385.
                b.box({0.21f, 0.0f, 0.0f}, {0.19f, 0.012f, 0.012f});
            }
            b.paint = 1.0f;
        });
    }
    return std::move(b.data);
}

MeshData shuttle() {
    Builder b;
    b.loft({{-0.5f, 0.0f, 0.0f},
            {-0.3f, 0.09f, 0.07f},
            {0.0f, 0.13f, 0.09f},
            {0.3f, 0.12f, 0.08f},
            {0.38f, 0.08f, 0.06f}},
           6, kPi / 6.0f);
    b.paint = 0.0f;
    b.fin({-0.05f, 0.0f, -0.05f}, {0.1f, 0.0f, 0.3f}, {0.42f, -0.03f, 0.32f}, 0.02f);
    b.fin({0.05f, 0.0f, -0.05f}, {-0.1f, 0.0f, 0.3f}, {-0.42f, -0.03f, 0.32f}, 0.02f);
    b.fin({0.0f, 0.05f, 0.05f}, {0.0f, 0.06f, 0.3f}, {0.0f, 0.2f, 0.34f}, 0.02f);
    b.paint = 1.0f;
    b.emit = 1.0f;
    b.box({0.0f, 0.045f, -0.24f}, {0.045f, 0.025f, 0.06f});  // canopy
    b.emit = 0.0f;
    engine(b, {0.0f, 0.0f, 0.42f}, 0.06f, 0.08f);
    // The length is the longest side, from the nose at -0.5 to the nozzle at 0.474. Dividing by
    // 0.974 brings the wing span of 0.84 to about 0.86.
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData mothership() {
    Builder b;
    // Long wedge hull.
    b.loft({{-0.5f, 0.0f, 0.0f},
            {-0.38f, 0.06f, 0.03f},
            {-0.15f, 0.12f, 0.05f},
            {0.15f, 0.15f, 0.06f},
            {0.38f, 0.14f, 0.06f},
            {0.42f, 0.1f, 0.05f}},
           6, kPi / 6.0f);
    // Dark keel and bridge.
    b.paint = 0.0f;
    // The fourth number is the lift: at z = 0.3 it puts the keel's underside near y = -0.083,
    // below the hull's -0.06.
    b.loft({{-0.3f, 0.0f, 0.0f, -0.02f},
            {-0.1f, 0.06f, 0.05f, -0.04f},
            {0.3f, 0.07f, 0.05f, -0.04f},
            {0.36f, 0.05f, 0.04f, -0.03f}},
           6);
    b.box({0.0f, 0.085f, 0.12f}, {0.04f, 0.035f, 0.09f});
    b.paint = 1.0f;
    b.box({0.0f, 0.13f, 0.16f}, {0.06f, 0.012f, 0.05f});
    b.emit = 1.0f;
    b.box({0.0f, 0.1f, 0.035f}, {0.03f, 0.01f, 0.003f});  // bridge windows
    b.emit = 0.0f;
    // Side pods with engines.
    for (float side : {-1.0f, 1.0f}) {
        b.paint = 0.0f;
        b.fin({side * 0.08f, 0.0f, -0.05f}, {side * 0.12f, 0.0f, 0.3f}, {side * 0.3f, -0.01f, 0.3f},
              0.02f);
        b.paint = 1.0f;
        b.push(translate({side * 0.27f, -0.01f, 0.22f}), [&] {
            b.loft({{-0.2f, 0.0f, 0.0f}, {-0.12f, 0.04f, 0.04f}, {0.14f, 0.045f, 0.045f}}, 6);
        });
        // The pod ends at z = 0.22 + 0.14 = 0.36, exactly where the housing starts, at 0.38 -
        // 0.02.
        engine(b, {side * 0.27f, -0.01f, 0.38f}, 0.035f, 0.04f);
    }
    engine(b, {0.0f, 0.0f, 0.44f}, 0.05f, 0.05f);
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData collector() {
    Builder b;
    // Cockpit in front, a frame with cargo containers behind.
    b.loft(
        {{-0.5f, 0.0f, 0.0f}, {-0.4f, 0.08f, 0.07f}, {-0.22f, 0.11f, 0.09f}, {-0.12f, 0.1f, 0.08f}},
        6, kPi / 6.0f);
    b.emit = 1.0f;
    b.box({0.0f, 0.06f, -0.36f}, {0.05f, 0.02f, 0.04f});
    b.emit = 0.0f;
    b.paint = 0.0f;
    b.box({0.0f, 0.0f, 0.08f}, {0.03f, 0.03f, 0.28f});  // spine
    for (int i = 0; i < 3; ++i) {
        // Centres at -0.02, 0.12 and 0.26; with a length of 0.12 the containers leave gaps of
        // 0.02.
        float z = -0.02f + 0.14f * static_cast<float>(i);
        b.paint = (i % 2 == 0) ? 1.0f : 0.55f;
        // The inner side is at x = 0.02, within the spine's half width of 0.03, so the containers
        // are attached to it.
        b.box({0.075f, 0.0f, z}, {0.055f, 0.06f, 0.06f});
        b.box({-0.075f, 0.0f, z}, {0.055f, 0.06f, 0.06f});
    }
    b.paint = 0.0f;
    b.box({0.0f, 0.0f, 0.36f}, {0.12f, 0.03f, 0.03f});
    b.paint = 1.0f;
    // The two housings begin at z = 0.39, the rear face of the crossbeam above.
    engine(b, {0.09f, 0.0f, 0.42f}, 0.04f, 0.06f);
    engine(b, {-0.09f, 0.0f, 0.42f}, 0.04f, 0.06f);
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData pirate() {
    Builder b;
    b.loft(
        {{-0.3f, 0.0f, 0.0f}, {-0.15f, 0.1f, 0.06f}, {0.15f, 0.14f, 0.07f}, {0.35f, 0.1f, 0.05f}},
        4, kPi / 4.0f);
    b.paint = 0.0f;
    for (float side : {-1.0f, 1.0f}) {
        // Forward prongs and swept blades.
        b.fin({side * 0.06f, 0.0f, -0.1f}, {side * 0.1f, 0.0f, 0.05f}, {side * 0.12f, 0.0f, -0.5f},
              0.03f);
        b.fin({side * 0.08f, 0.0f, -0.05f}, {side * 0.1f, 0.0f, 0.3f}, {side * 0.48f, 0.06f, 0.38f},
              0.02f);
    }
    b.fin({0.0f, 0.05f, 0.0f}, {0.0f, 0.07f, 0.3f}, {0.0f, 0.22f, 0.36f}, 0.02f);
    b.paint = 1.0f;
    b.emit = 1.0f;
    b.box({0.0f, 0.05f, -0.1f}, {0.03f, 0.02f, 0.05f});
    b.emit = 0.0f;
    engine(b, {0.0f, 0.0f, 0.38f}, 0.06f, 0.06f);
    // Here the span between the blade tips, about 0.96, is the longest side and sets the scale,
    // not the length.
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData cannon() {
    Builder b;
    b.paint = 0.0f;
    b.push(rotateX(90.0f), [&] {
        b.loft({{-0.1f, 0.4f, 0.4f}, {0.0f, 0.36f, 0.36f}}, 8);  // base disc
    });
    b.paint = 1.0f;
    b.box({0.0f, 0.12f, 0.05f}, {0.18f, 0.12f, 0.2f});  // turret
    b.paint = 0.0f;
    for (float side : {-0.07f, 0.07f}) cylinder(b, {side, 0.14f, -0.25f}, 0.035f, 0.25f, 6);
    b.emit = 1.0f;
    // The barrels end at z = -0.5 and these short discs reach -0.511, so the muzzles glow in front
    // of them.
    for (float side : {-0.07f, 0.07f}) cylinder(b, {side, 0.14f, -0.505f}, 0.02f, 0.006f, 6);
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData dock() {
    Builder b;
    b.paint = 0.0f;
    b.push(rotateX(90.0f), [&] {
        b.loft({{-0.04f, 0.5f, 0.5f}, {0.04f, 0.46f, 0.46f}}, 8, kPi / 8.0f);
    });
    b.paint = 1.0f;
    b.box({0.0f, 0.08f, 0.0f}, {0.12f, 0.05f, 0.12f});
    b.emit = 1.0f;
    for (int i = 0; i < 8; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        // The platform's upper face is at y = 0.04 and the lights span 0.039 to 0.051, so they are
        // slightly sunk in and leave no gap.
        b.box({std::cos(a) * 0.4f, 0.045f, std::sin(a) * 0.4f}, {0.02f, 0.006f, 0.02f});
    }
    return std::move(b.data);
}

MeshData module() {
    Builder b;
    // Turns the loft's Z axis onto X, so the module lies lengthwise along X.
    b.push(rotateY(90.0f), [&] {
        b.loft({{-0.5f, 0.0f, 0.0f},
                {-0.42f, 0.16f, 0.16f},
                {0.42f, 0.16f, 0.16f},
                {0.5f, 0.0f, 0.0f}},
               8, kPi / 8.0f);
        b.emit = 1.0f;
        b.loft({{-0.3f, 0.165f, 0.165f}, {0.3f, 0.165f, 0.165f}}, 8, kPi / 8.0f);
        // Needed even at the end of the body: the panels would glow otherwise.
        b.emit = 0.0f;
    });
    b.paint = 0.35f;
    for (float side : {-1.0f, 1.0f}) b.box({0.0f, 0.0f, side * 0.32f}, {0.28f, 0.006f, 0.12f});
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData antenna() {
    Builder b;
    b.paint = 0.0f;
    b.box({0.0f, -0.1f, 0.0f}, {0.025f, 0.4f, 0.025f});
    b.paint = 1.0f;
    // The dish: a shallow cone opening upwards, tilted a little.
    b.push(translate({0.0f, 0.3f, 0.0f}) * rotateX(-70.0f), [&] {
        // The tilt is applied before the move, so the dish turns about its own base and then lands
        // on the mast's top at y = -0.1 + 0.4 = 0.3. At -70 degrees its axis is 20 degrees short
        // of upright.
        b.loft({{-0.02f, 0.04f, 0.04f}, {0.06f, 0.18f, 0.18f}, {0.1f, 0.24f, 0.24f}}, 10);
    });
    b.emit = 1.0f;
    b.box({0.0f, 0.47f, 0.0f}, {0.02f, 0.02f, 0.02f});
    fitToUnitCube(b.data);
    return std::move(b.data);
}

MeshData quad() {
    MeshData d;
    Vec3 n{0.0f, 0.0f, 1.0f};
    d.vertices = {{{-0.5f, -0.5f, 0.0f}, n, 1.0f, 0.0f},
                  {{0.5f, -0.5f, 0.0f}, n, 1.0f, 0.0f},
                  {{0.5f, 0.5f, 0.0f}, n, 1.0f, 0.0f},
                  {{-0.5f, 0.5f, 0.0f}, n, 1.0f, 0.0f}};
    // Counter-clockwise seen from +Z, the side the normal points to; the two triangles share
    // corners 0 and 2.
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

// Repeatable for the same count and seed; a count of zero or less gives an empty list.
std::vector<StarVertex> starfield(int count, std::uint32_t seed) {
    std::vector<StarVertex> out;
    Lcg rng(seed);
    // The golden angle, about 2.4 radians; turning by it from star to star keeps them from lining
    // up in columns.
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        // A spiral lattice spreads them evenly; a jitter hides the pattern.
        float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // Equal steps in y cut bands of equal area from a sphere, so the poles are not crowded: a
        // count of 4 gives 0.75, 0.25, -0.25 and -0.75. The max guards the root against a tiny
        // negative from rounding.
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        float th = golden * static_cast<float>(i) + rng.range(-0.4f, 0.4f);
        Vec3 d = safeNormal(Vec3{std::cos(th) * r, y, std::sin(th) * r} +
                            Vec3{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)} * 0.02f);
        float m = rng.next();
        StarVertex s;
        s.direction = d;
        s.brightness = 0.4f + 0.6f * m * m;
        // Brightness and size share m, so large stars are also bright, and the fourth power keeps
        // large ones rare: m = 0.5 gives brightness 0.55 and size about 2.0, m near 1 gives 1.0
        // and 5.2.
        s.size = 1.8f + 3.4f * m * m * m * m;
        s.warmth = rng.next();
        out.push_back(s);
    }
    return out;
}

// Moves the middle of the bounding box to the origin and scales the longest side to 1. One factor
// serves all axes, so proportions hold and the normals stay right untouched.
void fitToUnitCube(MeshData& data) {
    if (data.vertices.empty()) return;
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const auto& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    Vec3 size = hi - lo;
    float e = std::max({size.x, size.y, size.z});
    // Vertices that all coincide have no size to divide by and are left where they are.
    if (e <= 0.0f) return;
    Vec3 centre = (lo + hi) * 0.5f;
    for (auto& v : data.vertices) v.position = (v.position - centre) / e;
}

// The longest side of the bounding box: 0 for an empty mesh, and 1 within rounding after
// fitToUnitCube has scaled it.
float extent(const MeshData& data) {
    if (data.vertices.empty()) return 0.0f;
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const auto& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    Vec3 size = hi - lo;
    return std::max({size.x, size.y, size.z});
}

}  // namespace mesh

}  // namespace vantorum
