#pragma once
// How long ago this process was started by the system, so that start-up figures include
// loading the program and its libraries, as a player waits for them.

namespace vantorum {

/// Milliseconds since the process began (10 ms steps: the kernel counts in clock ticks),
/// or a negative number when the system does not say.
double processAgeMs();

}  // namespace vantorum
