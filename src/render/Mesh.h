#pragma once
// Meshes made in code. Every mesh fits a cube of one unit centred on the origin; ships
// point their nose along -Z with their top along +Y. Pure CPU data, uploaded by Renderer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace vantorum {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float paint = 1.0f;  // 1 = the model's colour, 0 = neutral hull metal
    float emit = 0.0f;   // 1 = self-lit (engines, windows)
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// One star of the sky: a direction on the unit sphere and how it looks.
struct StarVertex {
    Vec3 direction;
    float size = 1.0f;        // pixels at a 1920-pixel-high screen
    float brightness = 1.0f;  // 0..1
    float warmth = 0.5f;      // 0 = blue-white, 1 = orange
};

namespace mesh {
/// Smooth sphere of diameter 1.
MeshData uvSphere(int slices, int stacks);
/// The sky: a uvSphere whose normals carry the colour of the sky in their direction (faint
/// nebulae and a milky band), untinted; worked out once here rather than in every frame's
/// vertex shader.
MeshData skySphere(int slices, int stacks);
/// Smooth torus in the XZ plane; radii are those of the tube's centre line and the tube.
MeshData torus(float majorRadius, float minorRadius, int segments, int sides);
/// Unit-diameter icosahedron subdivided `subdivisions` times, smooth normals.
MeshData icosphere(int subdivisions);
/// A rocky lump: a displaced, flat-shaded icosphere; the seed picks its shape.
MeshData asteroid(std::uint32_t seed);
/// The static core of a station (hub, mast, dish); the turning ring is separate.
MeshData stationHub();
/// A station's ring with its pods and spokes, turning about +Y when drawn.
MeshData stationRing();
MeshData shuttle();
MeshData mothership();
MeshData collector();
MeshData pirate();
MeshData cannon();
MeshData dock();
/// A station module: a pod with panels and a window strip, long along X.
MeshData module();
/// A mast with a dish, upright along +Y.
MeshData antenna();
/// A camera-facing square from -0.5 to 0.5 in X and Y (billboards).
MeshData quad();
/// The sky: `count` stars spread evenly over the sphere.
std::vector<StarVertex> starfield(int count, std::uint32_t seed);

/// Centres the mesh and scales it so that its largest extent is exactly 1.
void fitToUnitCube(MeshData& data);
/// Largest extent along any axis (1 after fitToUnitCube).
float extent(const MeshData& data);
}  // namespace mesh

}  // namespace vantorum
