#pragma once
// Entry functions shared by the libFuzzer targets (tests/fuzz/fuzz_*.cpp) and the replay of
// the saved corpus in the unit tests. Each takes arbitrary bytes and returns an empty
// string when every promise of the reader held, or what went wrong.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "core/SavedNumber.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/PrefStore.h"

namespace vantorum::fuzz {

using Values = std::map<std::string, PrefStore::Value>;

/// Same keys, same kinds, same values; NaN equals NaN and floats compare by their bits.
inline bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (auto* fa = std::get_if<float>(&ia->second)) {
            float fb = std::get<float>(ib->second);
            if (std::isnan(*fa) != std::isnan(fb)) return false;
            if (!std::isnan(*fa) && std::memcmp(fa, &fb, sizeof fb) != 0) return false;
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

/// Diagnostic lines are expected for bad input; they are dropped while fuzzing.
struct QuietLog {
    QuietLog() {
        setLogSink([](std::string_view) {});
    }
    ~QuietLog() { setLogSink({}); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

/// prefsfile::parse: never throws; what it accepts is written back by serialize and read
/// again to the same values, and serialize's own text is stable.
inline std::string checkPrefsFile(std::string_view data) {
    Values parsed{{"untouched", std::int32_t{7}}};
    const Values before = parsed;
    const bool ok = prefsfile::parse(std::string(data), parsed);
    if (!ok) return sameValues(parsed, before) ? "" : "a failed parse changed the output";
    // The reader accepts only valid UTF-8, so everything it gives back is written exactly.
    const std::string text = prefsfile::serialize(parsed);
    Values again;
    if (!prefsfile::parse(text, again)) return "serialize wrote text that parse refuses";
    if (!sameValues(parsed, again)) return "round trip changed a value";
    if (prefsfile::serialize(again) != text) return "serialize is not stable";
    return "";
}

/// FilePrefStore::load of a file holding `data` (and a good copy beside it): it ends with
/// exactly what parse makes of the file, or else with the good copy; nothing is lost.
inline std::string checkPrefsStore(std::string_view data, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "prefs.json").string();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    const Values good{{"copy", std::string("good")}};
    {
        std::ofstream out(file + ".bak", std::ios::binary);
        out << prefsfile::serialize(good);
    }
    Values expected;
    const bool parses = prefsfile::parse(std::string(data), expected);
    FilePrefStore store(file);
    const bool loaded = store.load();
    std::string problem;
    if (!loaded)
        problem = "load failed although a good copy was there";
    else if (parses && !sameValues(store.values(), expected))
        problem = "load differs from parse";
    else if (!parses && !sameValues(store.values(), good))
        problem = "a damaged file did not fall back to the copy";
    else if (!parses && std::filesystem::exists(file))
        problem = "the damaged file was not moved aside";
    std::filesystem::remove_all(dir, ec);
    return problem;
}

/// Number text: parseDouble gives finite values only and reads back what general() writes;
/// parseInt64 reads back integer(); the saved-number readers agree with the parsers.
inline std::string checkNumberText(std::string_view data) {
    for (const Culture& c : {Culture::english(), Culture::german()}) {
        if (auto v = numtext::parseDouble(data, c)) {
            if (!std::isfinite(*v)) return "parseDouble gave a value that is not finite";
            // 15 digits of a value within 5e-15 of the largest double round beyond it.
            if (std::abs(*v) > 1.79769313486231e308) continue;
            std::string g = numtext::general(*v, c);
            auto back = numtext::parseDouble(g, c);
            if (!back) return "parseDouble refuses general() of its own result: " + g;
            double tol = std::abs(*v) * 1e-14;
            if (std::abs(*back - *v) > tol && !(std::abs(*v) < 1e-300))
                return "general() round trip drifted: " + g;
            (void)numtext::n0(*v, c);
            (void)numtext::f0(*v, c);
        }
    }
    if (auto i = numtext::parseInt64(data)) {
        auto back = numtext::parseInt64(numtext::integer(*i));
        if (!back || *back != *i) return "parseInt64 does not read back integer()";
    }
    auto saved = parseSavedDouble(data);
    if (saved && !std::isfinite(*saved)) return "parseSavedDouble gave a value that is not finite";
    if (saved && std::abs(*saved) <= 1.79769313486231e308) {
        auto back = parseSavedDouble(formatSavedDouble(*saved));
        if (!back) return "parseSavedDouble refuses formatSavedDouble of its result";
    }
    MemoryPrefStore prefs;
    prefs.setString("k", std::string(data));
    const double d = readSavedDouble(prefs, "k", -1.5);
    if (saved ? d != *saved : d != -1.5) return "readSavedDouble disagrees with parseSavedDouble";
    auto i64 = numtext::parseInt64(data);
    if (readSavedInt64(prefs, "k", -7) != (i64 ? *i64 : -7))
        return "readSavedInt64 disagrees with parseInt64";
    return "";
}

/// A scratch folder for checkPrefsStore, unique to this process.
inline std::filesystem::path scratchDir() {
    return std::filesystem::temp_directory_path() / ("vantorum-fuzz-" + std::to_string(::getpid()));
}

}  // namespace vantorum::fuzz
