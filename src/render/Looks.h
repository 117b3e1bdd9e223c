#pragma once
// What each Model::mesh name looks like: which mesh it draws, with which shading and
// engine glow. Names are resolved to a LookId once per model (kept in Model::lookId), so
// a frame looks things up by number. Pure data, no GL.

#include <cstdint>
#include <string_view>

#include "platform/Math.h"

namespace vantorum {

class Model;

/// The meshes the renderer uploads, by number.
enum class MeshId : std::uint8_t {
    None,  // draws no mesh (sprites only, or the sky)
    Planet,
    Sphere,
    Station,
    Ring,
    Shuttle,
    Mothership,
    Collector,
    Pirate,
    Cannon,
    Dock,
    Module,
    Antenna,
    Asteroid0,  // Asteroid0 + 0 .. kAsteroidShapes - 1
    Asteroid1,
    Asteroid2,
    Asteroid3,
    Count
};
constexpr int kAsteroidShapes = 4;
constexpr int kMeshCount = static_cast<int>(MeshId::Count);

/// One entry per mesh name the game uses, and Unknown for any other name.
enum class LookId : std::uint8_t {
    Planet,
    Sun,
    Station,
    Ring,
    Shuttle,
    Mothership,
    Collector,
    Pirate,
    Cannon,
    Dock,
    Module,
    Antenna,
    Rock,
    Glow,
    Halo,
    Light,
    Sky,
    Unknown,
    Count
};
constexpr int kLookCount = static_cast<int>(LookId::Count);

/// How a look places its mesh and sprites (the draw list's cases).
enum class Shape : std::uint8_t {
    Planet,  // lit sphere with an atmosphere sprite
    Sun,     // self-lit sphere with a halo that stays visible from afar
    Solid,   // the mesh as it is, with an engine glow if the look has one
    Ring,    // turning about its +Y
    Rock,    // tumbling, one of the asteroid shapes per object
    Glow,    // an additive glow sprite only
    Halo,    // an additive halo sprite only
    Light,   // a small self-lit sphere with a glow
    Sky,     // tints the sky; nothing of its own
    Unknown  // a small sphere
};

struct Look {
    std::string_view name;  // the Model::mesh name ("" for Unknown)
    Shape shape;
    MeshId mesh;
    int style;         // the mesh shader's uStyle: 0 hull, 1 planet, 2 sun, 3 rock
    Vec3 emit;         // colour of self-lit parts (engines, windows)
    float engineGlow;  // size of the engine glow behind a ship, 0 for none
};

/// The look of a mesh name; Unknown for names the renderer does not know.
LookId lookIdOf(std::string_view meshName);
const Look& lookOf(LookId id);
/// The model's look, resolved from its name at the first call and kept in the model.
LookId lookOf(const Model& model);

}  // namespace vantorum
