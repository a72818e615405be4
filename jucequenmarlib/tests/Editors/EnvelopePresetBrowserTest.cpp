// The envelope preset browser: a window of preset buttons scrolled over its
// slots, loads into the module its parameter selects as one undo step that
// announces itself, failures in the message pop-up, and its build errors.

#include <gmock/gmock.h>

#include "../LocalPresets/LocalPresetTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Undo/IUndoSystem.h"
#include "Undo/IUndoSystemGetter.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/localpresets/MsegPresetBrowser.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;

/// Transactions of recorded changes; undo and redo run them.
class FakeUndo : public IUndoSystem
{
public:
    struct Change
    {
        std::function<bool()> redo, undo;
    };
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& name) override
    {
        mCalls.push_back("change " + name);
        mChanges.push_back({std::move(redo), std::move(undo)});
    }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetCurrentIndex() const override { return 0; }
    int GetNumTransactions() const override { return 0; }
    std::string GetTransactionName(int) const override { return {}; }
    void Undo() override
    {
        for (auto change = mChanges.rbegin(); change != mChanges.rend(); ++change)
            change->undo();
    }
    bool CanUndo() const override { return !mChanges.empty(); }
    void Redo() override
    {
        for (Change& change : mChanges)
            change.redo();
    }
    bool CanRedo() const override { return !mChanges.empty(); }
    bool IsPerformingUndoRedo() const override { return false; }
    void Clear() override { mChanges.clear(); }
    void GoTo(int) override {}
    void BeginTransaction(const std::string& name, bool) override
    {
        mCalls.push_back("begin " + name);
        mOpen = true;
    }
    void EndTransaction(bool) override
    {
        mCalls.push_back("end");
        mOpen = false;
    }
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return false; }
    void SetTransactionUndoOrder(bool) override {}

    bool mOpen = false;
    std::vector<std::string> mCalls;
    std::vector<Change> mChanges;
};

/// The parameter model with the plug-in's undo history beside it.
class UndoableModel : public DeclarativeUI::IParameterControllerGenerator, public IUndoSystemGetter
{
public:
    explicit UndoableModel(LocalParamModel& model) : mModel(model) {}
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                          DeclarativeUI::IViewControlled* view) override
    {
        return mModel.CreateParamController(id, owner, view);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    void AddUndoSystemListener(IUndoSystem::Listener*) override {}
    void RemoveUndoSystemListener(IUndoSystem::Listener*) override {}
    IUndoSystem* GetUndoSystem() override { return &mUndo; }

    LocalParamModel& mModel;
    FakeUndo mUndo;
};

constexpr const char* kPopup = R"(<message-popup title="MessagePopup" x="0" y="0" w="300" h="160">
      <smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>
      <smartcomponent title="MessagePopup Message" x="10" y="40" w="280" h="40"/>
      <button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>
    </message-popup>)";

/// A browser of `presets` buttons over `slots` slots of 100 pixels after a 20-pixel scroll button.
std::string BrowserElement(int slots, int presets, const std::string& attributes, bool withScrolls = true)
{
    std::string text =
        R"(<msegpresetbrowser title="mseg" param="mode" x="0" y="0" w="400" h="40" )" + attributes + ">";
    if (withScrolls)
        text += R"(<button title="mseg_ScrollLeft" x="0" y="0" w="20" h="40"/>)"
                R"(<button title="mseg_ScrollRight" x="380" y="0" w="20" h="40"/>)";
    for (int slot = 1; slot <= slots; ++slot)
        text += R"(<smartcomponent title="mseg_Slot)" + std::to_string(slot) + R"(" x=")" +
                std::to_string(20 + (slot - 1) * 100) + R"(" y="5" w="96" h="30"/>)";
    for (int preset = 1; preset <= presets; ++preset)
        text += R"(<button title="mseg_Preset)" + std::to_string(preset) +
                R"(" x="0" y="0" w="10" h="10" bg-color="0xff305070"/>)";
    return text + "</msegpresetbrowser>";
}

class EnvelopePresetBrowserTest : public LocalPresetTest
{
protected:
    EnvelopePresetBrowserTest() { mRegistry.SetParamControllerGenerator(&mUndoable); }

    /// Writes the presets (each sets the target's two values to n / 10 and n / 20), builds the
    /// browser, the pop-up and the manager with its two targets, and finishes the build.
    MsegPresetBrowser& Browser(int slots, int presets, const std::string& attributes, int files = -1)
    {
        for (int n = 1; n <= (files < 0 ? presets : files); ++n)
            WriteFile("Factory/p" + std::to_string(n) + ".xx",
                      Preset("Factory", 2,
                             R"(<param id="0" value=")" + std::to_string(n / 10.0) +
                                 R"("/><param id="1" value=")" + std::to_string(n / 20.0) + R"("/>)"));
        BuildComponents("<components>" + BrowserElement(slots, presets, attributes) + kPopup +
                        "</components>");
        Build(R"(handler="mseg")", R"(<controlled-block><controlled name="A"/></controlled-block>)"
                                   R"(<controlled-block><controlled name="B"/></controlled-block>)");
        auto* browser = dynamic_cast<MsegPresetBrowser*>(mRoot->FindChild("mseg", false));
        if (browser == nullptr)
            throw std::runtime_error("no browser");
        browser->InitAfterAllGUILoaded();
        browser->UpdateViewFromModel(kMode);
        mConnection = SignalOfBrowser(*browser).connect([this] { ++mLoadedSignals; });
        return *browser;
    }

    static boost::signals2::signal<void()>& SignalOfBrowser(MsegPresetBrowser& browser)
    {
        DeclarativeUI::SignalSlotEntry entry;
        browser.GetSignal(MsegPresetBrowser::kPresetLoadedSignal, entry);
        return *boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue);
    }

    static void Click(DeclarativeUI::SmartComponent& button)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mY = spec.mMouseDownX = spec.mMouseDownY = 2.0f;
        spec.mEventComponent = &button;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
        button.SetSimulatedHover(true);
        button.mouseDown(event);
        button.mouseUp(event);
    }

    UndoableModel mUndoable{mModel};
    boost::signals2::scoped_connection mConnection;
    int mLoadedSignals = 0;
};

TEST_F(EnvelopePresetBrowserTest, ScrollButtonsMoveTheWindowOverTheSlots)
{
    const struct
    {
        const char* what;
        int slots, presets, step;
        std::string clicks; // R right, L left
        std::vector<unsigned> firsts;
    } cases[] = {
        {"eight presets, three slots, step 3", 3, 8, 3, "RRRLLL", {3, 5, 5, 2, 0, 0}},
        {"a step past the end stops at the last full window", 3, 8, 10, "RL", {5, 0}},
        {"step 1", 3, 4, 1, "RRL", {1, 1, 0}},
        {"as many presets as slots: nothing to scroll", 3, 3, 1, "RL", {0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MsegPresetBrowser& browser =
            Browser(c.slots, c.presets, "scroll-step=\"" + std::to_string(c.step) + "\" index-at-zero=\"1\"");
        for (std::size_t i = 0; i < c.clicks.size(); ++i)
        {
            Click(*(c.clicks[i] == 'R' ? browser.GetScrollRightButton() : browser.GetScrollLeftButton()));
            const unsigned first = browser.GetFirstVisible();
            EXPECT_EQ(first, c.firsts[i]) << i;
            EXPECT_EQ(browser.GetScrollLeftButton()->isEnabled(), first != 0) << i;
            EXPECT_EQ(browser.GetScrollRightButton()->isEnabled(),
                      first + static_cast<unsigned>(c.slots) != static_cast<unsigned>(c.presets))
                << i;
            for (int p = 0; p < c.presets; ++p)
            {
                const bool shown =
                    static_cast<unsigned>(p) >= first && static_cast<unsigned>(p) < first + c.slots;
                DeclarativeUI::SmartComponent* button = browser.GetPresetButton(static_cast<std::size_t>(p));
                EXPECT_EQ(button->isVisible(), shown) << i << " preset " << p;
                if (shown)
                {
                    EXPECT_EQ(button->getX(), 20 + static_cast<int>(p - first) * 100) << i << " preset " << p;
                }
            }
        }
        mBuilder.ClearActions();
        mRoot->DeleteAllSmartChildren();
        for (auto entry = mRegistry.GetComponents().begin(); entry != mRegistry.GetComponents().end();)
            if (entry->first.rfind("mseg", 0) == 0 || entry->first.rfind("MessagePopup", 0) == 0)
                entry = mRegistry.GetComponents().erase(entry);
            else
                ++entry;
        std::filesystem::remove_all(PresetFolder());
    }
}

TEST_F(EnvelopePresetBrowserTest, APresetLoadsIntoTheSelectedModuleAsOneAnnouncedUndoStep)
{
    mModel.mParams[kMode].value = 0.5f; // step 1 of 3: module B
    MsegPresetBrowser& browser = Browser(3, 4, R"(index-at-zero="1")");
    EXPECT_EQ(browser.GetTargetIndex(), 1);
    Click(*browser.GetPresetButton(2));
    EXPECT_NEAR(Value(kB0), 0.3f, 1e-5);
    EXPECT_NEAR(Value(kB1), 0.15f, 1e-5);
    EXPECT_EQ(Value(kA0), 0.0f);
    EXPECT_EQ(mLoadedSignals, 1);
    EXPECT_THAT(mUndoable.mUndo.mCalls, ElementsAre("begin MSEG Envelope : Preset Load",
                                                    "change MSEG Envelope : Preset Load", "end"));
    // Undo and redo of the step tell the dependent views again.
    mUndoable.mUndo.Undo();
    mUndoable.mUndo.Redo();
    EXPECT_EQ(mLoadedSignals, 3);

    // Inside an edit that is already open the load joins it.
    mUndoable.mUndo.mCalls.clear();
    mUndoable.mUndo.mOpen = true;
    mModel.mParams[kMode].value = 0.0f;
    browser.UpdateViewFromModel(kMode);
    Click(*browser.GetPresetButton(0));
    EXPECT_NEAR(Value(kA0), 0.1f, 1e-5);
    EXPECT_TRUE(mUndoable.mUndo.mCalls.empty());
    EXPECT_EQ(mLoadedSignals, 4);
}

TEST_F(EnvelopePresetBrowserTest, AFailedLoadShowsTheManagersErrorAndAnnouncesNothing)
{
    // Without "index-at-zero" the first step selects no module (-1).
    MsegPresetBrowser& browser = Browser(3, 4, "");
    EXPECT_EQ(browser.GetTargetIndex(), -1);
    auto* popup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", false));
    ASSERT_NE(popup, nullptr);
    popup->setVisible(false);
    Click(*browser.GetPresetButton(1));
    EXPECT_EQ(mLoadedSignals, 0);
    EXPECT_EQ(Value(kA0), 0.0f);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitlePart()->GetText(), "Error");
    ASSERT_NE(popup->GetButtonSlot(0).mButton, nullptr);
    EXPECT_EQ(popup->GetButtonSlot(0).mButton->GetText(), "Ok");
    EXPECT_TRUE(popup->GetButtonSlot(0).mCloses);
    ASSERT_TRUE(popup->GetButtonSlot(0).mCallback);
    EXPECT_TRUE(popup->GetButtonSlot(0).mCallback());
    // The step still closes the transaction it opened.
    EXPECT_EQ(mUndoable.mUndo.mCalls.back(), "end");
    EXPECT_FALSE(mUndoable.mUndo.mOpen);
}

TEST_F(EnvelopePresetBrowserTest, BrokenDescriptionsAreRefused)
{
    EXPECT_THAT(
        ErrorOf([&] { BuildComponents("<components>" + BrowserElement(3, 4, "", false) + "</components>"); }),
        ::testing::HasSubstr("Mseg Preset Browser : No left scroll button defined"));
    mRoot->DeleteAllSmartChildren();
    mRegistry.GetComponents().clear();
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                BuildComponents(
                    R"(<components><msegpresetbrowser title="mseg" param="mode" x="0" y="0" w="9" h="9">)"
                    R"(<button title="mseg_ScrollLeft" x="0" y="0" w="2" h="2"/></msegpresetbrowser></components>)");
            }),
        ::testing::HasSubstr("Mseg Preset Browser : No right scroll button defined"));
    mRoot->DeleteAllSmartChildren();
    mRegistry.GetComponents().clear();
    BuildComponents("<components>" + BrowserElement(3, 4, "") + "</components>");
    auto* unlinked = dynamic_cast<MsegPresetBrowser*>(mRoot->FindChild("mseg", false));
    ASSERT_NE(unlinked, nullptr);
    EXPECT_THAT(ErrorOf([&] { unlinked->InitAfterAllGUILoaded(); }),
                ::testing::HasSubstr("Mseg Preset Browser : no manager linked."));
    mRoot->DeleteAllSmartChildren();
    mRegistry.GetComponents().clear();
    EXPECT_THAT(ErrorOf([&] { Browser(3, 4, "", 5); }),
                ::testing::HasSubstr("Mseg Preset Browser : Number of buttons and presets don't match."));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
