// The JSON file base of the tag and playlist files: which numbers a field
// accepts, what a missing, broken or mistyped file leaves behind, and how a
// record is written.
#include "PresetBrowser/TagFile.h"
#include "UserPresets/JsonFile.h"
#include "UserPresets/PlaylistFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;

namespace
{

class TempFolder
{
public:
    TempFolder() : mPath(fs::temp_directory_path() / fs::unique_path("json-file-%%%%-%%%%"))
    {
        fs::create_directories(mPath);
    }
    ~TempFolder()
    {
        boost::system::error_code error;
        fs::remove_all(mPath, error);
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct NumberCase
{
    const char* mValue;
    /// Empty: refused.
    std::optional<std::int64_t> mRead;
};

class IntegerFieldTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(IntegerFieldTest, ReadsNumbersAndBooleansCuttingFractions)
{
    const nlohmann::json object = nlohmann::json::parse(std::string("{\"idx\":") + GetParam().mValue + "}");
    if (GetParam().mRead)
        EXPECT_EQ(JsonFields::ReadInteger(object, "idx"), *GetParam().mRead);
    else
        EXPECT_ANY_THROW(JsonFields::ReadInteger(object, "idx"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntegerFieldTest,
    ::testing::Values(NumberCase{"3", 3}, NumberCase{"-7", -7}, NumberCase{"2.9", 2}, NumberCase{"-2.9", -2},
                      NumberCase{"1e2", 100}, NumberCase{"true", 1}, NumberCase{"false", 0},
                      NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", -2147483648LL},
                      NumberCase{"2147483648", std::nullopt}, NumberCase{"-2147483649", std::nullopt},
                      NumberCase{"18446744073709551615", std::nullopt}, NumberCase{"3e10", std::nullopt},
                      NumberCase{"\"3\"", std::nullopt}, NumberCase{"null", std::nullopt},
                      NumberCase{"[1]", std::nullopt}));

class CountFieldTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(CountFieldTest, ReadsNonNegativeNumbersButNoBoolean)
{
    const nlohmann::json object =
        nlohmann::json::parse(std::string("{\"date_added\":") + GetParam().mValue + "}");
    if (GetParam().mRead)
        EXPECT_EQ(static_cast<std::int64_t>(JsonFields::ReadCount(object, "date_added")), *GetParam().mRead);
    else
        EXPECT_ANY_THROW(JsonFields::ReadCount(object, "date_added"));
}

INSTANTIATE_TEST_SUITE_P(Values, CountFieldTest,
                         ::testing::Values(NumberCase{"1700000000", 1700000000},
                                           NumberCase{"1700000000.75", 1700000000}, NumberCase{"0", 0},
                                           NumberCase{"true", std::nullopt}, NumberCase{"-1", std::nullopt},
                                           NumberCase{"-1.5", std::nullopt},
                                           NumberCase{"\"1\"", std::nullopt}));

TEST(JsonFieldsTest, MissingKeysAndWrongKindsAreRefused)
{
    const nlohmann::json object = nlohmann::json::parse(R"({"name":1,"flag":1,"list":{},"text":"a"})");
    EXPECT_ANY_THROW(JsonFields::ReadText(object, "name"));
    EXPECT_ANY_THROW(JsonFields::ReadText(object, "absent"));
    EXPECT_ANY_THROW(JsonFields::ReadBoolean(object, "flag"));
    EXPECT_ANY_THROW(JsonFields::ReadList(object, "list"));
    EXPECT_ANY_THROW(JsonFields::ReadInteger(nlohmann::json::array(), "idx"));
    EXPECT_EQ(JsonFields::ReadText(object, "text"), "a");
}

// Files written by hand or by other tools hold integers as fractions or
// booleans; such a playlist reads instead of being set aside as damaged.
TEST(JsonFileTest, PlaylistWithFractionAndBooleanIntegersReads)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "Live.json";
    WriteFile(path, R"({"idx":2.0,"instrument":"Tarvex","name":"Live","songs":[{"idx":true,"name":"Intro",)"
                    R"("presets":[{"idx":0.9,"name":"Pad","path":"/a/Pad.tvx","uuid":"u1"}]}],"version":2})");
    nlohmann::json document;
    JsonData::Playlist playlist;
    ASSERT_EQ(PlaylistFile::ParseJsonFile(path.string(), document, playlist), JsonReadResult::Read);
    EXPECT_EQ(playlist.mIdx, 2);
    ASSERT_EQ(playlist.mSongs.size(), 1u);
    EXPECT_EQ(playlist.mSongs[0].mIdx, 1);
    ASSERT_EQ(playlist.mSongs[0].mPresets.size(), 1u);
    EXPECT_EQ(playlist.mSongs[0].mPresets[0].mIdx, 0);
    EXPECT_EQ(playlist.mSongs[0].mPresets[0].mUuid, "u1");
}

// Version 1 files keep no place of the playlist: "idx" is not looked at
// there, whether present or not. Every other key is required in every version.
TEST(JsonFileTest, PlaylistKeysRequiredByVersion)
{
    struct Case
    {
        const char* mHead; // the playlist object up to its "songs"
        const char* mPreset;
        bool mReads;
        std::int32_t mIdx;
    };
    const char* const preset = R"({"idx":0,"name":"Pad","path":"/a/u/Pad.tvx","uuid":"u"})";
    const Case cases[] = {
        {R"({"instrument":"Tarvex3","name":"Live",)", preset, true, 0},
        {R"({"idx":5,"instrument":"Tarvex3","name":"Live",)", preset, true, 0},
        {R"({"instrument":"Tarvex3","name":"Live",)", R"({"idx":0,"name":"Pad","path":"/a/u/Pad.tvx"})",
         false, 0},
        {R"({"instrument":"Tarvex3","name":"Live",)", R"({"name":"Pad","path":"/a/u/Pad.tvx","uuid":"u"})",
         false, 0},
        {R"({"idx":5,"name":"Live",)", preset, false, 0},
    };
    TempFolder folder;
    int index = 0;
    for (const Case& item : cases)
    {
        SCOPED_TRACE(index);
        const fs::path path = folder.Path() / (std::to_string(index++) + ".json");
        WriteFile(path, std::string(item.mHead) + R"("songs":[{"idx":0,"name":"Intro","presets":[)" +
                            item.mPreset + R"(]}],"version":1})");
        nlohmann::json document;
        JsonData::Playlist playlist;
        playlist.mIdx = 9;
        EXPECT_EQ(PlaylistFile::ParseJsonFile(path.string(), document, playlist) == JsonReadResult::Read,
                  item.mReads);
        EXPECT_EQ(playlist.mIdx, item.mReads ? item.mIdx : 9);
        if (item.mReads)
            EXPECT_EQ(playlist.mInstrument, "Tarvex3");
    }
    // From version 2 on the playlist's "idx" is required.
    const fs::path path = folder.Path() / "v2.json";
    WriteFile(path, R"({"instrument":"Tarvex3","name":"Live","songs":[],"version":2})");
    nlohmann::json document;
    JsonData::Playlist playlist;
    EXPECT_EQ(PlaylistFile::ParseJsonFile(path.string(), document, playlist), JsonReadResult::Unreadable);
}

TEST(JsonFileTest, MissingBrokenAndMistypedFilesLeaveTheRecord)
{
    TempFolder folder;
    JsonData::Tag before;
    before.mName = "kept";
    before.mIdx = 4;

    struct Case
    {
        const char* mText; // null: no file
        JsonReadResult mResult;
        bool mDocumentParsed;
    };
    const Case cases[] = {
        {nullptr, JsonReadResult::Missing, false},
        {"", JsonReadResult::Unreadable, false},
        {"{\"name\":", JsonReadResult::Unreadable, false},
        {R"({"color":"FF0000","display_name":"Red","idx":"0","name":"Red","presets":[],)"
         R"("show_in_menu":true,"version":1})",
         JsonReadResult::Unreadable, true},
        {R"({"color":"FF0000","display_name":"Red","idx":0,"name":"Red","presets":[{"name":"a","path":"/a",)"
         R"("date_added":true}],"show_in_menu":true,"version":1})",
         JsonReadResult::Unreadable, true},
    };
    int index = 0;
    for (const Case& item : cases)
    {
        SCOPED_TRACE(index);
        const fs::path path = folder.Path() / (std::to_string(index++) + ".json");
        if (item.mText != nullptr)
            WriteFile(path, item.mText);
        nlohmann::json document;
        JsonData::Tag record = before;
        EXPECT_EQ(TagFile::ParseJsonFile(path.string(), document, record), item.mResult);
        EXPECT_EQ(record, before);
        EXPECT_EQ(!document.is_null(), item.mDocumentParsed);
    }
}

TEST(JsonFileTest, WritesCompactSortedTextAndReadsItBack)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "made" / "on" / "demand" / "Red.json";
    JsonData::Tag tag{1, 0, "Red", "Rouge é", "FF0000", true, {{"Pad", "/Tarvex/Pad.tvx", 1700000000}}};
    ASSERT_TRUE(TagFile::SerializeJsonFile(path.string(), tag));
    EXPECT_EQ(ReadFile(path), "{\"color\":\"FF0000\",\"display_name\":\"Rouge é\",\"idx\":0,\"name\":\"Red\","
                              "\"presets\":[{\"date_added\":1700000000,\"name\":\"Pad\",\"path\":\"/Tarvex/"
                              "Pad.tvx\"}],\"show_in_menu\":true,\"version\":1}");
    nlohmann::json document;
    JsonData::Tag read;
    ASSERT_EQ(TagFile::ParseJsonFile(path.string(), document, read), JsonReadResult::Read);
    EXPECT_EQ(read, tag);
}

TEST(JsonFileTest, FailedWriteIsReportedAndLeavesNoFile)
{
    TempFolder folder;
    // A folder where the file should be: the write cannot replace it.
    const fs::path path = folder.Path() / "Blocked.json";
    fs::create_directories(path / "inside");
    EXPECT_FALSE(TagFile::SerializeJsonFile(path.string(), JsonData::Tag{}));
    EXPECT_TRUE(fs::is_directory(path / "inside"));
}

TEST(JsonFileTest, TextThatCannotBeMadeLeavesTheOldFile)
{
    TempFolder folder;
    const fs::path path = folder.Path() / "Red.json";
    WriteFile(path, "old");
    JsonData::Tag tag;
    tag.mDisplayName = "\xff\xfe"; // no UTF-8: the text cannot be produced
    EXPECT_FALSE(TagFile::SerializeJsonFile(path.string(), tag));
    EXPECT_EQ(ReadFile(path), "old");
}

} // namespace
