#pragma once
// Interfaces of the outside services the game uses, and the Platform bundle through which
// behaviours reach them. Every service swallows its own failures at this boundary: the
// game code never sees an exception.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

namespace vantorum {

class Scene;

class PrefStore;
class TextMeasure;

/// The local wall clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

/// The rewarded-video service.
enum class ShowResult { Finished, Skipped, Failed };
class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;
    virtual bool isReady(const std::string& placement) = 0;
    /// Shows the video; `done` is called exactly once, on the main thread.
    virtual void show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

/// Local notifications.
class Notifications {
  public:
    virtual ~Notifications() = default;
    /// Schedules a notification under `id`, replacing a pending one of the same id;
    /// repeatSeconds -1 shows it once. False when the service is missing or failed.
    virtual bool schedule(int id, const std::string& title, const std::string& text, DateTime due,
                          int repeatSeconds) = 0;
};

/// The rest of the device: links, language, screen, application.
class Device {
  public:
    virtual ~Device() = default;
    /// Hands an address (web page or mailto link) to the system.
    virtual void openUrl(const std::string& url) = 0;
    /// The system language as the platform names it: "English", "German", "French", ...
    virtual std::string systemLanguage() const = 0;
    /// Keeps the screen from dimming; false when the request failed.
    virtual bool keepScreenAwake() = 0;
    /// Asks the application to end after this frame.
    virtual void quit() = 0;
};

/// Saved-game files the player carries to another device or keeps: export hands a text to
/// the player (a file in a folder they can see, or a browser download), import asks them for
/// one, and the game before the last import is kept so that import can be undone once.
class SaveFiles {
  public:
    virtual ~SaveFiles() = default;

    struct Exported {
        bool ok = false;
        bool downloaded = false;  // handed to the browser as a download; `where` is its name
        std::string where;        // the full path of the written file, or the download's name
        std::string error;        // when !ok: one English line for the log
    };
    /// Writes or downloads `text` under a new name; never replaces an earlier export.
    virtual Exported exportSave(const std::string& text) = 0;

    /// Whether requestImport can ask the player for a file (the desktop game takes its
    /// file on the command line instead).
    virtual bool canPickFile() const = 0;
    /// Asks the player for a file. `picked` is called at most once, on the main thread, with
    /// the file's text; not at all when the player cancels.
    virtual void requestImport(std::function<void(const std::string& text)> picked) = 0;

    /// Keeps the game as it was before an import (an export text), replacing an older one.
    /// False when it could not be kept (then the import does not go ahead).
    virtual bool keepUndoCopy(const std::string& text) = 0;
    /// The kept game, empty when there is none.
    virtual std::string undoCopy() const = 0;
    virtual void dropUndoCopy() = 0;

    /// A sentence shown once by the display when the game scene next starts: the outcome of
    /// an import, carried over the restart it causes.
    std::string notice;
};

/// One texture drawn on the GUI pass, in GUI coordinates (pixels, top-left origin). The
/// name is the platform's own copy (kept for the platform's life), so a frame's markers
/// allocate nothing.
struct GuiDraw {
    std::string_view texture;
    Rect rect;
};

/// What behaviours can reach. Owned by the Runtime (or a test fixture).
struct Platform {
    // Time of the current callback.
    float deltaTime = 0.0f;        // the frame's duration
    float fixedDeltaTime = 0.02f;  // the fixed step
    float timeSinceLevelLoad = 0.0f;
    const Clock* clock = nullptr;

    PrefStore* prefs = nullptr;
    Random* random = nullptr;
    RewardedVideo* video = nullptr;
    Notifications* notifications = nullptr;
    Device* device = nullptr;
    SaveFiles* saveFiles = nullptr;  // null where the front end has none
    // The font's measure of texts (platform/TextMeasure.h); null: an estimate serves.
    const TextMeasure* textMeasure = nullptr;

    // Screen and input.
    float screenWidth = 1080.0f;
    float screenHeight = 1920.0f;
    // Pixels per dp (a 160-dpi pixel): sizes that a finger or an eye needs (48 dp targets,
    // 12 dp text) are given in dp. Front ends set it from the device.
    float screenDensity = 2.625f;
    // Parts of the screen (pixels) a notch or a system bar may cover; widgets stay inside.
    Insets safeArea;
    Vec2 pointer{0.0f, 0.0f};  // last pointer position, pixels from the top left
    bool backKeyDown = false;  // the back key went down in the current frame

    // GUI pass output, cleared before each pass.
    std::vector<GuiDraw> guiDraws;

    // Scene loading by name, carried out by the Runtime at the end of the frame.
    std::string requestedScene;
    // The scene the Runtime runs (null between scenes): for answers that come between
    // frames, such as a file picker's.
    Scene* scene = nullptr;
    // The application starts again from the saved values, without saving (after an
    // import): carried out by the front end after the frame or callback that asked.
    bool restartRequested = false;
    // Nobody looks at the screen or reads its tags (the scripted player's fast play): work
    // that only places what the display shows may wait until this is false again.
    bool displayUnseen = false;

    DateTime now() const { return clock->now(); }
    std::string language() const { return device->systemLanguage(); }
    Culture culture() const { return Culture::forLanguage(language()); }
    void loadScene(const std::string& name) { requestedScene = name; }
    void drawTexture(Rect r, std::string_view texture) {
        guiDraws.push_back({textureName(texture), r});
    }

  private:
    // Every texture name drawn so far (a handful), each stored once.
    std::string_view textureName(std::string_view name) {
        for (const auto& n : textureNames_)
            if (*n == name) return *n;
        return *textureNames_.emplace_back(std::make_unique<std::string>(name));
    }
    std::vector<std::unique_ptr<std::string>> textureNames_;
};

}  // namespace vantorum
