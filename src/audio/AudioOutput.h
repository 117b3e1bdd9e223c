#pragma once
// Plays the scene's AudioSource components through OpenAL Soft. Call sync() once a frame:
// a play() since the last sync starts the clip from its beginning, pause() stops it, the
// volume follows the component, and a one-shot that has ended is reported back with
// AudioSource::finished(). Without an audio device everything is a no-op.

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantorum {

class Scene;
class AudioSource;

class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Starts making every clip on a worker thread, so that open() finds them made (about a
    /// tenth of a second of one core). (The web build has no threads: there open() makes
    /// them.)
    void prepare();
    /// True once prepare()'s clips are made, so that open() does not wait for them.
    bool prepared() const;
    /// Opens the default device and takes the clips (making them now if prepare() was not
    /// called). False (with one diagnostic line) when there is no usable device; the game
    /// then runs silently.
    bool open();
    bool isOpen() const { return context_ != nullptr; }
    void close();

    /// Matches the sounds to the scene's sources (see above).
    void sync(Scene& scene);
    /// Holds every sound while the application is in the background, and lets it go on.
    void suspend(bool suspended);

    /// Sounds currently started by sync (for tests).
    int playingCount() const;

  private:
    struct Voice {
        unsigned source = 0;
        std::uint32_t serial = 0;
        bool started = false;  // we told OpenAL to play and have not seen it end
        bool seen = false;
    };
    unsigned bufferFor(const std::string& clip) const;
    using Clips = std::vector<std::pair<std::string, std::vector<std::int16_t>>>;
    static Clips makeClips();

    std::future<Clips> prepared_;

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::map<std::string, unsigned> buffers_;
    std::map<const AudioSource*, Voice> voices_;
    const Scene* scene_ = nullptr;
    bool suspended_ = false;
};

}  // namespace vantorum
