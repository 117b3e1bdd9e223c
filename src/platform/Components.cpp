#include "platform/Components.h"

namespace vantorum {

bool ParticleEffect::isAlive() const {
    if (!particles.empty()) return true;
    return playing && (looping || elapsed <= duration);
}

}  // namespace vantorum
