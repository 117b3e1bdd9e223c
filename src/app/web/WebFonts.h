#pragma once
// DejaVu Sans and DejaVu Sans Bold, cut down to the game's characters at build time and
// compiled into the program, so the page fetches no font of its own.

#include <cstdint>
#include <vector>

namespace vantorum {

std::vector<std::uint8_t> webRegularFont();
std::vector<std::uint8_t> webBoldFont();

}  // namespace vantorum
