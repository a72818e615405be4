// Reading preset archives: round trips, every class version from 0 to 9 from
// hand-written archives, and what reading does to older records.

#include "PresetTestSupport.h"

#include "Preset/PresetArchive.h"

#include <gtest/gtest.h>

using namespace Quenmar::JuceQuenmarLib;
using PresetTest::Archive;

namespace
{
PresetData Read(const std::string& text)
{
    PresetData preset;
    std::istringstream stream(text);
    ReadPresetArchive(preset, stream);
    return preset;
}

/// Every archived member, compared one by one (operator== compares only the
/// identity fields).
void ExpectSameArchivedMembers(const PresetDataId& a, const PresetDataId& b)
{
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.mLegacyType, b.mLegacyType);
    EXPECT_EQ(a.mLegacyTags, b.mLegacyTags);
    EXPECT_EQ(a.mVariationIdx, b.mVariationIdx);
    EXPECT_EQ(a.mProductIds, b.mProductIds);
    EXPECT_EQ(a.mExtraText, b.mExtraText);
    EXPECT_EQ(a.mMetadata, b.mMetadata);
    EXPECT_EQ(a.mPlaylistPreset, b.mPlaylistPreset);
    EXPECT_EQ(a.mHardwareVersion, b.mHardwareVersion);
    EXPECT_EQ(a.mIsInitPreset, b.mIsInitPreset);
    EXPECT_EQ(a.mOriginalPackName, b.mOriginalPackName);
    EXPECT_EQ(a.mOriginalPresetName, b.mOriginalPresetName);
    EXPECT_EQ(a.mOriginalFactory, b.mOriginalFactory);
    EXPECT_EQ(a.mInstrumentPart1, b.mInstrumentPart1);
    EXPECT_EQ(a.mInstrumentPart2, b.mInstrumentPart2);
    EXPECT_EQ(a.mInstrumentPart1VariationIdx, b.mInstrumentPart1VariationIdx);
    EXPECT_EQ(a.mInstrumentPart2VariationIdx, b.mInstrumentPart2VariationIdx);
    EXPECT_EQ(a.mCVVersionFirst, b.mCVVersionFirst);
    EXPECT_EQ(a.mCVVersionLast, b.mCVVersionLast);
    EXPECT_EQ(a.mInstVersionPart1, b.mInstVersionPart1);
    EXPECT_EQ(a.mInstVersionPart2, b.mInstVersionPart2);
}

void ExpectSamePreset(const PresetData& a, const PresetData& b)
{
    ExpectSameArchivedMembers(a.mId, b.mId);
    EXPECT_EQ(a.mParams, b.mParams);
    EXPECT_EQ(a.mData, b.mData);
    ASSERT_EQ(a.mChildren.size(), b.mChildren.size());
    for (std::size_t i = 0; i < a.mChildren.size(); ++i)
    {
        ExpectSameArchivedMembers(a.mChildren[i], b.mChildren[i]);
    }
    EXPECT_EQ(a.mChildGroups, b.mChildGroups);
}
} // namespace

TEST(PresetArchiveRead, RoundTripsKeepEveryArchivedMember)
{
    struct Case
    {
        const char* mName;
        PresetData mPreset;
    };
    PresetData blanks;
    blanks.mId.mName = " starts and ends with blanks ";
    blanks.mId.mPack = "two  blanks";
    blanks.mId.mComment = "\n";
    blanks.mData = {{"", ""}, {" ", "  "}, {"key\nwith line feed", "value \n\n end"}};
    PresetData emptyStrings;
    emptyStrings.mId.mLegacyType = "";
    emptyStrings.mId.mLegacyTags = {"", ""};
    emptyStrings.mParams = {{"", 0.25f}};
    PresetData floats;
    floats.mParams = {{"a", 1e-5f},   {"b", 0.1f},    {"c", 1.0f / 3.0f},
                      {"d", -1e-30f}, {"e", 3.4e38f}, {"f", 0.0f}};
    PresetData negativeNumbers;
    negativeNumbers.mId.mInstrumentId = -7;
    negativeNumbers.mId.mMode = -1;
    negativeNumbers.mId.mHardwareVersion = -9;
    negativeNumbers.mId.mInstrumentPart1 = -2; // damaged, but must read back
    const Case cases[] = {
        {"default", PresetData()},
        {"every field set", PresetTest::MakeFullPreset()},
        {"blanks and line feeds", blanks},
        {"empty strings", emptyStrings},
        {"floats", floats},
        {"negative numbers", negativeNumbers},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        PresetData written = c.mPreset;
        const std::string text = WritePresetArchiveText(written);
        const PresetData read = Read(text);
        ExpectSamePreset(read, written);
        PresetData again = read;
        EXPECT_EQ(WritePresetArchiveText(again), text);
    }
}

TEST(PresetArchiveRead, ParseHelperStopsAfterTheIdentity)
{
    PresetData full = PresetTest::MakeFullPreset();
    const std::string text = WritePresetArchiveText(full);
    PresetDataParseHelper helper;
    std::istringstream stream(text);
    ReadPresetArchive(helper, stream);
    ExpectSameArchivedMembers(helper.mId, full.mId);
    EXPECT_TRUE(helper.mChildren.empty());
    EXPECT_TRUE(helper.mParams.empty());
    EXPECT_TRUE(helper.mData.empty());
}

TEST(PresetArchiveRead, StreamIsLeftJustAfterTheArchive)
{
    PresetData preset = PresetTest::MakeFullPreset();
    const std::string text = WritePresetArchiveText(preset);
    std::istringstream stream(text + "trailing data");
    PresetData read;
    ReadPresetArchive(read, stream);
    std::string rest{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(rest, "\ntrailing data");
}

TEST(PresetArchiveRead, UnknownMetadataSurvivesAndMirroredMembersComeFromTheMap)
{
    const PresetData read = Read(Archive({
        "22 serialization::archive",
        "10",
        "0",
        "7",
        "0",
        "7",
        "1 N",
        "1 P",
        "5",
        "0 ",
        "7 Unknown",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "-1",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0",
        "6",
        "0",
        "0",
        "0",
        "15 Characteristics",
        "24 Genre,Techno|House;Mood;",
        "9 Unknown X",
        "1 y",
        "15 InstrumentPart1",
        "3  12",
        "15 OriginalFactory",
        "1 3",
        "4 Tags",
        "3 a,b",
        "4 Type",
        "4 Lead",
        "0",
        "0",
        "0",
        "7",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
    }));
    const PresetDataId& id = read.mId;
    EXPECT_EQ(id.mMetadata.at("Unknown X"), "y");
    EXPECT_EQ(id.mMetadata.at("Tags"), "a,b"); // kept as read; writing removes it
    EXPECT_EQ(id.mType, "Lead");
    EXPECT_EQ(id.mInstrumentPart1, 12);
    EXPECT_TRUE(id.mOriginalFactory);
    EXPECT_EQ(id.mInstrumentPart2VariationIdx, -1);
    EXPECT_EQ(id.mHardwareVersion, -1);
    const std::map<std::string, std::vector<std::string>> characteristics = {{"Genre", {"Techno", "House"}},
                                                                             {"Mood", {}}};
    EXPECT_EQ(id.mCharacteristics, characteristics);
    PresetDataId copy = id;
    RefreshPresetMetadata(copy);
    EXPECT_EQ(copy.mMetadata.at("Characteristics"), "Genre,Techno|House;Mood,;");
    EXPECT_EQ(copy.mMetadata.count("Tags"), 0u);
}

TEST(PresetArchiveRead, CharacteristicsTextForms)
{
    struct Case
    {
        const char* mText;
        std::map<std::string, std::vector<std::string>> mExpected;
    };
    const Case cases[] = {
        {"", {}},
        {";;", {}},
        {"Genre,Techno|House;Mood;", {{"Genre", {"Techno", "House"}}, {"Mood", {}}}},
        {"Genre,|Techno||;", {{"Genre", {"Techno"}}}},
        {"Genre,A;Genre,B;", {{"Genre", {"B"}}}},
        {",A;", {{"A", {}}}},
        {"Genre,A,ignored|x;", {{"Genre", {"A"}}}},
    };
    for (const Case& c : cases)
    {
        PresetDataId id;
        id.SetCharacteristicsFromText(c.mText);
        EXPECT_EQ(id.mCharacteristics, c.mExpected) << c.mText;
    }
}

// ---- Class versions ---------------------------------------------------------

// Identity tokens shared by the hand-written archives below; each version
// appends what its row of the format adds.
namespace
{
const std::initializer_list<std::string> kHeader = {"22 serialization::archive", "10"};

std::string Join(std::vector<std::vector<std::string>> parts)
{
    std::string text;
    for (const auto& part : parts)
    {
        for (const std::string& token : part)
        {
            if (!text.empty())
            {
                text += ' ';
            }
            text += token;
        }
    }
    return text + "\n";
}

// PresetDataId of version v (v >= 1) with its class prefix.
std::vector<std::string> IdTokens(unsigned v)
{
    std::vector<std::string> tokens = {
        "0", std::to_string(v), "4 Lead",   "5 Packs", "5", "3 Bob",     "4 Bass",     "0",      "0", "2",
        "0", "4 warm",          "6 bright", "0",       "1", "7 comment", "1500000000", "5 1.0.0"};
    if (v >= 2)
    {
        tokens.insert(tokens.end(), {"7", "8", "9", "1"});
    }
    if (v >= 4)
    {
        tokens.push_back("3");
    }
    if (v >= 5)
    {
        tokens.insert(tokens.end(), {"0", "0", "2", "0", "11", "-4", "5 extra"});
    }
    if (v == 6)
    {
        tokens.push_back("1500");
    }
    if (v >= 7)
    {
        tokens.insert(tokens.end(),
                      {"0", "0", "2", "0", "0", "0", "4 Type", "4 Keys", "14 PlaylistPreset", "1 4"});
    }
    if (v == 8 || v == 9)
    {
        // A string vector that readers drop (its type is already known).
        tokens.insert(tokens.end(), {"1", "0", "7 dropped"});
    }
    if (v == 9)
    {
        tokens.push_back("6");
    }
    return tokens;
}

// The rest of a PresetData of version v: no children, no groups before
// version 3, one parameter and one data entry.
std::vector<std::string> BodyTokens(unsigned v)
{
    std::vector<std::string> tokens = {"0", "0", "0", std::to_string(v)};
    if (v >= 3)
    {
        tokens.insert(tokens.end(), {"0", "0", "0", "0"});
    }
    tokens.insert(tokens.end(), {"0", "0", "1", "0", "0", "0", "4 Gain", "0.75"});
    if (v >= 7)
    {
        tokens.insert(tokens.end(), {"1", "0", "4 Note", "2 hi"});
    }
    else
    {
        tokens.insert(tokens.end(), {"0", "0", "1", "0", "0", "0", "4 Note", "2 hi"});
    }
    return tokens;
}
} // namespace

TEST(PresetArchiveRead, EveryClassVersionFromOneToNine)
{
    for (unsigned v = 1; v <= 9; ++v)
    {
        SCOPED_TRACE("version " + std::to_string(v));
        const PresetData read = Read(Join({kHeader, {"0", std::to_string(v)}, IdTokens(v), BodyTokens(v)}));
        const PresetDataId& id = read.mId;
        EXPECT_EQ(id.mName, "Lead");
        EXPECT_EQ(id.mPack, "Packs");
        EXPECT_EQ(id.mInstrumentId, 5);
        EXPECT_EQ(id.mSoundDesigner, "Bob");
        EXPECT_EQ(id.mLegacyType, "Bass");
        EXPECT_EQ(id.mLegacyTags, (std::vector<std::string>{"warm", "bright"}));
        EXPECT_FALSE(id.mIsFactory);
        EXPECT_TRUE(id.mIsFavorite);
        EXPECT_EQ(id.mComment, "comment");
        EXPECT_EQ(id.mSaveTime, 1500000000u);
        EXPECT_EQ(id.mInstrumentVersion, "1.0.0");
        EXPECT_EQ(id.mByte1, v >= 2 ? 7 : 0);
        EXPECT_EQ(id.mByte2, v >= 2 ? 8 : 0);
        EXPECT_EQ(id.mByte3, v >= 2 ? 9 : 0);
        EXPECT_EQ(id.mMode, v >= 2 ? 1 : 0);
        EXPECT_EQ(id.mVariationIdx, v >= 4 ? 3 : -1);
        const std::vector<std::int32_t> expectedIds =
            v >= 5 ? std::vector<std::int32_t>{11, -4} : std::vector<std::int32_t>{};
        EXPECT_EQ(id.mProductIds, expectedIds);
        EXPECT_EQ(id.mExtraText, v >= 5 ? "extra" : "");
        EXPECT_EQ(id.mMetadata.count("SampleDuration"), v == 6 ? 1u : 0u);
        if (v == 6)
        {
            EXPECT_EQ(id.mMetadata.at("SampleDuration"), "1500");
        }
        EXPECT_EQ(id.mType, v >= 7 ? "Keys" : "");
        // Version 9 ends with the playlist value, which wins over the key.
        EXPECT_EQ(id.mPlaylistPreset, v == 9 ? 6 : v >= 7 ? 4 : 0);
        EXPECT_EQ(read.mParams, (std::map<std::string, float>{{"Gain", 0.75f}}));
        EXPECT_EQ(read.mData, (std::map<std::string, std::string>{{"Note", "hi"}}));
    }
}

TEST(PresetArchiveRead, VersionZeroSwapsHeadBytesAndMovesNumbersToParameters)
{
    struct Case
    {
        std::string mMode;
        std::int32_t mExpectedMode;
    };
    for (const Case& c : {Case{"5", 1}, Case{"-1", -1}, Case{"1", 1}, Case{"2", 1}, Case{"0", 0}})
    {
        SCOPED_TRACE(c.mMode);
        const PresetData read = Read(Archive({
            "22 serialization::archive",
            "10",
            "0",
            "0",
            "1",
            "2",
            "3",
            c.mMode,
            "1", // head: bytes, mode, ignored bool
            "0",
            "0",
            "4 Lead",
            "3 Bob",
            "4 Bass",
            "1", // id version 0
            "0",
            "0",
            "1",
            "0",
            "5 Child",
            "0 ",
            "7 Unknown",
            "0", // one child
            "0",
            "0",
            "1",
            "0",
            "0",
            "0",
            "4 Gain",
            "0.5", // parameters
            "0",
            "0",
            "4",
            "0",
            "0",
            "0",
            "3 Cut",
            "4 0.25",
            "4 Name",
            "5 hello",
            "3 Pad",
            "6  -2abc",
            "3 Big",
            "5 1e999",
        }));
        EXPECT_EQ(read.mId.mName, "Lead");
        EXPECT_EQ(read.mId.mSoundDesigner, "Bob");
        EXPECT_EQ(read.mId.mLegacyType, "Bass");
        EXPECT_TRUE(read.mId.mIsFactory);
        EXPECT_EQ(read.mId.mPack, "Factory");
        EXPECT_EQ(read.mId.mByte1, 2);
        EXPECT_EQ(read.mId.mByte2, 1);
        EXPECT_EQ(read.mId.mByte3, 3);
        EXPECT_EQ(read.mId.mMode, c.mExpectedMode);
        ASSERT_EQ(read.mChildren.size(), 1u);
        EXPECT_EQ(read.mChildren[0].mName, "Child");
        EXPECT_EQ(read.mChildren[0].mPack, "User");
        const std::map<std::string, float> params = {{"Gain", 0.5f}, {"Cut", 0.25f}, {"Pad", -2.0f}};
        EXPECT_EQ(read.mParams, params);
        const std::map<std::string, std::string> data = {{"Name", "hello"}, {"Big", "1e999"}};
        EXPECT_EQ(read.mData, data);
    }
}

TEST(PresetArchiveRead, VersionSixSampleDurationOfZeroAddsNothing)
{
    std::vector<std::string> id = IdTokens(6);
    id.back() = "0";
    const PresetData read = Read(Join({kHeader, {"0", "6"}, id, BodyTokens(6)}));
    EXPECT_TRUE(read.mId.mMetadata.empty());
}

TEST(PresetArchiveRead, ReadingReplacesWhatTheRecordHeld)
{
    PresetData preset = PresetTest::MakeFullPreset();
    preset.mId.mConvertedToMulti = true;
    preset.mId.mFallbackType = "Kept";
    std::istringstream stream(Join({kHeader, {"0", "1"}, IdTokens(1), BodyTokens(1)}));
    ReadPresetArchive(preset, stream);
    EXPECT_TRUE(preset.mChildren.empty());
    EXPECT_TRUE(preset.mChildGroups.empty());
    EXPECT_TRUE(preset.mId.mMetadata.empty());
    EXPECT_TRUE(preset.mId.mCharacteristics.empty());
    EXPECT_EQ(preset.mId.mVariationIdx, -1);
    // Members that live only in memory are not the archive's business.
    EXPECT_TRUE(preset.mId.mConvertedToMulti);
    EXPECT_EQ(preset.mId.mFallbackType, "Kept");
}

TEST(PresetArchiveRead, VersionsAboveNineAreRefusedWithTheirMessage)
{
    struct Case
    {
        std::string mText;
        const char* mMessage;
    };
    const Case cases[] = {
        {Archive({"22 serialization::archive", "10", "0", "10", "0", "7"}),
         "PresetData version 10 is too high. Can't read preset."},
        {Archive({"22 serialization::archive", "10", "0", "7", "0", "10", "1 N"}),
         "PresetDataId version 10 is too high. Can't read preset."},
        {Archive({"22 serialization::archive", "10", "0", "4294967295"}),
         "PresetData version 4294967295 is too high. Can't read preset."},
    };
    for (const Case& c : cases)
    {
        PresetData preset;
        preset.mId.mName = "unchanged";
        std::istringstream stream(c.mText);
        try
        {
            ReadPresetArchive(preset, stream);
            ADD_FAILURE() << "accepted " << c.mText;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), c.mMessage);
            EXPECT_EQ(dynamic_cast<const ArchiveError*>(&error), nullptr);
        }
    }
}

TEST(PresetArchiveRead, OlderLibraryVersionsAreRead)
{
    // Up to library version 3 collections carry no item version.
    const std::string text = Archive({
        "22 serialization::archive",
        "3",
        "0",
        "1",
        "0",
        "1",
        "4 Lead",
        "5 Packs",
        "5",
        "3 Bob",
        "4 Bass",
        "0",
        "0",
        "1",
        "4 warm",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "0",
        "1",
        "0",
        "0",
        "4 Gain",
        "0.5",
        "0",
        "0",
        "0",
    });
    const PresetData read = Read(text);
    EXPECT_EQ(read.mId.mLegacyTags, std::vector<std::string>{"warm"});
    EXPECT_EQ(read.mParams.at("Gain"), 0.5f);
}

TEST(PresetArchiveRead, FactoryModifiedRecord)
{
    PresetDataFactoryModified record;
    std::istringstream stream("22 serialization::archive 10 0 7 1\n");
    ReadFactoryModifiedArchive(record, stream);
    EXPECT_TRUE(record.mIsFavorite);
}

TEST(PresetArchiveRead, TextsThatAreNoUtf8AreRepairedAsTheyAreRead)
{
    const std::string bad = "\xFF\xFE";
    const std::string cut = "\xE2\x82";
    const std::string replacement = "\xEF\xBF\xBD";
    PresetData written = PresetTest::MakeFullPreset();
    written.mId.mName = "Lead " + bad;
    written.mId.mPack = cut;
    written.mId.mComment = "ok";
    written.mId.mLegacyTags = {"warm", "x" + bad};
    written.mId.mArtist = "Art" + cut;
    written.mId.mMetadata["Custom " + bad] = "value " + bad;
    written.mChildren = {written.mId};
    // Data values are bytes of parameters: they stay as they are.
    written.mData["Blob"] = bad;
    const std::string archive = WritePresetArchiveText(written);

    PresetTest::LogCapture log;
    PresetData read = Read(archive);
    for (const PresetDataId* id : {&read.mId, &read.mChildren.at(0)})
    {
        EXPECT_EQ(id->mName, "Lead " + replacement + replacement);
        EXPECT_EQ(id->mPack, replacement);
        EXPECT_EQ(id->mLegacyTags, (std::vector<std::string>{"warm", "x" + replacement + replacement}));
        EXPECT_EQ(id->mArtist, "Art" + replacement);
        EXPECT_EQ(id->mMetadata.count("Custom " + bad), 0u);
        EXPECT_EQ(id->mMetadata.at("Custom " + replacement + replacement),
                  "value " + replacement + replacement);
    }
    EXPECT_EQ(read.mData.at("Blob"), bad);
    EXPECT_NE(log.Find("holds texts that are no UTF-8").mText, "");

    // What was repaired reads back as it was written.
    const std::string again = WritePresetArchiveText(read);
    PresetData reread = Read(again);
    ExpectSamePreset(read, reread);
    EXPECT_EQ(WritePresetArchiveText(reread), again);
}
