// The export file: it carries every value exactly, and a damaged, edited or foreign file is
// refused before anything changes; an import keeps the game it replaces, once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/SaveTransfer.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;
using savetransfer::Refusal;
using Values = std::map<std::string, PrefStore::Value>;

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons rely on. A
// file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A small save with text, int and float values. The points go through std::to_string and so carry
// six decimals: 1 becomes "1.000000", the text that the tampering test looks for.
Values game(double points, int stations) {
    return {{"points", std::to_string(points)},
            {"stationmultiplier", std::int32_t{stations}},
            {"MUSIC_VOL", 0.3f},
            {"STAT-1-1-HasStation", std::int32_t{stations > 0 ? 100 : 0}}};
}

// Rewrites the checksum so only the content decides (an edit that also fixed the sum).
std::string withFreshChecksum(const std::string& text) {
    // nlohmann::json keeps object keys sorted, so dumping the values below gives the compact,
    // key-ordered text that the sum is taken over. The heading is not part of it.
    nlohmann::json doc = nlohmann::json::parse(text);
    doc["checksum"] = "crc32:" + [&] {
        // Eight hex digits and the terminating null.
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x",
                      static_cast<unsigned>(savetransfer::crc32(doc["values"].dump())));
        return std::string(buf);
    }();
    return doc.dump();
}

TEST(SaveTransfer, Crc32IsTheStandardOne) {
    EXPECT_EQ(savetransfer::crc32(""), 0u);
    // These nine digits are the customary check input for CRC-32, so a wrong polynomial, bit order
    // or final inversion would show here.
    EXPECT_EQ(savetransfer::crc32("123456789"), 0xCBF43926u);
}

TEST(SaveTransfer, ExportRoundTripsEveryKindExactly) {
    // Awkward values of each kind: a third has no finite decimal form, NaN and infinity have no
    // JSON number, the int is the lowest there is, and the last string mixes quotes, a newline, a
    // backslash and UTF-8 bytes.
    const Values v{
        {"third", 1.0f / 3.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"points", std::string("123456789012346000")},
        {"quote", std::string("a \"b\"\n\\ \xE2\x98\x85")},
    };
    const std::string text = savetransfer::exportText(v);
    // The heading a reader sees first.
    EXPECT_EQ(text.rfind("{\n\t\"format\": \"vantorum-save\",\n\t\"version\": 1,\n\t\"checksum\": "
                         "\"crc32:",
                         0),
              0u)
        << text.substr(0, 120);
    Values back;
    ASSERT_EQ(savetransfer::importText(text, back), Refusal::Accepted);
    ASSERT_EQ(back.size(), v.size());
    for (const auto& [k, value] : v) {
        SCOPED_TRACE(k);
        // Compares the kind before the value, so a float that came back as an int or as text fails
        // here.
        ASSERT_EQ(back[k].index(), value.index());
        // NaN is unequal to itself, so the plain comparison in the other branch would fail for it
        // even after a perfect round trip.
        if (auto* f = std::get_if<float>(&value); f && std::isnan(*f))
            EXPECT_TRUE(std::isnan(std::get<float>(back[k])));
        else
            EXPECT_EQ(back[k], value);
    }
    // Indentation is not part of the checksum: the same file re-indented still imports.
    Values again;
    EXPECT_EQ(savetransfer::importText(nlohmann::json::parse(text).dump(4), again),
              Refusal::Accepted);
}

TEST(SaveTransfer, TheChecksumIsOverTheValuesInKeyOrderWhateverOrderTheFileHas) {
    // Keys whose byte order differs from their look: capitals first, escapes, an umlaut.
    const Values v{{"b", std::int32_t{2}},         {"a", 1.5f},
                   {"Z", std::string("z")},        {"q\"uote", std::int32_t{-1}},
                   {"\xC3\xBC", std::string("u")}, {"a.10", std::int32_t{10}},
                   {"a.9", std::int32_t{9}}};
    const std::string text = savetransfer::exportText(v);
    // The sum of the compact values with sorted keys, as a sorted document writes them.
    const nlohmann::json sorted = nlohmann::json::parse(text);
    // The expected sum is worked out here from the parsed document, independently of the order in
    // which the exporter wrote the keys. Byte order puts "Z" before "a" and "a.10" before "a.9".
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x",
                  static_cast<unsigned>(savetransfer::crc32(sorted["values"].dump())));
    EXPECT_EQ(sorted["checksum"], std::string("crc32:") + sum);

    // The same file with its heading and its values in the opposite order.
    const auto inOrder = nlohmann::ordered_json::parse(text);
    // ordered_json keeps keys in the order they were inserted, where plain json would sort them
    // again and undo the reversal.
    nlohmann::ordered_json reversed = nlohmann::ordered_json::object();
    // Values goes in as an empty object to fix its place in the heading. The loop below fills it.
    for (const char* key : {"values", "checksum", "version", "format"})
        reversed[key] =
            key == std::string("values") ? nlohmann::ordered_json::object() : inOrder[key];
    const auto& values = inOrder["values"];
    // Walks backwards by stepping before reading, because end() itself refers to no element. The
    // loop stops once the first element has been copied.
    for (auto it = values.end(); it != values.begin();) {
        --it;
        reversed["values"][it.key()] = it.value();
    }
    // Guards the test itself: if the reversal had changed nothing, the import below would prove
    // nothing.
    ASSERT_NE(reversed.dump(), inOrder.dump());
    Values back;
    ASSERT_EQ(savetransfer::importText(reversed.dump(1, '\t'), back), Refusal::Accepted);
    EXPECT_EQ(back, v);
}

TEST(SaveTransfer, RefusesDamagedEditedAndForeignFiles) {
    const std::string good = savetransfer::exportText(game(5e12, 3));
    const nlohmann::json doc = nlohmann::json::parse(good);
    // Works on a copy, so the cases do not affect one another. The old checksum stays in place
    // unless the change touches it or the result goes through withFreshChecksum.
    auto edited = [&](auto change) {
        nlohmann::json d = doc;
        change(d);
        return d.dump();
    };
    std::string huge = good;
    // The padding alone is as long as the bound, so together with the save the text is surely past
    // it.
    huge.insert(huge.size() - 2, std::string(savetransfer::kMaxBytes, ' '));
    nlohmann::json many = doc;
    // The loop includes kMaxKeys itself and so adds kMaxKeys + 1 keys, one too many even without
    // those of the game.
    for (std::size_t i = 0; i <= savetransfer::kMaxKeys; ++i)
        many["values"]["junk" + std::to_string(i)] = {{"i", 1}};

    // Edits that leave the old checksum must fail on the sum. Those with a fresh checksum get past
    // it and must be stopped by the checks on kind, range and size.
    const struct {
        const char* what;
        std::string text;
        Refusal expected;
    } cases[] = {
        {"empty", "", Refusal::NotASave},
        {"truncated", good.substr(0, good.size() / 2), Refusal::NotASave},
        {"garbage", "\x89PNG\r\n\x1a\n", Refusal::NotASave},
        {"another program's JSON", R"({"name":"x","values":{}})", Refusal::NotASave},
        {"the preference file itself", prefsfile::serialize(game(1, 1)), Refusal::NotASave},
        {"a newer version", edited([](auto& d) { d["version"] = 2; }), Refusal::NewerVersion},
        {"no version", edited([](auto& d) { d.erase("version"); }), Refusal::Damaged},
        {"no checksum", edited([](auto& d) { d.erase("checksum"); }), Refusal::Damaged},
        {"balance edited", edited([](auto& d) { d["values"]["points"]["s"] = "9000000000000000"; }),
         Refusal::Damaged},
        {"a key added", edited([](auto& d) {
             d["values"]["cheat"] = {{"i", 1}};
         }),
         Refusal::Damaged},
        {"one digit of the checksum", edited([](auto& d) {
             std::string c = d["checksum"];
             // Picks a digit that differs from the present one: 0 becomes 1, anything else becomes
             // 0.
             c.back() = c.back() == '0' ? '1' : '0';
             d["checksum"] = c;
         }),
         Refusal::Damaged},
        {"a value of no kind, checksum fixed", withFreshChecksum(edited([](auto& d) {
             d["values"]["points"] = {{"x", 1}};
         })),
         Refusal::Damaged},
        {"an int past 32 bits, checksum fixed", withFreshChecksum(edited([](auto& d) {
             // The largest 32-bit int is 2147483647, so this number must be refused rather than
             // wrapped.
             d["values"]["stationmultiplier"] = {{"i", 3000000000LL}};
         })),
         Refusal::Damaged},
        {"past the size bound", huge, Refusal::TooLarge},
        {"past the key bound", withFreshChecksum(many.dump()), Refusal::TooLarge},
        // Small enough a file, but more than the store can keep.
        {"values past the store's size bound", withFreshChecksum(edited([](auto& d) {
             // The string alone is as long as the store's bound, and its key and the other values
             // push the total over.
             d["values"]["note"] = {{"s", std::string(prefsfile::kMaxBytes, 'x')}};
         })),
         Refusal::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with one entry so that a refusal which cleared or filled the output would change
        // the size checked below.
        Values out{{"untouched", std::int32_t{1}}};
        std::string error;
        EXPECT_EQ(savetransfer::importText(c.text, out, &error), c.expected);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.size(), 1u);
    }
}

class SaveImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::path(::testing::TempDir()) / "vantorum-import-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer. Each test gets a directory of its own.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "prefs.json").string();
        // Swallows log output for the length of a test, as refusals and failures are provoked on
        // purpose.
        setLogSink([](std::string_view) {});
    }
    void TearDown() override {
        setLogSink({});
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Reads the file from disk rather than asking the store, so the tests see what was really
    // written. A file that does not parse is recorded as a test failure.
    static Values valuesIn(const std::string& file) {
        Values v;
        EXPECT_TRUE(prefsfile::parse(readAll(file), v)) << file;
        return v;
    }
    fs::path dir;
    std::string path;
    FakeSaveFiles files;
};

TEST_F(SaveImportTest, ImportKeepsTheGameItReplacesAndUndoBringsItBackOnce) {
    FilePrefStore store(path);
    store.replaceAll(game(5e12, 12));
    ASSERT_TRUE(store.save());
    // Left unsaved on purpose: the import has to keep the live values, and a copy of the file
    // alone would still say 12.
    store.setInt("stationmultiplier", 13);  // played on since the last save

    const std::string other = savetransfer::exportText(game(20000, 1));
    ASSERT_EQ(savetransfer::importInto(store, files, other), Refusal::Accepted);
    Values now = game(20000, 1);
    EXPECT_EQ(store.values(), now);
    EXPECT_EQ(valuesIn(path), now);
    // The game up to the import is the store's last good copy and the undo copy.
    Values before = game(5e12, 12);
    before["stationmultiplier"] = std::int32_t{13};
    EXPECT_EQ(valuesIn(path + ".bak"), before);
    Values kept;
    // The undo copy is itself an export text, so the ordinary import can read it.
    ASSERT_EQ(savetransfer::importText(files.undoCopy(), kept), Refusal::Accepted);
    EXPECT_EQ(kept, before);

    ASSERT_TRUE(savetransfer::undoImport(store, files));
    EXPECT_EQ(store.values(), before);
    EXPECT_EQ(valuesIn(path), before);
    // A successful undo uses up its copy, which is why the second call below returns false and
    // leaves the store alone.
    EXPECT_TRUE(files.undoCopy().empty());
    EXPECT_FALSE(savetransfer::undoImport(store, files));  // once
    EXPECT_EQ(store.values(), before);
}

TEST_F(SaveImportTest, ARefusedImportChangesNothing) {
    FilePrefStore store(path);
    store.replaceAll(game(5e12, 12));
    ASSERT_TRUE(store.save());
    // The second save moves the first game into the .bak file, so both files exist with different
    // contents before the refusals.
    store.replaceAll(game(6e12, 12));
    ASSERT_TRUE(store.save());
    files.kept = "an earlier undo copy";
    const std::string file = readAll(path), bak = readAll(path + ".bak");

    std::string tampered = savetransfer::exportText(game(1, 1));
    // Both texts are eight characters long, so the file stays well-formed and only the checksum no
    // longer fits.
    tampered.replace(tampered.find("1.000000"), 8, "9.000000");
    ASSERT_EQ(savetransfer::importInto(store, files, tampered), Refusal::Damaged);
    ASSERT_EQ(savetransfer::importInto(store, files, "{}"), Refusal::NotASave);
    // Now the save is valid but the undo copy cannot be written. The import must give up before it
    // touches the store, or the replaced game would be lost.
    files.keepFails = true;
    ASSERT_EQ(savetransfer::importInto(store, files, savetransfer::exportText(game(1, 1))),
              Refusal::CannotKeep);

    EXPECT_EQ(store.values(), game(6e12, 12));
    EXPECT_EQ(readAll(path), file);
    EXPECT_EQ(readAll(path + ".bak"), bak);
    EXPECT_EQ(files.kept, "an earlier undo copy");
}

}  // namespace
}  // namespace vantorum
