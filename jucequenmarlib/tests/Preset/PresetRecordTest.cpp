// The preset record and its identity: defaults, the identity test, the
// debug text, paths and JSON entries, the instruments of parts, and the
// version-text comparisons.

#include "PresetTestSupport.h"

#include "Preset/PresetVersion.h"

#include <gtest/gtest.h>

using namespace Quenmar::JuceQuenmarLib;

TEST(PresetRecord, DefaultIdentity)
{
    const PresetDataId id;
    EXPECT_EQ(id.mLegacyType, "Unknown");
    EXPECT_EQ(id.mFallbackType, "Custom");
    EXPECT_EQ(id.mInstrumentId, 0);
    EXPECT_EQ(id.mVariationIdx, -1);
    EXPECT_EQ(id.mHardwareVersion, -1);
    EXPECT_EQ(id.mIsInitPreset, -1);
    EXPECT_EQ(id.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(id.mInstrumentPart2VariationIdx, -1);
    EXPECT_EQ(id.ToDebugString(), "p :  sd :  pk :  i :  -1 t :  st :  m : Single c : [] (User)");

    const PresetDataId made("My Pack", "Deep Bass", "Bass", "Ana");
    EXPECT_EQ(made.mPack, "My Pack");
    EXPECT_EQ(made.mName, "Deep Bass");
    EXPECT_EQ(made.mType, "Bass");
    EXPECT_EQ(made.mSoundDesigner, "Ana");
    EXPECT_EQ(made.mLegacyType, "Unknown");
}

TEST(PresetRecord, DebugText)
{
    PresetDataId id("My Pack", "Deep Bass", "Bass", "");
    id.mInstrumentId = 5;
    id.mSubtype = "Synth Bass";
    id.mCharacteristics = {{"Genre", {"Techno", "House"}}};
    EXPECT_EQ(id.ToDebugString(),
              "p : Deep Bass sd :  pk : My Pack i : Tarvex -1 t : Bass st : Synth Bass m : "
              "Single c : [ [Genre, Techno, House] ] (User)");

    id.mMode = 2;
    id.mIsFactory = true;
    id.mInstrumentId = 200; // beyond the catalogue: no name
    id.mCharacteristics = {{"A", {}}, {"B", {"x"}}};
    EXPECT_EQ(id.ToDebugString(),
              "p : Deep Bass sd :  pk : My Pack i :  -1 t : Bass st : Synth Bass m : Multi c : "
              "[ [A, ]  [B, x] ] (Factory)");
}

TEST(PresetRecord, IdentityTestComparesTheIdentityFieldsOnly)
{
    struct Case
    {
        const char* mName;
        void (*mChange)(PresetDataId&);
        bool mEqual;
    };
    const Case cases[] = {
        {"metadata", [](PresetDataId& id) { id.mMetadata["x"] = "y"; }, true},
        {"product ids", [](PresetDataId& id) { id.mProductIds = {3}; }, true},
        {"variation", [](PresetDataId& id) { id.mVariationIdx = 4; }, true},
        {"legacy type", [](PresetDataId& id) { id.mLegacyType = "Pad"; }, true},
        {"extra text", [](PresetDataId& id) { id.mExtraText = "x"; }, true},
        {"part instrument", [](PresetDataId& id) { id.mInstrumentPart1 = 3; }, true},
        {"memory-only flags", [](PresetDataId& id) { id.mConvertedToMulti = id.mPartsFlag = true; }, true},
        {"characteristics order",
         [](PresetDataId& id) {
             id.mCharacteristics = {{"Genre", {"House", "Techno"}}};
         },
         false},
        {"name", [](PresetDataId& id) { id.mName = "b"; }, false},
        {"artist", [](PresetDataId& id) { id.mArtist = "b"; }, false},
        {"subtype", [](PresetDataId& id) { id.mSubtype = "b"; }, false},
        {"favourite", [](PresetDataId& id) { id.mIsFavorite = true; }, false},
        {"save time", [](PresetDataId& id) { id.mSaveTime = 1; }, false},
        {"instrument version", [](PresetDataId& id) { id.mInstrumentVersion = "1"; }, false},
        {"third byte", [](PresetDataId& id) { id.mByte3 = 1; }, false},
        {"mode", [](PresetDataId& id) { id.mMode = 1; }, false},
    };
    PresetDataId base("Pack", "Name", "Type", "Designer");
    base.mCharacteristics = {{"Genre", {"Techno", "House"}}};
    for (const Case& c : cases)
    {
        PresetDataId changed = base;
        c.mChange(changed);
        EXPECT_EQ(changed == base, c.mEqual) << c.mName;
    }
}

TEST(PresetRecord, CopiesAreDeepAndMovesEmptyTheSource)
{
    PresetData source = PresetTest::MakeFullPreset();
    source.mId.mConvertedToMulti = true;
    PresetData copy = source;
    EXPECT_EQ(copy, source);
    EXPECT_TRUE(copy.mId.mConvertedToMulti);
    copy.mChildren[0].mName = "changed";
    EXPECT_EQ(source.mChildren[0].mName, "Part One");

    PresetData moved = std::move(source);
    EXPECT_EQ(moved.mId.mName, "Deep Bass");
    EXPECT_TRUE(source.mParams.empty());   // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.mChildren.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.mId.mName.empty()); // NOLINT(bugprone-use-after-move)
}

TEST(PresetRecord, PathsAndJsonEntries)
{
    PresetDataId id("My Pack", "Deep Bass", "Bass", "");
    id.mInstrumentId = 5;
    EXPECT_EQ(id.GetPresetFilePath("/root", true).generic_string(), "/root/Factory/My Pack/Deep Bass");
    EXPECT_EQ(id.GetPresetFilePath("/root", false).generic_string(), "/root/User/My Pack/Deep Bass");
    EXPECT_EQ(id.GetRelativePresetPath().generic_string(), "Tarvex3/User/My Pack/Deep Bass");

    const nlohmann::json user = id.ToJson();
    EXPECT_EQ(user.size(), 4u);
    EXPECT_EQ(user.at("path"), "Tarvex3/User/My Pack/Deep Bass");
    EXPECT_EQ(user.at("preset_name"), "Deep Bass");
    EXPECT_EQ(user.at("type_name"), "Bass");
    EXPECT_EQ(user.at("instrument_name"), "Tarvex");

    id.mIsFactory = true;
    const nlohmann::json factory = id.ToJson();
    EXPECT_EQ(factory.size(), 1u);
    EXPECT_EQ(factory.at("path"), "Tarvex3/Factory/My Pack/Deep Bass");

    id.mInstrumentId = 0;
    EXPECT_EQ(id.GetRelativePresetPath().generic_string(), "Factory/My Pack/Deep Bass");
}

TEST(PresetRecord, APresetFilesUnderItsInstrumentsFolder)
{
    // An id that names no instrument (none, negative, beyond the catalogue) has no folder, and its
    // file sits right under the presets root.
    const struct
    {
        std::int32_t instrument;
        const char* folder;
    } cases[] = {{5, "Tarvex3"}, {0, ""}, {-3, ""}, {100000, ""}};
    for (const auto& c : cases)
    {
        PresetDataId id("My Pack", "Deep Bass", "Bass", "");
        id.mInstrumentId = c.instrument;
        id.mIsFactory = true;
        const std::string below = std::string(c.folder) + (*c.folder != '\0' ? "/" : "");
        EXPECT_EQ(id.GetInstrumentFolderName(), c.folder) << c.instrument;
        EXPECT_EQ(id.GetPresetFileUnder("/root").generic_string(),
                  "/root/" + below + "Factory/My Pack/Deep Bass")
            << c.instrument;
        EXPECT_EQ(id.GetRelativePresetPath().generic_string(), below + "Factory/My Pack/Deep Bass")
            << c.instrument;
    }
}

TEST(PresetRecord, InstrumentsOfThePresetAndItsParts)
{
    struct Case
    {
        const char* mName;
        std::int32_t mInstrument;
        std::int32_t mMode;
        std::int32_t mPart1;
        std::int32_t mPart2;
        std::vector<std::int32_t> mChildren;
        std::pair<std::int32_t, unsigned> mPartInstrument;
        std::int32_t mDisplayed;
        bool mTwoPart;
    };
    const Case cases[] = {
        {"plain instrument", 5, 0, 0, 0, {}, {5, 0}, 5, false},
        {"two-part multi", 60, 1, 3, 9, {3, 9}, {60, 0}, 60, true},
        {"host 50 never plays two parts", 50, 1, 3, 9, {}, {3, 1}, 50, false},
        {"host single with part 2 only", 60, 0, 0, 9, {}, {9, 2}, 0, false},
        {"host single from its children", 1, 0, 0, 0, {0, 7}, {7, 2}, 0, false},
        {"host single with one child", 1, 0, 0, 0, {4}, {0, 0}, 0, false},
        {"host single, first child shown", 60, 0, 0, 0, {4, 7}, {4, 1}, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        PresetData preset;
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mId.mMode = c.mMode;
        preset.mId.mInstrumentPart1 = c.mPart1;
        preset.mId.mInstrumentPart2 = c.mPart2;
        for (const std::int32_t child : c.mChildren)
        {
            preset.mChildren.emplace_back();
            preset.mChildren.back().mInstrumentId = child;
        }
        EXPECT_EQ(preset.GetPartInstrument(), c.mPartInstrument);
        EXPECT_EQ(preset.GetDisplayedInstrument(), c.mDisplayed);
        EXPECT_EQ(preset.mId.IsTwoPartMulti(), c.mTwoPart);
        std::vector<std::int32_t> all = {c.mInstrument};
        all.insert(all.end(), c.mChildren.begin(), c.mChildren.end());
        EXPECT_EQ(preset.GetAllInstruments(), all);
    }
}

TEST(PresetRecord, ChildLookupsAndMissingSlots)
{
    PresetData preset;
    preset.mId.mInstrumentId = 60;
    preset.mId.mInstrumentVersion = "2.0.1.4";
    preset.mChildren.resize(2);
    preset.mChildren[0].mInstrumentId = 3;
    preset.mChildren[0].mVariationIdx = -1;
    preset.mChildren[0].mInstrumentVersion = "1.2.3.4";
    preset.mChildren[1].mVariationIdx = 2;

    PresetTest::LogCapture log;
    EXPECT_EQ(preset.GetInstrumentOfChild(0), 60);
    EXPECT_EQ(preset.GetInstrumentOfChild(1), 3);
    EXPECT_EQ(preset.GetVariationIdxOfChild(0), -1);
    EXPECT_EQ(preset.GetVariationIdxOfChild(1), 0); // a child's -1 reads as 0
    EXPECT_EQ(preset.GetVariationIdxOfChild(2), 2);
    EXPECT_EQ(preset.GetInstrumentVersionOfChild(1), "1.2.3.4");
    EXPECT_EQ(preset.GetInstrumentVersionNumbersOfChild(0), (std::array<std::int32_t, 3>{2, 0, 1}));
    EXPECT_EQ(preset.GetInstrumentVersionNumbersOfChild(2), (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(log.Count(), 0u);

    EXPECT_EQ(preset.GetInstrumentOfChild(3), 0);
    EXPECT_EQ(preset.GetVariationIdxOfChild(3), -1);
    EXPECT_EQ(preset.GetInstrumentVersionOfChild(3), "");
    const auto line = log.Find("Cannot get instrument on slot 3 - only 2 slots availables");
    EXPECT_EQ(line.mCategory, "preset");
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Info);
    EXPECT_EQ(log.Count(), 3u);
}

TEST(PresetRecord, VersionTextComparisons)
{
    struct Case
    {
        const char* mA;
        const char* mB;
        bool mGreater;
        bool mLower;
        bool mLowerOrEqual;
    };
    const Case cases[] = {
        {"5.10", "5.9", true, false, false},     // numbers, not texts
        {"5.2.9", "5.2.0", false, false, false}, // the patch is ignored by the first
        {"5", "4.9", false, false, false},       // no "." is 0.0, silently
        {"4.90", "4.90.0", false, false, true},  // a missing patch is 0
        {"4.90.0", "4.90.1", false, true, true},
        {"3.0.0.7", "3.0.1", false, true, true},
        {"-1.5", "0.1", false, true, true},
        {" 2.x.3", "2.0.3", false, false, true}, // atoi rules: blanks, then digits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mA) + " vs " + c.mB);
        EXPECT_EQ(VersionAStrictlyGreaterThanVersionB(c.mA, c.mB), c.mGreater);
        EXPECT_EQ(IsVersionLower(c.mA, c.mB), c.mLower);
        EXPECT_EQ(IsVersionLowerOrEqual(c.mA, c.mB), c.mLowerOrEqual);
    }

    PresetTest::LogCapture log;
    EXPECT_FALSE(VersionAStrictlyGreaterThanVersionB("5", "4.9"));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(VersionAStrictlyGreaterThanVersionB("0.0", "1.0"));
    const auto line = log.Find("Invalid version string : 0.0");
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Warning);
    EXPECT_EQ(line.mCategory, "preset");
    EXPECT_EQ(line.mText.rfind("PresetVersion.cpp:", 0), 0u) << line.mText;
    // A number too big for 32 bits counts as 0.
    log.Clear();
    EXPECT_FALSE(VersionAStrictlyGreaterThanVersionB("99999999999.0", "1.0"));
    EXPECT_TRUE(log.Contains("Invalid version string : 99999999999.0"));
}
