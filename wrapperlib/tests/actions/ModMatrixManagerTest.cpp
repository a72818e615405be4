#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ModMatrixManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

constexpr uint32_t kSources = 4;
constexpr uint32_t kDestinations = 3;
constexpr uint32_t kRows = 2;
constexpr uint32_t kColumns = 2;

class ModMatrixManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (uint32_t d = 0; d < kDestinations; ++d)
            for (uint32_t s = 0; s < kSources; ++s)
            {
                const uint32_t index =
                    mInstrument.AddFloat("Amount_" + std::to_string(s) + "_" + std::to_string(d), 0.5f);
                mInstrument.Mutable(index).SetFlag(ParamFlags::kSavedInPreset, false);
                if (s == 0 && d == 0)
                    mFirstAmount = MakeParamId(0, index);
            }
        for (uint32_t r = 0; r < kRows; ++r)
            mRowSelectors.push_back(MakeParamId(0, mInstrument.AddFloat("Src" + std::to_string(r))));
        for (uint32_t c = 0; c < kColumns; ++c)
            mColumnSelectors.push_back(MakeParamId(0, mInstrument.AddFloat("Dest" + std::to_string(c))));
        for (uint32_t i = 0; i < kRows * kColumns; ++i)
            mGuiAmounts.push_back(
                MakeParamId(0, mInstrument.AddMapped("Gui" + std::to_string(i), -1.0f, 1.0f)));
        mSavedAmount = MakeParamId(0, mInstrument.AddFloat("Saved", 0.5f));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    std::unique_ptr<ModMatrixManager>
    Create(const std::string& attributes = "nb-rows='2' nb-cols='2' engine-src='4' "
                                           "engine-dest='3'",
           const std::string& children = "<gui_amounts param='Gui0' nb_amounts='4'/>")
    {
        XmlFixture fixture("<modmatrixmanager " + attributes +
                           "><first_amount param='Amount_0_0'/><first_gui_src param='Src0'/>"
                           "<first_gui_dest param='Dest0'/>" +
                           children + "</modmatrixmanager>");
        ActionRegistry registry = MakeRegistry();
        return ModMatrixManager::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry);
    }

    ParamId Amount(uint32_t s, uint32_t d) const { return mFirstAmount + d * kSources + s; }
    /// The selector value that selects index (none for -1) among count entries.
    static float Select(int index, uint32_t count)
    {
        return (static_cast<float>(index + 1) + 0.5f) / (count + 1);
    }
    /// The normalized user amount whose mapped value is x (mapping -1..1).
    static float Mapped(float x) { return (x + 1.0f) * 0.5f; }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mFirstAmount = 0, mSavedAmount = 0;
    std::vector<ParamId> mRowSelectors, mColumnSelectors, mGuiAmounts;
};

TEST_F(ModMatrixManagerTest, SelectorValues)
{
    const std::vector<std::pair<float, std::optional<uint32_t>>> cases = {
        {0.1f, std::nullopt}, {0.2f, 0u}, {0.39f, 0u}, {0.99f, 3u}, {1.0f, 3u}, {0.0f, std::nullopt}};
    for (const auto& [value, selection] : cases)
        EXPECT_EQ(ModMatrixManager::SelectionOf(value, 4), selection) << value;
}

TEST_F(ModMatrixManagerTest, AmountsRoutedTogetherAddUp)
{
    auto manager = Create();
    mFrontEnd.Edit(mGuiAmounts[0], Mapped(0.3f)); // (0, 0)
    mFrontEnd.Edit(mGuiAmounts[2], Mapped(0.4f)); // (1, 0)
    mFrontEnd.Edit(mRowSelectors[0], Select(2, kSources));
    mFrontEnd.Edit(mRowSelectors[1], Select(2, kSources));
    mFrontEnd.Edit(mColumnSelectors[0], Select(1, kDestinations));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(2, 1)), 0.85f);

    // Row 1 moves to source 3: source 2 keeps row 0's amount alone.
    mFrontEnd.Edit(mRowSelectors[1], Select(3, kSources));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(2, 1)), 0.65f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(3, 1)), 0.7f);

    // The last row on source 2 leaves: its pair goes back to 0.5.
    mFrontEnd.Edit(mRowSelectors[0], 0.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(2, 1)), 0.5f);
}

TEST_F(ModMatrixManagerTest, SumsSaturate)
{
    auto manager = Create();
    for (ParamId selector : mRowSelectors)
        mFrontEnd.Edit(selector, Select(0, kSources));
    for (ParamId selector : mColumnSelectors)
        mFrontEnd.Edit(selector, Select(0, kDestinations));
    for (ParamId amount : mGuiAmounts)
        mFrontEnd.Edit(amount, Mapped(0.375f)); // 4 x 0.375 = 1.5
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(0, 0)), 1.0f);
    for (ParamId amount : mGuiAmounts)
        mFrontEnd.Edit(amount, Mapped(-0.375f));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(0, 0)), 0.0f);
}

TEST_F(ModMatrixManagerTest, PresetLoadsRebuildTheWholeMatrix)
{
    auto manager = Create();
    mFrontEnd.Edit(Amount(3, 2), 0.9f);
    mFrontEnd.LoadPreset({{mRowSelectors[0], Select(1, kSources)},
                          {mColumnSelectors[1], Select(2, kDestinations)},
                          {mGuiAmounts[1], Mapped(-0.5f)}});
    // Nothing moved while the values arrived; the preset notification rebuilt it all.
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(1, 2)), 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(3, 2)), 0.5f);
    EXPECT_EQ(manager->GetGuiSrcSelections()[0], 1u);

    // Selector changes with origin 1 or 4 move nothing.
    mFrontEnd.Edit(mRowSelectors[0], Select(3, kSources), 1);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(Amount(1, 2)), 0.25f);
    EXPECT_EQ(manager->GetGuiSrcSelections()[0], 1u);
}

TEST_F(ModMatrixManagerTest, RunsArePlacedRowByRow)
{
    auto manager =
        Create("nb-rows='3' nb-cols='4' engine-src='4' engine-dest='3'",
               "<gui_amounts param='Gui0' nb_amounts='3'/><gui_amounts param='Amount_0_1' nb_amounts='3'/>");
    const auto& positions = manager->GetAmountPositions();
    EXPECT_EQ(positions.at(mGuiAmounts[0]), std::make_pair(0u, 0u));
    EXPECT_EQ(positions.at(mGuiAmounts[2]), std::make_pair(0u, 2u));
    EXPECT_EQ(positions.at(Amount(0, 1)), std::make_pair(1u, 3u));
    EXPECT_EQ(positions.at(Amount(1, 1)), std::make_pair(2u, 0u));
    EXPECT_EQ(positions.at(Amount(2, 1)), std::make_pair(2u, 1u));
}

TEST_F(ModMatrixManagerTest, EngineAmountIds)
{
    auto manager = Create();
    EXPECT_EQ(manager->GetEngineAmountParamId(3, 2), Amount(3, 2));
    EXPECT_THAT(ThrownText([&] { manager->GetEngineAmountParamId(4, 0); }),
                StartsWith("[ModMatrixManager] out of range src index."));
    EXPECT_THAT(ThrownText([&] { manager->GetEngineAmountParamId(0, 3); }),
                StartsWith("[ModMatrixManager] out of range dest index."));
}

TEST_F(ModMatrixManagerTest, CreationErrors)
{
    const std::string sizes = "nb-rows='2' nb-cols='2' engine-src='4' engine-dest='3'";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<modmatrixmanager " + sizes + "/>", "[ModMatrixManager] node first_amount missing"},
        {"<modmatrixmanager " + sizes + "><first_amount param='Amount_0_0'/></modmatrixmanager>",
         "[ModMatrixManager] node first_gui_src missing"},
        {"<modmatrixmanager " + sizes +
             "><first_amount param='Amount_0_0'/><first_gui_src param='Src0'/>"
             "</modmatrixmanager>",
         "[ModMatrixManager] node first_gui_dest missing"},
        {"<modmatrixmanager " + sizes +
             "><first_amount param='Amount_0_0'/><first_gui_src param='Src0'/>"
             "<first_gui_dest param='Dest0'/></modmatrixmanager>",
         "[ModMatrixManager] must declare at least one gui_amounts node"},
        {"<modmatrixmanager " + sizes +
             "><first_amount/><first_gui_src param='Src0'/><first_gui_dest "
             "param='Dest0'/></modmatrixmanager>",
         "Attribute (param) required not defined"},
        {"<modmatrixmanager nb-rows='2'/>", "Attribute (nb-cols) required not defined"},
        {"<modmatrixmanager nb-rows='-1' nb-cols='2' engine-src='4' engine-dest='3'/>",
         "attribute nb-rows too small"},
        {"<modmatrixmanager nb-rows='100000' nb-cols='2' engine-src='4' engine-dest='3'/>",
         "attribute nb-rows too big"},
    };
    for (const auto& [xml, error] : cases)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        EXPECT_THAT(
            ThrownText(
                [&]
                { ModMatrixManager::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry); }),
            StartsWith(error))
            << xml;
    }

    // An engine amount saved in presets.
    mInstrument.Mutable(GetInSlotParamIdx(Amount(2, 2))).SetFlag(ParamFlags::kSavedInPreset, true);
    EXPECT_THAT(ThrownText([&] { Create(); }),
                StartsWith("[ModMatrixManager] engine amounts parameter must not be saved in preset. Use "
                           "notsedmodified=1"));
    EXPECT_EQ(mFrontEnd.mPresets.ListenerCount(), 0u);
    mInstrument.Mutable(GetInSlotParamIdx(Amount(2, 2))).SetFlag(ParamFlags::kSavedInPreset, false);
}

} // namespace
