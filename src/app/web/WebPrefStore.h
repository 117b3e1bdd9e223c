#pragma once
// The preference store in the browser's local storage: the whole store is one JSON text
// under one key, written on every save(). When the storage refuses (quota, private mode,
// storage switched off) one diagnostic line says so and the game goes on in memory; every
// later save tries again.

#include <string>

#include "platform/PrefStore.h"

namespace vantorum {

class WebPrefStore : public PrefStore {
  public:
    static constexpr const char* kDefaultKey = "vantorum.prefs";

    explicit WebPrefStore(std::string key = kDefaultKey);

    /// Reads the stored values. A damaged text is reported, kept aside under KEY.damaged
    /// and the store starts empty; false when the store starts empty for that reason or
    /// because the storage cannot be read (nothing stored yet is not a failure).
    bool load();
    bool save() override;

    /// Whether the last save reached the storage.
    bool lastSaveStored() const { return stored_; }

  private:
    std::string key_;
    bool stored_ = true;
    bool failureReported_ = false;
};

}  // namespace vantorum
