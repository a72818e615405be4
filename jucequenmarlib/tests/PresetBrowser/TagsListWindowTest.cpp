// The tags list in a real window, driven by real mouse events through the
// window's peer: the tags shown in menus as rows under the liked pseudo row,
// a click filtering by the tag, edit mode showing every tag with its switch
// and toggling it, renaming through the shared text input, the arrow keys
// over the rows and the liked button, and presets dragged from another
// component onto a row (with JUCE's own drag-and-drop container) tagged.
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetDragSupport.h"
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"
#include "PresetBrowser/Views/TagsListComponent.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"
#include "../Preset/QuietPresetManager.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class TagsListWindowTest : public ButtonFixture
{
protected:
    TagsListWindowTest()
    {
        mRoot = std::make_unique<DragRoot>("root");
        mRoot->setSize(kRootWidth, kRootHeight);
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        mManager.SetPresetDatabase(&mController);
        mRegistry.SetPresetManager(&mManager);
    }

    ~TagsListWindowTest() override
    {
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mRoot.reset();
    }

    /// activeColour: the chosen row's highlight.
    void Show(const std::string& activeColour = "0xFF3A6EA5")
    {
        const auto parts = [](const std::string& name)
        {
            return "<smartcomponent title=\"" + name +
                   " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
                   "<smartcomponent title=\"" +
                   name +
                   " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" text-color=\"0xFFE0E0E0\"/>"
                   "<button title=\"" +
                   name +
                   " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
                   "text-color=\"0xFFFFFFFF\"/>";
        };
        const std::string description =
            "<components>"
            "<button title=\"Liked Sounds Button\" x=\"10\" y=\"10\" w=\"200\" h=\"26\" text=\"Liked\" "
            "bg-color=\"0xFF404048\" text-color=\"0xFFFFFFFF\"/>"
            "<tagslistcomponent title=\"Tags List\" x=\"10\" y=\"40\" w=\"200\" h=\"40\" item-h=\"26\" "
            "item-spacing=\"6\" tag-icon-x=\"8\" switch-color=\"0xFF30C060\" "
            "item-active-color=\"" +
            activeColour +
            "\" "
            "bg-color=\"0xFF202028\" text-color=\"0xFFFFFFFF\" text-x=\"30\"/>"
            "<message-popup title=\"MessagePopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            parts("MessagePopup") +
            "</message-popup>"
            "<text-input-popup title=\"TextInputPopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            parts("TextInputPopup") +
            "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"70\" w=\"280\" h=\"30\" "
            "editable=\"1\" bg-color=\"0xFF202020\" "
            "text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        mList = dynamic_cast<TagsListComponent*>(mRoot->FindChild("Tags List", true));
        ASSERT_NE(mList, nullptr);
        mLiked = dynamic_cast<Button*>(mRoot->FindChild("Liked Sounds Button", true));
        mMessage = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
        mInput = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
        ASSERT_NE(mLiked, nullptr);
        ASSERT_NE(mMessage, nullptr);
        ASSERT_NE(mInput, nullptr);
        mMessage->Hide();
        mInput->Hide();
        mList->InitAfterAllGUILoaded();
        for (const char* signal : {"SelectTag", "OpenTagsView", "HideEditButton", "SetEditButtonText",
                                   "OpenAllSoundsView", "OpenFavoritesView"})
            ASSERT_TRUE(mSignals.Listen(*mList, signal, std::string(signal) + " "));
        mSource.setBounds(250, 40, 120, 40);
        mRoot->addAndMakeVisible(mSource);
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        DeclarativeUI::Testing::PumpMessages(100);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, position, mods, mTime += 50);
    }

    juce::Point<float> Centre(juce::Component& target)
    {
        return mRoot->getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
    }

    void Click(juce::Component& target, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<float> at = Centre(target);
        SendMouse(at, {});
        SendMouse(at, button);
        SendMouse(at, {});
        SendMouse({395.0f, 295.0f}, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    /// Presses on the source, drags in steps to `to` and releases there. The
    /// button is held in JUCE's modifiers as well while it is down: the
    /// window system reports the real pointer's moves (every synthetic event
    /// warps it) with those, and a report without the button, whenever the
    /// display connection is next flushed, would drop the drag early.
    void Drag(juce::Point<float> to)
    {
        const juce::Point<float> from = Centre(mSource);
        SendMouse(from, {});
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
        SendMouse(from, juce::ModifierKeys::leftButtonModifier);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i)
        {
            SendMouse(from + (to - from) * (static_cast<float>(i) / kSteps),
                      juce::ModifierKeys::leftButtonModifier);
            DeclarativeUI::Testing::PumpMessages(10);
        }
        mDuringDrag = Shot();
        SendMouse(to, {});
        juce::ModifierKeys::currentModifiers = {};
        // The drag image fades out before the next drag can start.
        auto* container = dynamic_cast<DragRoot*>(mRoot.get());
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([container]
                                                              { return !container->isDragAndDropActive(); }));
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < mList->GetItemCount(); ++i)
        {
            const TagDetailComponent* row = mList->GetRow(i);
            rows.push_back(row->GetText() + (row->GetToggleState() ? " *" : "") +
                           (row->mShowSwitch ? (row->mTag.mShowInMenu ? " [on]" : " [off]") : ""));
        }
        return rows;
    }

    std::set<std::string> TagsOf(const std::string& path)
    {
        return mController.GetModel().GetTagsOfPresets({path});
    }

    std::string Factory(const std::string& preset)
    {
        return (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / preset)
            .generic_string();
    }

    void RunSlot(const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(mList->GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void()>>(slot.mValue)();
        DeclarativeUI::Testing::PumpMessages(20);
    }

    juce::Image Shot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds()); }

    PresetDatabaseTest::TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    TagsListComponent* mList = nullptr;
    Button* mLiked = nullptr;
    MessagePopup* mMessage = nullptr;
    TextInputPopup* mInput = nullptr;
    PresetSource mSource;
    juce::Image mDuringDrag;
    DeclarativeUI::Testing::Recorder mSignals;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(TagsListWindowTest, AClickFiltersByTheTagAndTheLikedRowByTheLikedPresets)
{
    Show();
    ASSERT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow"}), Rows()) << "the tags shown in menus";
    EXPECT_EQ(26, mList->GetRow(1)->getHeight());
    EXPECT_EQ(32, mList->GetRow(1)->getY()) << "item-h high, item-spacing apart";
    EXPECT_EQ(26 * 3 + 6 * 2, mList->getHeight());

    Click(*mList->GetRow(1));
    EXPECT_EQ("Orange", mController.GetTagsModel().GetCurrentTagName());
    EXPECT_EQ(TagsListComponent::kTagBrowseMode, mController.GetBrowserMode());
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange *", "Yellow"}), Rows());
    EXPECT_EQ((std::vector<std::string>{"OpenTagsView ", "SelectTag Orange"}), mSignals.mCalls);
    EXPECT_TRUE(mList->GetRow(1)->mIsCurrent);
    const juce::Image chosen = Shot();
    SavePng(chosen, "tags_list_chosen.png");
    const juce::Point<int> dot = mRoot->getLocalPoint(mList->GetRow(1), juce::Point<int>(8 + 4, 8 + 4));
    EXPECT_EQ(juce::Colour(0xFFCE6300), chosen.getPixelAt(dot.x, dot.y)) << "the current tag's dot is filled";
    const juce::Point<int> ring = mRoot->getLocalPoint(mList->GetRow(0), juce::Point<int>(8 + 4, 8 + 4));
    EXPECT_NE(juce::Colour(0xFFE41D1D), chosen.getPixelAt(ring.x, ring.y)) << "the others are rings";

    mSignals.mCalls.clear();
    Click(*mLiked);
    EXPECT_EQ(kLikedTagName, mController.GetTagsModel().GetCurrentTagName());
    EXPECT_EQ((std::vector<std::string>{"OpenFavoritesView ", "SelectTag Liked"}), mSignals.mCalls);
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow"}), Rows());

    mSignals.mCalls.clear();
    RunSlot("ExitTagsMode");
    EXPECT_EQ("", mController.GetTagsModel().GetCurrentTagName());
    EXPECT_TRUE(mSignals.mCalls.empty());
    RunSlot("ShouldHideEditButton");
    EXPECT_EQ((std::vector<std::string>{"HideEditButton "}), mSignals.mCalls);
}

// The chosen tag's dot stays apart from its row's highlight, even when the highlight is of nearly
// the tag's own colour (the orange tag on the shipped GUI's orange highlight).
TEST_F(TagsListWindowTest, TheChosenTagsDotStandsOutOfItsHighlight)
{
    /// What a dot needs at its edge to be told from what is around it.
    constexpr float kMinimumContrast = 3.0f;
    Show("0xFFC07020");
    Click(*mList->GetRow(1));
    ASSERT_TRUE(mList->GetRow(1)->mIsCurrent);
    const juce::Image chosen = Shot();
    SavePng(chosen, "tags_list_dot_on_orange.png");
    // The dot of the 26-pixel row: 8 wide at (8, 8). Its background is read left of it.
    const juce::Point<int> centre = mRoot->getLocalPoint(mList->GetRow(1), juce::Point<int>(12, 12));
    const juce::Colour background = chosen.getPixelAt(centre.x - 10, centre.y);
    EXPECT_EQ(juce::Colour(0xFFC07020), background) << "the highlight";
    EXPECT_EQ(juce::Colour(0xFFCE6300), chosen.getPixelAt(centre.x, centre.y)) << "the tag's own colour";
    float edge = 1.0f;
    for (int dx = 0; dx <= 7; ++dx)
        edge = std::max(edge, ContrastRatio(chosen.getPixelAt(centre.x + dx, centre.y), background));
    EXPECT_GE(edge, kMinimumContrast) << "the dot's edge against the highlight";
}

TEST_F(TagsListWindowTest, EditModeListsEveryTagWithItsSwitchAndAClickTogglesIt)
{
    Show();
    RunSlot("ToggleEditMode");
    EXPECT_EQ((std::vector<std::string>{"SetEditButtonText Done"}), mSignals.mCalls);
    ASSERT_EQ((std::vector<std::string>{"Red [on]", "Orange [on]", "Yellow [on]", "Green [off]", "Blue [off]",
                                        "Purple [off]", "Gray [off]"}),
              Rows());
    Click(*mList->GetRow(3));
    Click(*mList->GetRow(0));
    EXPECT_EQ("", mController.GetTagsModel().GetCurrentTagName()) << "no filtering in edit mode";
    EXPECT_EQ("Green [on]", Rows()[3]);
    EXPECT_EQ("Red [off]", Rows()[0]);
    const juce::Image editing = Shot();
    SavePng(editing, "tags_list_edit_mode.png");
    const TagDetailComponent& green = *mList->GetRow(3);
    const juce::Point<int> track = mRoot->getLocalPoint(
        &green, juce::Point<int>(static_cast<int>(green.getWidth() * 0.81f), green.getHeight() / 2));
    EXPECT_EQ(juce::Colour(0xFF30C060), editing.getPixelAt(track.x, track.y)) << "a shown tag's track";

    // A right click opens no menu in edit mode.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    Click(*mList->GetRow(1), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(before, desktop.getNumComponents());

    mSignals.mCalls.clear();
    RunSlot("ToggleEditMode");
    EXPECT_EQ((std::vector<std::string>{"SetEditButtonText Edit"}), mSignals.mCalls);
    EXPECT_EQ((std::vector<std::string>{"Orange", "Yellow", "Green"}), Rows()) << "the flags were kept";
    mController.GetTagsModel().ReloadTags();
    std::vector<std::string> shown;
    for (const TagListEntry& tag : mController.GetModel().GetTags(true))
        shown.push_back(tag.mName);
    EXPECT_EQ((std::vector<std::string>{"Orange", "Yellow", "Green"}), shown) << "in the database";
    const Subvisitable* favorites = mController.GetBrowseRoot().FindChild(eBrowseMyFavorites);
    ASSERT_NE(favorites, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < favorites->ChildCount(); ++i)
        entries.push_back(favorites->ChildAt(i)->mName);
    EXPECT_EQ((std::vector<std::string>{"Liked Sounds", "Orange", "Yellow", "Green"}), entries)
        << "the keyboard's favourites follow the tags shown in menus";
}

TEST_F(TagsListWindowTest, RenamingGoesThroughTheTextInputAndATakenNameIsRefused)
{
    Show();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    Click(*mList->GetRow(2), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }))
        << "the row menu opens";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() == before; });

    mList->ShowRenamePopup(*mList->GetRow(2));
    ASSERT_TRUE(mInput->isVisible());
    EXPECT_EQ("Yellow", mInput->GetTextBox()->GetEditor().getText().toStdString());
    mInput->GetTextBox()->GetEditor().setText("Sunny");
    mInput->onSmartComponentReturnKey(mInput->GetTextBox());
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ((std::vector<std::string>{"SelectTag Sunny"}), mSignals.mCalls);
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Sunny"}), Rows());
    SavePng(Shot(), "tags_list_renamed.png");

    mList->ShowRenamePopup(*mList->GetRow(2));
    mInput->GetTextBox()->GetEditor().setText("Red");
    mInput->onSmartComponentReturnKey(mInput->GetTextBox());
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Error", mMessage->GetTitlePart()->GetText());
    EXPECT_EQ("This tag already exists", mMessage->GetMessagePart()->GetText());
}

// A tag may be renamed "Liked", the liked pseudo row's text: choosing that tag still filters by the
// tag, not by the liked presets.
TEST_F(TagsListWindowTest, ATagRenamedLikedStillOpensTheTagView)
{
    Show();
    mList->ShowRenamePopup(*mList->GetRow(1));
    mInput->GetTextBox()->GetEditor().setText(kLikedTagName);
    mInput->onSmartComponentReturnKey(mInput->GetTextBox());
    DeclarativeUI::Testing::PumpMessages(20);
    ASSERT_EQ((std::vector<std::string>{"Red", "Liked", "Yellow"}), Rows());

    mSignals.mCalls.clear();
    Click(*mList->GetRow(1));
    EXPECT_EQ((std::vector<std::string>{"OpenTagsView ", "SelectTag Liked"}), mSignals.mCalls);
    EXPECT_EQ(TagsListComponent::kTagBrowseMode, mController.GetBrowserMode());
    EXPECT_EQ((std::vector<std::string>{"Red", "Liked *", "Yellow"}), Rows());
    EXPECT_FALSE(mLiked->GetToggleState()) << "the liked pseudo row is not the one chosen";
}

TEST_F(TagsListWindowTest, ArrowKeysWalkTheRowsAndTheLikedButton)
{
    Show();
    const struct
    {
        int mFrom;
        int mKey;
        int mTo;
    } cases[] = {
        {-1, juce::KeyPress::downKey, 0}, {0, juce::KeyPress::downKey, 1}, {2, juce::KeyPress::downKey, -1},
        {1, juce::KeyPress::upKey, 0},    {0, juce::KeyPress::upKey, -1},  {-1, juce::KeyPress::upKey, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mFrom) + " " + std::to_string(c.mKey));
        ASSERT_TRUE(mList->SelectForKeyboard(c.mFrom));
        EXPECT_TRUE(mList->keyPressed(juce::KeyPress(c.mKey)));
        EXPECT_EQ(c.mTo, mList->GetLastSelectedIndex());
        juce::Component* focused = c.mTo == -1 ? static_cast<juce::Component*>(mLiked) : mList->GetRow(c.mTo);
        EXPECT_TRUE(focused->hasKeyboardFocus(false));
    }
    // From the liked button itself, the arrows reach the first and the last row.
    EXPECT_TRUE(mList->onSmartComponentArrowKey(mLiked, false));
    EXPECT_EQ(0, mList->GetLastSelectedIndex());
    EXPECT_TRUE(mList->onSmartComponentArrowKey(mLiked, true));
    EXPECT_EQ(2, mList->GetLastSelectedIndex());
    EXPECT_FALSE(mList->SelectForKeyboard(3));
    EXPECT_FALSE(mList->SelectForKeyboard(-2));
}

TEST_F(TagsListWindowTest, ScreenReadersMeetAGroupOfRowsNamedByTheirTags)
{
    Show();
    juce::AccessibilityHandler* handler = mList->getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(juce::AccessibilityRole::group, handler->getRole());
    ASSERT_NE(mList->GetRow(0), nullptr);
    for (std::size_t i = 0; const TagDetailComponent* row = mList->GetRow(i); ++i)
    {
        SCOPED_TRACE(row->mTag.mDisplayName);
        EXPECT_EQ(row->mTag.mDisplayName, row->getTitle().toStdString());
        EXPECT_EQ("Opens the " + row->mTag.mDisplayName + " preset tag", row->getDescription().toStdString());
    }
}

TEST_F(TagsListWindowTest, PresetsDroppedOnARowGetItsTagAndBetweenRowsNone)
{
    Show();
    const std::string amber = Factory("Amber Bass");
    const std::string basalt = Factory("Basalt Pad");
    std::string backslashed = basalt;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    mSource.mPaths = {amber, backslashed};

    // The gap between the first two rows is no row.
    const juce::Point<int> gap = mRoot->getLocalPoint(mList, juce::Point<int>(100, 26 + 3));
    Drag(gap.toFloat());
    EXPECT_TRUE(TagsOf(amber).empty());

    Drag(Centre(*mList->GetRow(1)));
    SavePng(mDuringDrag, "tags_list_drag_over.png");
    EXPECT_EQ(std::set<std::string>{"Orange"}, TagsOf(amber));
    EXPECT_EQ(std::set<std::string>{"Orange"}, TagsOf(basalt)) << "stored with forward slashes";
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow"}), Rows()) << "no row stays marked";

    // The first preset of a hidden tag brings it into the list.
    mController.GetTagsModel().AddPresetsToTag({amber}, {"Green", "Green", "2C8F06", false});
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ((std::vector<std::string>{"Red", "Orange", "Yellow", "Green"}), Rows());
}

TEST_F(TagsListWindowTest, ARowWithAMalformedColourPaintsItsDotInTheDefaultColour)
{
    const struct
    {
        const char* mColour;
        juce::Colour mDot;
    } cases[] = {{"2C8F06", juce::Colour(0xFF2C8F06)},
                 {"not a colour", kDefaultTagColour},
                 {"#12", kDefaultTagColour}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mColour);
        TagDetailComponent row("Row", {"Green", "Green", c.mColour, true});
        row.setSize(200, 30);
        row.mIsCurrent = true;
        row.mDotX = 8;
        juce::Image image;
        EXPECT_NO_THROW(image = row.createComponentSnapshot(row.getLocalBounds()));
        EXPECT_EQ(c.mDot, image.getPixelAt(8 + 5, 10 + 5)) << "the filled dot";
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
