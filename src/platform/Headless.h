#pragma once
// Headless services: a clock that moves only when told, and fakes of the outside services
// that record what the game asked of them. Tests and vantorum-sim run the game on these.

#include <memory>
#include <string>
#include <vector>

#include "platform/PrefStore.h"
#include "platform/Services.h"

namespace vantorum {

class ManualClock : public Clock {
  public:
    DateTime current;
    DateTime now() const override { return current; }
    void advance(double seconds) { current = current.addSeconds(seconds); }
};

/// The device's real local time.
class SystemClock : public Clock {
  public:
    DateTime now() const override;
};

class FakeVideo : public RewardedVideo {
  public:
    enum class Mode { Finished, Skipped, Failed, Unavailable };
    Mode mode = Mode::Finished;
    int shown = 0;
    bool isReady(const std::string& placement) override;
    void show(const std::string& placement, std::function<void(ShowResult)> done) override;
};

class FakeNotifications : public Notifications {
  public:
    struct Entry {
        int id;
        std::string title, text;
        DateTime due;
        int repeat;
    };
    bool available = true;
    std::vector<Entry> scheduled;  // one per id, a new schedule replaces the old
    bool schedule(int id, const std::string& title, const std::string& text, DateTime due,
                  int repeatSeconds) override;
};

class FakeDevice : public Device {
  public:
    std::string language = "English";
    std::vector<std::string> linksOpened;
    bool keepAwake = false;
    bool keepAwakeFails = false;
    bool quitRequested = false;
    void openUrl(const std::string& url) override { linksOpened.push_back(url); }
    std::string systemLanguage() const override { return language; }
    bool keepScreenAwake() override;
    void quit() override { quitRequested = true; }
};

/// Export and import in memory: exports are recorded, an import is answered with `nextImport`
/// (at once, or held until answerImport() when `deferred`, as a browser's file picker is).
class FakeSaveFiles : public SaveFiles {
  public:
    std::vector<std::string> exports;  // every exported text, in order
    bool exportFails = false;
    bool pickFile = true;       // canPickFile()
    std::string nextImport;     // the text a request is answered with
    bool cancelImport = false;  // the player cancels the picker
    bool deferred = false;
    int importRequests = 0;
    bool keepFails = false;
    std::string kept;

    Exported exportSave(const std::string& text) override;
    bool canPickFile() const override { return pickFile; }
    void requestImport(std::function<void(const std::string& text)> picked) override;
    /// Answers a deferred request with `text`; false when none is waiting.
    bool answerImport(const std::string& text);
    bool keepUndoCopy(const std::string& text) override;
    std::string undoCopy() const override { return kept; }
    void dropUndoCopy() override { kept.clear(); }

  private:
    std::function<void(const std::string&)> waiting_;
};

/// A complete headless platform: every service a fake, prefs in memory unless replaced.
struct HeadlessPlatform {
    ManualClock clock;
    MemoryPrefStore memoryPrefs;
    Random random{1};
    FakeVideo video;
    FakeNotifications notifications;
    FakeDevice device;
    FakeSaveFiles saveFiles;
    Platform platform;

    /// Wires the fakes into `platform`; `prefs` overrides the store (not owned).
    explicit HeadlessPlatform(PrefStore* prefs = nullptr);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
};

}  // namespace vantorum
