// The zone overlay in a window (Xvfb), driven by mouse events sent to its
// window: which part of a zone a press grabs, what drags do to it, zones
// drawn on empty space at a fractional scale, the zone menu, what it dims
// and draws, and its creation from a GUI element.

#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"

#include "DeclarativeCore/SShared.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "error/CException.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "../SmartComponent/ServerPointer.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using ::testing::HasSubstr;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const juce::Colour kPanelColour(0xFF2060E0u);

class Panel : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(kPanelColour); }
};

/// Equal but for the blending's rounding.
bool Near(juce::Colour a, juce::Colour b)
{
    constexpr int kRounding = 2;
    return std::abs(a.getRed() - b.getRed()) <= kRounding &&
           std::abs(a.getGreen() - b.getGreen()) <= kRounding &&
           std::abs(a.getBlue() - b.getBlue()) <= kRounding;
}

EditedZone Zone(int x, int y, int w, int h, const std::string& id = "")
{
    EditedZone zone;
    zone.id = id;
    zone.rect = {x, y, w, h};
    zone.scaledRect = zone.rect;
    return zone;
}

class TutoZoneSelectionTest : public ::testing::Test
{
protected:
    TutoZoneSelectionTest()
    {
        mSelection.SetScaleSource(&mScale);
        mWindow.setOpaque(true);
        mWindow.setBounds(40, 40, kWidth, kHeight);
        mPanel.setBounds(0, 0, kWidth, kHeight);
        mWindow.addAndMakeVisible(mPanel);
        mSelection.setBounds(0, 0, kWidth, kHeight);
        mWindow.addAndMakeVisible(mSelection);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        PumpMessages(100);
    }
    ~TutoZoneSelectionTest() override
    {
        // A case that failed with a menu open leaves none for the next.
        juce::PopupMenu::dismissAllActiveMenus();
        mWindow.removeChildComponent(&mSelection);
        mWindow.removeFromDesktop();
    }

    void Send(juce::Point<int> position, juce::ModifierKeys mods)
    {
        Testing::SendPeerMouse(mWindow, position.toFloat(), mods, mTime += 50);
    }
    void Press(juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        Send(at, {});
        Send(at, button);
    }
    void Release(juce::Point<int> at) { Send(at, {}); }
    /// A left drag through the points, released at the last.
    void Drag(std::vector<juce::Point<int>> points)
    {
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            Send(points[i], juce::ModifierKeys::leftButtonModifier);
        Release(points.back());
        // Park the pointer off the zones.
        Send({kWidth - 1, kHeight - 1}, {});
    }

    juce::Image Shot(const std::string& file)
    {
        PumpMessages(100);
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

    Quenmar::Testing::SingletonLogCapture mLog;
    DeclarativeUI::GuiScaleSource mScale;
    juce::Component mWindow;
    Panel mPanel;
    TutoZoneSelection mSelection{"Zones"};
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(TutoZoneSelectionTest, APressGrabsTheMoveAreaFirstAndAnEdgeOnlyOutsideIt)
{
    const struct
    {
        juce::Point<int> at;
        ZoneEditMode pressed;
        juce::MouseCursor::StandardCursorType hover;
    } cases[] = {
        {{150, 130}, ZoneEditMode::kMove, juce::MouseCursor::DraggingHandCursor},
        {{197, 130}, ZoneEditMode::kMove, juce::MouseCursor::DraggingHandCursor}, // 3 inside the right edge
        {{203, 130}, ZoneEditMode::kRightEdge, juce::MouseCursor::RightEdgeResizeCursor},
        {{97, 130}, ZoneEditMode::kLeftEdge, juce::MouseCursor::LeftEdgeResizeCursor},
        {{150, 158}, ZoneEditMode::kBottomEdge, juce::MouseCursor::BottomEdgeResizeCursor},
        {{150, 97}, ZoneEditMode::kTopEdge, juce::MouseCursor::TopEdgeResizeCursor},
        // The corner: the hover shows the left edge, a press takes the top one.
        {{100, 100}, ZoneEditMode::kTopEdge, juce::MouseCursor::LeftEdgeResizeCursor},
        {{20, 20}, ZoneEditMode::kNone, juce::MouseCursor::NormalCursor},
    };
    mSelection.SetZones({Zone(100, 100, 100, 60)});
    for (const auto& c : cases)
    {
        Send(c.at, {});
        EXPECT_EQ(mSelection.getMouseCursor(), juce::MouseCursor(c.hover)) << c.at.toString();
        Send(c.at, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ(mSelection.GetEditMode(), c.pressed) << c.at.toString();
        Release(c.at);
        EXPECT_EQ(mSelection.GetEditMode(), ZoneEditMode::kNone);
    }
    EXPECT_EQ(mSelection.GetZones().size(), 1u) << "clicks in place make no zone";
    EXPECT_EQ(mSelection.GetZones()[0].scaledRect, (ZoneRect{100, 100, 100, 60}));
}

TEST_F(TutoZoneSelectionTest, DragsMoveOrResizeTheGrabbedZoneStepByStep)
{
    const struct
    {
        juce::Point<int> from;
        juce::Point<int> step;
        juce::Point<int> to;
        ZoneRect result;
    } cases[] = {
        {{150, 130}, {160, 125}, {170, 140}, {120, 110, 100, 60}}, // move
        {{203, 130}, {213, 150}, {223, 160}, {100, 100, 120, 60}}, // right edge: width only
        {{203, 130}, {103, 130}, {53, 130}, {100, 100, -50, 60}},  // past the left: no lower bound
        {{150, 158}, {150, 168}, {150, 178}, {100, 100, 100, 80}}, // bottom edge
        {{150, 158}, {150, 60}, {150, 40}, {100, 100, 100, -58}},  // above the top: negative
        {{150, 97}, {150, 107}, {150, 117}, {100, 120, 100, 40}},  // top edge
        {{150, 97}, {150, 200}, {150, 230}, {100, 233, 100, 0}},   // below the bottom: 0, y goes on
        {{97, 130}, {77, 130}, {57, 130}, {60, 100, 140, 60}},     // left edge
        {{97, 130}, {297, 130}, {317, 130}, {320, 100, 0, 60}},    // past the right: 0
    };
    for (const auto& c : cases)
    {
        mSelection.SetZones({Zone(100, 100, 100, 60)});
        Drag({c.from, c.step, c.to});
        ASSERT_EQ(mSelection.GetZones().size(), 1u);
        EXPECT_EQ(mSelection.GetZones()[0].scaledRect, c.result)
            << c.from.toString() << " -> " << c.to.toString();
    }
}

TEST_F(TutoZoneSelectionTest, DrawingOnEmptySpaceMakesAZoneInUnscaledUnits)
{
    mScale.SetGuiScale(1.5f);
    const struct
    {
        juce::Point<int> from;
        juce::Point<int> to;
        ZoneRect rect;
        ZoneRect scaled;
    } cases[] = {
        {{15, 30}, {45, 45}, {10, 20, 20, 10}, {15, 30, 30, 15}},
        {{10, 30}, {40, 45}, {6, 20, 21, 10}, {9, 30, 32, 15}},
        {{45, 45}, {15, 30}, {10, 20, 20, 10}, {15, 30, 30, 15}}, // drawn backwards
    };
    for (const auto& c : cases)
    {
        mSelection.SetZones({});
        Drag({c.from, c.to});
        ASSERT_EQ(mSelection.GetZones().size(), 1u) << c.from.toString();
        const EditedZone& zone = mSelection.GetZones()[0];
        EXPECT_EQ(zone.rect, c.rect) << c.from.toString();
        EXPECT_EQ(zone.scaledRect, c.scaled) << c.from.toString();
        EXPECT_TRUE(zone.id.empty() && zone.parentName.empty() && zone.parent == nullptr);
    }
    Drag({{300, 200}, {300, 200}});
    EXPECT_EQ(mSelection.GetZones().size(), 1u) << "a press and release in place";
    Drag({{300, 200}, {300, 200}, {300, 200}});
    EXPECT_EQ(mSelection.GetZones().size(), 1u);
}

/// The texts of a menu window's items, top to bottom.
std::vector<std::string> ItemTexts(juce::Component& menu)
{
    std::vector<std::string> texts;
    for (juce::Component* child : menu.getChildren())
        if (juce::AccessibilityHandler* item = child->getAccessibilityHandler())
            if (!item->getTitle().isEmpty())
                texts.push_back(item->getTitle().toStdString());
    return texts;
}

/// The menu window that waits for an answer now (the top modal one), or null.
juce::Component* OpenMenu()
{
    juce::ModalComponentManager* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

/// How long the focus, or a menu's answer, may take to come on a loaded machine.
constexpr int kMenuLimitMs = 10000;

/// Presses the menu item of that text as a screen reader does; false when the menu has none.
bool PressItem(juce::Component& menu, const std::string& text)
{
    for (juce::Component* child : menu.getChildren())
        if (juce::AccessibilityHandler* item = child->getAccessibilityHandler();
            item != nullptr && item->getTitle().toStdString() == text)
            return item->getActions().invoke(juce::AccessibilityActionType::press);
    return false;
}

/// The menu and its open sub-menu as they show on the screen, saved when screenshots are asked for.
void SaveMenus(juce::Component& menu, juce::Component& subMenu)
{
    const char* folder = std::getenv("TARVEX_SCREENSHOTS");
    if (folder == nullptr)
        return;
    const juce::Rectangle<int> both = menu.getScreenBounds().getUnion(subMenu.getScreenBounds());
    juce::Image shot(juce::Image::ARGB, both.getWidth(), both.getHeight(), true);
    {
        juce::Graphics g(shot);
        for (juce::Component* window : {&menu, &subMenu})
            g.drawImageAt(window->createComponentSnapshot(window->getLocalBounds()),
                          window->getScreenX() - both.getX(), window->getScreenY() - both.getY());
    }
    juce::FileOutputStream out(juce::File(juce::String(folder)).getChildFile("tuto_zone_selection_menu.png"));
    out.setPosition(0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream(shot, out);
}

/// Answers an open zone menu: no item dismisses it (Escape), else the item of
/// the first text, and for "Zone ID" the item of the second in its sub-menu.
void Answer(juce::Component& menu, const std::vector<std::string>& path)
{
    if (path.empty())
    {
        menu.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        return;
    }
    ASSERT_TRUE(PressItem(menu, path[0])) << path[0];
    if (path.size() == 1)
        return;
    // The sub-menu's window opens within the press, modal over the menu.
    juce::Component* ids = OpenMenu();
    ASSERT_TRUE(ids != nullptr && ids != &menu) << "the Zone ID sub-menu";
    EXPECT_EQ(ItemTexts(*ids),
              (std::vector<std::string>{"None", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    SaveMenus(menu, *ids);
    ASSERT_TRUE(PressItem(*ids, path[1])) << path[1];
}

TEST_F(TutoZoneSelectionTest, TheMenuOfEachZoneUnderARightPressInTurn)
{
    // A JUCE menu closes itself at its first mouse check (a right click's
    // release, or its 20 Hz timer) when no window of its process has the focus.
    const auto focused = [this]
    { return juce::Process::isForegroundProcess() && mWindow.getPeer()->isFocused(); };
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&]
        {
            if (!focused())
                mWindow.toFront(true);
            return focused();
        },
        kMenuLimitMs))
        << "the window never had the focus";
    mSelection.SetZones({Zone(50, 50, 100, 100, "1"), Zone(100, 100, 100, 100), Zone(300, 10, 20, 20)});
    const juce::Point<int> overlap(120, 120);
    int offered = 0;
    // A right click at the point, then each menu that opens answered in turn;
    // true when each answer closed its menu and no menu is left open.
    const auto rightClick = [&](juce::Point<int> at, const std::vector<std::vector<std::string>>& answers)
    {
        Press(at, juce::ModifierKeys::rightButtonModifier);
        Release(at);
        // The first menu opens within the press.
        juce::Component::SafePointer<juce::Component> menu(OpenMenu());
        for (const std::vector<std::string>& answer : answers)
        {
            if (menu == nullptr)
            {
                ADD_FAILURE() << "no menu " << offered + 1 << " to answer; the window "
                              << (focused() ? "has" : "lost") << " the focus";
                return false;
            }
            ++offered;
            EXPECT_TRUE(menu->isShowing());
            EXPECT_EQ(ItemTexts(*menu), (std::vector<std::string>{"Delete", "Zone ID"}));
            Answer(*menu, answer);
            // An answered menu's window is deleted and then its callback called in
            // one later turn of the message loop; that callback opens the next
            // zone's menu at once, when there is one.
            if (!DeclarativeUI::Testing::PumpMessagesUntil([&] { return menu == nullptr; }, kMenuLimitMs))
                return false;
            menu = OpenMenu();
        }
        return menu == nullptr;
    };

    // Dismiss the first zone's menu, give the second "7".
    EXPECT_TRUE(rightClick(overlap, {{}, {"Zone ID", "7"}}));
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(mSelection.GetZones()[0].id, "1");
    EXPECT_EQ(mSelection.GetZones()[1].id, "7");

    EXPECT_TRUE(rightClick(overlap, {{"Zone ID", "None"}})) << "\"None\" on the first";
    EXPECT_EQ(mSelection.GetZones()[0].id, "");

    EXPECT_TRUE(rightClick(overlap, {{}, {}})) << "both dismissed";
    EXPECT_EQ(offered, 5);

    EXPECT_TRUE(rightClick(overlap, {{"Delete"}})) << "\"Delete\" the first";
    ASSERT_EQ(mSelection.GetZones().size(), 2u);
    EXPECT_EQ(mSelection.GetZones()[0].id, "7");

    offered = 0;
    EXPECT_TRUE(rightClick({20, 250}, {}));
    EXPECT_EQ(offered, 0) << "no zone there";
    EXPECT_EQ(mSelection.GetZones().size(), 2u);
}

TEST_F(TutoZoneSelectionTest, AllButTheZonesIsDimmedAndTheZonesOutlinedAndBadged)
{
    const juce::Image empty = Shot("tuto_zone_selection_empty.png");
    const juce::Colour dimmed = kPanelColour.overlaidWith(juce::Colour(TutoZoneSelection::kDimColour));
    for (juce::Point<int> p : {juce::Point<int>(5, 5), {200, 150}, {395, 295}})
        EXPECT_TRUE(Near(empty.getPixelAt(p.x, p.y), dimmed))
            << "no zones: everything dimmed " << p.toString();

    mScale.SetGuiScale(1.0f);
    mSelection.SetZones({Zone(40, 40, 150, 120, "3"), Zone(240, 180, 120, 80)});
    const juce::Image shot = Shot("tuto_zone_selection.png");
    const struct
    {
        juce::Point<int> at;
        juce::Colour colour;
    } cases[] = {
        {{150, 120}, kPanelColour},       // inside the first zone
        {{300, 220}, kPanelColour},       // inside the second, without a badge
        {{20, 250}, dimmed},              // outside
        {{210, 100}, dimmed},             // between them
        {{41, 100}, juce::Colours::red},  // the first zone's left outline
        {{300, 181}, juce::Colours::red}, // the second's top outline
        {{75, 75}, juce::Colours::red},   // the badge's corner, away from its text
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(shot.getPixelAt(c.at.x, c.at.y), c.colour))
            << c.at.toString() << " " << shot.getPixelAt(c.at.x, c.at.y).toString();
    // The badge holds its id in black.
    bool black = false;
    for (int y = 45; y < 75; ++y)
        for (int x = 45; x < 75; ++x)
            black = black || shot.getPixelAt(x, y).getBrightness() < 0.2f;
    EXPECT_TRUE(black);
    EXPECT_EQ(mSelection.GetDimArea().getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));
}

TEST_F(TutoZoneSelectionTest, ABadgeWritesItsIdInTheComponentsTextFont)
{
    mScale.SetGuiScale(1.0f);
    mSelection.SetZones({Zone(40, 40, 150, 120, "8")});
    const juce::Rectangle<int> badge(40, 40, 40, 40);
    const auto badgeOf = [&](const std::string& file)
    { return Shot(file).getClippedImage(badge).createCopy(); };
    const auto differ = [&](const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < badge.getHeight(); ++y)
            for (int x = 0; x < badge.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return true;
        return false;
    };
    // Two typefaces of the machine's fonts whose eights differ plainly.
    mSelection.GetTextPart().SetFont(juce::Font("DejaVu Sans", 20.0f, juce::Font::plain));
    mSelection.repaint();
    const juce::Image plain = badgeOf("tuto_zone_badge_plain.png");
    mSelection.GetTextPart().SetFont(juce::Font("Z003", 20.0f, juce::Font::plain));
    mSelection.repaint();
    const juce::Image other = badgeOf("tuto_zone_badge_other.png");
    EXPECT_TRUE(differ(plain, other)) << "the badge's text follows the component's font";
}

/// The overlay over a zoomable main view scrolled down by 100 pixels.
class ScrolledZoneSelectionTest : public TutoZoneSelectionTest
{
protected:
    ScrolledZoneSelectionTest()
    {
        mZoom.AddSmartChild(std::make_unique<DeclarativeUI::SmartComponent>("Content"))
            ->setBounds(0, 0, kWidth, 900);
        mZoom.UpdateAfterChildrenLoading();
        mZoom.setBounds(0, 0, kWidth, kHeight);
        mWindow.addAndMakeVisible(mZoom, 0);
        mRegistry.GetComponents()["Main Viewport"] = &mZoom;
        mText = R"(<zones viewport="Main Viewport"/>)";
        mDocument.parse<0>(mText.data());
        mMade = TutoZoneSelection::Create(*mDocument.first_node(), "Scrolled Zones", mRegistry);
        mOver = dynamic_cast<TutoZoneSelection*>(mMade.get());
        mWindow.removeChildComponent(&mSelection);
        mOver->setBounds(0, 0, kWidth, kHeight);
        mWindow.addAndMakeVisible(*mOver);
        mZoom.GetViewport().setViewPosition(0, 100);
        PumpMessages(50);
    }
    ~ScrolledZoneSelectionTest() override { mWindow.removeChildComponent(mOver); }

    DeclarativeUI::SShared mRegistry;
    ZoomableComponent mZoom{"Main Viewport", ZoomableComponent::Settings{"Content"}};
    std::string mText;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<DeclarativeUI::SmartComponent> mMade;
    TutoZoneSelection* mOver = nullptr;
};

TEST_F(ScrolledZoneSelectionTest, ZonesAreShownAndDrawnInTheScrolledContent)
{
    ASSERT_NE(mOver, nullptr);
    EXPECT_EQ(mOver->GetZoomable(), &mZoom);
    ASSERT_EQ(mOver->GetScrollY(), 100);
    mOver->SetZones({Zone(100, 200, 100, 60)});
    EXPECT_EQ(mOver->GetMoveArea(mOver->GetZones()[0]), juce::Rectangle<int>(100, 105, 100, 50));

    Press({150, 130});
    EXPECT_EQ(mOver->GetEditMode(), ZoneEditMode::kMove) << "the zone shows 100 pixels higher";
    Send({160, 140}, juce::ModifierKeys::leftButtonModifier);
    Release({160, 140});
    EXPECT_EQ(mOver->GetZones()[0].scaledRect, (ZoneRect{110, 210, 100, 60}));

    Drag({{10, 10}, {60, 40}});
    ASSERT_EQ(mOver->GetZones().size(), 2u);
    EXPECT_EQ(mOver->GetZones()[1].rect, (ZoneRect{10, 110, 50, 30})) << "in content coordinates";

    const juce::RectangleList<int> dim = mOver->GetDimArea();
    // The view's visible part, without its scroll bar.
    const juce::Rectangle<int> view = mZoom.GetViewport().getViewArea();
    EXPECT_EQ(view.getY(), 100);
    EXPECT_EQ(dim.getBounds(), view.withY(0));
    EXPECT_FALSE(dim.containsPoint({150, 140}));
    EXPECT_FALSE(dim.containsPoint({30, 20}));
    EXPECT_TRUE(dim.containsPoint({300, 20}));
    const juce::Image shot = Shot("tuto_zone_selection_scrolled.png");
    EXPECT_TRUE(Near(shot.getPixelAt(150, 140), kPanelColour)) << "the moved zone, 100 pixels up";
    EXPECT_TRUE(Near(shot.getPixelAt(111, 111), juce::Colours::red)) << "its outline";
    EXPECT_TRUE(Near(shot.getPixelAt(150, 250),
                     kPanelColour.overlaidWith(juce::Colour(TutoZoneSelection::kDimColour))));

    // A numbered zone's badge sits at its corner where it shows, not where the
    // content would put it unscrolled.
    mOver->SetZones({Zone(200, 150, 100, 80, "4")});
    const juce::Image badged = Shot("tuto_zone_selection_scrolled_badge.png");
    EXPECT_TRUE(Near(badged.getPixelAt(235, 85), juce::Colours::red)) << "the badge, 100 pixels up";
    EXPECT_TRUE(Near(badged.getPixelAt(235, 185),
                     kPanelColour.overlaidWith(juce::Colour(TutoZoneSelection::kDimColour))))
        << "no badge below the zone";

    // The wheel scrolls the view under the overlay.
    juce::MouseWheelDetails wheel{0.0f, -0.5f, false, false, false};
    mWindow.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, {200.0f, 150.0f},
                                        mTime += 50, wheel);
    EXPECT_GT(mOver->GetScrollY(), 100);
}

TEST(TutoZoneSelectionCreate, AViewportMustBeAZoomableThatCanBeConnected)
{
    Quenmar::Testing::SingletonLogCapture log;
    DeclarativeUI::SShared registry;
    DeclarativeUI::SmartComponent plain("Plain");
    registry.GetComponents()["Plain"] = &plain;
    std::string text = R"(<zones viewport="Main Viewport"/><zones viewport="Plain"/><zones/>)";
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    rapidxml::xml_node<>* missing = document.first_node();
    try
    {
        TutoZoneSelection::Create(*missing, "Zones", registry);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Zones: viewport comp Main Viewport not found."));
    }
    for (rapidxml::xml_node<>* node : {missing->next_sibling(), missing->next_sibling()->next_sibling()})
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            TutoZoneSelection::Create(*node, "Zones", registry);
        auto* selection = dynamic_cast<TutoZoneSelection*>(made.get());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->GetZoomable(), nullptr);
        EXPECT_EQ(selection->GetScrollY(), 0);
        EXPECT_TRUE(selection->IsOpenGLRendered());
    }
    EXPECT_EQ(log.LinesWith("The main viewport of this plugin is not a zoomable component."), 1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
