// A musician's walk through the shipped editor at the size it opens at on a
// 1280x800 screen, a picture of each state (pictures/walk-*.png): the synth
// panel and a zoom step each way; the toolbar's menus and their submenus and
// the panels they and the toolbar's buttons open; the preset browser with its
// lists, a row's menu, its tags, an open playlist and its live view; the
// save-as pop-up. Each state is also read for what would be cut off.

#include <cctype>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "KnownFolders.h"
#include "Preset/PresetData.h"
#include "UserPresets/IPlaylistController.h"
#include "UserPresets/PlaylistController.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetSavePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{
/// In an open menu, the submenu of the item that many down keys reach opened with the right key
/// (before Xlib, whose KeyPress macro would hide JUCE's class).
void OpenSubmenuWithKeys(juce::Component& menu, int downs)
{
    for (int i = 0; i < downs; ++i)
        menu.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu.keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kResults = "PRL Body";
constexpr const char* kPresetMenuButton = "Preset Info Viewer Menu Button";
constexpr const char* kBank = "Stage";
constexpr const char* kFirst = "Amber Keys";
constexpr const char* kSecond = "Blue Drone";
constexpr const char* kPlaylist = "Walk Set";
constexpr const char* kScope = "Scope Tracer";
constexpr const char* kScopeSection = "Scope Section";
/// A text's pixels, and how many make a list's texts drawn.
constexpr float kBright = 0.5f;
constexpr int kLegiblePixels = 100;
/// Pixels two pictures of a still editor may differ by (a caret's blink).
constexpr int kStrayPixels = 4;

class ShippedWalkTest : public ShippedEditorTest
{
protected:
    /// The factory's opening patch, as an installation holds it (the tours start from it).
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InstallFactoryPatch("Default", "Factory"));
        ASSERT_NO_FATAL_FAILURE(ShippedEditorTest::SetUp());
        mOpeningStep = mBuilder->GetCurrentResolution();
    }

    /// The editor keeps its zoom step for the next one it opens: the step it opened at is put back.
    void TearDown() override
    {
        RunOnMessageThread([] { juce::PopupMenu::dismissAllActiveMenus(); });
        if (mBuilder != nullptr && !mOpeningStep.empty() && mBuilder->GetCurrentResolution() != mOpeningStep)
        {
            RunOnMessageThread([&] { mBuilder->SetResolution(mOpeningStep); });
            WaitFor([&] { return mBuilder->GetCurrentResolution() == mOpeningStep; });
        }
        ShippedEditorTest::TearDown();
    }

    /// The open menu's window once it shows, the pointer moved off it so
    /// that the keys start from its top.
    juce::Component* WaitForMenu()
    {
        juce::Component* menu = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "a menu shows";
        RunOnMessageThread([&] { mPointer->MoveTo(*mController->GetEditor().GetRootView(), {1, 1}); });
        Settle();
        return menu;
    }

    void CloseMenus()
    {
        RunOnMessageThread([] { juce::PopupMenu::dismissAllActiveMenus(); });
        WaitFor([] { return OpenMenuWindow() == nullptr; });
    }

    /// Each open menu window lies whole on the screen.
    void ExpectMenusOnScreen(const std::string& what)
    {
        RunOnMessageThread(
            [&]
            {
                const juce::Rectangle<int> screen(0, 0, mScreenW, mScreenH);
                for (juce::Component* window : MenuWindows())
                    EXPECT_TRUE(screen.contains(window->getScreenBounds()))
                        << what << " at " << window->getScreenBounds().toString();
            });
    }

    /// The menu the button opens, pictured, then each of its submenus opened with the keys and pictured.
    void WalkMenu(const std::string& button, const juce::PopupMenu& items, const std::string& file)
    {
        Click(button);
        juce::Component* menu = WaitForMenu();
        ASSERT_NE(menu, nullptr) << button;
        ExpectMenusOnScreen(file);
        Picture("walk-" + file + ".png");
        int position = 0;
        std::vector<std::pair<int, std::string>> submenus;
        for (juce::PopupMenu::MenuItemIterator it(items); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.isSeparator || !item.isEnabled)
                continue;
            ++position;
            if (item.subMenu != nullptr)
                submenus.emplace_back(position, item.text.toStdString());
        }
        for (const auto& [at, text] : submenus)
        {
            CloseMenus();
            Click(button);
            menu = WaitForMenu();
            ASSERT_NE(menu, nullptr) << button;
            RunOnMessageThread([&] { OpenSubmenuWithKeys(*menu, at); });
            EXPECT_TRUE(WaitFor([] { return MenuWindows().size() > 1; })) << text << " opens";
            ExpectMenusOnScreen(text);
            std::string name = text;
            for (char& c : name)
                c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Picture("walk-" + file + "-" + name + ".png");
        }
        CloseMenus();
    }

    JuceQuenmarLib::BrowserToolbarPreset& Toolbar()
    {
        return *mBuilder->GetToolbarComponents().GetToolbarPreset();
    }

    std::string mOpeningStep;
};

// The editor opens at the largest step the screen shows whole, so the walk steps down and back up.
TEST_F(ShippedWalkTest, ThePanelAtItsOpeningSizeAndAZoomStepEachWay)
{
    Picture("walk-panel.png");
    for (const auto& [item, file] : {std::pair<const char*, const char*>{"Zoom Out", "walk-zoom-out.png"},
                                     {"Zoom In", "walk-zoom-in.png"}})
    {
        const std::string before = mBuilder->GetCurrentResolution();
        Click(kMenuButton);
        juce::Component* menu = WaitForMenu();
        ASSERT_NE(menu, nullptr);
        int sizes = 0;
        RunOnMessageThread([&] { sizes = EnabledItemPosition(Toolbar().BuildMainMenu(), "Resize Window"); });
        ASSERT_GT(sizes, 0);
        // The zoom items lead the submenu, out before in.
        RunOnMessageThread(
            [&] { PressDownKeysThenSubmenuItem(*menu, sizes, std::string(item) == "Zoom In" ? 1 : 0); });
        Settle();
        EXPECT_TRUE(WaitFor([&] { return mBuilder->GetCurrentResolution() != before; }))
            << item << " from " << before;
        Settle();
        ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultTrue);
        Picture(file);
    }
}

TEST_F(ShippedWalkTest, TheToolbarsMenusAndThePanelsTheyOpen)
{
    juce::PopupMenu main;
    RunOnMessageThread([&] { main = Toolbar().BuildMainMenu(); });
    ASSERT_NO_FATAL_FAILURE(WalkMenu(kMenuButton, main, "main-menu"));

    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); }));
    juce::PopupMenu preset;
    RunOnMessageThread([&] { preset = Toolbar().BuildPresetMenu(); });
    ASSERT_NO_FATAL_FAILURE(WalkMenu(kPresetMenuButton, preset, "preset-menu"));
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return !Showing(kBrowser); }));

    Click("Toolbar MIDI Button");
    ASSERT_TRUE(WaitFor([&] { return Showing("MIDI Learn Panel"); }));
    // It opens over the scope, which draws its trace in OpenGL after the
    // panels are painted: none of the trace may show through the list.
    const juce::Rectangle<int> over =
        ScreenBounds("MIDI Learn Panel").reduced(1).getIntersection(ScreenBounds(kScope));
    ASSERT_FALSE(over.isEmpty()) << "the panel lies over the scope";
    const juce::Image withScope = Picture("walk-midi-learn-over-scope.png");
    RunOnMessageThread([&] { mBuilder->FindComponentByName(kScopeSection)->setVisible(false); });
    const juce::Image withoutScope = Picture("walk-midi-learn-without-scope.png");
    RunOnMessageThread([&] { mBuilder->FindComponentByName(kScopeSection)->setVisible(true); });
    int differing = 0;
    for (int y = over.getY(); y < over.getBottom(); ++y)
        for (int x = over.getX(); x < over.getRight(); ++x)
            differing += withScope.getPixelAt(x, y) != withoutScope.getPixelAt(x, y) ? 1 : 0;
    EXPECT_LE(differing, kStrayPixels) << "the scope's trace shows through the MIDI list";
    Click("Toolbar MIDI Button");

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Tutorials"));
    ASSERT_TRUE(WaitFor([&] { return Showing("Tutorials Panel"); }));
    const juce::Image tours = Picture("walk-tutorials.png");
    EXPECT_GT(
        Count(tours, ScreenBounds("Tuto_List"), [](juce::Colour c) { return c.getBrightness() > kBright; }),
        kLegiblePixels)
        << "the tours are listed";
    Click("Tutorials Panel Close");

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("About"));
    ASSERT_TRUE(WaitFor([&] { return Showing("AboutPanel"); }));
    Picture("walk-about.png");
}

TEST_F(ShippedWalkTest, TheBrowsersListsMenusTagsAndPlaylists)
{
    const std::filesystem::path first = WritePreset(kFirst, kBank, false, "Me");
    const std::filesystem::path second = WritePreset(kSecond, kBank, false, "Me");
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser) && Showing(kResults); }));
    Picture("walk-browser.png");

    auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>(kResults);
    ASSERT_NE(results, nullptr);
    juce::Rectangle<int> row;
    RunOnMessageThread(
        [&]
        {
            const auto& rows = results->GetRows();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].mName == kFirst)
                    row = results->GetRowBounds(static_cast<int>(i));
        });
    ASSERT_FALSE(row.isEmpty());
    RunOnMessageThread([&] { mPointer->RightClickAt(*results, row.getCentre()); });
    ASSERT_NE(WaitForMenu(), nullptr) << "the row's menu shows";
    ExpectMenusOnScreen("the row's menu");
    Picture("walk-row-menu.png");
    CloseMenus();

    Click("Browser Tags Button");
    ASSERT_TRUE(WaitFor([&] { return Showing("Tags Panel"); }));
    Picture("walk-tags.png");
    Click("Browser Tags Button");

    auto& playlists =
        *mController->GetPresetManager()->RequirePresetBrowserController().GetPlaylistController();
    RunOnMessageThread(
        [&]
        {
            auto& controller = dynamic_cast<JuceQuenmarLib::PlaylistController&>(playlists);
            std::string name = kPlaylist;
            std::string song = "Opener";
            std::string error;
            ASSERT_TRUE(controller.CreatePlaylist(name, error, false)) << error;
            ASSERT_TRUE(controller.AddSong(name, song, error, false)) << error;
            controller.AddPresetFiles({first.generic_string(), second.generic_string()}, name);
            controller.SetCurrentPlaylist(name);
        });
    Click(kBrowseButton);
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing("Playlists Panel"); }));
    Picture("walk-playlist-open.png");
    Click("Playlist Live Button");
    ASSERT_TRUE(WaitFor([&] { return Showing("Playlist Live View"); }));
    Picture("walk-live.png");

    RunOnMessageThread(
        [&] { dynamic_cast<JuceQuenmarLib::PlaylistController&>(playlists).DeletePlaylist(kPlaylist); });
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST_F(ShippedWalkTest, TheSaveAsPopUp)
{
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save Preset As..."));
    ASSERT_TRUE(WaitFor([&] { return Showing("PresetSavePopup"); }));
    ExpectInsideEditor(ScreenBounds("PresetSavePopup"), "the save pop-up");
    Picture("walk-save-as.png");
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
