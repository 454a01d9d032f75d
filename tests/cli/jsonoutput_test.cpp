/*
 * Checks the JSON forms of the inspect and detect reports. An image or folder is first turned into
 * a report structure, that structure is written as JSON, and the text is parsed again and compared
 * with known facts, with the image's own bytes, or with the plain text report. Key order is part
 * of what is tested, so the text is parsed a second time in a form that keeps it. Values that
 * could not be established must be present as null, not left out.
 */
#include "cli/jsonoutput.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "addgame/core/gamedefaults.h"
#include "clisupport.h"

namespace zemra {
namespace {

using clitest::Bytes;
using Json = nlohmann::json;
using testsupport::TempDir;

// The keys of an object, in the order written.
std::vector<std::string> KeysOf(const std::string& text, const std::vector<std::string>& path) {
    // The ordered type is needed here: the plain Json type sorts its keys, which would hide a
    // change in the order written.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
    const nlohmann::ordered_json* at = &document;
    // A step such as "#1" is an array index and any other step is a key, so {"games", "#1",
    // "sections"} leads to the sections of the second game. Each step must exist, since looking up
    // a missing key through a const value is undefined. An empty path gives the top-level keys.
    for (const std::string& step : path) at = step[0] == '#' ? &(*at)[std::stoul(step.substr(1))] : &(*at)[step];
    std::vector<std::string> keys;
    for (const auto& item : at->items()) keys.push_back(item.key());
    return keys;
}

// Compared as a whole vector, so a key that is added, dropped or moved in the output must be
// changed here too.
const std::vector<std::string> kGameKeys = {"number",   "entry",    "name",         "version",
                                            "major",    "versionCode", "profiles",  "sections",
                                            "resources", "objects", "objectNamesOutside", "words",
                                            "flaggedWords", "mappedLogics", "mapSize"};

class InspectJsonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempDir dir;
        // The bytes stay in memory after the temporary folder is gone. The tests share them, so
        // damage is done to copies.
        image_ = new Bytes(clitest::BuildImage(dir, {clitest::SmallVersion2Game(), clitest::SmallVersion3Game()}));
    }
    static void TearDownTestSuite() {
        delete image_;
        image_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(image_->empty()) << "the fixture image did not build"; }

    static Bytes* image_;
};

Bytes* InspectJsonTest::image_ = nullptr;

TEST_F(InspectJsonTest, SoundImageGivesEveryFactOfTheText) {
    const std::string text = InspectJson("out.gba", ReportImage(*image_));
    const Json json = Json::parse(text);
    EXPECT_EQ(KeysOf(text, {}), (std::vector<std::string>{"format", "image", "size", "gameCount", "games", "fault"}));
    EXPECT_EQ(json["format"], 1);
    EXPECT_EQ(json["image"], "out.gba");
    EXPECT_EQ(json["size"], image_->size());
    EXPECT_EQ(json["gameCount"], 2);
    EXPECT_TRUE(json["fault"].is_null());
    ASSERT_EQ(json["games"].size(), 2u);
    EXPECT_EQ(KeysOf(text, {"games", "#0"}), kGameKeys);

    const Json& first = json["games"][0];
    EXPECT_EQ(first["number"], 1);
    EXPECT_EQ(first["entry"], "checked");
    EXPECT_EQ(first["name"], "Game 1");
    EXPECT_EQ(first["version"], "2.0917");
    EXPECT_EQ(first["major"], 2);
    // The code is a number in JSON, 2327, while "version" shows its hexadecimal digits, 2.0917.
    EXPECT_EQ(first["versionCode"], 0x0917);
    // One version code can belong to more than one profile, so this is a list even when it holds a
    // single name.
    EXPECT_EQ(first["profiles"], Json::parse(R"(["Common version 2", "Amiga version 2 equiv"])"));
    EXPECT_EQ(first["resources"], Json::parse(R"({"logics": 3, "pictures": 1, "views": 0, "sounds": 1})"));
    EXPECT_EQ(first["objects"], 2);
    EXPECT_EQ(first["objectNamesOutside"], 0);
    EXPECT_EQ(first["words"], 3);
    EXPECT_EQ(first["flaggedWords"], 1);
    EXPECT_EQ(first["mapSize"], 4);
    // Only the type is pinned down, so the number itself may change with the fixture's logics.
    EXPECT_TRUE(first["mappedLogics"].is_number_unsigned());

    // The sections in the block's order, at the addresses of the table.
    std::vector<std::string> names(imagecheck::kSectionNames, imagecheck::kSectionNames + kSectionCount);
    EXPECT_EQ(KeysOf(text, {"games", "#1", "sections"}), names);
    const Json& second = json["games"][1];
    EXPECT_EQ(second["version"], "3.2149");
    EXPECT_EQ(second["resources"]["views"], 1);
    // AddressField takes the position in the table entry: 0 is blockBase and 8, below, is
    // wordList.
    EXPECT_EQ(second["sections"]["blockBase"]["address"], clitest::LE32At(*image_, clitest::AddressField(1, 0)));
    EXPECT_EQ(second["sections"]["wordList"]["address"], clitest::LE32At(*image_, clitest::AddressField(1, 8)));
    EXPECT_EQ(second["sections"]["wordBitmapPtrs"]["size"], kAddressTableSize);
    // The sizes add up to the block, which ends where the image does.
    std::uint64_t total = 0;
    for (const auto& section : second["sections"]) total += section["size"].get<std::uint64_t>();
    // Taking the cartridge base off an address gives a file offset. Game 2 is the last block, so
    // its start plus the sizes of its sections must be the length of the file.
    EXPECT_EQ(second["sections"]["blockBase"]["address"].get<std::uint64_t>() + total - kCartridgeBase,
              image_->size());
}

TEST_F(InspectJsonTest, FaultsSayWhereTheChecksStopped) {
    // The first record of game 2's logic directory, which its table entry
    // does not show: only the block's checks find it damaged.
    const std::size_t logics = clitest::OffsetOf(clitest::LE32At(*image_, clitest::AddressField(1, 1)));
    // The directory's first word is the address of logic 0's record. It is read from the sound
    // image, and the last case damages the byte at this offset.
    const std::size_t record = clitest::OffsetOf(clitest::LE32At(*image_, logics));
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        // Held as JSON so that a case can expect null, for a fault that belongs to no game, as
        // well as a game number.
        Json faultGame;
        const char* secondEntry;  // the second game's "entry", or null for no second game
    };
    // The cases go deeper one by one: the header, the magic of entry 2, an entry with nothing in
    // it, a version that is not accepted, and last the contents of the block. The "entry" word
    // tells how far the checks came.
    const Case cases[] = {
        {"too short", [](Bytes& b) { b.resize(0x20010); }, nullptr, nullptr},
        {"no magic in entry 2", [](Bytes& b) { b[0x20020 + 80 + 2] = 'I'; }, 2, "foreign"},
        {"an empty entry 2", [](Bytes& b) { std::fill_n(b.begin() + 0x20020 + 80, 80, 0); }, 2, "empty"},
        {"a version no profile has in entry 2", [](Bytes& b) { b[0x20020 + 80 + 4] = 0x18; }, 2, "faulty"},
        {"a record of the second block", [&](Bytes& b) { b[record] = 0; }, 2, "checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = *image_;
        c.damage(image);
        const ImageReport report = ReportImage(image);
        const Json json = Json::parse(InspectJson("x.gba", report));
        std::ostringstream text;
        // The text inspector must refuse the same bytes, so that the two forms do not disagree on
        // whether an image is sound.
        ASSERT_FALSE(InspectImage(image, text).empty());
        EXPECT_EQ(json["fault"]["text"], report.fault);
        EXPECT_EQ(json["fault"]["game"], c.faultGame);
        // The file ends before the game count can be read, so the count is null, not 0, and the
        // list of games is empty.
        if (!c.secondEntry) {
            EXPECT_TRUE(json["gameCount"].is_null());
            EXPECT_TRUE(json["games"].empty());
            continue;
        }
        ASSERT_EQ(json["games"].size(), 2u);
        const Json& second = json["games"][1];
        EXPECT_EQ(second["entry"], c.secondEntry);
        // A foreign or empty entry has no name or addresses worth reporting. In a faulty one they
        // were read, and only the check of its values failed.
        const bool read = std::string(c.secondEntry) == "checked" || std::string(c.secondEntry) == "faulty";
        EXPECT_EQ(second["name"].is_null(), !read);
        EXPECT_EQ(second["sections"].is_null(), !read);
        // The block facts are those of checks that passed, else null.
        if (std::string(c.secondEntry) != "checked") {
            EXPECT_TRUE(second["resources"].is_null());
        }
        // Null even for the "checked" entry, because there the damaged record stops the block's
        // checks before a map size is known.
        EXPECT_TRUE(second["mapSize"].is_null());
        // A fault in game 2 must not take away what was found about game 1.
        EXPECT_EQ(json["games"][0]["mapSize"], 4);
    }
}

// File names and names in the image need not be UTF-8; the JSON must
// still be valid.
TEST(InspectJson, BytesThatAreNotUtf8StayValidJson) {
    ImageReport report;
    report.fault = "too short";
    // The lone byte E9 is not valid UTF-8, and the parser would reject it. It has to be written as
    // the replacement character U+FFFD, which is EF BF BD in UTF-8.
    const Json json = Json::parse(InspectJson("caf\xE9.gba", report));
    EXPECT_EQ(json["image"], "caf\xEF\xBF\xBD.gba");
}

TEST(DetectJson, GivesWhatBuildWouldTakeForEachFolder) {
    TempDir dir;
    gamewriter::WriteGameFolder(clitest::SmallVersion2Game(), dir.path() / "kq1");
    gamewriter::WriteGameFolder(clitest::SmallVersion3Game(), dir.path() / "gr");
    std::filesystem::create_directory(dir.path() / "empty");
    const std::vector<std::string> folders = {dir.folder() + "kq1", dir.folder() + "gr", dir.folder() + "missing",
                                              dir.folder() + "empty"};
    std::vector<FolderDetection> detections;
    // Detection reports a missing or unsuitable folder as an outcome, so all four folders give an
    // entry and the order of the input is kept.
    for (const std::string& folder : folders) detections.push_back(DetectFolder(folder));
    const std::string text = DetectJson(detections);
    const Json json = Json::parse(text);
    EXPECT_EQ(KeysOf(text, {}), (std::vector<std::string>{"format", "folders"}));
    EXPECT_EQ(json["format"], 1);
    ASSERT_EQ(json["folders"].size(), 4u);
    const std::vector<std::string> keys = {"folder", "outcome", "profile", "profileSource", "gameId",
                                           "combinedDirectoryFiles", "name", "agidataProblem"};
    // The folders without a game must carry the same keys as the others, with null where nothing
    // is known.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(KeysOf(text, {"folders", "#" + std::to_string(i)}), keys);

    const Json& v2 = json["folders"][0];
    EXPECT_EQ(v2["folder"], folders[0]);
    EXPECT_EQ(v2["outcome"], "game");
    EXPECT_EQ(v2["profile"], Json::parse(R"({"row": 1, "name": "Common version 2"})"));
    EXPECT_EQ(v2["profileSource"], "agidata.ovl");
    // An empty string means that the game needs no ID. Null is kept for an ID that is needed but
    // was not found, as the last test shows.
    EXPECT_EQ(v2["gameId"], "");
    EXPECT_EQ(v2["combinedDirectoryFiles"], Json::array());
    EXPECT_EQ(v2["name"], "kq1");
    EXPECT_TRUE(v2["agidataProblem"].is_null());

    const Json& v3 = json["folders"][1];
    EXPECT_EQ(v3["profile"]["row"], 4);
    EXPECT_EQ(v3["gameId"], "T3");
    EXPECT_EQ(v3["combinedDirectoryFiles"], Json::array({CombinedDirectoryName("T3")}));

    EXPECT_EQ(json["folders"][2]["outcome"], "no folder");
    EXPECT_EQ(json["folders"][3]["outcome"], "no words.tok");
    for (const char* field : {"profile", "profileSource", "gameId", "name"}) {
        EXPECT_TRUE(json["folders"][2][field].is_null()) << field;
        EXPECT_TRUE(json["folders"][3][field].is_null()) << field;
    }
    // The text form says the same of each folder.
    EXPECT_EQ(DescribeDetection(detections[1]).find(folders[1] + ": row 4 \"Common version 3\""), 0u);
}

// A version 3 folder without its <ID>dir file has no ID build could take.
TEST(DetectJson, Version3FolderWithoutDirectoryFileHasNoId) {
    TempDir dir;
    gamewriter::Game game = clitest::SmallVersion3Game();
    gamewriter::WriteGameFolder(game, dir.path() / "gr");
    // The name sought is the ID "T3" followed by "dir", five characters in all. Going by length
    // and prefix leaves the case of "dir" open and spares longer names that begin with the ID.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "gr"))
        if (entry.path().filename().string().size() == 5 && entry.path().filename().string().substr(0, 2) == "T3")
            std::filesystem::remove(entry.path());
    const FolderDetection detection = DetectFolder(dir.folder() + "gr");
    ASSERT_EQ(detection.outcome, FolderDetection::Outcome::kGame);
    // The ID matters only if the profile came from the interpreter data and calls for one. Any
    // other result fails with the detection's own description, so the test cannot pass without
    // having checked the ID.
    if (detection.source == FolderDetection::ProfileSource::kAgidata && detection.NeedsGameId()) {
        const Json json = Json::parse(DetectJson({detection}));
        EXPECT_TRUE(json["folders"][0]["gameId"].is_null());
        EXPECT_NE(DescribeDetection(detection).find("ID none (no <ID>dir file found)"), std::string::npos);
    } else {
        ADD_FAILURE() << DescribeDetection(detection);
    }
}

}  // namespace
}  // namespace zemra
