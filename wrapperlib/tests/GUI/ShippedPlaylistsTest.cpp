// The browser's playlists in the shipped editor on a 1280x800 screen: a
// playlist made with its button, filled from the loaded preset's menu and
// loaded from with a click.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "UserPresets/IPlaylistController.h"
#include "UserPresets/Views/PlaylistComponent.h"
#include "UserPresets/Views/PlaylistsMenu.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/buttons/Button.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PlaylistComponent;

constexpr const char* kPanel = "Playlists Panel";
constexpr const char* kToggle = "Browser Playlists Button";
constexpr const char* kPresetMenuButton = "Preset Info Viewer Menu Button";
constexpr const char* kPlaylistName = "Live Set";
constexpr const char* kFirst = "Amber Keys";
constexpr const char* kSecond = "Blue Drone";
constexpr const char* kBank = "Stage";

class ShippedPlaylistsTest : public ShippedEditorTest
{
protected:
    JuceQuenmarLib::IPlaylistController& Playlists()
    {
        return *mController->GetPresetManager()->RequirePresetBrowserController().GetPlaylistController();
    }
    /// The playlist's preset entries, in order.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                for (const JuceQuenmarLib::PlaylistEntry& entry : Playlists().GetEntries())
                    if (!entry.mIsSong)
                        names.push_back(entry.mName);
            });
        return names;
    }
    std::string Current() { return mController->GetPresetManager()->GetCurrentPreset().mId.mName; }
    /// The loaded preset filed into the playlist from its menu ("Add To Playlist", then the playlist).
    void AddLoadedToPlaylist()
    {
        Click(kPresetMenuButton);
        juce::Component* menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; }))
            << "the preset's menu shows";
        int position = 0;
        RunOnMessageThread(
            [&]
            {
                const juce::PopupMenu items =
                    mBuilder->GetToolbarComponents().GetToolbarPreset()->BuildPresetMenu();
                position = EnabledItemPosition(items, "Add To Playlist");
            });
        ASSERT_GT(position, 0) << "the menu offers Add To Playlist";
        RunOnMessageThread([&] { PressDownKeysThenSubmenuFirst(*menu, position); });
        Settle();
    }
};

TEST_F(ShippedPlaylistsTest, APlaylistIsMadeFilledAndLoadedFrom)
{
    const std::filesystem::path first = WritePreset(kFirst, kBank, false, "Me");
    const std::filesystem::path second = WritePreset(kSecond, kBank, false, "Me");
    Click("ToolbarPreset Browser");

    // Made with the panel's button and named in the text-input pop-up.
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "the browser's PLAYLISTS shows the playlists";
    Click("NewPlaylist");
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "a new playlist asks for its name";
    RunOnMessageThread([&] { input->SetInputText(kPlaylistName); });
    Click("TextInputPopup Buttons 1");
    const auto made = [&]
    {
        const std::vector<std::string> names = Playlists().GetPlaylistNames();
        return std::find(names.begin(), names.end(), kPlaylistName) != names.end();
    };
    ASSERT_TRUE(WaitFor(made)) << "the playlist is made";
    auto* menu = Find<JuceQuenmarLib::PlaylistsMenu>("Playlists");
    ASSERT_NE(menu, nullptr);
    Picture("playlist-made.png");
    if (Playlists().GetCurrentPlaylistName() != kPlaylistName)
    {
        juce::Component* item = nullptr;
        RunOnMessageThread(
            [&]
            {
                for (std::size_t i = 0; i < menu->GetItemCount(); ++i)
                    if (menu->GetItem(i)->GetText() == kPlaylistName)
                        item = menu->GetItem(i);
            });
        ASSERT_NE(item, nullptr) << "the playlists list it";
        Click(*item);
    }
    ASSERT_TRUE(WaitFor([&] { return Playlists().GetCurrentPlaylistName() == kPlaylistName; }))
        << Playlists().GetCurrentPlaylistName();

    // Filled: each preset loaded from the list, then added from its menu.
    Click(kToggle);
    for (const char* name : {kFirst, kSecond})
    {
        ClickResultRow(name);
        ASSERT_TRUE(WaitFor([&] { return Current() == name; })) << Current();
        ASSERT_NO_FATAL_FAILURE(AddLoadedToPlaylist());
    }
    ASSERT_TRUE(WaitFor(
        [&] {
            return Entries() == std::vector<std::string>{kFirst, kSecond};
        }))
        << Entries().size();

    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
    auto* panel = Find<PlaylistComponent>("Playlist");
    ASSERT_NE(panel, nullptr);
    std::size_t rows = 0;
    RunOnMessageThread([&] { rows = panel->GetItemCount(); });
    ASSERT_EQ(rows, 3u) << "a song header and the two presets";
    ExpectInsideEditor(ScreenBounds(kPanel), "the playlists");
    Picture("playlist-filled.png");

    // Loaded from: a click on the first preset's row loads it.
    juce::Component* firstRow = nullptr;
    RunOnMessageThread([&] { firstRow = panel->GetItem(1); });
    Click(*firstRow);
    EXPECT_TRUE(WaitFor([&] { return Current() == kFirst; })) << Current();
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
