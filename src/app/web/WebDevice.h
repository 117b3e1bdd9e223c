#pragma once
// The browser as the game's device: links in a new tab that cannot reach back to the
// game, the language from navigator.language, the screen wake lock where the browser has
// one, and quitting as far as a page can (it saves and stops; a tap starts it again).

#include <string>
#include <vector>

#include "platform/Services.h"

namespace vantorum {

class WebDevice : public Device {
  public:
    WebDevice();

    void openUrl(const std::string& url) override;
    std::string systemLanguage() const override { return language_; }
    bool keepScreenAwake() override;
    void quit() override { quitRequested_ = quitAsked_ = true; }

    /// What the game asked of the device so far (for the page's state hook).
    const std::vector<std::string>& linksOpened() const { return linksOpened_; }
    bool keepAwake() const { return keepAwake_; }
    bool quitAsked() const { return quitAsked_; }

    /// The game asked to end (the front end saves and stops at the end of the frame).
    bool takeQuitRequest();

    /// A browser language tag ("de-DE", "en-US", "fr") as the game names languages:
    /// "German", "English", "French", ...; "English" for an unknown or empty tag.
    static std::string languageFromTag(const std::string& tag);

  private:
    std::string language_;
    std::vector<std::string> linksOpened_;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    bool quitAsked_ = false;
};

}  // namespace vantorum
