#pragma once
// The desktop as the game's device: links through the desktop's opener, the language from
// the locale environment, the screen saver held off where the desktop allows it, quitting
// by closing the window.

#include <functional>
#include <string>

#include "platform/Services.h"

namespace vantorum {

class NativeDevice : public Device {
  public:
    /// `language` overrides the environment when not empty; `quitter` closes the window.
    NativeDevice(std::string language, std::function<void()> quitter);
    ~NativeDevice() override;

    void openUrl(const std::string& url) override;
    std::string systemLanguage() const override { return language_; }
    bool keepScreenAwake() override;
    void quit() override;

    /// The window whose screen saver is held off (an X11 window id; 0 when unknown).
    void setWindowId(unsigned long id) { windowId_ = id; }

    /// The language named by the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
    /// first one set), as the game names languages; "English" when unknown.
    static std::string languageFromEnvironment(
        const std::function<const char*(const char*)>& getenv);
    /// "de_DE.UTF-8", "de", "German" -> "German"; empty when unknown.
    static std::string languageName(const std::string& localeOrName);

  private:
    std::string language_;
    std::function<void()> quitter_;
    unsigned long windowId_ = 0;
    bool awakeAsked_ = false;
    bool awakeHeld_ = false;
};

}  // namespace vantorum
