// The record that asks for a save (whole preset or one part), and the two
// identity repairs: host version stamps and the variation index.

#include "PresetTestSupport.h"

#include "Preset/PresetIdentityUpkeep.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quenmar::JuceQuenmarLib;

namespace
{
PresetDataId Child(std::int32_t instrument, std::int32_t mode, const std::string& name)
{
    PresetDataId id("Pack", name, "", "");
    id.mInstrumentId = instrument;
    id.mMode = mode;
    return id;
}

PresetData HostMulti()
{
    PresetData source;
    source.mId = PresetDataId("Host Pack", "Host", "Pad", "Sam");
    source.mId.mInstrumentId = 60;
    source.mId.mMode = PresetDataId::eMode_Multi;
    source.mId.mConvertedToMulti = true;
    source.mId.mPartsFlag = true;
    source.mChildren = {Child(3, 1, "One"), Child(9, 0, "Two")};
    source.mChildGroups = {{Child(4, 0, "Group")}};
    source.mParams = {{"Cutoff", 0.5f}};
    source.mData = {{"Text", "x"}};
    return source;
}
} // namespace

TEST(PresetSaveInfo, WholePresetSaves)
{
    PresetDataId newId("New Pack", "New", "Bass", "Ana");
    const PresetData source = HostMulti();

    const PresetData own = PresetData::MakeSaveInfo(newId, source, 0, 5);
    EXPECT_EQ(own.mId.mName, "New");
    EXPECT_EQ(own.mId.mInstrumentId, 5);
    EXPECT_EQ(own.mChildren, source.mChildren);
    EXPECT_EQ(own.mChildGroups, source.mChildGroups);
    EXPECT_TRUE(own.mParams.empty());
    EXPECT_TRUE(own.mData.empty());
    EXPECT_FALSE(own.mId.mConvertedToMulti);
    EXPECT_FALSE(own.mId.mPartsFlag);

    PresetData single;
    const PresetData voices = PresetData::MakeSaveInfo(newId, single, 0, 26);
    EXPECT_EQ(voices.mId.mMode, PresetDataId::eMode_Multi);
    ASSERT_EQ(voices.mChildren.size(), 10u);
    for (const PresetDataId& child : voices.mChildren)
    {
        EXPECT_EQ(child.mInstrumentId, 26);
        EXPECT_EQ(child.mMode, PresetDataId::eMode_Single);
    }

    newId.mMode = PresetDataId::eMode_Multi;
    PresetData threeParts = HostMulti();
    threeParts.mChildren.push_back(Child(7, 0, "Three"));
    const PresetData host = PresetData::MakeSaveInfo(newId, threeParts, 0, 60);
    ASSERT_EQ(host.mChildren.size(), 2u);
    EXPECT_EQ(host.mChildren[0].mInstrumentId, 3);
    EXPECT_EQ(host.mChildren[0].mMode, 1);
    EXPECT_EQ(host.mChildren[1].mInstrumentId, 9);
    EXPECT_EQ(host.mChildGroups.size(), 1u);
}

TEST(PresetSaveInfo, PartSaves)
{
    const PresetDataId newId("New Pack", "New", "Bass", "Ana");
    const PresetData source = HostMulti();
    const PresetData part = PresetData::MakeSaveInfo(newId, source, 2, 5);
    EXPECT_EQ(part.mId, source.mId);
    EXPECT_FALSE(part.mId.mConvertedToMulti);
    ASSERT_EQ(part.mChildren.size(), 2u);
    EXPECT_EQ(part.mChildren[0], source.mChildren[0]);
    EXPECT_EQ(part.mChildren[1], newId);

    // A single saved into a part becomes a host single holding it.
    PresetData single;
    single.mId = PresetDataId("Old", "Old", "", "");
    PresetDataId singleId = newId;
    singleId.mInstrumentId = 5;
    singleId.mInstrumentVersion = "3.0.0.0";
    singleId.mCVVersionLast = "2.1";
    const PresetData wrapped = PresetData::MakeSaveInfo(singleId, single, 1, 5);
    EXPECT_EQ(wrapped.mId.mName, "New");
    EXPECT_EQ(wrapped.mId.mInstrumentId, 60);
    EXPECT_EQ(wrapped.mId.mInstrumentPart1, 5);
    EXPECT_EQ(wrapped.mId.mInstVersionPart1, "3.0.0.0");
    EXPECT_EQ(wrapped.mId.mInstrumentVersion, "2.1");
    EXPECT_EQ(wrapped.mId.mMode, PresetDataId::eMode_Single);
    ASSERT_EQ(wrapped.mChildren.size(), 2u);
    EXPECT_EQ(wrapped.mChildren[0], singleId);

    EXPECT_THROW(PresetData::MakeSaveInfo(newId, single, 3, 5), std::out_of_range);
    EXPECT_THROW(PresetData::MakeSaveInfo(newId, source, 3, 5), std::out_of_range);
}

TEST(PresetIdentityUpkeep, HostVersionStamps)
{
    PresetDataId id;
    id.mIsFactory = true;
    StampCorvaneVersions(5, id, true);
    EXPECT_TRUE(id.mCVVersionFirst.empty());
    EXPECT_TRUE(id.mCVVersionLast.empty());

    StampCorvaneVersions(60, id, false);
    EXPECT_EQ(id.mCVVersionFirst, GetProductVersionText());
    EXPECT_TRUE(id.mCVVersionLast.empty());

    id.mCVVersionFirst = "1.0";
    StampCorvaneVersions(60, id, true);
    EXPECT_EQ(id.mCVVersionFirst, "1.0");
    EXPECT_EQ(id.mCVVersionLast, GetProductVersionText());

    PresetDataId user;
    StampCorvaneVersions(60, user, false);
    EXPECT_TRUE(user.mCVVersionFirst.empty());
}

TEST(PresetIdentityUpkeep, VariationIndexFromTheVariationParameter)
{
    // Instrument 22 has three variations selected by "Variations".
    struct Case
    {
        float mValue;
        std::int32_t mExpected;
    };
    for (const Case& c : {Case{0.5f, 1}, Case{1.0f, 2}, Case{-0.3f, 0}, Case{0.0f, 0}})
    {
        SCOPED_TRACE(c.mValue);
        PresetData preset;
        preset.mId.mInstrumentId = 60;
        preset.mId.mInstrumentPart1 = 22;
        preset.mChildren.resize(1);
        preset.mParams["_Slot1_Variations"] = c.mValue;
        ASSERT_TRUE(preset.FixVariationIndex(1));
        EXPECT_EQ(preset.mId.mInstrumentPart1VariationIdx, c.mExpected);
        EXPECT_EQ(preset.mChildren[0].mVariationIdx, c.mExpected);
        EXPECT_EQ(preset.mId.mVariationIdx, -1);
        ASSERT_TRUE(preset.FixVariationIndex(2)) << "part 2 has no instrument with variations";
        EXPECT_EQ(preset.mId.mInstrumentPart2VariationIdx, -1);
    }

    PresetData own;
    own.mId.mInstrumentId = 22;
    own.mParams["Variations"] = 0.9f;
    ASSERT_TRUE(own.FixVariationIndex(0));
    EXPECT_EQ(own.mId.mVariationIdx, 2);

    PresetData missing;
    missing.mId.mInstrumentId = 22;
    EXPECT_FALSE(missing.FixVariationIndex(0));
    EXPECT_EQ(missing.mId.mVariationIdx, -1);

    PresetData plain;
    plain.mId.mInstrumentId = 5;
    EXPECT_TRUE(plain.FixVariationIndex(0));
    EXPECT_EQ(plain.mId.mVariationIdx, -1);
}
