#include "Scan.h"

#include <algorithm>
#include <cmath>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TapArea.h"
#include "platform/Widgets.h"
#include "world/StationScript.h"

namespace vantorum::sim::layout {

// Tap targets that a tap reaches now, if only in part (behind a backdrop they are not), and
// the spheres a finger taps in the 3D view.
void targetRules(Scan& s) {
    const Scene& scene = s.scene;
    const Platform& p = s.p;
    const LayoutRules& rules = s.rules;
    const float dp = s.dp;
    const std::vector<const Drawn*>& targets = s.targets;
    const Projector& project = s.project;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Drawn& a = *targets[i];
        if (a.rect.w / dp < rules.minTargetDp || a.rect.h / dp < rules.minTargetDp)
            s.report(a.object, "target",
                     fmt("%.1f x %.1f dp, at least %.0f", a.rect.w / dp, a.rect.h / dp,
                         rules.minTargetDp));
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const Drawn& b = *targets[j];
            if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
            const float w =
                std::min(a.rect.x + a.rect.w, b.rect.x + b.rect.w) - std::max(a.rect.x, b.rect.x);
            const float h =
                std::min(a.rect.y + a.rect.h, b.rect.y + b.rect.h) - std::max(a.rect.y, b.rect.y);
            if (w > 0.5f && h > 0.5f)
                s.report(a.object, "overlap",
                         "with " + s.nameOf(b.object) + fmt(": %.0f x %.0f px in common", w, h));
        }
    }

    // The spheres a finger taps in the 3D view: the star systems from the galaxy, the planets
    // from their star system. Their size on the screen is the sphere's, projected.
    const GameObject* camera = view::mainCamera(scene);
    const CamScript* rig = nullptr;
    for (const CamScript* c : scene.findAll<CamScript>()) rig = c;
    if (project && camera && rig && !rig->currentStation) {
        std::vector<const GameObject*> spheres;
        for (const StarSystemScript* sys : scene.findAll<StarSystemScript>()) {
            if (!rig->currentSystem) {
                spheres.push_back(sys->gameObject());
            } else if (sys == rig->currentSystem) {
                for (const StationScript* st : sys->gameObject()->getInChildren<StationScript>())
                    spheres.push_back(st->gameObject());
            }
        }
        const Vec3 right = camera->right();
        for (const GameObject* o : spheres) {
            const Tappable* t = o->get<Tappable>();
            if (!t) continue;
            const float r = t->radius * o->worldScale();
            const auto centre = project(o->position());
            const auto edge = project(o->position() + right * r);
            if (!centre || !edge) continue;  // off the screen: not a target now
            // Under the display or a dialog the widget takes the tap.
            if (widgets::isPointOverWidget(scene, *centre, p.screenWidth, p.screenHeight)) continue;
            // The sphere as drawn, or the finger-wide floor the tap path gives it.
            float radiusPx = std::hypot(edge->x - centre->x, edge->y - centre->y);
            TapArea area;
            if (tapAreaOf(*t, *camera, p, area)) radiusPx = std::max(radiusPx, area.radius);
            const float across = 2.0f * radiusPx / dp;
            if (across < rules.minTargetDp)
                s.report(o, "world-target",
                         fmt("tap area %.1f dp across, at least %.0f", across, rules.minTargetDp));
        }
    }
}

}  // namespace vantorum::sim::layout
