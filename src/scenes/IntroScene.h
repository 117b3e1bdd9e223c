#pragma once
// The intro screen: title, one gameplay hint, play, a sibling game's store page and quit,
// over a starfield and a planet.

namespace vantorum {

class Scene;

void buildIntroScene(Scene& scene);

}  // namespace vantorum
