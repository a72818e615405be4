// The envelope panel manager and the envelope tabbed group on a parameter
// model and real panels under the root: which panel or tab each parameter
// change shows, and the descriptions they refuse.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/EnvelopePanelManager.h"
#include "actions/EnvelopeTabbedGroup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using ::testing::StartsWith;

constexpr int kSelector = 1;
constexpr int kType1 = 2;
constexpr int kType2 = 3;
constexpr int kSync = 4;
const char* const kPanels = R"(<multiple_params param="selector"/><multiple_params param="type1"/>
    <multiple_params param="type2"/><panel name="c0"/><panel name="c1"/><panel name="c2"/>)";
const char* const kTabs = R"(<envelope component="c0"/><envelope component="c1"/><envelope component="c2"/>
    <envelope component="c3"/><envelope component="c4"/>)";

class EnvelopePanelManagerTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    EnvelopePanelManagerTest()
    {
        mModel.Float(kSelector, "selector", 0.0f).items = {"none", "env1", "env2"};
        mModel.Float(kType1, "type1", 0.0f).items = {"adsr", "mseg", "curve"};
        mModel.Float(kType2, "type2", 0.0f).items = {"adsr", "mseg", "curve"};
        mModel.Float(kSync, "sync", 0.0f);
        mModel.Float(5, "tab", 0.0f).items = {"a", "b", "c", "d"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        SmartComponent* holder = mRoot->AddSmartChild(std::make_unique<SmartComponent>("holder"));
        for (int index = 0; index < 5; ++index)
            holder->AddSmartChild(std::make_unique<SmartComponent>("c" + std::to_string(index)))
                ->setVisible(true);
    }
    ~EnvelopePanelManagerTest() override { mAction.reset(); }

    template <class Action> Action& Build(const std::string& tag, const std::string& text)
    {
        mAction = mBuilder.CreateAction(Parse(text), tag, "env");
        auto* action = dynamic_cast<Action*>(mAction.get());
        if (action == nullptr)
            throw std::runtime_error("not the expected action");
        action->onAllGUILoaded();
        return *action;
    }
    /// The visible ones of c0 ... c(count-1), as "0110".
    std::string Shown(int count) const
    {
        std::string shown;
        for (int index = 0; index < count; ++index)
            shown += mRoot->FindChild("c" + std::to_string(index), true)->isVisible() ? '1' : '0';
        return shown;
    }

    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(EnvelopePanelManagerTest, TheSelectedEnvelopesTypeChoosesThePanel)
{
    Build<EnvelopePanelManager>("envelopepanelmanager", "<envelopepanelmanager nb-env=\"2\">" +
                                                            std::string(kPanels) + "</envelopepanelmanager>");
    mModel.ChangeIndex(kType2, 2);
    mModel.ChangeIndex(kSelector, 2);
    EXPECT_EQ(Shown(3), "001");
    // The other envelope's type changes nothing.
    mModel.ChangeIndex(kType1, 1);
    EXPECT_EQ(Shown(3), "001");
    mModel.ChangeIndex(kType2, 0);
    EXPECT_EQ(Shown(3), "100");
    mModel.ChangeIndex(kSelector, 1);
    EXPECT_EQ(Shown(3), "010");
    // No envelope selected: what is shown stays.
    mModel.ChangeIndex(kSelector, 0);
    EXPECT_EQ(Shown(3), "010");
}

TEST_F(EnvelopePanelManagerTest, TheTabFollowsTheSelectorAndTheSync)
{
    Build<EnvelopeTabbedGroup>("env_tabbed_group",
                               R"(<env_tabbed_group synced-param="0"><multiple_params param="tab"/>)" +
                                   std::string(kTabs) + "</env_tabbed_group>");
    mModel.ChangeIndex(5, 1);
    EXPECT_EQ(Shown(3), "010");
    mModel.ChangeIndex(5, 3);
    EXPECT_EQ(Shown(3), "000");
    auto& synced = Build<EnvelopeTabbedGroup>(
        "env_tabbed_group",
        R"(<env_tabbed_group><multiple_params param="tab"/><multiple_params param="sync"/>)" +
            std::string(kTabs) + "</env_tabbed_group>");
    mModel.Change(kSync, 1.0f);
    mModel.ChangeIndex(5, 2);
    EXPECT_EQ(Shown(4), "0001");
    EXPECT_EQ(synced.GetShownTab(), 3);
    mModel.Change(kSync, 0.0f);
    EXPECT_EQ(Shown(4), "0010");
    mModel.ChangeIndex(5, 0);
    mModel.Change(kSync, 1.0f);
    EXPECT_EQ(Shown(4), "1000");
}

TEST_F(EnvelopePanelManagerTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string tag;
        std::string text;
        std::string error;
    } cases[] = {
        {"envelopepanelmanager",
         R"(<envelopepanelmanager nb-env="3"><multiple_params param="selector"/></envelopepanelmanager>)",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 4, actual : 1"},
        {"envelopepanelmanager",
         "<envelopepanelmanager nb-env=\"2\">" + std::string(kPanels) +
             "<panel name=\"c3\"/></envelopepanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {"envelopepanelmanager",
         R"(<envelopepanelmanager nb-env="0"><multiple_params param="selector"/><panel name="ghost"/></envelopepanelmanager>)",
         "[Env Panel Manager] Component ghost does not "
         "exist.(jucequenmarlib/src/actions/EnvelopePanelManager.cpp:"},
        {"env_tabbed_group", R"(<env_tabbed_group><multiple_params param="tab"/></env_tabbed_group>)",
         "[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"
         "(jucequenmarlib/src/actions/EnvelopeTabbedGroup.cpp:"},
        {"env_tabbed_group",
         R"(<env_tabbed_group synced-param="false"><multiple_params param="tab"/><multiple_params param="sync"/></env_tabbed_group>)",
         "[Envelope tabbed group] Wrong number of parameters, expected : 1, actual : 2"},
        {"env_tabbed_group",
         R"(<env_tabbed_group synced-param="0"><multiple_params param="tab"/><envelope component="ghost"/></env_tabbed_group>)",
         "[EnvTabbedGroup] Component ghost does not "
         "exist.(jucequenmarlib/src/actions/EnvelopeTabbedGroup.cpp:"},
        // Every tab it switches must exist.
        {"env_tabbed_group",
         R"(<env_tabbed_group synced-param="0"><multiple_params param="tab"/><envelope component="c0"/></env_tabbed_group>)",
         "[Envelope tabbed group] env needs 3 envelopes, has 1"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { mBuilder.CreateAction(Parse(entry.text), entry.tag, "env"); }),
                    StartsWith(entry.error))
            << entry.text;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
