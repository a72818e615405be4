// The MSEG panel manager built from its description: which parameter changes
// switch its two panels, and the descriptions it refuses.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/MsegPanelManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr int kSelector = 10;
constexpr int kSwitch1 = 11;
constexpr int kSwitch2 = 12;
constexpr int kSwitch3 = 13;
constexpr const char* kBinding = R"(<multiple_params param="selector"/><multiple_params param="sw1"/>
    <multiple_params param="sw2"/><multiple_params param="sw3"/>)";
constexpr const char* kChildren =
    R"(<panel name="p0"/><presets name="pr0"/><panel name="p1"/><presets name="pr1"/>)";

class MsegPanelManagerTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    MsegPanelManagerTest()
    {
        mModel.Float(kSelector, "selector", 0.0f).items = {"none", "env1", "env2", "env3"};
        mModel.Float(kSwitch1, "sw1", 0.0f);
        mModel.Float(kSwitch2, "sw2", 0.0f);
        mModel.Float(kSwitch3, "sw3", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        // The panels are found by name under the root, not in the registry.
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        SmartComponent* holder = mRoot->AddSmartChild(std::make_unique<SmartComponent>("holder"));
        for (const char* name : {"p0", "p1", "pr0", "pr1", "p2"})
        {
            mComponents.push_back(holder->AddSmartChild(std::make_unique<SmartComponent>(name)));
            mComponents.back()->setVisible(true);
        }
    }
    ~MsegPanelManagerTest() override { mAction.reset(); }

    MsegPanelManager& Build(const std::string& children = kChildren, const std::string& binding = kBinding,
                            const std::string& count = "3")
    {
        Node& element = Parse("<msegpanelmanager nb-envs=\"" + count + "\">" + binding + children +
                              "</msegpanelmanager>");
        mAction = mBuilder.CreateAction(element, "msegpanelmanager", "mseg");
        auto* manager = dynamic_cast<MsegPanelManager*>(mAction.get());
        if (manager == nullptr)
            throw std::runtime_error("no panel manager");
        manager->onAllGUILoaded();
        return *manager;
    }
    /// Visibility of p0, p1, pr0, pr1.
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (std::size_t index = 0; index < 4; ++index)
            shown.push_back(mComponents[index] != nullptr && mComponents[index]->isVisible());
        return shown;
    }

    ParamModel mModel;
    std::vector<SmartComponent*> mComponents;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(MsegPanelManagerTest, OnlyTheSelectedEnvelopesSwitchChangesThePanels)
{
    Build();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
    mModel.ChangeIndex(kSelector, 2);
    mModel.Change(kSwitch1, 1.0f);
    mModel.Change(kSwitch3, 1.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
    mModel.Change(kSwitch2, 1.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
    mModel.Change(kSwitch2, 0.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
    // Selecting another envelope shows its switch at once.
    mModel.ChangeIndex(kSelector, 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(MsegPanelManagerTest, WithOnePanelNothingIsShownOrHidden)
{
    Build(R"(<panel name="p0"/>)");
    mModel.ChangeIndex(kSelector, 1);
    mModel.Change(kSwitch1, 1.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(MsegPanelManagerTest, APanelThatGoesAwayStopsTheSwitching)
{
    Build();
    mRoot->TakeChild("p1", true).reset();
    mComponents[1] = nullptr;
    mModel.ChangeIndex(kSelector, 1);
    mModel.Change(kSwitch1, 1.0f);
    EXPECT_TRUE(mComponents[0]->isVisible());
}

TEST_F(MsegPanelManagerTest, RefusesDescriptionsItCannotFollow)
{
    const struct
    {
        std::string children;
        std::string count;
        std::string error;
    } cases[] = {
        {kChildren, "2", "[Envelope Panel Manager] Wrong number of parameters, expected : 3, actual : 4"},
        {kChildren, "-1", "[Envelope Panel Manager] Wrong number of parameters, expected : 0, actual : 4"},
        {R"(<panel name="ghost"/>)", "3", "[Mseg Panel Manager] Component ghost does not exist."},
        {R"(<panel name="p0"/><panel name="p1"/><panel name="p2"/>)", "3",
         "[Envelope Panel Manager] Trying to have more than 2 panels."},
        {R"(<presets name="p0"/><presets name="p1"/><presets name="p2"/>)", "3",
         "[Envelope Panel Manager] Trying to have more than 2 presets."},
        {R"(<panel/>)", "3", "Attribute (name) required not defined"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.children, kBinding, entry.count); }),
                    ::testing::StartsWith(entry.error))
            << entry.children << " nb-envs " << entry.count;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
