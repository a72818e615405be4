// The focus overlay built from its element: colours, the holes it leaves,
// and, in a window, what it darkens, which clicks it lets through and how it
// follows the components it keeps in focus.

#include "Tutorials/Views/TutoFocusComponent.h"

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <cmath>

namespace juce
{
// JUCE's own message pump step (no header declares it; modal loops are off).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using ::testing::HasSubstr;

void PumpMessages(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
}

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const juce::Colour kPanelColour(0xFFE02020u);

/// A plain opaque panel below the overlay, in one colour.
class Panel : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void paint(juce::Graphics& g) override { g.fillAll(kPanelColour); }
};

TutorialZone Zone(const std::string& id, int x, int y, int w, int h)
{
    TutorialZone zone;
    zone.mId = id;
    zone.mRect = {x, y, w, h};
    return zone;
}

class TutoFocusComponentTest : public ResourceFolderTest
{
protected:
    TutoFocusComponentTest()
    {
        mRegistry.SetSyntaxVersion(2);
        std::filesystem::create_directories(mResources / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   mResources / "fonts" / TutoFocusComponent::kFontFile);
    }

    std::unique_ptr<TutoFocusComponent> Make(const std::string& attributes)
    {
        mText = "<tuto_focus_component " + attributes + "/>";
        mDocument.parse<0>(mText.data());
        std::unique_ptr<SmartComponent> made =
            TutoFocusComponent::Create(*mDocument.first_node(), "Tuto Focus", mRegistry);
        std::unique_ptr<TutoFocusComponent> overlay(dynamic_cast<TutoFocusComponent*>(made.release()));
        overlay->setBounds(0, 0, kWidth, kHeight);
        return overlay;
    }

    /// An overlay following the main viewport ("Main Zoom", three screens high)
    /// inside root, shown, with the viewport scrolled down 50 px.
    TutoFocusComponent* MakeScrolledOverlay(SmartComponent& root)
    {
        root.setBounds(0, 0, kWidth, kHeight);
        auto* zoomable = dynamic_cast<ZoomableComponent*>(root.AddSmartChild(
            std::make_unique<ZoomableComponent>("Main Zoom", ZoomableComponent::Settings{"Main Panel"})));
        zoomable->setBounds(0, 0, kWidth, kHeight);
        auto* panel = zoomable->AddSmartChild(std::make_unique<Panel>("Main Panel"));
        panel->setBounds(0, 0, kWidth, 3 * kHeight);
        zoomable->UpdateAfterChildrenLoading();
        mRegistry.GetComponents()["Main Zoom"] = zoomable;
        std::unique_ptr<TutoFocusComponent> made = Make("viewport='Main Zoom'");
        TutoFocusComponent* overlay = made.get();
        root.AddSmartChild(std::move(made));
        overlay->setVisible(true);
        zoomable->GetViewport().setViewPosition(0, 50);
        return overlay;
    }

    DeclarativeUI::SShared mRegistry;
    std::string mText;
    rapidxml::xml_document<> mDocument;
};

TEST_F(TutoFocusComponentTest, TheFocusColourSetsTheBadgeTextColour)
{
    const struct
    {
        std::string attributes;
        juce::uint32 focus;
        juce::Colour text;
    } cases[] = {
        {"", 0xFFFFFF00u, juce::Colours::black},
        {"focus-color='0xFF202080'", 0xFF202080u, juce::Colours::white},
        {"focus-color='0xFFE6E6E6'", 0xFFE6E6E6u, juce::Colours::black}, // brightness 0.902
        {"focus-color='0xFFE5E5E5'", 0xFFE5E5E5u, juce::Colours::white}, // brightness 0.898
        {"focus-color=''", 0xFFFFFF00u, juce::Colours::black},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<TutoFocusComponent> overlay = Make(c.attributes);
        EXPECT_EQ(overlay->GetFocusColour().getARGB(), c.focus) << c.attributes;
        EXPECT_EQ(overlay->GetBadgeTextColour(), c.text) << c.attributes;
    }
}

TEST_F(TutoFocusComponentTest, AnUnknownViewportFailsTheBuild)
{
    try
    {
        Make("viewport='Main Viewport'");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Tuto Focus: viewport comp Main Viewport not found."));
    }
}

TEST_F(TutoFocusComponentTest, OnlyAZoomableServesAsTheViewport)
{
    ZoomableComponent zoomable("Main Zoom", ZoomableComponent::Settings{"Main Panel"});
    Panel plain("Plain");
    mRegistry.GetComponents()["Main Zoom"] = &zoomable;
    mRegistry.GetComponents()["Plain"] = &plain;
    EXPECT_EQ(Make("viewport='Main Zoom'")->GetZoomable(), &zoomable);
    EXPECT_EQ(Make("viewport='Plain'")->GetZoomable(), nullptr) << "another class is ignored";
    EXPECT_EQ(Make("")->GetZoomable(), nullptr);
    mRegistry.GetComponents().erase("Main Zoom");
    mRegistry.GetComponents().erase("Plain");
}

// Zones without a parent follow the main viewport's scroll; a new step's zones
// are placed against the whole scroll, whatever the last step's was.
TEST_F(TutoFocusComponentTest, ZonesWithoutParentFollowTheScrollOfEveryStep)
{
    SmartComponent root("Root");
    TutoFocusComponent* overlay = MakeScrolledOverlay(root);
    ZoomableComponent* zoomable = overlay->GetZoomable();
    ASSERT_EQ(zoomable->GetViewport().getViewArea().getY(), 50);

    overlay->SetZones({Zone("", 100, 100, 50, 40)});
    ASSERT_EQ(overlay->GetHoles().getNumRectangles(), 1);
    EXPECT_EQ(overlay->GetHoles().getRectangle(0), juce::Rectangle<int>(100, 50, 50, 40));
    overlay->SetZones({Zone("", 100, 150, 50, 40)});
    ASSERT_EQ(overlay->GetHoles().getNumRectangles(), 1);
    EXPECT_EQ(overlay->GetHoles().getRectangle(0), juce::Rectangle<int>(100, 100, 50, 40))
        << "the next step's zone moves by the whole scroll too";
    zoomable->GetViewport().setViewPosition(0, 80);
    overlay->UpdateGeometry();
    EXPECT_EQ(overlay->GetHoles().getRectangle(0), juce::Rectangle<int>(100, 70, 50, 40));
    mRegistry.GetComponents().erase("Main Zoom");
}

// A re-layout, a hide and show or a new step's tooltips start the scroll
// count again: what follows the scroll must not be moved by it twice, nor not
// at all.
TEST_F(TutoFocusComponentTest, ZonesAndTooltipsWithoutParentKeepTheScrollThroughALayout)
{
    SmartComponent root("Root");
    TutoFocusComponent* overlay = MakeScrolledOverlay(root);

    // As a tutorial's step enters: zones, their tooltips, then the focus components.
    TutorialTooltip tip;
    tip.mId = "1";
    tip.mText = "Turn it";
    tip.mRect = {100, 150, 80, 1};
    overlay->SetZones({Zone("1", 100, 100, 50, 60)});
    overlay->SetTooltips({{"1", {tip}}});
    overlay->SetFocusComponents({});
    const auto expectScrolled = [overlay](const char* after)
    {
        ASSERT_EQ(overlay->GetHoles().getNumRectangles(), 1) << after;
        EXPECT_EQ(overlay->GetHoles().getRectangle(0), juce::Rectangle<int>(100, 50, 50, 60)) << after;
        EXPECT_EQ(overlay->GetTooltips().at("1")[0].mScaledRect.mY, 100) << after;
    };
    expectScrolled("the step's entry");

    const struct
    {
        const char* name;
        std::function<void()> act;
    } events[] = {
        {"a re-layout", [overlay] { overlay->LayoutChildren(); }},
        {"a hide and show",
         [overlay]
         {
             overlay->setVisible(false);
             overlay->setVisible(true);
         }},
    };
    for (const auto& event : events)
    {
        event.act();
        overlay->UpdateGeometry();
        expectScrolled(event.name);
    }
    mRegistry.GetComponents().erase("Main Zoom");
}

TEST_F(TutoFocusComponentTest, HolesKeepClearOfTheEdges)
{
    const struct
    {
        TutorialRect zone;
        juce::Rectangle<int> hole;
    } cases[] = {
        {{100, 100, 50, 40}, {100, 100, 50, 40}}, // inside: as given
        {{0, 0, 50, 40}, {4, 4, 46, 36}},         // top-left corner cut to 4
        {{4, 10, 50, 40}, {4, 10, 50, 40}},       // x = 4 itself is shifted by 0
        {{-10, 10, 50, 40}, {4, 10, 36, 40}},     // left of the edge
        {{350, 250, 46, 30}, {350, 250, 42, 30}}, // reaches within 4 of the right edge
        {{350, 250, 30, 50}, {350, 250, 30, 46}}, // reaches the bottom edge
        {{0, 0, kWidth, kHeight}, {4, 4, kWidth - 8, kHeight - 8}},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<TutoFocusComponent> overlay = Make("");
        overlay->setVisible(true);
        overlay->SetZones({Zone("", c.zone.mX, c.zone.mY, c.zone.mW, c.zone.mH)});
        ASSERT_EQ(overlay->GetHoles().getNumRectangles(), 1) << c.hole.toString();
        EXPECT_EQ(overlay->GetHoles().getRectangle(0), c.hole);
        juce::RectangleList<int> dimmed(overlay->GetDimArea());
        dimmed.add(c.hole);
        EXPECT_TRUE(dimmed.containsRectangle(overlay->getLocalBounds())) << "hole and dim area cover it all";
        EXPECT_FALSE(overlay->GetDimArea().intersects(c.hole));
    }
    std::unique_ptr<TutoFocusComponent> overlay = Make("");
    overlay->setVisible(true);
    overlay->SetZones({Zone("", 10, 10, 0, 40), Zone("", 10, 10, 40, -1)});
    EXPECT_TRUE(overlay->GetHoles().isEmpty()) << "empty zones leave no hole";
    EXPECT_EQ(overlay->GetDimArea().getBounds(), overlay->getLocalBounds());
}

TEST_F(TutoFocusComponentTest, ZonesAndTooltipsFollowTheGuiScaleComponentByComponent)
{
    DeclarativeUI::GuiScaleSource scale;
    std::unique_ptr<TutoFocusComponent> overlay = Make("");
    overlay->SetScaleSource(&scale);
    scale.SetGuiScale(1.5f);
    // Each of x, y, width and height is scaled and cut to whole pixels: (3, 3, 5, 5) gives
    // (4, 4, 7, 7), where the smallest rectangle around the scaled one would be (4, 4, 8, 8).
    overlay->SetZones({Zone("a", 10, 20, 100, 40), Zone("b", 3, 3, 5, 5)});
    TutorialTooltip tooltip;
    tooltip.mRect = {3, 3, 5, 5};
    overlay->SetTooltips({{"b", {tooltip}}});
    const auto rect = [](const TutorialRect& r) { return juce::Rectangle<int>(r.mX, r.mY, r.mW, r.mH); };
    EXPECT_EQ(rect(overlay->GetZones()[0].mScaledRect), juce::Rectangle<int>(15, 30, 150, 60));
    EXPECT_EQ(rect(overlay->GetZones()[1].mScaledRect), juce::Rectangle<int>(4, 4, 7, 7));
    EXPECT_EQ(rect(overlay->GetTooltips().at("b")[0].mScaledRect), juce::Rectangle<int>(4, 4, 7, 7));
    overlay->SetScaleSource(nullptr);
}

class TutoFocusWindowTest : public TutoFocusComponentTest
{
protected:
    TutoFocusWindowTest()
    {
        mWindow.setOpaque(true);
        mWindow.setBounds(40, 40, kWidth, kHeight);
        mPanel.setBounds(0, 0, kWidth, kHeight);
        mWindow.addAndMakeVisible(mPanel);
        mKnob.setBounds(60, 80, 80, 60);
        mPanel.addAndMakeVisible(mKnob);
        mOverlay = Make("focus-color='0xFF20C0FF'");
        mWindow.addAndMakeVisible(*mOverlay);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
    }
    ~TutoFocusWindowTest() override { mWindow.removeFromDesktop(); }

    juce::Image Shot(const std::string& file)
    {
        PumpMessages(200);
        juce::Image shot = mWindow.createComponentSnapshot(mWindow.getLocalBounds());
        if (const char* folder = std::getenv("TARVEX_SCREENSHOTS"))
        {
            juce::FileOutputStream out(juce::File(juce::String(folder)).getChildFile(file));
            out.setPosition(0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream(shot, out);
        }
        return shot;
    }

    static bool IsPanel(juce::Colour c) { return c == kPanelColour; }
    /// The panel's red under the overlay's dim colour.
    static bool IsDimmed(juce::Colour c)
    {
        const juce::Colour dimmed = kPanelColour.overlaidWith(juce::Colour(TutoFocusComponent::kDimColour));
        constexpr int kRounding = 2;
        return std::abs(c.getRed() - dimmed.getRed()) <= kRounding &&
               std::abs(c.getGreen() - dimmed.getGreen()) <= kRounding &&
               std::abs(c.getBlue() - dimmed.getBlue()) <= kRounding;
    }

    juce::Component mWindow;
    Panel mPanel{"Panel"};
    Panel mKnob{"Knob"};
    std::unique_ptr<TutoFocusComponent> mOverlay;
};

TEST_F(TutoFocusWindowTest, OnlyTheFocusedComponentAndTheZonesStayBrightAndClickable)
{
    mOverlay->SetFocusComponents({&mKnob});
    mOverlay->SetZones({Zone("2", 220, 60, 120, 150), Zone("3", 220, 240, 120, 30)});
    const juce::Image shot = Shot("tuto_focus_component.png");

    const struct
    {
        juce::Point<int> point;
        bool bright;
        juce::Component* clicked;
    } cases[] = {
        {{100, 110}, true, &mKnob},          // inside the focus component
        {{300, 150}, true, &mPanel},         // inside a zone: the panel below
        {{300, 255}, true, &mPanel},         // a zone too low for a badge
        {{20, 20}, false, mOverlay.get()},   // darkened: the overlay keeps it
        {{180, 200}, false, mOverlay.get()}, // between the holes
    };
    for (const auto& c : cases)
    {
        const juce::Colour pixel = shot.getPixelAt(c.point.x, c.point.y);
        EXPECT_TRUE(c.bright ? IsPanel(pixel) : IsDimmed(pixel))
            << c.point.toString() << " is " << pixel.toDisplayString(true);
        EXPECT_EQ(mWindow.getComponentAt(c.point), c.clicked) << c.point.toString();
    }
    const juce::Colour focus(0xFF20C0FFu);
    EXPECT_EQ(shot.getPixelAt(220, 60), focus) << "the badge of zone 2 at its corner";
    EXPECT_TRUE(IsPanel(shot.getPixelAt(226, 246))) << "zone 3 is not taller than a badge";
    int bandPixels = 0;
    for (int x = 60; x < 140; ++x)
        bandPixels += shot.getPixelAt(x, 80).getBlue() > 200 ? 1 : 0;
    EXPECT_GT(bandPixels, 40) << "the band along the focus component's top edge";
}

TEST_F(TutoFocusWindowTest, TheHoleFollowsTheFocusedComponent)
{
    mOverlay->SetFocusComponents({&mKnob});
    Shot("tuto_focus_before_move.png");
    mKnob.setTopLeftPosition(250, 180);
    const juce::Image moved = Shot("tuto_focus_after_move.png");
    EXPECT_TRUE(IsDimmed(moved.getPixelAt(100, 110))) << "the old place is darkened";
    EXPECT_TRUE(IsPanel(moved.getPixelAt(290, 210))) << "the new place is bright";
    EXPECT_EQ(mWindow.getComponentAt(juce::Point<int>(290, 210)), &mKnob);
    EXPECT_EQ(mWindow.getComponentAt(juce::Point<int>(100, 110)), mOverlay.get());

    mKnob.setVisible(false);
    const juce::Image hidden = Shot("tuto_focus_hidden.png");
    EXPECT_TRUE(IsDimmed(hidden.getPixelAt(290, 210))) << "a hidden focus component leaves no hole";
    EXPECT_TRUE(mOverlay->GetHoles().isEmpty());
}

TEST_F(TutoFocusComponentTest, TooltipsFollowThePointerFromZoneToZone)
{
    std::unique_ptr<TutoFocusComponent> overlay = Make("");
    overlay->setVisible(true);
    TutorialTooltip high;
    high.mText = "Cutoff opens the filter";
    high.mUnplaced = true;
    TutorialTooltip low = high;
    low.mText = "Drag a cable";
    overlay->SetTooltips({{"1", {high}}, {"2", {low}}});
    overlay->SetZones({Zone("1", 40, 10, 120, 60), Zone("2", 40, 200, 120, 60)});

    EXPECT_TRUE(overlay->hitTest(20, 150)) << "the darkened area keeps the click";
    EXPECT_FALSE(overlay->AreTooltipsShown());

    EXPECT_FALSE(overlay->hitTest(80, 40)) << "a zone lets the click through";
    ASSERT_TRUE(overlay->AreTooltipsShown());
    EXPECT_EQ(overlay->GetHoveredZone(), "1");
    const TutorialRect below = overlay->GetTooltips().at("1")[0].mScaledRect;
    EXPECT_EQ(below.mX, 40);
    EXPECT_EQ(below.mW, 120);
    EXPECT_EQ(below.mY, 10 + 60 + 20) << "no room above: half a badge below the zone";
    EXPECT_GT(below.mH, 0);
    EXPECT_FALSE(
        overlay->GetDimArea().intersects(juce::Rectangle<int>(below.mX, below.mY, below.mW, below.mH)))
        << "the tooltip box is not darkened";

    overlay->hitTest(80, 230);
    EXPECT_EQ(overlay->GetHoveredZone(), "2");
    const TutorialRect above = overlay->GetTooltips().at("2")[0].mScaledRect;
    EXPECT_EQ(above.mY, 200 - 20 - above.mH) << "room above: half a badge above the zone";
    EXPECT_TRUE(
        overlay->GetDimArea().intersects(juce::Rectangle<int>(below.mX, below.mY, below.mW, below.mH)))
        << "zone 1's tooltip is darkened again";

    overlay->hitTest(20, 150);
    EXPECT_FALSE(overlay->AreTooltipsShown()) << "leaving all zones hides them";
}

TEST_F(TutoFocusComponentTest, TheKeyboardIsTintedWhileTheOverlayShows)
{
    Panel keyboard(TutoFocusComponent::kKeyboardName);
    const juce::Colour own(0xFF336699u);
    keyboard.SetBackgroundColour(own);
    mRegistry.GetComponents()[TutoFocusComponent::kKeyboardName] = &keyboard;
    std::unique_ptr<TutoFocusComponent> overlay = Make("");
    overlay->UpdateAfterChildrenLoading();
    overlay->setVisible(true);
    EXPECT_EQ(keyboard.GetBackground().GetColour().getARGB(), TutoFocusComponent::kDimColour);
    overlay->setVisible(false);
    EXPECT_EQ(keyboard.GetBackground().GetColour(), own);
    mRegistry.GetComponents().erase(TutoFocusComponent::kKeyboardName);
}

TEST_F(TutoFocusComponentTest, AnOpenPanelIsAHoleAndKeepsOnlyTheHoveredBadge)
{
    Panel root(std::string(DeclarativeUI::kRootComponentName));
    root.setBounds(0, 0, kWidth, kHeight);
    ATopLevelComponent popup("Popup", 0);
    popup.setBounds(200, 20, 150, 100);
    root.addChildComponent(popup);
    mRegistry.GetComponents()[std::string(DeclarativeUI::kRootComponentName)] = &root;
    std::unique_ptr<TutoFocusComponent> overlay = Make("");
    overlay->setVisible(true);
    overlay->WatchTopLevelComponents();
    overlay->SetFocusComponents({&popup});
    overlay->SetZones({Zone("1", 20, 150, 80, 80)});
    EXPECT_TRUE(overlay->hitTest(250, 60)) << "a closed panel is no hole, nor a focus component";

    popup.setVisible(true);
    EXPECT_FALSE(overlay->hitTest(250, 60)) << "an open panel is clickable";
    EXPECT_TRUE(overlay->IsTopLevelOpen());
    EXPECT_FALSE(overlay->GetDimArea().intersects(popup.getBounds()));
    popup.setVisible(false);
    EXPECT_TRUE(overlay->hitTest(250, 60));
    EXPECT_FALSE(overlay->IsTopLevelOpen());
    mRegistry.GetComponents().erase(std::string(DeclarativeUI::kRootComponentName));
}

TEST_F(TutoFocusComponentTest, TheMainViewportsScrollBarAndWheelReachTheViewportThroughTheOverlay)
{
    Panel root("Root");
    TutoFocusComponent* overlay = MakeScrolledOverlay(root);
    auto* zoomable = overlay->GetZoomable();
    ASSERT_NE(zoomable, nullptr);
    juce::Viewport& view = zoomable->GetViewport();
    view.setScrollBarsShown(true, false);
    juce::ScrollBar& bar = view.getVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    const juce::Rectangle<int> barArea = overlay->getLocalArea(&bar, bar.getLocalBounds());
    EXPECT_FALSE(overlay->hitTest(barArea.getCentreX(), barArea.getCentreY()));
    EXPECT_TRUE(overlay->hitTest(barArea.getX() - 20, barArea.getCentreY()));

    const int before = view.getViewPositionY();
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -1.0f;
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {100.0f, 100.0f},
                                 juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, overlay, overlay,
                                 juce::Time::getCurrentTime(), {100.0f, 100.0f}, juce::Time::getCurrentTime(),
                                 0, false);
    overlay->mouseWheelMove(event, wheel);
    EXPECT_GT(view.getViewPositionY(), before);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
