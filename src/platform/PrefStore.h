#pragma once
// The key-value preference store: integers, floats and strings, defaults for missing keys
// and an explicit save. MemoryPrefStore keeps values in memory only; FilePrefStore keeps
// them in a file that is never left half-written.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace vantorum {

/// What the store found when it read its saved values, so the game can tell the player.
struct LoadReport {
    enum class Kind {
        Fine,        // read as it was, or nothing saved yet
        Damaged,     // the saved values could not be parsed; the file was kept aside
        Unreadable,  // the saved values could not be read (I/O or permission); left untouched
    };
    Kind kind = Kind::Fine;
    bool restoredCopy = false;  // Damaged only: the last good copy was loaded instead
    std::string keptAs;         // Damaged only: where the damaged file now is, if a file
};

class PrefStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;
    virtual ~PrefStore() = default;

    /// The outcome of the last read of the saved values (Fine for a store in memory).
    const LoadReport& loadReport() const { return loadReport_; }

    std::int32_t getInt(const std::string& key, std::int32_t def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    void setInt(const std::string& key, std::int32_t v) { values_[key] = v; }
    void setFloat(const std::string& key, float v) { values_[key] = v; }
    void setString(const std::string& key, std::string v) { values_[key] = std::move(v); }

    /// Writes the values to durable storage. False (with one diagnostic line) when that
    /// failed; the values stay in memory and the next save tries again.
    virtual bool save() = 0;

    const std::map<std::string, Value>& values() const { return values_; }
    void replaceAll(std::map<std::string, Value> v) { values_ = std::move(v); }

  protected:
    std::map<std::string, Value> values_;
    LoadReport loadReport_;
};

class MemoryPrefStore : public PrefStore {
  public:
    bool save() override { return true; }
};

/// Serialises and parses the store's file contents (JSON). Parsing fails on anything
/// that is not a complete, well-formed store.
namespace prefsfile {
std::string serialize(const std::map<std::string, PrefStore::Value>& values);
bool parse(const std::string& text, std::map<std::string, PrefStore::Value>& out);
}  // namespace prefsfile

/// A store in one file. Saving writes a temporary file beside it, flushes it, renames it
/// over the file and flushes the folder, keeping the previous good copy as FILE.bak.
/// Loading a damaged or unreadable file reports it in one line, moves it aside as
/// FILE.damaged-N and loads FILE.bak, or starts empty. Saves that keep failing (full disk,
/// read-only folder) say so in one line until one works again, which is said too.
class FilePrefStore : public PrefStore {
  public:
    explicit FilePrefStore(std::string path);
    /// Reads the file (see above). Returns false when the store starts empty because
    /// neither the file nor its copy could be read (a missing file is not a failure).
    bool load();
    bool save() override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool failing_ = false;  // the last save failed (its line is written once per episode)
};

}  // namespace vantorum
