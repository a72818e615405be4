// The toolbar browser over the real preset browser controller and a fresh
// database filled from a small table of preset files.
#include "PresetBrowser/ToolbarBrowser/MCBControllerPresetSource.h"
#include "../PresetBrowser/BrowserControllerFixture.h"
#include "MCBTestTree.h"
#include "../Preset/QuietPresetManager.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

class NullOutput : public MCBBrowserModel::Output
{
public:
    void EmitSignal(const std::string&, const std::string&) override {}
    void WriteParam(Param, const std::string&) override {}
    void Close() override {}
};

class MCBControllerPresetSourceTest : public PresetDatabaseTest::BrowserControllerFixture
{
protected:
    MCBControllerPresetSourceTest() : mSource(mManager) {}

    std::unique_ptr<MCBToolbarBrowserModel> Make()
    {
        mManager.GetCurrentPreset().mId.mInstrumentId = kProductInstrumentId;
        auto model = std::make_unique<MCBToolbarBrowserModel>(MCBBrowserModel::Options{}, mOutput, mSource,
                                                              std::vector<std::string>{});
        model->RefreshData();
        return model;
    }

    MCBControllerPresetSource mSource;
    NullOutput mOutput;
};

TEST_F(MCBControllerPresetSourceTest, ListsThePresetsByTypeAndMakesTheChoiceCurrent)
{
    auto model = Make();
    ASSERT_NE(model->GetRoot(), nullptr);
    EXPECT_EQ(Dump(*model->GetRoot()),
              "All{Amber Bass,Basalt Pad,Cobalt Lead,Drift Bass,Ember Keys,Flux's Pad},"
              "Bass{Amber Bass,Drift Bass},Keys{Ember Keys},Lead{Cobalt Lead},"
              "Pad{Basalt Pad,Flux's Pad}");

    model->SelectNode(model->GetRoot()->FindNode("Pad/Basalt Pad"), false);
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
    EXPECT_EQ(mController.GetModel().GetCurrentPresetPath(),
              FileOf("Voltage Garden", "Basalt Pad", true).generic_string());
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Basalt Pad", "Flux's Pad"}));

    // From "All" the type filter goes again.
    model->SelectNode(model->GetRoot()->FindNode("All/Ember Keys"), false);
    EXPECT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty());
    EXPECT_EQ(mController.GetModel().GetCurrentPresetPath(),
              FileOf("My Bank", "Ember Keys", false).generic_string());
}

TEST_F(MCBControllerPresetSourceTest, AFreshSoundListsThisInstrumentsPresets)
{
    // A new instance plays a sound that no file gave: it names no instrument.
    mManager.GetCurrentPreset().mId.mInstrumentId = 0;
    const MCBPresetTree::Query query = mSource.GetQuery();
    EXPECT_EQ(query.mInstrumentId, kProductInstrumentId);
    EXPECT_EQ(mSource.GetPresets(query.mMode, query.mInstrumentId).size(), 6u);
}

TEST_F(MCBControllerPresetSourceTest, BackToPlainBrowsingAPathThatIsNotListedLeavesNoRowSelected)
{
    const std::string listed = FileOf("Voltage Garden", "Basalt Pad", true).generic_string();
    mSource.ClearFiltersAndSelect(listed);
    ASSERT_EQ(mController.GetModel().GetCurrentPresetPath(), listed);
    ASSERT_GE(mController.GetModel().GetCurrentRow(), 0);
    mSource.ClearFiltersAndSelect(FileOf("Voltage Garden", "Gone", true).generic_string());
    EXPECT_EQ(mController.GetModel().GetCurrentPresetPath(), "");
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), -1);
    EXPECT_TRUE(mController.GetModel().mSelectedRows.empty());
}

TEST_F(MCBControllerPresetSourceTest, WithoutAControllerItThrows)
{
    JuceQuenmarLib::Testing::QuietPresetManager alone;
    MCBControllerPresetSource source(alone);
    EXPECT_THROW(source.GetQuery(), std::runtime_error);
    EXPECT_THROW(source.GetResults(), std::runtime_error);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
