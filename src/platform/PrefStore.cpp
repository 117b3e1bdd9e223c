#include "platform/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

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

std::string serialize(const std::map<std::string, PrefStore::Value>& values) {
    using nlohmann::json;
    json vals = json::object();
    for (const auto& [key, value] : values) {
        json entry = json::object();
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            entry["i"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            // JSON has no NaN or infinity; those few are kept as words.
            if (std::isnan(*f))
                entry["f"] = "NaN";
            else if (std::isinf(*f))
                entry["f"] = *f < 0 ? "-Infinity" : "Infinity";
            else
                entry["f"] = static_cast<double>(*f);  // a float is exact as a double
        } else {
            entry["s"] = std::get<std::string>(value);
        }
        vals[key] = std::move(entry);
    }
    json doc = json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["values"] = std::move(vals);
    // Invalid UTF-8 in a string is replaced rather than thrown about.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool parse(const std::string& text, std::map<std::string, PrefStore::Value>& out) {
    using nlohmann::json;
    try {
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return false;
        auto fmt = doc.find("format");
        auto ver = doc.find("version");
        auto vals = doc.find("values");
        if (fmt == doc.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat)
            return false;
        if (ver == doc.end() || !ver->is_number_integer() || ver->get<std::int64_t>() != kVersion)
            return false;
        if (vals == doc.end() || !vals->is_object()) return false;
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

// Reads a whole file. False with errno's value in `err` when it cannot be read.
bool readFile(const std::string& path, std::string& out, int& err) {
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
    for (;;) {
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

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes and flushes a whole file; errno's value in `err` on failure.
bool writeFile(const std::string& path, const std::string& data, int& err) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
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

}  // namespace

FilePrefStore::FilePrefStore(std::string path) : path_(std::move(path)) {}

bool FilePrefStore::load() {
    const std::string bak = path_ + ".bak";
    // Reads `file` into the store; a damaged or unreadable one is reported and put aside.
    enum class Outcome { Loaded, Missing, Bad };
    auto tryLoad = [this](const std::string& file) {
        std::string text;
        int err = 0;
        std::string problem;
        if (!readFile(file, text, err)) {
            if (err == ENOENT) return Outcome::Missing;
            problem = "cannot read " + file + ": " + errorText(err);
        } else {
            std::map<std::string, Value> parsed;
            if (prefsfile::parse(text, parsed)) {
                values_ = std::move(parsed);
                return Outcome::Loaded;
            }
            problem = file + " is damaged";
        }
        std::string aside;
        for (int n = 1; n < 10000; ++n) {
            std::string candidate = file + ".damaged-" + std::to_string(n);
            if (!exists(candidate)) {
                aside = candidate;
                break;
            }
        }
        if (!aside.empty() && ::rename(file.c_str(), aside.c_str()) == 0)
            logLine("preferences: " + problem + "; kept as " + aside);
        else
            logLine("preferences: " + problem +
                    "; could not move it aside: " + errorText(aside.empty() ? EEXIST : errno));
        return Outcome::Bad;
    };

    values_.clear();
    Outcome main = tryLoad(path_);
    if (main == Outcome::Loaded) return true;
    Outcome copy = tryLoad(bak);
    if (copy == Outcome::Loaded) return true;
    values_.clear();
    return main == Outcome::Missing && copy == Outcome::Missing;
}

bool FilePrefStore::save() {
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    const std::string folder = folderOf(path_);
    // A full disk or a read-only folder fails every save until it is fixed: one line for
    // the whole episode, not one per save, and one when saving works again.
    auto fail = [this](int err) {
        if (!failing_)
            logLine("preferences: cannot write " + path_ + ": " + errorText(err) +
                    "; the game goes on and keeps its progress in memory until a save works");
        failing_ = true;
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.value());

    int err = 0;
    if (!writeFile(tmp, prefsfile::serialize(values_), err)) {
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // The current file becomes the kept copy only when it is good; a damaged one must
    // not replace the last good copy.
    std::string current;
    std::map<std::string, Value> parsed;
    if (readFile(path_, current, err) && prefsfile::parse(current, parsed)) {
        if (::rename(path_.c_str(), bak.c_str()) != 0) {
            err = errno;
            ::unlink(tmp.c_str());
            return fail(err);
        }
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (!syncFolder(folder, err)) return fail(err);
    if (failing_) logLine("preferences: saving to " + path_ + " works again");
    failing_ = false;
    return true;
}

}  // namespace vantorum
