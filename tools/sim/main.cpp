// vantorum-sim: see Sim.h.
#include <iostream>
#include <string>
#include <vector>

#include "Sim.h"

// Hands arguments and standard streams to the simulator, returning its result as exit status.
int main(int argc, char** argv) {
    // Skips argv[0], so args[0] is the first real argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    return vantorum::sim::main(args, std::cin, std::cout, std::cerr);
}
