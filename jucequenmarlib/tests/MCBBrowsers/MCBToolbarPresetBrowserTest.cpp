// The toolbar's preset browser built from its description over the real
// preset browser controller and a fresh database: the presets by type in
// columns, and a click on one that makes it current and asks for its load.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../PresetBrowser/BrowserControllerFixture.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "widgets/mcb/MCBBrowserItem.h"
#include "widgets/mcb/MCBBrowserListContainer.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/ToolbarBrowser/MCBToolbarPresetBrowser.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using NameSignal = boost::signals2::signal<void(const std::string&)>;

constexpr const char* kDescription = R"(<root>
  <message-popup title="MessagePopup" x="0" y="0" w="300" h="160">
    <smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>
    <smartcomponent title="MessagePopup Message" x="10" y="34" w="280" h="30"/>
    <button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>
    <button title="MessagePopup Buttons 2" x="120" y="120" w="80" h="26"/>
  </message-popup>
  <MCBToolbarPresetBrowser title="presets" x="0" y="0" w="480" h="200" zoomable-component="zoom"
      list-container="lists" list-template="listTemplate" item-template="row" animation-duration-ms="0"
      close-on-click="false">
    <zoomablecomponent title="zoom" x="0" y="0" w="480" h="200" attached_comp="lists" zooming="false"
        scroll-x-on-drag="false">
      <smartcomponent title="lists" x="0" y="0" w="480" h="200" bg-color="0xFF1C1E22"/>
    </zoomablecomponent>
    <MCBBrowserlistcontainer title="listTemplate" x="0" y="0" w="160" h="200" bg-color="0xFF24272D"/>
    <MCBBrowsertextitem title="row" x="0" y="0" w="160" h="20" text-color="0xFFD0D4DA" bg-color="0xFF2A2E35"
        bg-active-color="0xFF3A6EA5" text-color-active="0xFFFFFFFF"/>
  </MCBToolbarPresetBrowser>
</root>)";

class MCBToolbarPresetBrowserTest : public PresetDatabaseTest::BrowserControllerFixture
{
protected:
    void SetUp() override
    {
        BrowserControllerFixture::SetUp();
        mManager.GetCurrentPreset().mId.mInstrumentId = PresetDatabaseTest::kProductInstrumentId;
        mRegistry.SetPresetManager(&mManager);
        mRegistry.SetParamControllerGenerator(&mParams);
        mRoot->setSize(500, 220);
    }
    void TearDown() override { mRoot->removeFromDesktop(); }

    /// `attributes`: more attributes of the browser's element.
    MCBToolbarPresetBrowser& Build(const std::string& attributes = {})
    {
        std::string description = kDescription;
        const std::string anchor = R"(close-on-click="false")";
        description.insert(description.find(anchor) + anchor.size(), " " + attributes);
        mText.assign(description.c_str(), description.c_str() + description.size() + 1);
        mDocument.parse<0>(mText.data());
        mBuilder.BuildComponentsNode(*mDocument.first_node(), *mRoot, 0);
        MCBToolbarPresetBrowser* browser = nullptr;
        for (juce::Component* child : mRoot->getChildren())
            if (auto* found = dynamic_cast<MCBToolbarPresetBrowser*>(child))
                browser = found;
        if (browser == nullptr)
            throw std::runtime_error("no toolbar browser");
        mRoot->setOpaque(true);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        browser->InitAfterAllGUILoaded();
        DeclarativeUI::SignalSlotEntry entry;
        if (browser->GetSignal("ItemPathChanged", entry))
            boost::any_cast<NameSignal*>(entry.mValue)
                ->connect([this](const std::string& path) { mPaths.push_back(path); });
        return *browser;
    }

    static std::vector<std::string> Rows(const MCBBrowserListContainer& list)
    {
        std::vector<std::string> texts;
        for (long row = 0; row < list.GetRowCount(); ++row)
            if (const auto* item = dynamic_cast<const MCBBrowserItem*>(list.GetRow(row)))
                texts.push_back(item->GetItemText());
        return texts;
    }
    static void Click(MCBBrowserListContainer& list, long row)
    {
        IMCBBrowserItem* item = list.GetRow(row);
        ASSERT_NE(item, nullptr);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 5.0f;
        spec.mY = spec.mMouseDownY = 5.0f;
        spec.mEventComponent = item;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
        item->mouseDown(event);
        item->mouseUp(event);
    }

    ParamModel mParams;
    DeclarativeUI::SShared mRegistry;
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot =
        std::make_unique<DeclarativeUI::SmartComponent>("root");
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    std::vector<std::string> mPaths;
};

TEST_F(MCBToolbarPresetBrowserTest, ListsThePresetsByTypeAndAClickLoadsOne)
{
    MCBToolbarPresetBrowser& browser = Build();
    ASSERT_FALSE(browser.GetLists().empty());
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("All", "Bass", "Keys", "Lead", "Pad"));

    Click(*browser.GetLists()[0], 4);
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Basalt Pad", "Flux's Pad"));
    Click(*browser.GetLists()[1], 0);
    const std::string path = FileOf("Voltage Garden", "Basalt Pad", true).generic_string();
    EXPECT_EQ(mController.GetModel().GetCurrentPresetPath(), path);
    ASSERT_EQ(mRequests.size(), 1u) << "the choice is loaded once";
    EXPECT_EQ(mRequests.back().mPath, path);
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
    EXPECT_THAT(mPaths, Contains(::testing::HasSubstr("Basalt Pad")));
    // Once loaded, the preset is found again in its type's column at the next showing.
    mManager.GetCurrentPreset().mId.mName = "Basalt Pad";
    browser.Show();
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("All", "Bass", "Keys", "Lead", "Pad"));
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_EQ(browser.GetLists()[0]->GetSelectedRow(), 4);
    EXPECT_EQ(browser.GetLists()[1]->GetSelectedRow(), 0);
    EXPECT_EQ(browser.GetToolbarModel().GetCurrentColumn(), "Pad");
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "mcb-toolbar-presets.png");
}

TEST_F(MCBToolbarPresetBrowserTest, AChosenPresetIsShownInThePresetToolbarOnceItIsCurrent)
{
    /// Records the model's current preset each time it is asked to show it.
    class ShowingToolbar : public IBrowserToolbar
    {
    public:
        explicit ShowingToolbar(const PresetBrowserController& controller) : mController(controller) {}
        bool IsPresetListShown() const override { return false; }
        void ShowModelsCurrentPreset() override
        {
            mShown.push_back(mController.GetModel().GetCurrentPresetPath());
        }
        const PresetBrowserController& mController;
        std::vector<std::string> mShown;
    } toolbar(mController);
    mController.SetToolbarBrowser(&toolbar);
    struct Forget
    {
        ~Forget() { controller.ForgetToolbarBrowser(&toolbar); }
        PresetBrowserController& controller;
        const IBrowserToolbar& toolbar;
    } forget{mController, toolbar};

    MCBToolbarPresetBrowser& browser = Build();
    Click(*browser.GetLists()[0], 4);
    EXPECT_TRUE(toolbar.mShown.empty()) << "a type folder is no preset";
    ASSERT_GE(browser.GetLists().size(), 2u);
    Click(*browser.GetLists()[1], 0);
    const std::string path = FileOf("Voltage Garden", "Basalt Pad", true).generic_string();
    ASSERT_FALSE(toolbar.mShown.empty());
    EXPECT_THAT(toolbar.mShown, ::testing::Each(path));
}

/// With pre-selection on (the default) and off.
class MCBToolbarPresetBrowserChoiceTest : public MCBToolbarPresetBrowserTest,
                                          public ::testing::WithParamInterface<bool>
{
};

// A chosen preset is the row chosen in every list, also when the choice
// refills the "Filter" column or takes it away and the entries move up.
TEST_P(MCBToolbarPresetBrowserChoiceTest, TheChosenPresetsRowsStayChosenAsTheFilterColumnChanges)
{
    // Two types are a filter: the browser opens with its "Filter" column.
    mController.GetTypesFilter().SetSelectedNames({"Keys", "Pad"}, false);
    mController.RefreshPresetList(true, true);
    MCBToolbarPresetBrowser& browser = Build(GetParam() ? "" : R"(pre-selection="false")");
    ASSERT_FALSE(browser.GetLists().empty());
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("All", "Filter", "Bass", "Keys", "Lead", "Pad"));

    const struct
    {
        long mEntry;
        long mPreset;
        std::vector<std::string> mEntries;
        long mEntryAfter;
    } choices[] = {
        // A type while the filter stays: the "Filter" column is refilled in place.
        {3, 0, {"All", "Filter", "Bass", "Keys", "Lead", "Pad"}, 3},
        // "All" clears the filters: the "Filter" column goes, the entries move up.
        {0, 1, {"All", "Bass", "Keys", "Lead", "Pad"}, 0},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE("entry " + std::to_string(choice.mEntry));
        Click(*browser.GetLists()[0], choice.mEntry);
        ASSERT_GE(browser.GetLists().size(), 2u);
        const std::vector<std::string> presets = Rows(*browser.GetLists()[1]);
        ASSERT_GT(presets.size(), static_cast<std::size_t>(choice.mPreset));
        Click(*browser.GetLists()[1], choice.mPreset);
        ASSERT_GE(browser.GetLists().size(), 2u);
        EXPECT_EQ(Rows(*browser.GetLists()[0]), choice.mEntries);
        EXPECT_EQ(Rows(*browser.GetLists()[1]), presets);
        for (const auto& [list, row] :
             {std::pair<std::size_t, long>{0, choice.mEntryAfter}, {1, choice.mPreset}})
        {
            EXPECT_EQ(browser.GetLists()[list]->GetSelectedRow(), row) << "list " << list;
            EXPECT_EQ(browser.GetLists()[list]->GetPreSelectedRow(), row) << "list " << list;
            const IMCBBrowserItem* chosen = browser.GetLists()[list]->GetRow(row);
            ASSERT_NE(chosen, nullptr);
            EXPECT_TRUE(chosen->IsSelected()) << "list " << list;
        }
        EXPECT_EQ(mController.GetModel().GetCurrentPresetPath(), mRequests.back().mPath);
    }
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()),
            GetParam() ? "mcb-toolbar-choice.png" : "mcb-toolbar-choice-no-pre-selection.png");
}

INSTANTIATE_TEST_SUITE_P(PreSelection, MCBToolbarPresetBrowserChoiceTest, ::testing::Bool());

TEST_F(MCBToolbarPresetBrowserTest, WithoutThePresetManagerTheCreationFails)
{
    mRegistry.SetPresetManager(nullptr);
    EXPECT_THROW(Build(), CException);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
