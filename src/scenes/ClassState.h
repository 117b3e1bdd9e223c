#pragma once
// The class-wide game values of every class, back to their initial values: what a fresh
// start of the application finds.

namespace vantorum {

void resetClassState();

}  // namespace vantorum
