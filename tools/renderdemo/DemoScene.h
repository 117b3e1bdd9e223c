#pragma once
// A scene built by hand with one of every model, effect and widget the renderer draws.

namespace vantorum {
class Scene;
}

/// `withDialog` false leaves the dialog hidden, so the models can be seen.
void buildDemoScene(vantorum::Scene& scene, bool withDialog = true);
