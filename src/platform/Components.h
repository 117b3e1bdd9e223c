#pragma once
// Plain data components of the scene. Game code sets them; front ends draw and play them;
// the Runtime moves particles and finds trigger overlaps and taps.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantorum {

/// Something to draw: a mesh made in code by the renderer, chosen by name ("planet",
/// "sun", "station", "ring", "shuttle", "mothership", "collector", "asteroid", "pirate",
/// "cannon", "starfield", ...), with a base colour and a glow.
class Model : public Component {
  public:
    std::string mesh;
    Color color;
    float glow = 0.0f;  // 0 = lit normally, 1 = fully self-lit (suns, engines)
    /// The renderer's number for `mesh`, found from the name at the model's first draw so
    /// that frames compare no names (-1: not yet). Code that changes `mesh` later sets it
    /// back to -1.
    mutable int lookId = -1;
    Model() = default;
    Model(std::string m, Color c, float g = 0.0f) : mesh(std::move(m)), color(c), glow(g) {}
};

/// A sphere that reports TriggerBody objects entering and leaving it to the behaviours on
/// its own object. The radius is scaled by the object's world scale.
class TriggerVolume : public Component {
  public:
    float radius = 1.0f;
    explicit TriggerVolume(float r = 1.0f) : radius(r) {}
};

/// Marks an object (the camera, the mothership) as one that volumes report.
class TriggerBody : public Component {};

/// A sphere the player can tap; taps reach the behaviours' onTap() on its object. With a
/// floor, a tap within minRadiusDp of its screen point hits it however small it looks
/// (platform/TapArea.h).
class Tappable : public Component {
  public:
    float radius = 1.0f;
    float minRadiusDp = 0.0f;  // 0: only the sphere's own outline
    explicit Tappable(float r = 1.0f, float minDp = 0.0f) : radius(r), minRadiusDp(minDp) {}
};

/// The main camera's lens. Screen points are pixels from the bottom left; depth is the
/// distance in front of the camera (negative behind it).
class Camera : public Component {
  public:
    float fovYDegrees = 60.0f;
    float nearPlane = 0.05f;
    float farPlane = 5000.0f;
    /// Applied after the projection: a zoom about the screen's middle, then a shift in half
    /// screens (x right, y up). Frames a view for the screen's shape without moving the camera.
    float lensZoom = 1.0f;
    Vec2 lensShift{0.0f, 0.0f};
};

/// A sound that front ends play. `key` names it for tools ("GuiScript.audio_click");
/// `clip` says which synthesised sound it is.
class AudioSource : public Component {
  public:
    std::string key;
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    AudioSource() = default;
    AudioSource(std::string k, std::string c, bool l = false)
        : key(std::move(k)), clip(std::move(c)), loop(l) {}

    /// Starts (or restarts) the sound from its beginning.
    void play() {
        playing_ = true;
        ++serial_;
        if (playObserver()) playObserver()(*this);
    }
    /// Stops it where it is.
    void pause() { playing_ = false; }
    /// Tools (vantorum-sim) watch every play() in order through this.
    static std::function<void(const AudioSource&)>& playObserver() {
        static std::function<void(const AudioSource&)> observer;
        return observer;
    }
    bool isPlaying() const { return playing_; }
    /// Bumped on every play(), so a front end sees a restart within one frame.
    std::uint32_t playSerial() const { return serial_; }
    /// A front end reports that a one-shot sound has ended.
    void finished() { playing_ = false; }

  private:
    bool playing_ = false;
    std::uint32_t serial_ = 0;
};

/// A simple particle system moved by the Runtime each frame.
class ParticleEffect : public Component {
  public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.1f;
    };
    Color color{1.0f, 0.8f, 0.4f, 1.0f};
    float duration = 1.0f;  // seconds of emission
    bool looping = false;   // emits for ever
    float rate = 0.0f;      // particles per second while emitting
    int burst = 0;          // particles emitted at once on the first frame
    float lifetime = 1.0f;  // seconds a particle lives
    float speed = 1.0f;     // initial speed, random direction
    float size = 0.1f;
    float gravity = 0.0f;  // downward acceleration
    bool playing = true;

    std::vector<Particle> particles;
    float elapsed = 0.0f;

    int particleCount() const { return static_cast<int>(particles.size()); }
    /// False once it has stopped emitting and no particle is left.
    bool isAlive() const;
    /// Advances emission and particles; `rand01` gives uniform numbers in [0, 1).
    template <class Rand>
    void step(float dt, Vec3 origin, Rand&& rand01);

  private:
    float emitDebt_ = 0.0f;
    bool burstDone_ = false;
};

/// A text label placed in the world (cargo labels over stations and ships).
class TextLabel3D : public Component {
  public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 1.0f;       // world height of a line
    bool onDisplay = false;  // shown as a display widget instead (world/WorldLabelsScript)
};

template <class Rand>
void ParticleEffect::step(float dt, Vec3 origin, Rand&& rand01) {
    if (!playing) return;
    elapsed += dt;
    bool emitting = looping || elapsed <= duration;
    auto spawn = [&]() {
        Vec3 d{rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f, rand01() * 2.0f - 1.0f};
        float l = length(d);
        if (l > 1e-4f) d /= l;
        Particle p;
        p.position = origin;
        p.velocity = d * speed * (0.5f + 0.5f * rand01());
        p.life = lifetime * (0.6f + 0.4f * rand01());
        p.size = size;
        particles.push_back(p);
    };
    if (!burstDone_) {
        burstDone_ = true;
        for (int i = 0; i < burst; ++i) spawn();
    }
    if (emitting && rate > 0.0f) {
        emitDebt_ += rate * dt;
        while (emitDebt_ >= 1.0f) {
            emitDebt_ -= 1.0f;
            spawn();
        }
    }
    for (auto& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace vantorum
