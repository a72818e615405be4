#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quenmar::WrapperLib;

// Older description versions travel with the preset descriptor, so values
// saved by an older instrument version are converted when they load.
TEST(PresetVersionedValues, MappingsOfEachVersionReachThePresetDescriptor)
{
    ParamDescriptor descriptor;
    descriptor.mName = "Cutoff";
    descriptor.mVersionedMappings.emplace_back(DescriptionVersion{1, 0, 0},
                                               ParamDescriptor::Mapping(0.0f, 100.0f, 0, 1.0f));
    descriptor.mVersionedMappings.emplace_back(DescriptionVersion{2, 1, 0},
                                               ParamDescriptor::Mapping(0.0f, 200.0f, 1, 1.0f));
    const auto desc = ToPresetParamDesc(descriptor);
    ASSERT_EQ(desc.mVersionedEntries.size(), 2u);
    EXPECT_EQ(desc.mVersionedEntries[1].mVersion, (std::array<std::int32_t, 3>{2, 1, 0}));
    ASSERT_NE(desc.mVersionedEntries[1].mMapping, nullptr);
    EXPECT_DOUBLE_EQ(desc.mVersionedEntries[1].mMapping->GetMaximum(), 200.0);
    const double plain = desc.mVersionedEntries[1].mMapping->NormalizedToValue(0.5);
    EXPECT_NEAR(desc.mVersionedEntries[1].mMapping->ValueToNormalized(plain), 0.5, 1e-5);
}

TEST(PresetVersionedValues, ItemListsOfEachVersionReachThePresetDescriptor)
{
    ItemList oldList;
    oldList.mItems = {"Saw", "Square"};
    ItemList newList;
    newList.mItems = {"Square", "Saw", "Sine"};
    ParamDescriptor descriptor;
    descriptor.mName = "Wave";
    descriptor.mVersionedItemLists = {{DescriptionVersion{1, 0, 0}, &oldList},
                                      {DescriptionVersion{3, 0, 0}, &newList}};
    const auto desc = ToPresetParamDesc(descriptor);
    ASSERT_EQ(desc.mVersionedEntries.size(), 2u);
    EXPECT_EQ(desc.mVersionedEntries[0].mValueNames, oldList.mItems);
    EXPECT_EQ(desc.mVersionedEntries[1].mValueNames, newList.mItems);
    EXPECT_TRUE(ToPresetParamDesc(ParamDescriptor()).mVersionedEntries.empty());
}

} // namespace
