/*
 * Tells when an effect is over; clearing `playing` ends it at once.
 */
#include "platform/Components.h"

namespace vantorum {

bool ParticleEffect::isAlive() const {
    return playing && (looping || elapsed <= duration || !particles.empty());
}

}  // namespace vantorum
