#pragma once
// The preference store in the browser: the whole store is one JSON text, kept by the page's
// save code (WebSave.js) in IndexedDB with local storage as its mirror. The page reads both
// before the game starts and hands over the newer copy. When the storage refuses (quota,
// private mode, storage switched off) one diagnostic line says so and the game goes on in
// memory; every later save tries again. A read that threw is not a damaged store: nothing
// is written for the rest of the visit, so the stored game is never replaced by less.

#include <string>

#include "platform/PrefStore.h"

namespace vantorum {

class WebPrefStore : public PrefStore {
  public:
    /// The local storage key of the saved game (WebSave.js uses the same).
    static constexpr const char* kStorageKey = "vantorum.prefs";

    /// Takes what the page read. A damaged text is reported, kept aside (local storage key
    /// vantorum.prefs.damaged-N and the same name in IndexedDB) and the older copy is loaded
    /// if it parses, else the store starts empty. False when the store starts empty for that
    /// reason or because the storage could not be read (nothing stored yet is not a failure).
    bool load();
    /// Hands the text to the page, which writes local storage at once and IndexedDB in the
    /// background. False when nothing took it, when this tab does not own the game, and
    /// after a read that threw.
    bool save() override;

    /// Whether the last save reached the storage.
    bool lastSaveStored() const { return stored_; }

    /// No more writes from this tab: another one owns the game now.
    void stopWriting();

  private:
    bool stored_ = true;
    bool stopped_ = false;
    bool failureReported_ = false;
};

}  // namespace vantorum
