/*
 * Generated clips become OpenAL buffers keyed by name, and the scene's AudioSource components are
 * mirrored by voices that borrow those buffers. Clips may be made ahead on a worker and reach
 * open() through a future, the one thing shared between the threads. After open() succeeds, each
 * sync() compares a component's play serial with the one its voice last saw, then starts, pauses,
 * updates or retires the voice. A non-null context_ is what counts as open, and most calls return
 * early without it.
 */
#include "audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "audio/AudioClips.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace vantorum {
namespace {
ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() {
    close();
    if (prepared_.valid()) prepared_.wait();
}

// Static and touching no member, so it can run on the worker without a lock.
AudioOutput::Clips AudioOutput::makeClips() {
    Clips clips;
    for (const auto& name : AudioClips::names()) clips.emplace_back(name, AudioClips::make(name));
    return clips;
}

void AudioOutput::prepare() {
#if !defined(__EMSCRIPTEN__)
    if (!prepared_.valid() && !isOpen()) prepared_ = std::async(std::launch::async, makeClips);
#endif
}

bool AudioOutput::prepared() const {
#if defined(__EMSCRIPTEN__)
    return false;  // prepare() makes nothing there
#else
    // valid() comes first because waiting on an empty future is undefined; the zero timeout makes
    // this a poll. It turns false again once open() has taken the clips.
    return prepared_.valid() &&
           prepared_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#endif
}

bool AudioOutput::open() {
    if (isOpen()) return true;
        // The sound libraries print their own complaints when there is no card; the game says
        // it once, below.
#if defined(__EMSCRIPTEN__)
    ALCdevice* d = alcOpenDevice(nullptr);
#else
    // Flushed first, so text already buffered reaches the real stderr and not /dev/null.
    std::fflush(stderr);
    const int savedErr = dup(2);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedErr >= 0 && devNull >= 0) dup2(devNull, 2);
    ALCdevice* d = alcOpenDevice(nullptr);
    if (savedErr >= 0 && devNull >= 0) dup2(savedErr, 2);
    if (devNull >= 0) ::close(devNull);
    if (savedErr >= 0) ::close(savedErr);
#endif
    if (d == nullptr) {
        logLine("audio: no sound device could be opened; playing without sound");
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (c == nullptr || alcMakeContextCurrent(c) == ALC_FALSE) {
        if (c != nullptr) alcDestroyContext(c);
        alcCloseDevice(d);
        logLine("audio: the sound device refused a context; playing without sound");
        return false;
    }
    // Set only after both calls succeeded, so a failed open() leaves isOpen() false and prepared
    // clips untouched for another try.
    device_ = d;
    context_ = c;
    // get() blocks until the worker is done and empties the future; reopening after close() makes
    // the clips anew unless prepare() ran again.
    const Clips clips = prepared_.valid() ? prepared_.get() : makeClips();
    for (const auto& [name, pcm] : clips) {
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        // The size is in bytes: one second is 44100 samples, so 88200 bytes. OpenAL copies the
        // data, so the clips may go when open() returns.
        alBufferData(buf, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     AudioClips::kSampleRate);
        if (alGetError() != AL_NO_ERROR) {
            logLine("audio: could not load the sound \"" + name + "\"");
            alDeleteBuffers(1, &buf);
            continue;
        }
        buffers_[name] = buf;
    }
    return true;
}

void AudioOutput::close() {
    if (!isOpen()) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source.
    for (auto& [src, v] : voices_) alDeleteSources(1, &v.source);
    voices_.clear();
    for (auto& [name, buf] : buffers_) alDeleteBuffers(1, &buf);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
    context_ = nullptr;
    device_ = nullptr;
    scene_ = nullptr;
}

// A clip whose buffer failed to load falls back to "click"; without that too, 0 means no buffer,
// which plays nothing.
unsigned AudioOutput::bufferFor(const std::string& clip) const {
    auto it = buffers_.find(std::string(AudioClips::resolve(clip)));
    if (it != buffers_.end()) return it->second;
    it = buffers_.find("click");
    return it != buffers_.end() ? it->second : 0u;
}

void AudioOutput::sync(Scene& scene) {
    if (!isOpen() || suspended_) return;
    if (&scene != scene_) {
        // A new scene: its sources are new objects even where addresses repeat.
        for (auto& [src, v] : voices_) alDeleteSources(1, &v.source);
        voices_.clear();
        scene_ = &scene;
    }
    for (auto& [src, v] : voices_) v.seen = false;

    // Hidden objects play too: a button's sound often sits on a panel the click just closed.
    for (GameObject* obj : scene.allObjects()) {
        for (const auto& comp : obj->components()) {
            auto* src = dynamic_cast<AudioSource*>(comp.get());
            if (src == nullptr) continue;
            Voice& v = voices_[src];
            v.seen = true;
            // Any difference counts as one start: going from serial 3 to 5 between syncs starts
            // the clip once. The serial is stored even when the component is already paused again,
            // so that play is not started late.
            if (src->playSerial() != v.serial) {
                v.serial = src->playSerial();
                if (src->isPlaying()) {
                    if (v.source == 0) {
                        alGenSources(1, &v.source);
                        if (alGetError() != AL_NO_ERROR) v.source = 0;
                    }
                    if (v.source != 0) {
                        // OpenAL rejects a new buffer on a source that is playing or paused.
                        alSourceStop(v.source);
                        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(src->clip)));
                        alSourcei(v.source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
                        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
                        // Negative gain is an OpenAL error, hence the floor at 0.
                        alSourcef(v.source, AL_GAIN, std::max(0.0f, src->volume));
                        alSourcePlay(v.source);
                        v.started = true;
                    }
                }
            }
            if (!v.started || v.source == 0) continue;
            if (!src->isPlaying()) {
                alSourcePause(v.source);
                // With started cleared, only a new serial brings this voice back, and then from
                // the clip's beginning.
                v.started = false;
                continue;
            }
            alSourcef(v.source, AL_GAIN, std::max(0.0f, src->volume));
            alSourcei(v.source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // A looping source does not stop by itself, so this is normally the end of a one-shot.
            if (state == AL_STOPPED) {
                v.started = false;
                src->finished();
            }
        }
    }
    // Voices not met in this pass belong to components that left the scene; their keys may dangle
    // and are not dereferenced here.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.seen) {
            if (it->second.source != 0) alDeleteSources(1, &it->second.source);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioOutput::suspend(bool suspended) {
    if (!isOpen() || suspended == suspended_) return;
    suspended_ = suspended;
    for (auto& [src, v] : voices_) {
        // started stays true while held, which is how resuming knows the voices to play on. Plays
        // requested meanwhile wait for the first sync() afterwards, as their serials still differ.
        if (!v.started || v.source == 0) continue;
        if (suspended)
            alSourcePause(v.source);
        else
            alSourcePlay(v.source);
    }
}

int AudioOutput::playingCount() const {
    int n = 0;
    for (const auto& [src, v] : voices_)
        if (v.started) ++n;
    return n;
}

}  // namespace vantorum
