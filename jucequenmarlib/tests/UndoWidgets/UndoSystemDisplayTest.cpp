// The undo and redo buttons' container: enabled states and tooltips that
// follow the history, the shortening of long step names, and the clicks
// that undo and redo.

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Undo/IUndoSystemGetter.h"
#include "widgets/buttons/Button.h"
#include "widgets/undo/UndoSystemDisplay.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class HistoryGetter : public IUndoSystemGetter
{
public:
    void AddUndoSystemListener(IUndoSystem::Listener* listener) override { mListeners.insert(listener); }
    void RemoveUndoSystemListener(IUndoSystem::Listener* listener) override { mListeners.erase(listener); }
    IUndoSystem* GetUndoSystem() override { return &mHistory; }
    /// The history tells its listeners, as the plug-in's does after every change.
    void Changed()
    {
        for (IUndoSystem::Listener* listener : std::set<IUndoSystem::Listener*>(mListeners))
            listener->UndoSystemChanged();
    }
    void Step(const std::string& name)
    {
        mHistory.AddLambdaChange([] { return true; }, [] { return true; }, name);
        Changed();
    }
    UndoHistory mHistory;
    std::set<IUndoSystem::Listener*> mListeners;
};

class GetterPresetManager : public UndoPresetManager
{
public:
    IUndoSystemGetter* GetUndoSystemGetter() const override { return mGetter; }
    IUndoSystemGetter* mGetter = nullptr;
};

class UndoSystemDisplayTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    UndoSystemDisplayTest()
    {
        mManager.mGetter = &mGetter;
        mRegistry.SetPresetManager(&mManager);
    }
    // The displays leave the history's listeners when they go: before the history does.
    ~UndoSystemDisplayTest() override { mRoot->DeleteAllSmartChildren(); }
    UndoSystemDisplay& Make(const std::string& attributes = "")
    {
        const std::string title = "history" + std::to_string(mCount++);
        BuildComponents(R"(<components><undosystemdisplay x="0" y="0" w="300" h="40" title=")" + title +
                        R"(" )" + attributes + R"(><button x="0" y="0" w="100" h="40" title="Undo"/>)"
                        R"(<button x="100" y="0" w="100" h="40" title="Redo"/>)"
                        R"(<button x="200" y="0" w="100" h="40" title="ShowHistory"/>)"
                        R"(</undosystemdisplay></components>)");
        auto* display = dynamic_cast<UndoSystemDisplay*>(mRoot->FindChild(title, false));
        if (display == nullptr)
            throw std::runtime_error("no undo display");
        return *display;
    }
    static Button& ButtonOf(UndoSystemDisplay& display, const std::string& name)
    {
        return dynamic_cast<Button&>(*display.FindChild(name, false));
    }

    HistoryGetter mGetter;
    GetterPresetManager mManager;
    int mCount = 0;
};

TEST_F(UndoSystemDisplayTest, ButtonsAndTooltipsFollowTheHistoryAndClicksMoveIt)
{
    auto& display = Make();
    Button& undo = ButtonOf(display, "Undo");
    Button& redo = ButtonOf(display, "Redo");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_EQ(undo.mTooltip, "Undo");
    EXPECT_FALSE(redo.isEnabled());
    EXPECT_EQ(redo.mTooltip, "Redo");

    mGetter.Step("Cutoff");
    mGetter.Step("Resonance");
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_EQ(undo.mTooltip, "Undo \"Resonance\"");
    EXPECT_FALSE(redo.isEnabled());

    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = &undo;
    undo.SetToggleState(true);
    display.onSmartComponentClicked(&undo, DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(mGetter.mHistory.GetCurrentIndex(), 1);
    EXPECT_FALSE(undo.GetToggleState()) << "the button never stays latched";
    mGetter.Changed();
    EXPECT_EQ(undo.mTooltip, "Undo \"Cutoff\"");
    EXPECT_TRUE(redo.isEnabled());
    EXPECT_EQ(redo.mTooltip, "Redo \"Resonance\"");
    display.onSmartComponentClicked(&redo, DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(mGetter.mHistory.GetCurrentIndex(), 2);
    // A click elsewhere moves nothing.
    display.onSmartComponentClicked(&ButtonOf(display, "ShowHistory"), DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(mGetter.mHistory.GetCurrentIndex(), 2);

    // The parameter-name-only flag keeps the plain verb.
    undo.mTooltipDisplayOnlyParamName = true;
    display.RefreshLabels();
    EXPECT_EQ(undo.mTooltip, "Undo");
}

TEST_F(UndoSystemDisplayTest, LongTextsKeepAPrefixAndEndInAnEllipsis)
{
    const struct
    {
        std::string attributes;
        std::size_t text;
        std::size_t kept;
        bool shortened;
    } cases[] = {
        {"", 149, 147, false},
        {"", 150, 147, true},
        {R"(tooltip-max-length="4")", 3, 3, false},
        {R"(tooltip-max-length="4")", 4, 3, true},
        {R"(tooltip-max-length="10")", 12, 7, true},
        {R"(tooltip-max-length="0")", 5, 3, true},
        {R"(tooltip-max-length="-5")", 5, 3, true},
    };
    for (const auto& entry : cases)
    {
        const std::unique_ptr<UndoSystemDisplay> made =
            UndoSystemDisplay::Create(Parse("<undosystemdisplay " + entry.attributes + "/>"), "shortening", mRegistry);
        const UndoSystemDisplay& display = *made;
        EXPECT_EQ(display.GetKeptPrefix(), entry.kept) << entry.attributes;
        const std::string text(entry.text, 'x');
        const std::string expected = entry.shortened ? std::string(entry.kept, 'x') + "..." : text;
        EXPECT_EQ(display.Shorten(text), expected) << entry.attributes << " " << entry.text;
    }
    // "Undo" itself at a limit of 4.
    auto& tight = Make(R"(tooltip-max-length="4")");
    EXPECT_EQ(ButtonOf(tight, "Undo").mTooltip, "Und...");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
