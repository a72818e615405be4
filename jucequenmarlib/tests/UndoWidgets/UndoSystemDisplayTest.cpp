// The undo and redo buttons' container: enabled states and tooltips that
// follow the history, the shortening of long step names, and the clicks
// that undo and redo.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Undo/IUndoSystemGetter.h"
#include "graphics/AFont.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"
#include "widgets/undo/UndoSystemDisplay.h"
#include "widgets/undo/UndoSystemDisplayList.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// A history that moves to a state when asked, as the plug-in's does.
class MovingHistory : public UndoHistory
{
public:
    void GoTo(int state) override
    {
        mMoves.push_back(state);
        mIndex = state;
    }
    std::vector<int> mMoves;
};

/// The attributes every result list needs.
constexpr const char* kListStyle =
    R"( title-color="0xFFFFFFFF" header-color="0xFFB0B0C0" bar-color="0xFF6080FF" bg-hover-color="0xFF303848"
        bg-active-color="0xFF3050A0" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
        text-color-grey="0xFFA0A0A0" font="DejaVuSans.ttf" fontsize-title="14" fontsize="13" scrollbar-width="8"
        row-height="26" text-color="0xFFE0E0E0" )";

/// Points the resources at the bundled fonts while a list laid out by the
/// builder loads its font.
class ScopedFonts
{
public:
    ScopedFonts() : mSaved(Resources::GetInstance().GetResourcesFolderIfSet())
    {
        Resources::GetInstance().SetResourcesFolder(
            std::filesystem::path(TARVEX_GENERATED_FONTS_DIR).parent_path().string());
    }
    ~ScopedFonts()
    {
        AFont::Destroy();
        Resources::GetInstance().SetResourcesFolder(mSaved);
    }
    ScopedFonts(const ScopedFonts&) = delete;
    ScopedFonts& operator=(const ScopedFonts&) = delete;

private:
    std::string mSaved;
};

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
    MovingHistory mHistory;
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
                        R"(" )" + attributes +
                        R"(><button x="0" y="0" w="100" h="40" title="Undo"/>)"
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
        const std::unique_ptr<UndoSystemDisplay> made = UndoSystemDisplay::Create(
            Parse("<undosystemdisplay " + entry.attributes + "/>"), "shortening", mRegistry);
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

TEST_F(UndoSystemDisplayTest, TheListShowsEveryStateAndSelectingOneMovesTheHistory)
{
    for (const char* step : {"Cutoff", "Resonance", "Drive", "Attack", "Release"})
        mGetter.Step(step);
    auto made = UndoSystemDisplayList::Create(
        Parse(std::string("<undosystemdisplaylist") + kListStyle + "/>"), "list", mRegistry);
    UndoSystemDisplayList& list = *made;
    list.setBounds(0, 0, 200, 300);
    ASSERT_EQ(list.GetRows().GetRowCount(), 6);
    EXPECT_EQ(list.GetRows().GetCellText(0, 0), "Initial State");
    EXPECT_EQ(list.GetRows().GetCellText(5, 0), "Release");
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{5});
    EXPECT_TRUE(mGetter.mHistory.mMoves.empty()) << "showing the current state moves nothing";

    mGetter.mHistory.GoTo(3);
    mGetter.mHistory.mMoves.clear();
    mGetter.Changed();
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{3});
    EXPECT_TRUE(mGetter.mHistory.mMoves.empty());

    // A selection made from outside moves the history too.
    list.SetSelectedRows({0}, false);
    EXPECT_EQ(mGetter.mHistory.mMoves, std::vector<int>{0}) << "row 0 undoes everything";
    mGetter.Changed();
    // Up from the first row wraps to the last: everything is redone.
    list.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(mGetter.mHistory.mMoves, (std::vector<int>{0, 5}));
    // Several rows, or none, move nothing.
    list.NotifySelectionChanged({1, 2});
    list.NotifySelectionChanged({});
    EXPECT_EQ(mGetter.mHistory.mMoves.size(), 2u);
}

// Inside its scrolling container the list keeps two older states in sight
// above the current one (fewer at the start of the history).
TEST_F(UndoSystemDisplayTest, TheListScrollsTwoOlderStatesAboveTheCurrentOne)
{
    for (const char* step : {"Cutoff", "Resonance", "Drive", "Attack", "Release"})
        mGetter.Step(step);
    const ScopedFonts fonts;
    BuildComponents(
        std::string(R"(<components><zoomablecomponent title="History Box" x="0" y="0" w="200" h="60")"
                    R"( attached_comp="History" zooming="0" scroll-x-on-drag="0")"
                    R"( show-scrollbar="vertical" scrollbar-width="8">)"
                    R"(<undosystemdisplaylist title="History" x="0" y="0" w="200" h="60")") +
        kListStyle + "/></zoomablecomponent></components>");
    auto& box = dynamic_cast<ZoomableComponent&>(*mRoot->FindChild("History Box", false));
    const struct
    {
        int state;
        int top; // 26-pixel rows
    } cases[] = {{3, 26}, {5, 78}, {1, 0}, {4, 52}, {0, 0}};
    for (const auto& entry : cases)
    {
        mGetter.mHistory.GoTo(entry.state);
        mGetter.Changed();
        EXPECT_EQ(box.GetViewport().getViewPositionY(), entry.top) << "state " << entry.state;
    }
}

TEST_F(UndoSystemDisplayTest, OlderStatesAreDarkerUnlessTheGradientIsOff)
{
    const struct
    {
        int row;
        int count;
        float factor;
    } cases[] = {{0, 6, 0.6f}, {5, 6, 1.0f}, {2, 5, 0.8f}, {0, 1, 1.0f}};
    for (const auto& entry : cases)
        EXPECT_NEAR(UndoSystemDisplayList::BrightnessFactor(entry.row, entry.count), entry.factor, 1e-5f)
            << entry.row << "/" << entry.count;
    mGetter.Step("Cutoff");
    for (const bool gradient : {true, false})
    {
        auto list = UndoSystemDisplayList::Create(Parse(std::string("<undosystemdisplaylist") + kListStyle +
                                                        "text-gradient=\"" + (gradient ? "1" : "0") + "\"/>"),
                                                  "list", mRegistry);
        juce::Colour text = juce::Colour::fromHSV(0.3f, 0.5f, 0.9f, 1.0f);
        juce::Colour secondary = text;
        list->AdjustRowColours(text, secondary, 0);
        EXPECT_NEAR(text.getBrightness(), gradient ? 0.54f : 0.9f, 0.01f);
        EXPECT_NEAR(text.getHue(), 0.3f, 0.01f);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
