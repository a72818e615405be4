// The tutorial editor over the shipped editor on a 1280x800 screen, on an
// author's machine (its marker file in the maker's folder): the preset
// toolbar's menu opens it, its own menu loads a shipped tour, and the zones of
// the tour's step are drawn with the pointer over the instrument's panel.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Editor/Views/DeveloperMode.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "debug/TutoEditor/ContentWindow.h"
#include "debug/TutoEditor/TutoEditorController.h"
#include "debug/TutoEditor/TutoEditorToolbar.h"
#include "debug/TutoEditor/TutoEditorWindow.h"
#include "debug/TutoEditor/TutoStepEditor.h"
#include "resources/Resources.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::EditedZone;
using JuceQuenmarLib::TutoZoneSelection;
using JuceQuenmarLib::DeclarativeUI::DeveloperMode;
using JuceQuenmarLib::TutoEditor::TutoEditorController;
using JuceQuenmarLib::TutoEditor::TutoEditorWindow;

constexpr const char* kOpenItem = "Open Tuto Editor Window ";
constexpr const char* kZones = "Tuto Zones Selection";
/// The editor toolbar menu's "Load" submenu: after "New" and "Duplicate".
constexpr int kLoadPosition = 3;
constexpr const char* kKeyboard = "Panel Keyboard";
constexpr int kZoneWidth = 200;
/// A white key's brightness, which the overlay's darkening takes it well below.
constexpr float kBrightKey = 0.85f;
/// Past the outline's width on either side of the zone's edges.
constexpr int kOutlineRoom = 4;
constexpr const char* kStartingPatch = "Default";
constexpr const char* kStartingPatchBank = "Factory";

/// The tutorial editor's marker in the user's application data folder for
/// the test's life.
class TutoEditorMarker
{
public:
    TutoEditorMarker()
        : mFile(DeveloperMode::MarkerPath(Resources::GetInstance().GetProgramDataPath(), "tutoeditor"))
    {
        std::filesystem::create_directories(mFile.parent_path());
        std::ofstream(mFile) << "1";
    }
    ~TutoEditorMarker()
    {
        std::error_code error;
        std::filesystem::remove(mFile, error);
    }
    TutoEditorMarker(const TutoEditorMarker&) = delete;
    TutoEditorMarker& operator=(const TutoEditorMarker&) = delete;

private:
    std::filesystem::path mFile;
};

class ShippedTutoEditorTest : public ShippedEditorTest
{
protected:
    void SetUp() override
    {
        // The shipped tours start from this factory patch: without it the bundle offers none.
        ASSERT_NO_FATAL_FAILURE(InstallFactoryPatch(kStartingPatch, kStartingPatchBank));
        ShippedEditorTest::SetUp();
    }

    void TearDown() override
    {
        // The window goes with the toolbar's close action, before the editor.
        RunOnMessageThread(
            [&]
            {
                if (auto* toolbar = mBuilder->GetToolbarComponents().GetToolbarPreset())
                    toolbar->CloseTutoEditor();
            });
        ShippedEditorTest::TearDown();
    }

    TutoEditorWindow* Window()
    {
        TutoEditorWindow* window = nullptr;
        RunOnMessageThread(
            [&]
            {
                window = dynamic_cast<TutoEditorWindow*>(
                    mBuilder->GetToolbarComponents().GetToolbarPreset()->GetTutoEditorWindow());
            });
        return window;
    }

    /// A click of the pointer in the tutorial editor's own window.
    void ClickInWindow(TutoEditorWindow& window, juce::Component& target)
    {
        RunOnMessageThread(
            [&]
            {
                PanelPointer pointer(window, mDisplay);
                pointer.ClickAt(target, target.getLocalBounds().getCentre());
            });
        Settle();
    }

    /// The editor toolbar's "Load" submenu's first tour loaded, as an author does.
    void LoadFirstTour(TutoEditorWindow& window)
    {
        // The toolbar's menu that opened the window has gone first.
        ASSERT_TRUE(WaitFor([] { return MenuWindows().empty(); }));
        std::size_t tours = 0;
        RunOnMessageThread([&] { tours = window.GetController().mTutoAction->GetTutorials().size(); });
        ASSERT_GT(tours, 0u) << "the bundle ships tours";
        ClickInWindow(window, window.GetContent().GetToolbar().GetMenuButton());
        juce::Component* menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; }))
            << "the editor's menu shows";
        RunOnMessageThread([&] { PressDownKeysThenSubmenuFirst(*menu, kLoadPosition); });
        ASSERT_TRUE(WaitFor([&] { return window.GetController().HasCurrentStep(); })) << "a tour loads";
    }
};

// The shipped panel holds the zone overlay, hidden: the editor a musician
// meets is untouched. An author opens the tutorial editor from the toolbar,
// loads a tour, starts editing its step's zones and draws one over the panel
// with the pointer; "Save Zones" stores it in the step and hides the overlay.
TEST_F(ShippedTutoEditorTest, AZoneDrawnOverThePanelIsStoredInTheStep)
{
    auto* zones = Find<TutoZoneSelection>(kZones);
    ASSERT_NE(zones, nullptr) << "the shipped panel declares the zone overlay";
    EXPECT_FALSE(Showing(kZones)) << "hidden while no tutorial editor edits zones";
    const TutoEditorMarker marker;
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(kOpenItem));
    TutoEditorWindow* window = Window();
    ASSERT_NE(window, nullptr) << "the menu opens the tutorial editor";
    TutoEditorController& controller = window->GetController();
    EXPECT_EQ(controller.mZoneSelection, zones);
    ASSERT_NO_FATAL_FAILURE(LoadFirstTour(*window));
    EXPECT_FALSE(Showing(kZones));

    const std::size_t before = controller.GetCurrentStep()->mZones.size();
    juce::TextButton& zonesButton = window->GetContent().GetStepEditor().GetZonesButton();
    ClickInWindow(*window, zonesButton);
    ASSERT_EQ(controller.mSelectionMode, TutoEditorController::kModeZones);
    ASSERT_TRUE(Showing(kZones)) << "the overlay shows while the step's zones are edited";

    // Clear of the step's own zones: the left end of the keyboard.
    juce::Rectangle<int> drawn;
    RunOnMessageThread(
        [&]
        {
            juce::Component* keys = mBuilder->FindComponentByName(kKeyboard);
            ASSERT_NE(keys, nullptr);
            drawn = zones->getLocalArea(keys, keys->getLocalBounds()).withWidth(kZoneWidth).reduced(0, 8);
        });
    ASSERT_FALSE(drawn.isEmpty());
    Drag(*zones, drawn.getTopLeft(), drawn.getBottomRight());
    std::vector<EditedZone> shown;
    RunOnMessageThread([&] { shown = zones->GetZones(); });
    ASSERT_EQ(shown.size(), before + 1) << "the drag draws a zone";
    const JuceQuenmarLib::ZoneRect made = shown.back().scaledRect;
    // The scaled rectangle is the unscaled one at the panel's zoom: a pixel or so off the drag.
    EXPECT_NEAR(made.x, drawn.getX(), 1);
    EXPECT_NEAR(made.y, drawn.getY(), 1);
    EXPECT_NEAR(made.w, drawn.getWidth(), 2);
    EXPECT_NEAR(made.h, drawn.getHeight(), 2);

    // The author's window aside, the panel shows dimmed but for the zones, each outlined in red.
    RunOnMessageThread([&] { window->setTopLeftPosition(mScreenW, 0); });
    const juce::Image picture = Picture("tuto-editor-zone.png");
    ASSERT_TRUE(picture.isValid());
    juce::Rectangle<int> zoneOnScreen;
    RunOnMessageThread([&] { zoneOnScreen = zones->localAreaToGlobal(drawn); });
    const auto red = [](juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };
    const int outline =
        Count(picture, zoneOnScreen.expanded(2), red) - Count(picture, zoneOnScreen.reduced(3), red);
    EXPECT_GT(outline, zoneOnScreen.getWidth()) << "the zone is outlined in red";
    // The white keys show bright inside the zone and dimmed beside it.
    const auto bright = [](juce::Colour c) { return c.getBrightness() > kBrightKey; };
    const juce::Rectangle<int> inside = zoneOnScreen.reduced(kOutlineRoom);
    const juce::Rectangle<int> beside = inside.translated(zoneOnScreen.getWidth() + kOutlineRoom, 0);
    EXPECT_GT(Count(picture, inside, bright), inside.getWidth() * inside.getHeight() / 4);
    EXPECT_EQ(Count(picture, beside, bright), 0);

    ClickInWindow(*window, zonesButton);
    EXPECT_EQ(controller.mSelectionMode, TutoEditorController::kModeNone);
    EXPECT_FALSE(Showing(kZones)) << "hidden again once the zones are saved";
    const std::vector<EditedZone>& stored = controller.GetCurrentStep()->mZones;
    ASSERT_EQ(stored.size(), before + 1) << "the step keeps the drawn zone";
    EXPECT_EQ(stored.back().scaledRect.x, made.x);
    EXPECT_EQ(stored.back().scaledRect.w, made.w);
    EXPECT_EQ(stored.back().parentName, "");
}

// The GUI built again while the author edits zones (a skin or zoom chosen
// from the toolbar's menu) takes the tutorial editor with the old panel; the
// new panel's overlay is hidden and the musician's editor answers clicks.
TEST_F(ShippedTutoEditorTest, ARebuildWhileZonesAreEditedLeavesTheNewPanelUntouched)
{
    const TutoEditorMarker marker;
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(kOpenItem));
    TutoEditorWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadFirstTour(*window));
    ClickInWindow(*window, window->GetContent().GetStepEditor().GetZonesButton());
    ASSERT_TRUE(Showing(kZones));

    ASSERT_NO_FATAL_FAILURE(Rebuild());
    EXPECT_EQ(Window(), nullptr) << "the tutorial editor went with the old panel";
    ASSERT_NE(Find<TutoZoneSelection>(kZones), nullptr);
    EXPECT_FALSE(Showing(kZones));
    Click(kMenuButton);
    EXPECT_TRUE(WaitFor([] { return OpenMenuWindow() != nullptr; })) << "the panel takes clicks again";
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
