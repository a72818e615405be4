// The list base of the playlist and tag views: its item attributes and the
// style they give each item, the insertion marker, the separators at each GUI
// scale, "IsEmpty", and an item that the mouse still holds while the list is
// rebuilt (kept alive, hidden, until the next rebuild after release).
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "PresetBrowser/PlaylistViews/UserPresetsViewBase.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class ListView : public UserPresetsViewBase
{
public:
    using UserPresetsViewBase::UserPresetsViewBase;
    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    void itemDropped(const SourceDetails&) override {}
    /// Items stacked at the item height, as a derived layout would.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto item =
                std::make_unique<Button>(getName().toStdString() + "_Item_" + std::to_string(i), true);
            item->SetBackgroundColourInactive(juce::Colour(0xFF303038));
            Button* added = item.get();
            AddItem(std::move(item));
            added->setBounds(0, i * mItemHeight, getWidth(), mItemHeight);
        }
    }
    void Select(std::set<int> indexes) { mSelectedIndexes = std::move(indexes); }
};

class UserPresetsViewBaseTest : public ButtonFixture
{
protected:
    ListView& MakeView(const std::string& attributes)
    {
        mView = std::make_unique<ListView>("List");
        mView->setBounds(0, 0, 200, 120);
        mRoot->addAndMakeVisible(mView.get());
        mView->InitFromXML(Parse("<list " + attributes + "/>"), mRegistry);
        mView->SetSharedRegistry(&mRegistry);
        mSignals.Listen(*mView, "IsEmpty", "empty ");
        return *mView;
    }

    juce::Image Paint(float scale)
    {
        DeclarativeUI::GuiScaleSource source;
        source.SetGuiScale(scale);
        mView->ShareGuiScale(&source);
        juce::Image image(juce::Image::ARGB, mView->getWidth(), mView->getHeight(), true);
        juce::Graphics g(image);
        mView->PaintOverlays(g);
        mView->ShareGuiScale(nullptr);
        return image;
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, position, mods, mTime += 50);
    }

    std::unique_ptr<ListView> mView;
    DeclarativeUI::Testing::Recorder mSignals;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(UserPresetsViewBaseTest, AttributesStyleTheItemsAndAbsentOnesKeepTheDefaults)
{
    ListView& bare = MakeView("");
    EXPECT_EQ(85, bare.GetItemHeight());
    EXPECT_EQ(0.0f, bare.GetItemSpacing());
    EXPECT_EQ(0.0f, bare.GetItemRoundedCornersSize());
    EXPECT_EQ(juce::Colour(0x00000000), bare.GetSeparatorColour());
    bare.AddRows(1);
    EXPECT_EQ(juce::Colour(0x00000000), bare.GetItem(0)->GetHoverDrawable().GetBackground().GetColour())
        << "a hover background of transparent black";
    EXPECT_TRUE(bare.GetItem(0)->GetRepaintsOnMouseActivity());

    ListView& styled = MakeView("item-h=\"20*2\" item-spacing=\"4\" item-rounded-corners-size=\"6\" "
                                "item-hover-color=\"0x00FFFFFF\" item-active-color=\"0xFF3A6EA5\" "
                                "text-color-active=\"0xFFFFFF00\" separator-color=\"0xFFFF0000\" "
                                "dragging-line-color=\"0xFF00FF00\"");
    EXPECT_EQ(40, styled.GetItemHeight()) << "an expression";
    EXPECT_EQ(4.0f, styled.GetItemSpacing());
    styled.AddRows(2);
    Button& item = *styled.GetItem(1);
    EXPECT_FALSE(item.GetRepaintsOnMouseActivity()) << "transparent white: no hover background";
    EXPECT_EQ(item.GetMainDrawable().GetBackground().GetColour(),
              item.GetHoverDrawable().GetBackground().GetColour());
    EXPECT_EQ(UserPresetsViewBase::kAllCorners, item.GetRoundedCorners());
    EXPECT_FLOAT_EQ(6.0f, item.GetRoundedCornersSize());
    EXPECT_TRUE(item.isVisible());
    styled.Select({1});
    styled.RefreshItemStates();
    EXPECT_FALSE(styled.GetItem(0)->GetToggleState());
    EXPECT_TRUE(item.GetToggleState());
    EXPECT_EQ(juce::Colour(0xFF3A6EA5), item.GetMainDrawable().GetBackground().GetColour())
        << "selected look";
    EXPECT_EQ(juce::Colour(0xFFFFFF00), item.GetMainDrawable().GetTextPart().GetColour());
    EXPECT_EQ(juce::Colour(0xFF00FF00),
              styled.GetDraggingLine().GetMainDrawable().GetBackground().GetColour());

    EXPECT_THROW(MakeView("item-h=\"4 $ 2\""), CException);
}

TEST_F(UserPresetsViewBaseTest, AnItemUnderTheMouseShowsTheTextColourOfItsState)
{
    ListView& view = MakeView("text-color=\"0xFFE6E6E6\" text-color-active=\"0xFFFFFF00\" "
                              "text-color-hover=\"0xFF00FFFF\"");
    view.AddRows(2);
    const struct
    {
        std::set<int> mSelected;
        juce::uint32 mHover[2];
    } cases[] = {
        {{}, {0xFF00FFFF, 0xFF00FFFF}},
        {{1}, {0xFF00FFFF, 0xFFFFFF00}},
        {{0}, {0xFFFFFF00, 0xFF00FFFF}},
    };
    for (const auto& c : cases)
    {
        view.Select(c.mSelected);
        view.RefreshItemStates();
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(juce::Colour(c.mHover[i]),
                      view.GetItem(i)->GetHoverDrawable().GetTextPart().GetColour())
                << "item " << i << " with " << c.mSelected.size() << " selected";
    }
}

TEST_F(UserPresetsViewBaseTest, TheDraggingLineStaysInsideTheView)
{
    ListView& view = MakeView("");
    EXPECT_FALSE(view.GetDraggingLine().isVisible());
    const struct
    {
        int mY;
        int mTop;
    } cases[] = {{0, 0}, {1, 0}, {50, 49}, {118, 117}, {119, 117}, {500, 117}, {-20, 0}};
    for (const auto& c : cases)
    {
        view.ShowDraggingLine(c.mY);
        EXPECT_TRUE(view.GetDraggingLine().isVisible());
        EXPECT_EQ(juce::Rectangle<int>(0, c.mTop, 200, 3), view.GetDraggingLine().getBounds()) << c.mY;
    }
}

TEST_F(UserPresetsViewBaseTest, SeparatorsAreAsThickAsTheWholeScaleFromTwoOn)
{
    ListView& view = MakeView("item-h=\"30\" separator-color=\"0xFFFF0000\"");
    view.AddRows(2);
    const struct
    {
        float mScale;
        int mThickness;
    } cases[] = {{1.0f, 1}, {1.5f, 1}, {2.0f, 2}, {2.5f, 2}, {3.0f, 3}};
    const juce::Colour red(0xFFFF0000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mScale);
        const juce::Image image = Paint(c.mScale);
        for (const int bottom : {30, 60})
        {
            EXPECT_EQ(red, image.getPixelAt(100, bottom - c.mThickness));
            EXPECT_NE(red, image.getPixelAt(100, bottom - c.mThickness - 1));
        }
    }
    SavePng(Paint(2.5f), "user_presets_view_separators.png");
    view.GetItem(1)->setVisible(false);
    EXPECT_NE(red, Paint(1.0f).getPixelAt(100, 59)) << "no separator under a hidden item";
}

TEST_F(UserPresetsViewBaseTest, IsEmptyFollowsTheItemsAndAHeldItemOutlivesARebuild)
{
    ListView& view = MakeView("item-h=\"30\"");
    view.AddRows(3);
    view.ClearItems();
    view.AddRows(2);
    EXPECT_EQ((std::vector<std::string>{"empty 0", "empty 0", "empty 0", "empty 1", "empty 0", "empty 0"}),
              mSignals.mCalls);

    mRoot->setTopLeftPosition(40, 40);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    DeclarativeUI::Testing::PumpMessages(50);
    juce::Component::SafePointer<Button> pressed(view.GetItem(1));
    juce::Component::SafePointer<Button> other(view.GetItem(0));
    const juce::Point<float> at =
        mRoot->getLocalPoint(pressed.getComponent(), juce::Point<int>(20, 15)).toFloat();
    SendMouse(at, {});
    SendMouse(at, juce::ModifierKeys::leftButtonModifier);
    view.ClearItems();
    EXPECT_EQ(0u, view.GetItemCount());
    EXPECT_EQ(nullptr, other.getComponent()) << "the other items go";
    ASSERT_NE(nullptr, pressed.getComponent()) << "the pressed item is kept while the button is down";
    EXPECT_EQ(pressed.getComponent(), view.GetHeldItem());
    EXPECT_FALSE(pressed->isVisible());
    view.AddRows(1);
    view.ClearItems();
    EXPECT_NE(nullptr, pressed.getComponent()) << "still down";
    SendMouse(at, {});
    view.ClearItems();
    EXPECT_EQ(nullptr, pressed.getComponent()) << "deleted at the first rebuild after release";
    EXPECT_EQ(nullptr, view.GetHeldItem());
    mRoot->removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
