#pragma once
// The rewarded-video service of the desktop game. No ad network is wired in, so the game
// shows its own ten-second film over the game (a flight through the galaxy with the
// game's name); watching to the end reports Finished, the skip button (or the back key)
// reports Skipped. An ad network can later answer the same interface.
//
// Results are queued and handed over by deliverResults(), which the main loop calls
// between frames, so they always arrive on the main thread and outside other callbacks.

#include <functional>
#include <string>
#include <vector>

#include "app/shell/VideoOverlay.h"
#include "platform/Services.h"

namespace vantorum {

class Renderer;

class InGameVideo : public RewardedVideo, public VideoOverlay {
  public:
    static constexpr float kLength = 10.0f;

    /// `available` false makes isReady() answer false (VANTORUM_VIDEO=unavailable);
    /// `language` picks the film's captions.
    InGameVideo(bool available, std::string language);

    bool isReady(const std::string& placement) override;
    void show(const std::string& placement, std::function<void(ShowResult)> done) override;

    bool showing() const override { return showing_; }
    float elapsed() const { return elapsed_; }

    /// Advances the film; at its end the result is Finished.
    void update(float dt) override;
    /// A tap at a framebuffer point while the film is shown: the skip button skips, every
    /// other tap is swallowed. False when no film is shown (the tap belongs to the game).
    bool tap(Vec2 point, int fbWidth, int fbHeight) override;
    /// The back key while the film is shown skips it. False when no film is shown.
    bool back() override;
    /// Calls the callbacks of the films that have ended, in order.
    void deliverResults() override;

    /// Draws the film over the frame (framebuffer pixels).
    void draw(Renderer& renderer, int fbWidth, int fbHeight) const;
    /// The skip button's rectangle (framebuffer pixels, top-left origin).
    static Rect skipButton(int fbWidth, int fbHeight);

  private:
    void end(ShowResult result);

    bool available_;
    bool german_;
    bool showing_ = false;
    float elapsed_ = 0.0f;
    std::function<void(ShowResult)> done_;
    std::vector<std::pair<std::function<void(ShowResult)>, ShowResult>> results_;
};

}  // namespace vantorum
