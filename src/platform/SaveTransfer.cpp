// The CRC-32 is written here rather than taken from zlib: the platform layer builds for
// the browser too, where emscripten's zlib is a port fetched from the network at build
// time, and a table of 256 numbers is all it needs. The checksum finds damage and hand
// edits; it is not meant to stop a determined cheat.

#include "platform/SaveTransfer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/JsonRead.h"

namespace vantorum::savetransfer {

namespace {

constexpr const char* kFormat = "vantorum-save";
constexpr int kVersion = 1;
constexpr const char* kChecksumPrefix = "crc32:";

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr auto kTable = makeTable();

std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

using json = nlohmann::ordered_json;

// The compact text with every object's keys sorted (byte order), whatever order the file
// had them in: what the checksum is summed over.
void appendCanonical(std::string& out, const json& v) {
    if (v.is_object()) {
        std::vector<json::const_iterator> items;
        items.reserve(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) items.push_back(it);
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a.key() < b.key(); });
        out += '{';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            out += json(items[i].key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ':';
            appendCanonical(out, *items[i]);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out += ',';
            appendCanonical(out, v[i]);
        }
        out += ']';
    } else {
        out += v.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

std::string canonical(const json& values) {
    std::string out;
    appendCanonical(out, values);
    return out;
}

Refusal refuse(Refusal why, const std::string& sentence, std::string* error) {
    if (error) *error = sentence;
    return why;
}

}  // namespace

std::uint32_t crc32(const std::string& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string exportText(const PrefStore& store) {
    return exportText(store.values());
}

std::string exportText(const std::map<std::string, PrefStore::Value>& values) {
    // The values exactly as the preference file writes them (NaN kept as a word, ...).
    json prefs;
    jsonread::read(prefsfile::serialize(values), prefs);
    json vals = prefs.is_object() && prefs.contains("values") ? prefs["values"] : json::object();
    // The heading first, for a reader who opens the file.
    json doc = json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["checksum"] = kChecksumPrefix + hex8(crc32(canonical(vals)));
    jsonread::read(canonical(vals), doc["values"]);
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

Refusal importText(const std::string& text, std::map<std::string, PrefStore::Value>& out,
                   std::string* error) {
    if (text.size() > kMaxBytes)
        return refuse(Refusal::TooLarge, "the file is too large to be a saved game", error);
    json doc;
    if (!jsonread::read(text, doc) || !doc.is_object())
        return refuse(Refusal::NotASave, "the file is not a Vantorum saved game", error);
    auto fmt = doc.find("format");
    if (fmt == doc.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat)
        return refuse(Refusal::NotASave, "the file is not a Vantorum saved game", error);
    auto ver = doc.find("version");
    if (ver == doc.end() || !ver->is_number_integer() || ver->get<std::int64_t>() < 1)
        return refuse(Refusal::Damaged, "the saved game's version is missing or wrong", error);
    if (ver->get<std::int64_t>() > kVersion)
        return refuse(Refusal::NewerVersion, "the saved game comes from a newer version", error);
    auto sum = doc.find("checksum");
    auto vals = doc.find("values");
    if (sum == doc.end() || !sum->is_string() || vals == doc.end() || !vals->is_object())
        return refuse(Refusal::Damaged, "the saved game is incomplete", error);
    if (vals->size() > kMaxKeys)
        return refuse(Refusal::TooLarge, "the saved game has too many values", error);
    if (sum->get<std::string>() != kChecksumPrefix + hex8(crc32(canonical(*vals))))
        return refuse(Refusal::Damaged,
                      "the saved game's checksum does not match: it is damaged or was changed",
                      error);
    // The values are read by the preference file's own reader, with all its checks.
    json prefs = json::object();
    prefs["format"] = "vantorum-prefs";
    prefs["version"] = 1;
    prefs["values"] = *vals;
    const std::string prefsText = prefs.dump();
    if (prefsText.size() > prefsfile::kMaxBytes)
        return refuse(Refusal::TooLarge, "the file is too large to be a saved game", error);
    std::map<std::string, PrefStore::Value> parsed;
    if (!prefsfile::parse(prefsText, parsed))
        return refuse(Refusal::Damaged, "the saved game holds a value of the wrong kind", error);
    // What the store could not write and read back would be lost at the next start.
    if (prefsfile::serialize(parsed).size() > prefsfile::kMaxBytes)
        return refuse(Refusal::TooLarge, "the file is too large to be a saved game", error);
    out = std::move(parsed);
    return Refusal::Accepted;
}

Refusal importInto(PrefStore& store, SaveFiles& files, const std::string& text,
                   std::string* error) {
    std::map<std::string, PrefStore::Value> values;
    if (Refusal r = importText(text, values, error); r != Refusal::Accepted) return r;
    if (!files.keepUndoCopy(exportText(store)))
        return refuse(Refusal::CannotKeep,
                      "the current game could not be kept aside, so nothing was imported", error);
    // Two saves: the first makes the file the current game, the second turns that file into
    // the kept last good copy as it writes the imported one.
    store.save();
    store.replaceAll(std::move(values));
    store.save();
    return Refusal::Accepted;
}

bool undoImport(PrefStore& store, SaveFiles& files) {
    const std::string kept = files.undoCopy();
    if (kept.empty()) return false;
    std::map<std::string, PrefStore::Value> values;
    if (importText(kept, values) != Refusal::Accepted) return false;
    store.replaceAll(std::move(values));
    store.save();
    files.dropUndoCopy();
    return true;
}

}  // namespace vantorum::savetransfer
