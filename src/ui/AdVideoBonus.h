#pragma once
// What a rewarded video pays when it is watched to the end.

namespace vantorum {

enum class AdVideoBonus { Boost = 0, Collext2x = 1 };

}  // namespace vantorum
