#include "platform/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/NewFile.h"

namespace vantorum {

std::int32_t PrefStore::getInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

namespace prefsfile {

namespace {
constexpr const char* kFormat = "vantorum-prefs";
constexpr int kVersion = 1;
}  // namespace

namespace {
// A key or string as the JSON text would hold it. Plain printable ASCII, all the game
// writes, is copied as it is; anything else goes through the JSON library, so escapes and
// replaced invalid UTF-8 come out exactly as a document of its own would write them.
void appendString(std::string& out, const std::string& s) {
    bool plain = true;
    for (const unsigned char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (!plain) {
        out += nlohmann::ordered_json(s).dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

void appendValue(std::string& out, const PrefStore::Value& value) {
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, *i).ptr;
        out += "{\n\t\t\t\"i\": ";
        out.append(buf, end);
    } else if (auto* f = std::get_if<float>(&value)) {
        out += "{\n\t\t\t\"f\": ";
        // JSON has no NaN or infinity; those few are kept as words.
        if (std::isnan(*f))
            out += "\"NaN\"";
        else if (std::isinf(*f))
            out += *f < 0 ? "\"-Infinity\"" : "\"Infinity\"";
        else  // a float is exact as a double; the library writes its shortest form
            out += nlohmann::ordered_json(static_cast<double>(*f)).dump();
    } else {
        out += "{\n\t\t\t\"s\": ";
        appendString(out, std::get<std::string>(value));
    }
    out += "\n\t\t}";
}
}  // namespace

// Written straight into one string, in the layout of the library's dump with one tab of
// indent (keys sorted, as the map holds them): building the document first cost more than
// the rest of a save but the disk.
std::string serialize(const std::map<std::string, PrefStore::Value>& values) {
    std::string out;
    std::size_t estimate = 64;
    for (const auto& [key, value] : values) {
        estimate += key.size() + 24;
        if (auto* s = std::get_if<std::string>(&value)) estimate += s->size() + 2;
    }
    out.reserve(estimate);
    out += "{\n\t\"format\": \"";
    out += kFormat;
    out += "\",\n\t\"values\": ";
    if (values.empty()) {
        out += "{}";
    } else {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : values) {
            out += first ? "\n\t\t" : ",\n\t\t";
            first = false;
            appendString(out, key);
            out += ": ";
            appendValue(out, value);
        }
        out += "\n\t}";
    }
    out += ",\n\t\"version\": ";
    out += std::to_string(kVersion);
    out += "\n}\n";
    return out;
}

// The document in insertion order: the values land in a map anyway, and the game's other
// JSON (the state) is ordered, so the web page links one kind of document, not two.
bool parse(const std::string& text, std::map<std::string, PrefStore::Value>& out) {
    using json = nlohmann::ordered_json;
    if (text.size() > kMaxBytes) return false;
    try {
        // A key given twice in the store's own three levels (the document, its values and
        // one value's entry) is damage, where the parser alone would keep the last one.
        json doc;
        if (!jsonread::read(text, doc, 3) || !doc.is_object()) return false;
        auto fmt = doc.find("format");
        auto ver = doc.find("version");
        auto vals = doc.find("values");
        if (fmt == doc.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat)
            return false;
        if (ver == doc.end() || !ver->is_number_integer() || ver->get<std::int64_t>() != kVersion)
            return false;
        if (vals == doc.end() || !vals->is_object() || vals->size() > kMaxKeys) return false;
        std::map<std::string, PrefStore::Value> result;
        for (auto it = vals->begin(); it != vals->end(); ++it) {
            const json& entry = it.value();
            if (!entry.is_object() || entry.size() != 1) return false;
            auto kind = entry.begin();
            if (kind.key() == "i") {
                if (!kind->is_number_integer()) return false;
                auto v = kind->get<std::int64_t>();
                if (kind->is_number_unsigned() &&
                    kind->get<std::uint64_t>() >
                        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return false;
                if (v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max())
                    return false;
                result[it.key()] = static_cast<std::int32_t>(v);
            } else if (kind.key() == "f") {
                if (kind->is_number()) {
                    result[it.key()] = static_cast<float>(kind->get<double>());
                } else if (kind->is_string()) {
                    const auto& w = kind->get_ref<const std::string&>();
                    if (w == "NaN")
                        result[it.key()] = std::numeric_limits<float>::quiet_NaN();
                    else if (w == "Infinity")
                        result[it.key()] = std::numeric_limits<float>::infinity();
                    else if (w == "-Infinity")
                        result[it.key()] = -std::numeric_limits<float>::infinity();
                    else
                        return false;
                } else {
                    return false;
                }
            } else if (kind.key() == "s") {
                if (!kind->is_string()) return false;
                result[it.key()] = kind->get<std::string>();
            } else {
                return false;
            }
        }
        out = std::move(result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace prefsfile

namespace {

std::string errorText(int err) {
    return std::strerror(err);
}

// Reads a whole file, at most the store's bound and one byte more (so a file past the bound
// is seen to be one without reading all of it). False with errno's value in `err`.
bool readBounded(const std::string& path, std::string& out, int& err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = EISDIR;
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[8192];
    while (out.size() <= prefsfile::kMaxBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// When the file was last written, in nanoseconds (0 when it cannot be known).
std::int64_t modifiedNs(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes and flushes a new file. A file (or link) already at `path` is removed first and
// the file is created exclusively, so the write can never go through a planted link or
// into a file someone else holds open. errno's value in `err` on failure.
bool replaceWithNewFile(const std::string& path, const std::string& data, int& err) {
    // Usually nothing is there: the exclusive create is tried first, saving a removal.
    if (writeNewFile(path, data, err)) return true;
    if (err != EEXIST) return false;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        err = errno;
        return false;
    }
    return writeNewFile(path, data, err);
}

std::string folderOf(const std::string& path) {
    std::filesystem::path p(path);
    auto parent = p.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes a completed rename durable. Some file systems cannot sync a folder (EINVAL);
// that is not a failure of ours.
bool syncFolder(const std::string& folder, int& err) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        err = errno;
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Writes `text` to a new temporary file beside `file` and renames it over `file`, so
// `file` is always whole: the old version or the new one.
bool replaceFile(const std::string& file, const std::string& text, int& err) {
    const std::string tmp = file + ".tmp";
    if (!replaceWithNewFile(tmp, text, err)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return false;
    }
    return syncFolder(folderOf(file), err);
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, ReadFn read)
    : path_(std::move(path)), read_(read ? std::move(read) : ReadFn(readBounded)) {}

FilePrefStore::Read FilePrefStore::readStore(const std::string& file,
                                             std::map<std::string, Value>& out, int& err) const {
    std::string text;
    err = 0;
    // ENOTDIR: a file stands where a folder of the path should be, so there is no saved game.
    if (!read_(file, text, err))
        return err == ENOENT || err == ENOTDIR ? Read::Missing : Read::Unreadable;
    return prefsfile::parse(text, out) ? Read::Loaded : Read::Damaged;
}

// Puts a damaged file aside as FILE.damaged-N and says so; returns where it went, or empty.
std::string FilePrefStore::moveAside(const std::string& file, const std::string& problem) {
    std::string aside;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = file + ".damaged-" + std::to_string(n);
        if (!exists(candidate)) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty() && ::rename(file.c_str(), aside.c_str()) == 0) {
        logLine("preferences: " + problem + "; kept as " + aside);
        return aside;
    }
    logLine("preferences: " + problem +
            "; could not move it aside: " + errorText(aside.empty() ? EEXIST : errno));
    return {};
}

// Remembers the version of FILE now on disk as good (read whole or just written).
void FilePrefStore::noteFile() {
    struct stat st {};
    good_ = {};
    if (::stat(path_.c_str(), &st) != 0) return;
    good_ = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
             static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
             static_cast<long long>(st.st_mtim.tv_nsec)};
}

bool FilePrefStore::load() {
    const std::string bak = path_ + ".bak";
    values_.clear();
    loadReport_ = {};
    beside_ = false;
    toldReadable_ = false;
    unreadable_.clear();
    good_ = {};
    // A save killed half way leaves its temporary file; it is never the saved game.
    ::unlink((path_ + ".tmp").c_str());
    ::unlink((besidePath() + ".tmp").c_str());

    std::map<std::string, Value> parsed;
    int err = 0;
    const Read main = readStore(path_, parsed, err);
    if (main == Read::Loaded) {
        values_ = std::move(parsed);
        noteFile();
        if (exists(besidePath()))
            logLine("preferences: " + besidePath() + " holds a game played while " + path_ +
                    " could not be read; it is kept, " + path_ + " is loaded");
        return true;
    }
    if (main == Read::Unreadable) return loadUnreadable(path_, err, false);
    if (main == Read::Damaged) {
        loadReport_.kind = LoadReport::Kind::Damaged;
        loadReport_.keptAs = moveAside(path_, path_ + " is damaged");
    }
    const Read copy = readStore(bak, parsed, err);
    switch (copy) {
        case Read::Loaded:
            values_ = std::move(parsed);
            loadReport_.restoredCopy = main == Read::Damaged;
            return true;
        case Read::Missing:
            return main == Read::Missing;
        case Read::Damaged: {
            std::string aside = moveAside(bak, bak + " is damaged");
            if (main != Read::Damaged) {
                loadReport_.kind = LoadReport::Kind::Damaged;
                loadReport_.keptAs = aside;
            }
            return false;
        }
        case Read::Unreadable:
            break;
    }
    // The copy may be the only saved game (a save killed between its renames): it is
    // treated as the saved game itself.
    return loadUnreadable(bak, err, true);
}

bool FilePrefStore::loadUnreadable(const std::string& file, int err, bool mainGone) {
    beside_ = true;
    unreadable_ = file;
    loadReport_.kind = LoadReport::Kind::Unreadable;
    loadReport_.savesTo = besidePath();
    // The game saved beside at an earlier start, or the last good copy: whichever was
    // written last, so an old meanwhile file never wins over a newer copy.
    std::string from;
    std::int64_t fromTime = 0;
    std::vector<std::string> candidates{besidePath()};
    if (!mainGone) candidates.push_back(path_ + ".bak");
    for (const std::string& candidate : candidates) {
        std::map<std::string, Value> parsed;
        int copyErr = 0;
        if (readStore(candidate, parsed, copyErr) != Read::Loaded) continue;
        const std::int64_t t = modifiedNs(candidate);
        if (!from.empty() && t <= fromTime) continue;
        values_ = std::move(parsed);
        from = candidate;
        fromTime = t;
    }
    loadReport_.restoredCopy = !from.empty();
    if (from.empty()) from = "a new game";
    logLine("preferences: cannot read " + file + ": " + errorText(err) +
            "; it is left as it is, the game plays on from " + from + " and saves to " +
            besidePath());
    return loadReport_.restoredCopy;
}

bool FilePrefStore::readFile(const std::string& path, std::string& out, int& err) {
    return readBounded(path, out, err);
}

std::map<std::string, PrefStore::Value> FilePrefStore::peek(const std::string& path,
                                                            LoadReport* report) {
    LoadReport found;
    std::map<std::string, Value> out;
    for (const std::string& file : {path, path + ".bak"}) {
        std::string text;
        int err = 0;
        const bool read = readBounded(file, text, err);
        if (read && prefsfile::parse(text, out)) {
            found.restoredCopy = found.kind != LoadReport::Kind::Fine;
            break;
        }
        if (file != path || (!read && (err == ENOENT || err == ENOTDIR))) continue;
        logLine("preferences: " +
                (read ? file + " is damaged" : "cannot read " + file + ": " + errorText(err)) +
                "; it is left as it is");
        found.kind = read ? LoadReport::Kind::Damaged : LoadReport::Kind::Unreadable;
        if (read) found.keptAs = file;
    }
    if (report != nullptr) *report = found;
    return out;
}

bool FilePrefStore::fail(const std::string& file, const std::string& why) {
    if (!failing_)
        logLine("preferences: cannot write " + file + ": " + why +
                "; the game goes on and keeps its progress in memory until a save works");
    failing_ = true;
    return false;
}

// While the saved game cannot be read it is never written: saves go beside it. Each save
// looks again, to say once that it can be read and is loaded at the next start.
bool FilePrefStore::writeBeside(const std::string& text) {
    if (!toldReadable_) {
        std::map<std::string, Value> parsed;
        int err = 0;
        if (readStore(unreadable_, parsed, err) != Read::Unreadable) {
            toldReadable_ = true;
            logLine("preferences: " + unreadable_ +
                    " can be read again; it is kept as it is "
                    "for the next start, this game goes on saving to " +
                    besidePath());
        }
    }
    int err = 0;
    if (!replaceFile(besidePath(), text, err)) return fail(besidePath(), errorText(err));
    if (failing_) logLine("preferences: saving to " + besidePath() + " works again");
    failing_ = false;
    return true;
}

bool FilePrefStore::save() {
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    const std::string folder = folderOf(path_);
    // A full disk or a read-only folder fails every save until it is fixed: one line for
    // the whole episode, not one per save, and one when saving works again.
    if (values_.size() > prefsfile::kMaxKeys)
        return fail(path_, "more values than the store reads back");
    const std::string text = prefsfile::serialize(values_);
    if (text.size() > prefsfile::kMaxBytes) return fail(path_, "larger than the store reads back");
    if (beside_) return writeBeside(text);

    int err = 0;
    bool written = replaceWithNewFile(tmp, text, err);
    if (!written && err == ENOENT) {
        // No folder (yet, or removed behind the game): made here instead of looked for on
        // every save.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(path_, ec.message());
        written = replaceWithNewFile(tmp, text, err);
    }
    if (!written) {
        ::unlink(tmp.c_str());
        return fail(path_, errorText(err));
    }
    // The current file becomes the kept copy only when it is good; a damaged one must
    // not replace the last good copy. The version this store read or wrote is known good;
    // anything else is read again first.
    bool currentGood = false;
    if (good_.size >= 0) {
        const FileId known = good_;
        noteFile();
        currentGood = good_ == known;
    }
    if (!currentGood) {
        std::map<std::string, Value> parsed;
        currentGood = readStore(path_, parsed, err) == Read::Loaded;
    }
    if (currentGood && ::rename(path_.c_str(), bak.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail(path_, errorText(err));
    }
    good_ = {};
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail(path_, errorText(err));
    }
    if (!syncFolder(folder, err)) return fail(path_, errorText(err));
    noteFile();
    if (failing_) logLine("preferences: saving to " + path_ + " works again");
    failing_ = false;
    return true;
}

}  // namespace vantorum
