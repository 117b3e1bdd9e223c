#pragma once
// DejaVu Sans, cut down to the game's characters at build time and compiled into the
// program, so the page fetches no font of its own.

#include <cstdint>
#include <vector>

namespace vantorum {

std::vector<std::uint8_t> webRegularFont();
/// Empty: the font draws bold text from the regular face, one font file less to download.
std::vector<std::uint8_t> webBoldFont();

}  // namespace vantorum
