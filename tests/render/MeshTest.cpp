/*
 * Builds the generated meshes and checks what drawing them relies on: valid indices, unit normals,
 * positions inside the unit cube and triangles wound to face outwards. One table names the meshes,
 * and two tests walk it, building each mesh afresh. Separate tests cover the round shapes, the
 * effect of an asteroid's seed and the spread of the starfield.
 */
#include "render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantorum {
namespace {

struct Made {
    const char* name;
    std::function<MeshData()> make;
    bool fitted;  // scaled to exactly one unit
};

// A mesh added here is covered by both table tests. One that is not marked as fitted must still
// stay inside the cube, but its extent need not be 1.
const Made kMeshes[] = {
    {"sphere", [] { return mesh::uvSphere(24, 12); }, true},
    {"icosphere", [] { return mesh::icosphere(2); }, true},
    {"asteroid", [] { return mesh::asteroid(3); }, true},
    {"station hub", [] { return mesh::stationHub(); }, false},
    {"station ring", [] { return mesh::stationRing(); }, false},
    {"shuttle", [] { return mesh::shuttle(); }, true},
    {"mothership", [] { return mesh::mothership(); }, true},
    {"collector", [] { return mesh::collector(); }, true},
    {"pirate", [] { return mesh::pirate(); }, true},
    {"cannon", [] { return mesh::cannon(); }, true},
    {"dock", [] { return mesh::dock(); }, false},
    {"module", [] { return mesh::module(); }, true},
    {"antenna", [] { return mesh::antenna(); }, true},
    {"torus", [] { return mesh::torus(0.4f, 0.1f, 16, 8); }, true},
};

TEST(Mesh, EveryMeshIsWellFormedAndFitsTheUnitCube) {
    for (const Made& m : kMeshes) {
        MeshData d = m.make();
        SCOPED_TRACE(m.name);
        ASSERT_FALSE(d.vertices.empty());
        ASSERT_EQ(d.indices.size() % 3, 0u);
        EXPECT_GT(d.triangleCount(), 10);
        // This stops at the first bad index, because the tests of this mesh's vertices and
        // triangles make sense only with valid ones.
        for (auto i : d.indices) ASSERT_LT(i, d.vertices.size());
        for (const auto& v : d.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(v.position.z), 0.5f + 1e-4f);
        }
        if (m.fitted) {
            EXPECT_NEAR(mesh::extent(d), 1.0f, 1e-4f);
        }
    }
}

// Back faces are culled when drawing, so every triangle must face the way its normal says.
TEST(Mesh, TrianglesAreWoundToFaceTheirNormals) {
    for (const Made& m : kMeshes) {
        MeshData d = m.make();
        SCOPED_TRACE(m.name);
        int wrong = 0;
        for (std::size_t i = 0; i < d.indices.size(); i += 3) {
            const auto& a = d.vertices[d.indices[i]];
            const auto& b = d.vertices[d.indices[i + 1]];
            const auto& c = d.vertices[d.indices[i + 2]];
            // The cross product points to the side from which a, b, c run counterclockwise:
            // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) continue;  // degenerate (a pole)
            // Smooth normals differ from corner to corner and from the flat face, so their sum
            // stands for the direction of the whole triangle.
            if (glm::dot(n, a.normal + b.normal + c.normal) < 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Mesh, RoundShapesFaceOutwards) {
    for (const MeshData& d : {mesh::uvSphere(16, 8), mesh::icosphere(1), mesh::asteroid(9)}) {
        for (std::size_t i = 0; i < d.indices.size(); i += 3) {
            Vec3 centre =
                (d.vertices[d.indices[i]].position + d.vertices[d.indices[i + 1]].position +
                 d.vertices[d.indices[i + 2]].position) /
                3.0f;
            // These shapes surround the origin, so a triangle's centre, taken as a vector, itself
            // points outwards.
            EXPECT_GT(glm::dot(d.vertices[d.indices[i]].normal, centre), 0.0f);
        }
    }
}

TEST(Mesh, AsteroidShapesDependOnTheSeedOnly) {
    MeshData a = mesh::asteroid(1), again = mesh::asteroid(1), b = mesh::asteroid(2);
    ASSERT_EQ(a.vertices.size(), again.vertices.size());
    EXPECT_EQ(a.vertices[5].position, again.vertices[5].position);
    EXPECT_NE(a.vertices[5].position, b.vertices[5].position);
}

TEST(Mesh, StarfieldCoversTheSky) {
    auto stars = mesh::starfield(1000, 4);
    ASSERT_EQ(stars.size(), 1000u);
    int up = 0, front = 0;
    for (const auto& s : stars) {
        EXPECT_NEAR(glm::length(s.direction), 1.0f, 1e-4f);
        EXPECT_GT(s.brightness, 0.0f);
        EXPECT_LE(s.brightness, 1.0f);
        if (s.direction.y > 0.0f) ++up;
        if (s.direction.z < 0.0f) ++front;
    }
    // Evenly spread: about half in every half of the sphere.
    EXPECT_NEAR(up, 500, 60);
    // For random directions the count in one half varies by about 16 (the root of 1000 * 0.25), so
    // 60 leaves nearly four times that.
    EXPECT_NEAR(front, 500, 60);
}

}  // namespace
}  // namespace vantorum
