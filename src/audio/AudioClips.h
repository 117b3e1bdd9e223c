#pragma once
// The game's sounds and its music, made in code: mono 16-bit PCM generated once at start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorum {

class AudioClips {
  public:
    static constexpr int kSampleRate = 44100;

    /// The clip names scene data uses; anything else plays as "click".
    static const std::vector<std::string>& names();
    /// The name a scene's clip plays as ("whoosh" is "move"; "click" for unknown names).
    static std::string_view resolve(std::string_view clip);
    /// Samples of the named clip (resolved as above). "music" is a seamless loop.
    static std::vector<std::int16_t> make(std::string_view clip);
};

}  // namespace vantorum
