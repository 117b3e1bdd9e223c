#pragma once
// The key-value preference store: integers, floats and strings, defaults for missing keys
// and an explicit save. MemoryPrefStore keeps values in memory only; FilePrefStore keeps
// them in a file that is never left half-written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace vantorum {

/// What the store found when it read its saved values, so the game can tell the player.
struct LoadReport {
    enum class Kind {
        Fine,        // read as it was, or nothing saved yet
        Damaged,     // the saved values could not be parsed (or were past the store's
                     // bounds); the file was kept aside
        Unreadable,  // the saved values could not be read (I/O or permission); left untouched
    };
    Kind kind = Kind::Fine;
    bool restoredCopy = false;  // a copy was loaded instead: the last good copy, or (Unreadable)
                                // the game saved beside the file while it could not be read
    std::string keptAs;         // Damaged only: where the damaged file now is, if a file
    std::string savesTo;        // Unreadable only: the file saves go to meanwhile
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
    /// What was found where the values came from (see FilePrefStore::peek).
    void setLoadReport(LoadReport report) { loadReport_ = std::move(report); }
};

/// Serialises and parses the store's file contents (JSON). Parsing fails on anything
/// that is not a complete, well-formed store: also a key given twice in the document, its
/// values or one value (which of the two was meant cannot be known) and a store past the
/// bounds below.
namespace prefsfile {
/// A full galaxy saves 258 keys in 12 kB; the bounds leave room for far more and
/// keep a padded file from costing seconds and a gigabyte on every start and save.
inline constexpr std::size_t kMaxBytes = 2u << 20;
inline constexpr std::size_t kMaxKeys = 20000;
std::string serialize(const std::map<std::string, PrefStore::Value>& values);
bool parse(const std::string& text, std::map<std::string, PrefStore::Value>& out);
}  // namespace prefsfile

/// A store in one file. Saving writes a new temporary file beside it (never through a link
/// or into an existing file), flushes it, keeps the previous file as FILE.bak when it is
/// good (the version this store read or wrote, else read again and parsed), renames the new
/// one over FILE and flushes the folder. Saves that keep failing (full disk, read-only
/// folder, values past the bounds) say so in one line until one works again, which is said
/// too; a failed save changes no file.
///
/// Loading removes a temporary file left by a killed save, then reads FILE:
/// - missing (also a path through a file): FILE.bak, or a new game;
/// - damaged (read but not parsed, or past the bounds): reported in one line, moved aside
///   as FILE.damaged-N, and FILE.bak is loaded, or a new game;
/// - unreadable (any other error of the read, also of FILE.bak when FILE is missing or
///   damaged): reported in one line and never moved, renamed or written. The game plays on
///   from whichever was written last of FILE.meanwhile (the game saved while FILE could not
///   be read) and a readable FILE.bak, else as a new game, and every save of this session
///   goes to FILE.meanwhile. The saved game is loaded again at the first start where it can be
///   read; the meanwhile file is then kept and named once per start, never merged.
class FilePrefStore : public PrefStore {
  public:
    /// Reads a whole file (at most prefsfile::kMaxBytes + 1 bytes): true with its bytes, or
    /// false with errno's value in `err`. Tests give a reader that fails on purpose.
    using ReadFn = std::function<bool(const std::string& path, std::string& out, int& err)>;

    explicit FilePrefStore(std::string path, ReadFn read = {});
    /// The reader used when none is given.
    static bool readFile(const std::string& path, std::string& out, int& err);
    /// Reads the file (see above) and fills loadReport(). Returns false when the store starts
    /// empty because neither the file nor a copy could be read (a missing file is no
    /// failure).
    bool load();
    bool save() override;
    const std::string& path() const { return path_; }
    /// FILE.meanwhile: where saves go while the saved game cannot be read.
    std::string besidePath() const { return path_ + ".meanwhile"; }
    /// The values of FILE, else of FILE.bak, else none; read without changing any file. A
    /// FILE that is damaged or cannot be read is said in one line and in `report`.
    static std::map<std::string, Value> peek(const std::string& path, LoadReport* report = nullptr);

  private:
    enum class Read { Loaded, Missing, Damaged, Unreadable };
    Read readStore(const std::string& file, std::map<std::string, Value>& out, int& err) const;
    std::string moveAside(const std::string& file, const std::string& problem);
    bool loadUnreadable(const std::string& file, int err, bool mainGone);
    bool writeBeside(const std::string& text);
    bool fail(const std::string& file, const std::string& why);
    void noteFile();

    // Identifies the version of FILE this store last read or wrote whole and good, so a
    // save need not read it again before keeping it as the copy.
    struct FileId {
        unsigned long long dev = 0, ino = 0;
        long long size = -1, mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileId&) const = default;
    };

    std::string path_;
    ReadFn read_;
    bool failing_ = false;    // the last save failed (its line is written once per episode)
    bool beside_ = false;     // the saved game could not be read: saves go to besidePath()
    std::string unreadable_;  // beside_: the file that could not be read
    bool toldReadable_ = false;
    FileId good_;  // size -1: none known
};

}  // namespace vantorum
