// The module manager: modules placed side by side by their slots, a module
// in at most one slot, and the single-module case that has no step count
// of its own to divide by.

#include <gtest/gtest.h>

#include <cmath>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/cables/ModuleManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class ModuleManagerTest : public ButtonFixture
{
protected:
    ModuleManager& BuildManager(int modules, const std::string& extra = {})
    {
        std::string xml = "<components><modulemanager title=\"Slots\" x=\"0\" y=\"0\" w=\"400\" h=\"100\" " +
                          extra + "><multiple_params param=\"1\"/><multiple_params param=\"2\"/>";
        for (int module = 0; module < modules; ++module)
            xml += "<smartcomponent title=\"M" + std::to_string(module) +
                   "\" x=\"50\" y=\"5\" w=\"150\" h=\"90\"/>";
        xml += "</modulemanager></components>";
        mBuilder.BuildComponentsNode(Parse(xml), *mRoot, 0);
        auto& manager = dynamic_cast<ModuleManager&>(*mRoot->FindChild("Slots", false));
        mSignal = manager.GetSignalsPart();
        return manager;
    }

    DeclarativeUI::SmartComponent& Module(int index)
    {
        return *mRoot->FindChild("M" + std::to_string(index), true);
    }

    DeclarativeUI::Signals* mSignal = nullptr;
};

TEST_F(ModuleManagerTest, SlotsPlaceModulesAndAModuleLeavesItsFormerSlot)
{
    mModel.Discrete(1, 3, 0.0f);
    mModel.Discrete(2, 3, 1.0f);
    ModuleManager& manager = BuildManager(3);
    std::vector<std::pair<int, int>> changes;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(manager.GetSignal("ModuleChanged", entry));
    boost::any_cast<ModuleManager::ModuleChangedSignal*>(entry.mValue)
        ->connect([&](int module, int shown) { changes.emplace_back(module, shown); });
    EXPECT_FALSE(Module(0).isVisible()) << "step 0 is the empty index";
    EXPECT_TRUE(Module(2).isVisible());
    // Slot 0 takes module 2 from slot 1, which is emptied (value 0).
    mModel.Change(1, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[1 + 1].value, 0.0f);
    EXPECT_EQ(Module(2).getX(), 0);
    mModel.Change(2, 0.5f);
    EXPECT_EQ(Module(1).getX(), 200) << "slot 1 starts half way";
    // Emptying a slot hides its module and says so.
    changes.clear();
    mModel.Change(2, 0.0f);
    EXPECT_FALSE(Module(1).isVisible());
    EXPECT_EQ(changes.front(), (std::pair<int, int>{1, 0}));
    // A step past the last module is ignored.
    mModel.Discrete(1, 5, 0.0f);
    mModel.Change(1, 1.0f);
    EXPECT_TRUE(Module(2).isVisible());
}

TEST_F(ModuleManagerTest, ASingleModuleNeverWritesAnInvalidValue)
{
    // Slot 1 holds the only module; slot 0 (empty, step 1) takes it.
    mModel.Discrete(1, 2, 1.0f);
    mModel.Discrete(2, 2, 0.0f);
    BuildManager(1, "empty-index=\"1\"");
    mModel.Change(1, 0.0f);
    for (int id : {1, 2})
        EXPECT_TRUE(std::isfinite(mModel.mParams[id].value)) << id;
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 1.0f) << "the other slot emptied to its own empty step";
}

TEST_F(ModuleManagerTest, FewerThanTwoSlotsIsADescriptionError)
{
    mModel.Discrete(1, 3);
    EXPECT_NE(BuildError("<modulemanager param=\"1\"/>").find("must contain at least two modules"),
              std::string::npos);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
