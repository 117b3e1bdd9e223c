/*
 * Maps the mesh name of a model to a row of one constant table, which tells the renderer what to
 * draw and how. A model's name is scanned for once: the row number found is stored in the model,
 * and later calls index the table with it directly. The table, LookId and kLookCount must stay in
 * step, because a row's position is its LookId and nothing checks the match.
 */
#include "render/Looks.h"

#include <array>

#include "platform/Components.h"

namespace vantorum {

namespace {

constexpr Vec3 kBlueEngine{0.55f, 0.88f, 1.0f};
constexpr Vec3 kRedEngine{1.0f, 0.35f, 0.22f};
constexpr Vec3 kWarmWindows{1.0f, 0.86f, 0.55f};

// In LookId order.
constexpr std::array<Look, kLookCount> kLooks{{
    {"planet", Shape::Planet, MeshId::Planet, 1, kBlueEngine, 0.0f},
    {"sun", Shape::Sun, MeshId::Planet, 2, kBlueEngine, 0.0f},
    {"station", Shape::Solid, MeshId::Station, 0, kWarmWindows, 0.0f},
    {"ring", Shape::Ring, MeshId::Ring, 0, kWarmWindows, 0.0f},
    {"shuttle", Shape::Solid, MeshId::Shuttle, 0, kBlueEngine, 1.1f},
    {"mothership", Shape::Solid, MeshId::Mothership, 0, kBlueEngine, 0.6f},
    {"collector", Shape::Solid, MeshId::Collector, 0, kBlueEngine, 0.6f},
    {"pirate", Shape::Solid, MeshId::Pirate, 0, kRedEngine, 0.6f},
    {"cannon", Shape::Solid, MeshId::Cannon, 0, kBlueEngine, 0.0f},
    {"dock", Shape::Solid, MeshId::Dock, 0, kBlueEngine, 0.0f},
    {"module", Shape::Solid, MeshId::Module, 0, kBlueEngine, 0.0f},
    {"antenna", Shape::Solid, MeshId::Antenna, 0, kBlueEngine, 0.0f},
    {"asteroid", Shape::Rock, MeshId::Asteroid0, 3, kBlueEngine, 0.0f},
    {"glow", Shape::Glow, MeshId::None, 0, kBlueEngine, 0.0f},
    {"glowplane", Shape::Halo, MeshId::None, 0, kBlueEngine, 0.0f},
    {"light", Shape::Light, MeshId::Sphere, 0, kBlueEngine, 0.0f},
    {"starfield", Shape::Sky, MeshId::None, 0, kBlueEngine, 0.0f},
    {"", Shape::Unknown, MeshId::Sphere, 0, kBlueEngine, 0.0f},
}};

}  // namespace

LookId lookIdOf(std::string_view meshName) {
    // An empty name would match the last row, whose name is "", and give Unknown as well; the test
    // only spares the scan.
    if (!meshName.empty())
        for (int i = 0; i < kLookCount; ++i)
            if (kLooks[static_cast<std::size_t>(i)].name == meshName) return static_cast<LookId>(i);
    return LookId::Unknown;
}

const Look& lookOf(LookId id) {
    // There is no range check: id must be below LookId::Count, which is itself one past the last
    // row.
    return kLooks[static_cast<std::size_t>(id)];
}

LookId lookOf(const Model& model) {
    // A number outside 0..kLookCount - 1 means not resolved yet. Unknown is in range, so an
    // unrecognised name is not searched for again either.
    if (model.lookId < 0 || model.lookId >= kLookCount)
        model.lookId = static_cast<int>(lookIdOf(model.mesh));
    return static_cast<LookId>(model.lookId);
}

}  // namespace vantorum
