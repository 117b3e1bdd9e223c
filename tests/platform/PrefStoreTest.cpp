/*
 * Tests the preference store on three levels: typed values in memory, the text form through
 * prefsfile::serialize and parse, and FilePrefStore on real files. The file tests revolve around
 * the main file and its neighbours: .tmp while a save is being written, .bak for the last good
 * copy, and .damaged-N for files that were refused. Many of them plant or cut files directly to
 * imitate a crash or an outside change, then open a new store on the same path as a restart would.
 * The fixture collects the log lines, so what is reported is checked along with what is loaded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

// Binary, so that comparisons see the exact bytes. A missing file reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes straight to the place, going round the store, with no temporary file and no copy. That is
// how the tests plant damage. The stream closes on return, so the text is in the file before the
// next step.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test a folder of its own and catches the log for as long as the test runs.
class PrefFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside the string itself and creates the folder, so tests
        // running side by side do not meet.
        std::string templ = (fs::path(::testing::TempDir()) / "vantorum-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "prefs.json").string();
        // The sink holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is gone.
        setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        std::error_code ec;
        // A test that made the folder read-only may have stopped before undoing it, and the files
        // inside could then not be removed. The error code keeps cleaning up from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The names of the files set aside, sorted because a folder is listed in no fixed order.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    std::string path;
    // One entry per logged message. The tests count them to see that a problem is reported once
    // and that a normal course says nothing.
    std::vector<std::string> lines;
};

// A value is given out only as the kind it was stored as. Asking for another kind acts like a
// missing key and returns the default, with no conversion.
TEST(PrefStore, GettersGiveDefaultsForMissingKeysAndOtherKinds) {
    MemoryPrefStore s;
    EXPECT_EQ(s.getInt("a", 7), 7);
    s.setInt("a", 3);
    s.setFloat("f", 0.3f);
    s.setString("s", "text");
    EXPECT_EQ(s.getInt("a", 7), 3);
    EXPECT_EQ(s.getFloat("a", 1.5f), 1.5f);  // an int is not a float
    EXPECT_EQ(s.getString("a", "d"), "d");
    EXPECT_EQ(s.getFloat("f", 0.0f), 0.3f);
    EXPECT_EQ(s.getInt("f", -1), -1);
    EXPECT_EQ(s.getString("s", ""), "text");
    EXPECT_TRUE(s.hasKey("s"));
    EXPECT_FALSE(s.hasKey("t"));
    // There is no file behind the memory store, yet saving must still count as a success.
    EXPECT_TRUE(s.save());
}

TEST(PrefStore, SerializedTextRoundTripsEveryKindExactly) {
    std::map<std::string, PrefStore::Value> v{
        {"MUSIC_VOL", 0.3f},
        {"tiny", 1.17549435e-38f},
        {"third", 1.0f / 3.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"sharedialog_block", std::int32_t{1}},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"points", std::string("123456789012346000")},
        {"quote", std::string("a \"b\"\n\\ \xE2\x98\x85")},
        {"empty", std::string()},
    };
    std::map<std::string, PrefStore::Value> back;
    ASSERT_TRUE(prefsfile::parse(prefsfile::serialize(v), back));
    ASSERT_EQ(back.size(), v.size());
    for (const auto& [k, value] : v) {
        SCOPED_TRACE(k);
        // The index is the kind held by the variant. A float that came back as an int would make
        // std::get throw below, so the test stops here first.
        ASSERT_EQ(back[k].index(), value.index());
        if (auto* f = std::get_if<float>(&value)) {
            float g = std::get<float>(back[k]);
            // NaN is unequal to itself. The other floats must match exactly, the smallest normal
            // one and 1/3 included.
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(g));
            else
                EXPECT_EQ(g, *f);
        } else {
            EXPECT_EQ(back[k], value);
        }
    }
}

// The text is written directly; it must stay the very bytes of the document the JSON
// library builds and dumps, so files written before and after read and compare the same.
TEST(PrefStore, SerializedTextIsTheLibrarysOwnDocument) {
    // Builds the document the slow way, as a JSON tree, to have an independent text to compare
    // with.
    auto reference = [](const std::map<std::string, PrefStore::Value>& values) {
        // Made an object explicitly: a default JSON value is null, and an empty store would print
        // that instead of {}.
        nlohmann::json vals = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            nlohmann::json entry = nlohmann::json::object();
            if (auto* i = std::get_if<std::int32_t>(&value))
                entry["i"] = *i;
            else if (auto* f = std::get_if<float>(&value))
                entry["f"] = std::isnan(*f)   ? nlohmann::json("NaN")
                             : std::isinf(*f) ? nlohmann::json(*f < 0 ? "-Infinity" : "Infinity")
                                              : nlohmann::json(static_cast<double>(*f));
            else
                entry["s"] = std::get<std::string>(value);
            vals[key] = std::move(entry);
        }
        // The library sorts the keys of an object, so "values" comes before "version" in the text
        // whatever the order here.
        nlohmann::json doc = {{"format", "vantorum-prefs"}, {"version", 1}, {"values", vals}};
        // One tab per level, and characters beyond ASCII are kept as they are. With the replace
        // handler broken UTF-8 turns into the replacement character, where the default would
        // throw.
        return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    // The empty store, the limits of both number types, characters that need escaping, and broken
    // UTF-8 in a key as well as in values.
    const std::vector<std::map<std::string, PrefStore::Value>> cases{
        {},
        {{"a", std::int32_t{0}}},
        {{"min", std::numeric_limits<std::int32_t>::min()},
         {"max", std::numeric_limits<std::int32_t>::max()},
         {"zero", 0.0f},
         {"minusZero", -0.0f},
         {"whole", 100.0f},
         {"big", 3.0e38f},
         {"tiny", 1.4e-45f},
         {"third", 1.0f / 3.0f},
         {"nan", std::numeric_limits<float>::quiet_NaN()},
         {"inf", std::numeric_limits<float>::infinity()},
         {"-inf", -std::numeric_limits<float>::infinity()}},
        {{"points", std::string("123456789012346000")},
         {"empty", std::string()},
         {"quote \"key\"", std::string("a \"b\"\n\\ \t\x01\x1f\x7f")},
         {"star \xE2\x98\x85", std::string("\xE2\x98\x85 \xC3\xA4")},
         {"broken", std::string("ok \xFF\xC3 \xE2\x98 end")},
         {std::string("\xC0\xAF"), std::string("\xED\xA0\x80")}},
    };
    for (const auto& values : cases) EXPECT_EQ(prefsfile::serialize(values), reference(values));
}

// Appended: GCC 12 at -O3 warns falsely about "k" + std::to_string(i).
std::string keyName(std::size_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// A good store of `keys` values whose strings make it at least `bytes` long.
std::string paddedStore(std::size_t keys, std::size_t bytes) {
    std::map<std::string, PrefStore::Value> values;
    // The division rounds down, so more keys than bytes gives empty strings: a call with kMaxKeys
    // + 1 keys and 1 byte passes the key limit without also passing the size limit.
    for (std::size_t i = 0; i < keys; ++i) values[keyName(i)] = std::string(bytes / keys, 'x');
    return prefsfile::serialize(values);
}

// Repeated keys are judged within one object. "format" at the top and again among the values is no
// repetition, nor is "i" as a key and as the mark of a kind.
TEST(PrefStore, ParseTakesTheSameKeysAtOtherLevelsAndStoresWithinTheBounds) {
    std::map<std::string, PrefStore::Value> out;
    EXPECT_TRUE(prefsfile::parse(
        R"({"format":"vantorum-prefs","version":1,"values":{"format":{"i":1},"i":{"i":2}}})", out));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(prefsfile::parse(paddedStore(prefsfile::kMaxKeys, 1), out));
    // The two values of the first parse are gone, so a successful parse replaces what the map held
    // and does not add to it.
    EXPECT_EQ(out.size(), prefsfile::kMaxKeys);
    // The 200 bytes leave room for the text around the string, which keeps the whole document
    // under the limit.
    EXPECT_TRUE(prefsfile::parse(paddedStore(1, prefsfile::kMaxBytes - 200), out));
}

TEST(PrefStore, ParseRejectsAnythingButACompleteStore) {
    std::string good = prefsfile::serialize({{"a", std::int32_t{1}}});
    // Most entries break one rule each: cut off, wrong format or version, no values, a value
    // without a kind, 1.5 or 3000000000 as a 32-bit int, an unknown kind, two kinds at once, or
    // content that does not fit its kind.
    const std::string bad[] = {
        "",
        good.substr(0, good.size() / 2),
        "[]",
        R"({"format":"other","version":1,"values":{}})",
        R"({"format":"vantorum-prefs","version":2,"values":{}})",
        R"({"format":"vantorum-prefs","version":1})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":5}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":1.5}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":3000000000}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"x":1}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":1,"s":"x"}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"s":1}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"f":"oops"}}})",
        // A key given twice: which one was meant cannot be known.
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":1}},"values":{}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":1},"a":{"i":2}}})",
        R"({"format":"vantorum-prefs","version":1,"values":{"a":{"i":1,"i":2}}})",
        R"({"format":"vantorum-prefs","version":1,"version":1,"values":{}})",
        // Past the bounds: too many keys, too many bytes.
        paddedStore(prefsfile::kMaxKeys + 1, 1),
        paddedStore(1, prefsfile::kMaxBytes),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // Filled beforehand, so that a parser writing into the result as it goes would be caught:
        // it has to finish and succeed before it touches the map.
        std::map<std::string, PrefStore::Value> out{{"kept", std::int32_t{9}}};
        EXPECT_FALSE(prefsfile::parse(text, out));
        EXPECT_EQ(out.size(), 1u);  // untouched on failure
    }
}

TEST_F(PrefFileTest, SaveAndLoadRoundTrip) {
    {
        // The block ends the first store before the second opens, so what the second one returns
        // can have come from the disk alone.
        FilePrefStore s(path);
        EXPECT_TRUE(s.load());  // a missing file is a new game, not a failure
        EXPECT_TRUE(s.values().empty());
        s.setInt("level", 4);
        s.setFloat("MUSIC_VOL", 0.3f);
        s.setString("STAT-1-1-planetCargo", "12.5");
        ASSERT_TRUE(s.save());
    }
    FilePrefStore again(path);
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.getInt("level", 0), 4);
    EXPECT_EQ(again.getFloat("MUSIC_VOL", 0.0f), 0.3f);
    EXPECT_EQ(again.getString("STAT-1-1-planetCargo", ""), "12.5");
    // A finished save has moved its temporary file into place, so nothing may be left under that
    // name.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(PrefFileTest, CrashMidWriteKeepsTheLastGoodCopy) {
    FilePrefStore s(path);
    s.setInt("points", 1);
    ASSERT_TRUE(s.save());
    s.setInt("points", 2);
    ASSERT_TRUE(s.save());  // the first save is now the kept copy
    // The next save dies half way: a garbage temporary file and a truncated file.
    std::string full = readAll(path);
    // Both files are spoiled by hand here, which leaves .bak, holding points = 1, as the one
    // complete store.
    writeAll(path + ".tmp", "{\"format\":\"vant");
    writeAll(path, full.substr(0, full.size() / 2));

    FilePrefStore after(path);
    EXPECT_TRUE(after.load());
    EXPECT_EQ(after.getInt("points", 0), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("prefs.json"), std::string::npos);
    // The truncated file is set aside under a number, not deleted, and the single log line names
    // the file concerned.
    EXPECT_EQ(damagedCopies(), (std::vector<std::string>{"prefs.json.damaged-1"}));
    // Saving again works over the leftovers and keeps the good copy.
    after.setInt("points", 3);
    ASSERT_TRUE(after.save());
    FilePrefStore third(path);
    EXPECT_TRUE(third.load());
    EXPECT_EQ(third.getInt("points", 0), 3);
}

// A save first moves the current file to .bak and then the new one into place. A crash between the
// two leaves no main file, and a load that took this for a new game would lose everything.
TEST_F(PrefFileTest, CrashBetweenTheTwoRenamesLoadsTheKeptCopy) {
    FilePrefStore s(path);
    s.setInt("points", 1);
    ASSERT_TRUE(s.save());
    s.setInt("points", 2);
    ASSERT_TRUE(s.save());
    fs::remove(path);  // the file was moved to the copy and the new one not yet in place
    FilePrefStore after(path);
    EXPECT_TRUE(after.load());
    EXPECT_EQ(after.getInt("points", 0), 1);
    // Nothing was damaged, so nothing is reported and the player merely goes back by one save.
    EXPECT_TRUE(lines.empty());
}

TEST_F(PrefFileTest, DamagedFileWithoutCopyIsMovedAsideAndTheGameStartsEmpty) {
    writeAll(path, "not json at all");
    // The first number is taken, so the new file must become damaged-2 and leave the older one
    // alone.
    writeAll(path + ".damaged-1", "an older one");
    FilePrefStore s(path);
    // False because a file was there and neither it nor a copy could be used. A missing file
    // without a copy counts as success.
    EXPECT_FALSE(s.load());
    EXPECT_TRUE(s.values().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged-2"), std::string::npos);
    EXPECT_EQ(readAll(path + ".damaged-2"), "not json at all");
    // Moved, not copied: with the bad file gone, the next save finds nothing to keep as its copy.
    EXPECT_FALSE(fs::exists(path));
    // A damaged file never becomes the kept copy.
    s.setInt("a", 1);
    ASSERT_TRUE(s.save());
    writeAll(path, "garbage");
    ASSERT_TRUE(s.save());
    // The second save found "garbage" in the main file and overwrote it without keeping it, and
    // there was no earlier copy, so .bak must not exist.
    EXPECT_FALSE(fs::exists(path + ".bak"));
}

// A file read whole but refused (damaged, two "values" objects, past the bounds) is kept
// aside, reported as damaged, and the last good copy is loaded.
TEST_F(PrefFileTest, RefusedFilesAreKeptAsideAndTheCopyLoads) {
    const std::string cases[] = {
        "garbage",
        R"({"format":"vantorum-prefs","version":1,"values":{"p":{"i":9}},"values":{"p":{"i":1}}})",
        paddedStore(prefsfile::kMaxKeys + 1, 1),
        paddedStore(1, prefsfile::kMaxBytes + 10),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // A fresh folder for each case, so that the numbering starts again at damaged-1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        // The copy is written directly, because two saves through a store would be needed to
        // produce one.
        writeAll(path + ".bak", prefsfile::serialize({{"p", std::int32_t{5}}}));
        writeAll(path, text);
        FilePrefStore s(path);
        EXPECT_TRUE(s.load());
        EXPECT_EQ(s.getInt("p", 0), 5);
        EXPECT_EQ(s.loadReport().kind, LoadReport::Kind::Damaged);
        EXPECT_TRUE(s.loadReport().restoredCopy);
        EXPECT_EQ(s.loadReport().keptAs, path + ".damaged-1");
        // Kept byte for byte, including the files that were refused for their size.
        EXPECT_EQ(readAll(path + ".damaged-1"), text);
        EXPECT_EQ(lines.size(), 1u);
    }
}

// Values the store could not read back are not written: the file on disk stays good.
TEST_F(PrefFileTest, SavePastTheBoundsFailsAndKeepsTheFile) {
    FilePrefStore s(path);
    s.setInt("p", 1);
    ASSERT_TRUE(s.save());
    const std::string before = readAll(path);
    // The loop runs up to and including kMaxKeys, which is one key too many even without "p".
    for (std::size_t i = 0; i <= prefsfile::kMaxKeys; ++i) s.setInt(keyName(i), 0);
    EXPECT_FALSE(s.save());
    // The check has to come before the file is touched; otherwise a good save would be replaced by
    // one that the next start refuses.
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("reads back"), std::string::npos) << lines[0];
}

// What a save finds at its temporary file's place (a planted link, a link to nowhere, a
// second name of another file, a stale file) is removed, never written through; a killed
// save's temporary file is gone after the next start.
TEST_F(PrefFileTest, TheTemporaryFileIsAlwaysNewAndNeverLeftBehind) {
    enum class Plant { Link, DanglingLink, HardLink, StaleFile };
    for (Plant plant : {Plant::Link, Plant::DanglingLink, Plant::HardLink, Plant::StaleFile}) {
        SCOPED_TRACE(static_cast<int>(plant));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path notes = dir / "notes.txt";
        const std::string tmp = path + ".tmp";
        // The witness: a save that wrote through the link, or into the shared file of the hard
        // link, would change this text.
        writeAll(notes, "my notes");
        switch (plant) {
            case Plant::Link:
                fs::create_symlink(notes, tmp);
                break;
            case Plant::DanglingLink:
                // Opening this link for writing would create its target, so created.txt must not
                // appear.
                fs::create_symlink(dir / "created.txt", tmp);
                break;
            case Plant::HardLink:
                // A second name for the same file, which no link check would notice. Removing the
                // name leaves the notes alone, while truncating the file would empty them.
                fs::create_hard_link(notes, tmp);
                break;
            case Plant::StaleFile:
                writeAll(tmp, "{\"format\":\"vantorum-pr");
                break;
        }
        FilePrefStore s(path);
        s.setInt("p", 7);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(readAll(notes), "my notes");
        EXPECT_FALSE(fs::exists(dir / "created.txt"));
        // symlink_status looks at the entry itself. Had the planted link been renamed into place,
        // a plain status would follow it and see a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // Here too the link must not be followed, or one that points nowhere would count as
        // absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        FilePrefStore again(path);
        EXPECT_TRUE(again.load());
        EXPECT_EQ(again.getInt("p", 0), 7);

        // Planted after the save, as if the process had died while writing. Loading alone must
        // remove it, with no further save.
        writeAll(tmp, "left by a killed save");
        FilePrefStore afterKill(path);
        EXPECT_TRUE(afterKill.load());
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    }
}

// A save keeps the file it read or wrote itself as the copy without reading it again; a
// file changed by anyone else since is read first, and a damaged one is not kept.
TEST_F(PrefFileTest, SaveReadsTheCurrentFileOnlyWhenItChangedBehindTheStore) {
    int mainReads = 0;
    // The store takes its file reader as a parameter. This one counts reads of the main file and
    // passes each call on to the real reader, so reads of .bak do not count.
    FilePrefStore s(path, [&](const std::string& p, std::string& out, int& err) {
        if (p == path) ++mainReads;
        return FilePrefStore::readFile(p, out, err);
    });
    s.setInt("p", 1);
    ASSERT_TRUE(s.save());
    s.setInt("p", 2);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(s.load());
    // The load just before may read the file, so counting starts over here.
    mainReads = 0;
    for (int i = 3; i <= 5; ++i) {
        s.setInt("p", i);
        ASSERT_TRUE(s.save());
    }
    EXPECT_EQ(mainReads, 0);
    FilePrefStore copy(path + ".bak");
    copy.load();
    // Each save turns the previous file into the copy, so after saving 5 the copy holds 4.
    EXPECT_EQ(copy.getInt("p", 0), 4);

    writeAll(path, "changed by hand, damaged");
    s.setInt("p", 6);
    ASSERT_TRUE(s.save());
    // The file no longer matches what the store last wrote, so it is read once to see whether it
    // deserves to be kept.
    EXPECT_EQ(mainReads, 1);
    copy.load();
    // Still 4: the good 5 was overwritten by hand, and the damaged text that took its place must
    // not push out the last usable copy.
    EXPECT_EQ(copy.getInt("p", 0), 4) << "a damaged file became the copy";
}

// Reading without a lock changes nothing: a damaged file stays where it is, and is said.
TEST_F(PrefFileTest, PeekReadsTheFileOrItsCopyAndTouchesNothing) {
    writeAll(path + ".bak", prefsfile::serialize({{"p", std::int32_t{4}}}));
    writeAll(path, "damaged");
    LoadReport report;
    EXPECT_EQ(std::get<std::int32_t>(FilePrefStore::peek(path, &report).at("p")), 4);
    EXPECT_EQ(report.kind, LoadReport::Kind::Damaged);
    EXPECT_TRUE(report.restoredCopy);
    // Nothing was moved, so the report names the damaged file where it lies and not a .damaged-N
    // name.
    EXPECT_EQ(report.keptAs, path);
    EXPECT_EQ(readAll(path), "damaged");
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(lines.size(), 1u);
    lines.clear();
    writeAll(path, prefsfile::serialize({{"p", std::int32_t{5}}}));
    EXPECT_EQ(std::get<std::int32_t>(FilePrefStore::peek(path, &report).at("p")), 5);
    // The same report object still said Damaged from the call before, so peek has to set it anew
    // each time.
    EXPECT_EQ(report.kind, LoadReport::Kind::Fine);
    // Neither a file nor a copy is the normal state of a new game: no values, and nothing to
    // report.
    EXPECT_TRUE(FilePrefStore::peek((dir / "none.json").string(), &report).empty());
    EXPECT_EQ(report.kind, LoadReport::Kind::Fine);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PrefFileTest, UnreadablePathIsReportedNotFatal) {
    fs::create_directory(path);  // a folder where the file should be
    FilePrefStore s(path);
    // Something is there but cannot be read, which must not be mistaken for a new game, where load
    // returns true.
    EXPECT_FALSE(s.load());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(s.values().empty());
}

TEST_F(PrefFileTest, FailedSaveReportsOneLineAndKeepsTheValues) {
    // A parent that is a regular file fails for every user, root included.
    writeAll(dir / "file", "x");
    FilePrefStore s((dir / "file" / "prefs.json").string());
    s.setInt("points", 5);
    EXPECT_FALSE(s.save());
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests whether the line starts with this text.
    EXPECT_EQ(lines[0].rfind("preferences: cannot write ", 0), 0u);
    // The values stay in memory after a failed save, so the game can go on and save again later.
    EXPECT_EQ(s.getInt("points", 0), 5);
}

TEST_F(PrefFileTest, ReadOnlyFolderFailsTheSave) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    FilePrefStore s(path);
    s.setInt("points", 5);
    // Without the write permission the folder can be entered and listed, but no file can be
    // created or renamed in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(s.getInt("points", 0), 5);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(s.save());  // the next save tries again
}

// Both levels of folders are absent at first, and the store has to create them by the time the
// save is done.
TEST_F(PrefFileTest, MissingFolderIsCreated) {
    FilePrefStore s((dir / "a" / "b" / "prefs.json").string());
    s.setString("k", "v");
    EXPECT_TRUE(s.save());
    FilePrefStore again((dir / "a" / "b" / "prefs.json").string());
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.getString("k", ""), "v");
}

}  // namespace
}  // namespace vantorum
