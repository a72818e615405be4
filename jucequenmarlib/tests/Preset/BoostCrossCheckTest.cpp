// The archive library's own text reader, as an independent check: an archive
// written by this program must read with boost::archive::text_iarchive into
// the same values. The serialisation functions below exist only here; they
// follow the archive layout of version 7 records.

#include "PresetTestSupport.h"

#include "Preset/PresetArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/version.hpp>

#include <gtest/gtest.h>

using Quenmar::JuceQuenmarLib::PresetData;
using Quenmar::JuceQuenmarLib::PresetDataFactoryModified;
using Quenmar::JuceQuenmarLib::PresetDataId;

namespace
{
// Boost writes a vector of a primitive type without class information, while
// the preset archive gives the product-id vector the class prefix of any
// collection ("0 0"). This view reads that layout through the class prefix
// of a type of its own; the tokens after the prefix are those of a vector.
struct ProductIdsView
{
    std::vector<std::int32_t>* mIds = nullptr;
};
} // namespace

BOOST_CLASS_VERSION(PresetData, 7)
BOOST_CLASS_TRACKING(ProductIdsView, boost::serialization::track_never)
BOOST_CLASS_VERSION(PresetDataId, 7)
BOOST_CLASS_VERSION(PresetDataFactoryModified, 7)
BOOST_CLASS_TRACKING(PresetData, boost::serialization::track_never)
BOOST_CLASS_TRACKING(PresetDataId, boost::serialization::track_never)

namespace boost::serialization
{

template <class Archive> void serialize(Archive& archive, ProductIdsView& view, const unsigned int version)
{
    EXPECT_EQ(version, 0u);
    collection_size_type count;
    item_version_type itemVersion(0);
    archive >> count >> itemVersion;
    view.mIds->resize(count);
    for (std::int32_t& value : *view.mIds)
    {
        archive >> value;
    }
}

template <class Archive> void serialize(Archive& archive, PresetDataId& id, const unsigned int version)
{
    EXPECT_EQ(version, 7u);
    ProductIdsView productIds{&id.mProductIds};
    archive& id.mName& id.mPack& id.mInstrumentId& id.mSoundDesigner& id.mLegacyType& id.mLegacyTags;
    archive& id.mIsFactory& id.mIsFavorite& id.mComment& id.mSaveTime& id.mInstrumentVersion;
    archive& id.mByte1& id.mByte2& id.mByte3& id.mMode& id.mVariationIdx& productIds& id.mExtraText;
    archive& id.mMetadata;
}

template <class Archive> void serialize(Archive& archive, PresetData& preset, const unsigned int version)
{
    EXPECT_EQ(version, 7u);
    archive& preset.mId& preset.mChildren& preset.mChildGroups& preset.mParams& preset.mData;
}

template <class Archive>
void serialize(Archive& archive, PresetDataFactoryModified& record, const unsigned int)
{
    archive& record.mIsFavorite;
}

} // namespace boost::serialization

namespace
{
void ExpectSameId(const PresetDataId& boostRead, const PresetDataId& written)
{
    EXPECT_EQ(boostRead.mName, written.mName);
    EXPECT_EQ(boostRead.mPack, written.mPack);
    EXPECT_EQ(boostRead.mInstrumentId, written.mInstrumentId);
    EXPECT_EQ(boostRead.mSoundDesigner, written.mSoundDesigner);
    EXPECT_EQ(boostRead.mLegacyType, written.mLegacyType);
    EXPECT_EQ(boostRead.mLegacyTags, written.mLegacyTags);
    EXPECT_EQ(boostRead.mIsFactory, written.mIsFactory);
    EXPECT_EQ(boostRead.mIsFavorite, written.mIsFavorite);
    EXPECT_EQ(boostRead.mComment, written.mComment);
    EXPECT_EQ(boostRead.mSaveTime, written.mSaveTime);
    EXPECT_EQ(boostRead.mInstrumentVersion, written.mInstrumentVersion);
    EXPECT_EQ(boostRead.mByte1, written.mByte1);
    EXPECT_EQ(boostRead.mByte2, written.mByte2);
    EXPECT_EQ(boostRead.mByte3, written.mByte3);
    EXPECT_EQ(boostRead.mMode, written.mMode);
    EXPECT_EQ(boostRead.mVariationIdx, written.mVariationIdx);
    EXPECT_EQ(boostRead.mProductIds, written.mProductIds);
    EXPECT_EQ(boostRead.mExtraText, written.mExtraText);
    EXPECT_EQ(boostRead.mMetadata, written.mMetadata);
}
} // namespace

TEST(PresetArchiveBoostCrossCheck, BoostReadsOurArchivesIntoTheSameValues)
{
    PresetData blanks;
    blanks.mId.mName = " a b ";
    blanks.mData = {{"", ""}, {"lines", "\n\n"}};
    for (PresetData written : {PresetData(), PresetTest::MakeFullPreset(), blanks})
    {
        const std::string text = Quenmar::JuceQuenmarLib::WritePresetArchiveText(written);
        std::istringstream stream(text);
        PresetData boostRead;
        {
            boost::archive::text_iarchive archive(stream);
            EXPECT_EQ(archive.get_library_version(), boost::archive::library_version_type(10));
            archive >> boostRead;
        }
        ExpectSameId(boostRead.mId, written.mId);
        EXPECT_EQ(boostRead.mParams, written.mParams);
        EXPECT_EQ(boostRead.mData, written.mData);
        ASSERT_EQ(boostRead.mChildren.size(), written.mChildren.size());
        for (std::size_t i = 0; i < written.mChildren.size(); ++i)
        {
            ExpectSameId(boostRead.mChildren[i], written.mChildren[i]);
        }
        ASSERT_EQ(boostRead.mChildGroups.size(), written.mChildGroups.size());
        for (std::size_t g = 0; g < written.mChildGroups.size(); ++g)
        {
            ASSERT_EQ(boostRead.mChildGroups[g].size(), written.mChildGroups[g].size());
            for (std::size_t i = 0; i < written.mChildGroups[g].size(); ++i)
            {
                ExpectSameId(boostRead.mChildGroups[g][i], written.mChildGroups[g][i]);
            }
        }
        // Boost stops right after the last value: only the line feed is left.
        std::string rest{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        EXPECT_EQ(rest, "\n");
    }
}

TEST(PresetArchiveBoostCrossCheck, BoostReadsTheSideFileRecord)
{
    std::ostringstream out;
    PresetDataFactoryModified record;
    record.mIsFavorite = true;
    Quenmar::JuceQuenmarLib::WriteFactoryModifiedArchive(out, record);
    std::istringstream in(out.str());
    PresetDataFactoryModified boostRead;
    boost::archive::text_iarchive archive(in);
    archive >> boostRead;
    EXPECT_TRUE(boostRead.mIsFavorite);
}
