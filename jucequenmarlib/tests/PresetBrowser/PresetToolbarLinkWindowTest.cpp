// The preset toolbar's menus over a link to the GUI builder, a recording
// front end and the browser's tags and playlists, the shortened name after a
// part change, and the slot toolbars that show and load one part.

#include <gtest/gtest.h>

#include "ToolbarButtonsSupport.h"
#include "../Preset/QuietPresetHost.h"
#include "BrowserWindowFixture.h"
#include "MenuTexts.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/IToolbarGuiLink.h"
#include "UserPresets/PlaylistController.h"
#include "jucequenmarlib/tests/utils/FakeOpener.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <map>
#include <set>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 120;
constexpr int kNameWidth = 200;

std::string Description()
{
    return "<components>"
           "<browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"640\" h=\"28\" "
           "bg-color=\"0xFF262626\">"
           "<button title=\"Toolbar_Preset_Preset\" x=\"72\" y=\"2\" w=\"" +
           std::to_string(kNameWidth) +
           "\" h=\"24\" text=\"\" monostable=\"1\" bg-color=\"0xFF101010\" text-color=\"0xFFE6E6E6\"/>"
           "<button title=\"Toolbar_Settings_Button\" x=\"290\" y=\"2\" w=\"60\" h=\"24\" text=\"Menu\" "
           "bg-color=\"0xFF3A3A3A\" bg-active-color=\"0xFFC07020\" text-color=\"0xFFE6E6E6\"/>" +
           HiddenToolbarButtons({"Toolbar_Preset_Preset", "Toolbar_Settings_Button"}) +
           "</browser_toolbar_preset></components>";
}

/// The lines of the submenu `title` (without it); empty when there is none.
std::vector<std::string> Submenu(const std::vector<std::string>& texts, const std::string& title)
{
    std::vector<std::string> inner;
    bool inside = false;
    for (const std::string& text : texts)
    {
        if (inside && text.rfind("  ", 0) != 0)
            break;
        if (inside)
            inner.push_back(text.substr(2));
        inside = inside || text == title + ">";
    }
    return inner;
}

/// The builder's side, recorded.
class FakeGuiLink : public IToolbarGuiLink
{
public:
    std::vector<std::string> GetWindowSizes() const override { return mSizes; }
    std::string GetCurrentWindowSize() const override { return mCurrentSize; }
    void SetWindowSize(const std::string& name) override { mChosenSizes.push_back(name); }
    std::vector<Skin> GetSkins() const override { return mSkins; }
    std::string GetCurrentSkin() const override { return mCurrentSkin; }
    std::uint32_t GetSlotIndex() const override { return mSlot; }
    bool RequestGuiRebuild() override
    {
        ++mRebuilds;
        return true;
    }
    bool IsModeFilePresent(const std::string& key) const override { return mMarkers.count(key) != 0; }
    void OpenDebugWindow() override { ++mDebugWindows; }
    DescriptionProvider GetDescriptionProvider() const override { return mDescriptions; }

    std::vector<std::string> mSizes;
    std::string mCurrentSize;
    std::vector<Skin> mSkins;
    std::string mCurrentSkin;
    std::uint32_t mSlot = 0;
    std::set<std::string> mMarkers;
    DescriptionProvider mDescriptions;
    std::vector<std::string> mChosenSizes;
    int mRebuilds = 0;
    int mDebugWindows = 0;
};

/// The front end: its slot settings and what the menu asks of it.
class RecordingHost : public QuietPresetHost
{
public:
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override
    {
        mSettings[{slot, key}] = value;
    }
    void SaveSlotPreferences(unsigned slot) override { mSaved.push_back(slot); }
    void DumpNksInfo() override { ++mNksDumps; }

    std::map<std::pair<unsigned, std::string>, std::string> mSettings;
    std::vector<unsigned> mSaved;
    int mNksDumps = 0;
};

class PresetToolbarLinkTest : public BrowserWindowFixture
{
protected:
    PresetToolbarLinkTest() { mManager.SetHost(&mHost); }
    ~PresetToolbarLinkTest() override { mManager.SetHost(nullptr); }

    void Build()
    {
        FillBrowser();
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.emplace_back(boost::filesystem::path(request.mPath).filename().string(),
                                       request.mPart);
                return true;
            });
        ShowWindow(Description(), kWidth, kHeight, [this] { Toolbar().InitAfterAllGUILoaded(); });
    }

    BrowserToolbarPreset& Toolbar() { return Find<BrowserToolbarPreset>("ToolbarPreset"); }

    void MakeCurrent(const std::string& name, bool factory, const std::string& bank)
    {
        const boost::filesystem::path file = PresetFile(name, factory, bank);
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(file, preset, PresetData::eReadDefault));
        mManager.SetCurrentPreset(preset, file.string(), 0);
        mManager.ClearPresetModified();
    }
    boost::filesystem::path PresetFile(const std::string& name, bool factory, const std::string& bank)
    {
        return mController->GetModel().GetPresetsFolder() / "Tarvex3" / (factory ? "Factory" : "User") /
               bank / name;
    }

    RecordingHost mHost;
    FakeGuiLink mLink;
    std::vector<std::pair<std::string, unsigned>> mRequests;
};

TEST_F(PresetToolbarLinkTest, TheMainMenuOffersWhatTheBuilderAndTheMarkersHold)
{
    Build();
    MakeCurrent("Ember Keys", false, "My Bank");
    // As in a stand-alone application, which has audio settings for the menu to open.
    DeclarativeUI::SignalSlotEntry settings;
    ASSERT_TRUE(Toolbar().GetSlot("SetAudioSettingsEnabled", settings));
    boost::any_cast<std::function<void(int)>>(settings.mValue)(1);
    using Lines = std::vector<std::string>;
    const Lines zooms = {"Zoom Out", "Zoom In"};
    const Lines help = {"User Manual", "FAQ"};
    const std::vector<IToolbarGuiLink::Skin> twoSkins = {{"dark", "Dark Room"}, {"light", "Light Room"}};
    struct Case
    {
        const char* mLabel;
        bool mLinked;
        std::vector<IToolbarGuiLink::Skin> mSkins;
        std::set<std::string> mMarkers;
        Lines mSizes;  // the "Resize Window" submenu
        Lines mThemes; // the "Theme" submenu, empty: none
        Lines mTail;   // the menu's lines after "About"
    };
    const Case cases[] = {
        {"no builder", false, twoSkins, {"debug", "nks2"}, zooms, {}, {}},
        {"one skin, no markers",
         true,
         {{"dark", "Dark Room"}},
         {},
         {"Zoom Out", "Zoom In", "75%", "100%*", "150%"},
         {},
         {}},
        {"two skins",
         true,
         twoSkins,
         {},
         {"Zoom Out", "Zoom In", "75%", "100%*", "150%"},
         {"Dark Room*", "Light Room"},
         {}},
        {"the developer markers",
         true,
         {},
         {"debug", "nks2", "tutoeditor"},
         {"Zoom Out", "Zoom In", "75%", "100%*", "150%"},
         {},
         {"-", "NKS2 Viewer ", "Open Debug Window "}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        mLink.mSizes = {"75%", "100%", "150%"};
        mLink.mCurrentSize = "100%";
        mLink.mSkins = each.mSkins;
        mLink.mCurrentSkin = "dark";
        mLink.mMarkers = each.mMarkers;
        Toolbar().SetGuiLink(each.mLinked ? &mLink : nullptr);
        const Lines texts = Texts(Toolbar().BuildMainMenu());
        EXPECT_EQ(Submenu(texts, "Resize Window"), each.mSizes);
        EXPECT_EQ(Submenu(texts, "Theme"), each.mThemes);
        EXPECT_EQ(Submenu(texts, "Help"), help);
        const auto about = std::find(texts.begin(), texts.end(), "About");
        ASSERT_NE(about, texts.end());
        EXPECT_EQ(Lines(about + 1, texts.end()), each.mTail);
        // The groups keep the menu's order: sizes, theme, settings | tutorials, help, about.
        const auto at = [&texts](const std::string& text)
        { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
        EXPECT_LT(at("Resize Window>"), at("Audio Midi Settings"));
        EXPECT_LT(at("Tutorials"), at("Help>"));
        EXPECT_LT(at("Help>"), at("About"));
        if (!each.mThemes.empty())
            EXPECT_EQ(at("Theme>"), at("Audio Midi Settings") - 3);
    }
}

TEST_F(PresetToolbarLinkTest, MenuChoicesReachTheBuilderAndTheFrontEnd)
{
    Build();
    MakeCurrent("Ember Keys", false, "My Bank");
    mLink.mSizes = {"75%", "100%", "150%"};
    mLink.mCurrentSize = "100%";
    mLink.mSkins = {{"dark", "Dark Room"}, {"light", "Light Room"}};
    mLink.mCurrentSkin = "dark";
    mLink.mSlot = 0;
    mLink.mMarkers = {"debug", "nks2"};
    Toolbar().SetGuiLink(&mLink);

    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "150%"));
    EXPECT_EQ(mLink.mChosenSizes, std::vector<std::string>{"150%"});

    // The current skin again changes nothing; another one is stored, saved and rebuilt with.
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Dark Room"));
    EXPECT_EQ(mLink.mRebuilds, 0);
    EXPECT_TRUE(mHost.mSettings.empty());
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Light Room"));
    EXPECT_EQ(mLink.mRebuilds, 1);
    EXPECT_EQ((mHost.mSettings[{0u, "__SKIN__"}]), "light");
    EXPECT_EQ(mHost.mSaved, std::vector<unsigned>{0u});

    // A skin gone since the menu was built is no choice.
    const juce::PopupMenu stale = Toolbar().BuildMainMenu();
    mLink.mSkins = {{"dark", "Dark Room"}, {"blue", "Blue"}};
    ASSERT_TRUE(RunItem(stale, "Light Room"));
    EXPECT_EQ(mLink.mRebuilds, 1);

    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "NKS2 Viewer "));
    EXPECT_EQ(mHost.mNksDumps, 1);
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Open Debug Window "));
    EXPECT_EQ(mLink.mDebugWindows, 1);

    // A help page opens only for a web link the descriptions hold; without one nothing happens.
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "User Manual"));
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "FAQ"));
}

TEST_F(PresetToolbarLinkTest, HelpItemsHandTheirLinkToTheOpenerAsOneArgument)
{
    Build();
    MakeCurrent("Ember Keys", false, "My Bank");
    FakeOpener opener;
    const std::string trap = opener.Trap();
    struct Case
    {
        const char* mItem;
        const char* mKey;
        std::string mUrl;
    };
    const Case cases[] = {
        {"User Manual", "ResourcesUrl", "https://example.com/manual"},
        {"User Manual", "ResourcesUrl", "https://example.com/a?b=$(/bin/touch " + trap + ")"},
        {"FAQ", "FAQUrl", "http://example.com/`/bin/touch " + trap + "`"},
        {"FAQ", "FAQUrl", "https://example.com/\"; /bin/touch " + trap + "; echo \""},
        {"User Manual", "ResourcesUrl", "https://example.com/a b;|&>" + trap},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mUrl);
        std::filesystem::remove(opener.Recorded());
        mLink.mDescriptions = [&each](int id, DescriptionValue& value)
        {
            if (id != kProductDescriptionId)
                return false;
            value = std::map<std::string, std::string>{{each.mKey, each.mUrl}};
            return true;
        };
        Toolbar().SetGuiLink(&mLink);
        ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), each.mItem));
        EXPECT_EQ(opener.WaitForRecord(), FakeOpener::OneArgument(each.mUrl));
        EXPECT_FALSE(std::filesystem::exists(trap));
    }
}

TEST_F(PresetToolbarLinkTest, TagAndPlaylistItemsActOnTheCurrentPreset)
{
    Build();
    const std::string ember = PresetFile("Ember Keys", false, "My Bank").generic_string();
    const std::string amber = PresetFile("Amber Bass", true, "Voltage Garden").generic_string();
    TagsListModel& tags = mController->GetTagsModel();
    tags.AddPresetsToTag({ember}, {"Green", "Green", "FF2C8F06", true});
    tags.AddPresetsToTag({amber}, {"Blue", "Blue", "FF2050D0", true});
    tags.SetTagShownInMenu("Green", true);
    tags.SetTagShownInMenu("Blue", true);
    auto* playlists = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    MakeCurrent("Ember Keys", false, "My Bank");

    const auto presetMenu = [this] { return Texts(Toolbar().BuildPresetMenu()); };
    const auto tagLines = [](const std::vector<std::string>& texts)
    {
        std::vector<std::string> found;
        for (const std::string& text : texts)
            if (text.rfind("Green", 0) == 0 || text.rfind("Blue", 0) == 0)
                found.push_back(text);
        return found;
    };
    EXPECT_EQ(tagLines(presetMenu()), (std::vector<std::string>{"Green*", "Blue"}));
    EXPECT_EQ(Submenu(presetMenu(), "Add To Playlist"), std::vector<std::string>{"+ New Playlist"})
        << "no playlists: the new one alone, without a separator";

    // Choosing a tag takes it off when the preset carries it, else puts it on.
    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Green"));
    EXPECT_EQ(mController->GetModel().GetTagsOfPresets({ember}).count("Green"), 0u);
    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Blue"));
    EXPECT_EQ(mController->GetModel().GetTagsOfPresets({ember}), std::set<std::string>{"Blue"});
    EXPECT_EQ(tagLines(presetMenu()), (std::vector<std::string>{"Green", "Blue*"}));

    std::string name = "Live Set";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false)) << error;
    EXPECT_EQ(Submenu(presetMenu(), "Add To Playlist"),
              (std::vector<std::string>{"Live Set", "-", "+ New Playlist"}));
    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Live Set"));
    playlists->SetCurrentPlaylist("Live Set");
    const auto& entries = playlists->GetEntries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const PlaylistEntry& entry) { return entry.mName == "Ember Keys"; }));

    // A preset played from a playlist has neither tags nor playlists to add to.
    PresetData fromPlaylist = mManager.GetCurrentPreset();
    fromPlaylist.mId.mPlaylistPreset = 1;
    mManager.SetCurrentPreset(fromPlaylist, ember, 0);
    const std::vector<std::string> texts = presetMenu();
    EXPECT_TRUE(tagLines(texts).empty());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Add To Playlist>"), texts.end());
}

TEST_F(PresetToolbarLinkTest, APartChangeShortensTheNameToTheButton)
{
    Build();
    const std::string name = "An Extraordinarily Long Preset Name For This Button";
    PresetData current;
    current.mId.mName = name;
    mManager.SetCurrentPreset(current, "", 0);
    mManager.ClearPresetModified();
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(Toolbar().GetShownPresetName(), name) << "a current-preset change sets the whole name";

    std::vector<std::string> heard;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("ChangeCurrentPresetName", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
            ->connect([&heard](const std::string& text) { heard.push_back(text); });

    mManager.NotifyPresetEdited(0);
    const std::string shown = Toolbar().GetShownPresetName();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 4), "...*");
    EXPECT_EQ(name.compare(0, shown.size() - 4, shown, 0, shown.size() - 4), 0) << shown;
    auto& label = Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset");
    EXPECT_LE(label.GetTextPart().GetScaledFont().getStringWidthFloat(juce::String(shown)), label.getWidth());
    EXPECT_EQ(heard, std::vector<std::string>{shown});
    EXPECT_EQ(Toolbar().FitPresetNameToButton(name, "*"), shown);

    // The same change again leaves the text and says nothing.
    mManager.NotifyPresetEdited(0);
    EXPECT_EQ(heard.size(), 1u);

    const struct
    {
        const char* mName;
        const char* mMark;
        const char* mFitted;
    } fits[] = {{"", "*", ""}, {"Short", "*", "Short*"}, {"Short", "", "Short"}};
    for (const auto& fit : fits)
        EXPECT_EQ(Toolbar().FitPresetNameToButton(fit.mName, fit.mMark), fit.mFitted) << fit.mName;
    DeclarativeUI::Testing::PumpMessages(50);
    Snapshot("preset_toolbar_part_shortened.png");
}

TEST_F(PresetToolbarLinkTest, ALongNameIsDrawnShortenedInsideTheButton)
{
    Build();
    const std::string name = "An Extraordinarily Long Preset Name For This Button";
    PresetData current;
    current.mId.mName = name;
    mManager.SetCurrentPreset(current, "", 0);
    mManager.ClearPresetModified();
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(30);

    // The button keeps the whole name; what it draws ends in "..." within its width.
    auto& label = Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset");
    ASSERT_EQ(Toolbar().GetShownPresetName(), name);
    const TextDrawable& text = label.GetTextPart();
    EXPECT_GT(text.GetScaledFont().getStringWidthFloat(juce::String(name)),
              static_cast<float>(label.getWidth()));
    juce::GlyphArrangement glyphs;
    text.ArrangeGlyphs(glyphs, name, true);
    ASSERT_GT(glyphs.getNumGlyphs(), 0);
    EXPECT_LE(glyphs.getBoundingBox(0, -1, true).getRight(), static_cast<float>(label.getWidth()) + 0.5f);
    std::string drawn;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        drawn += juce::String::charToString(glyphs.getGlyph(i).getCharacter()).toStdString();
    EXPECT_EQ(drawn.substr(0, 10), name.substr(0, 10));
    EXPECT_NE(drawn.find("..."), std::string::npos) << drawn;
    Snapshot("preset_toolbar_long_name.png");
}

TEST_F(PresetToolbarLinkTest, APartChangeTellsTheNameAndNoLoad)
{
    Build();
    PresetData current;
    current.mId.mName = "Drift Bass";
    current.mId.mPlaylistPreset = 1;
    mManager.SetCurrentPreset(current, "", 0);
    mManager.ClearPresetModified();
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(30);

    // The main toolbar (a name button) and a slot toolbar (none) hear the same edit.
    BrowserToolbarPreset slot("Slot Toolbar 1", &mManager, BrowserToolbarPreset::kDefaultBrowserName, 1);
    slot.UpdateAfterChildrenLoading();
    std::vector<std::string> heard;
    std::vector<boost::signals2::scoped_connection> connections;
    for (BrowserToolbarPreset* toolbar : {&Toolbar(), &slot})
    {
        const std::string who = toolbar == &slot ? "slot " : "main ";
        for (const char* name : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            ASSERT_TRUE(toolbar->GetSignal(name, entry)) << name;
            connections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                         ->connect([&heard, who, name] { heard.push_back(who + name); }));
        }
        for (const char* name : {"ChangeCurrentPresetName", "ChangeCurrentPresetMultiName"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            ASSERT_TRUE(toolbar->GetSignal(name, entry)) << name;
            connections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
                    ->connect([&heard, who, name](const std::string& text)
                              { heard.push_back(who + name + ":" + text); }));
        }
        DeclarativeUI::SignalSlotEntry playlist;
        ASSERT_TRUE(toolbar->GetSignal("IsPlaylistPreset", playlist));
        connections.emplace_back(
            boost::any_cast<boost::signals2::signal<void(int)>*>(playlist.mValue)
                ->connect([&heard, who](int on)
                          { heard.push_back(who + "IsPlaylistPreset:" + std::to_string(on)); }));
    }

    // An edit marks the name; the preset stays loaded, so no load signal reaches the GUI.
    mManager.NotifyPresetEdited(0);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"main ChangeCurrentPresetName:Drift Bass*",
                                               "slot ChangeCurrentPresetName:Drift Bass*"}));
    EXPECT_EQ(Toolbar().GetShownPresetName(), "Drift Bass*");
}

TEST_F(PresetToolbarLinkTest, ASlotToolbarShowsItsPartAndLoadsIntoIt)
{
    Build();
    PresetData current;
    current.mId.mName = "Split";
    current.mId.mMode = 1;
    PresetDataId left;
    left.mName = "Left Hand";
    PresetDataId right;
    right.mName = "Right Hand";
    current.mChildren = {left, right};
    mManager.SetCurrentPreset(current, "", 0);

    BrowserToolbarPreset second("Slot Toolbar 2", &mManager, BrowserToolbarPreset::kDefaultBrowserName, 2);
    BrowserToolbarPreset third("Slot Toolbar 3", &mManager, BrowserToolbarPreset::kDefaultBrowserName, 3);
    second.UpdateAfterChildrenLoading();
    EXPECT_EQ(mController->GetToolbarBrowser(), &Toolbar()) << "only the main toolbar registers";
    EXPECT_EQ(Toolbar().GetDisplayedPresetId().mName, "Split");
    EXPECT_EQ(second.GetDisplayedPresetId().mName, "Right Hand");
    EXPECT_EQ(third.GetDisplayedPresetId().mName, "Split") << "a part the preset lacks shows the preset";

    std::vector<std::string> heard;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(second.GetSignal("ChangeCurrentPresetMultiName", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
            ->connect([&heard](const std::string& text) { heard.push_back(text); });
    ASSERT_TRUE(second.GetSignal("ChangeCurrentPresetName", entry));
    const boost::signals2::scoped_connection single =
        boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
            ->connect([&heard](const std::string& text) { heard.push_back("single:" + text); });
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(heard, std::vector<std::string>{"single:Right Hand"}) << "the part is a single preset";

    const std::string ember = PresetFile("Ember Keys", false, "My Bank").string();
    const struct
    {
        const char* mLabel;
        BrowserToolbarPreset* mToolbar;
        std::string mPath;
        int mPart;
        std::vector<std::pair<std::string, unsigned>> mLoaded;
        bool mRedirected; // logged as a whole preset sent to the slot's part
    } loads[] = {
        {"main, whole preset", &Toolbar(), ember, 0, {{"Ember Keys", 0u}}, false},
        {"main, no file", &Toolbar(), "", 0, {}, false},
        {"main, a part", &Toolbar(), ember, 1, {{"Ember Keys", 1u}}, false},
        {"slot, whole preset goes to its part", &second, ember, 0, {{"Ember Keys", 2u}}, true},
        {"slot, no file", &second, "", 0, {}, false},
        {"slot, another part", &second, ember, 1, {{"Ember Keys", 1u}}, false},
    };
    for (const auto& load : loads)
    {
        SCOPED_TRACE(load.mLabel);
        mRequests.clear();
        const Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\npreset debug\n"};
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(load.mToolbar->GetSlot("NewPresetToLoad", slot));
        load.mToolbar->LoadPresetFromSlotToolbar(load.mPath, load.mPart);
        EXPECT_EQ(mRequests, load.mLoaded);
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line)
                                {
                                    return line.find(" | preset ") != std::string::npos &&
                                           line.find(" | notice ") != std::string::npos &&
                                           line.find("Loading preset on a slot toolbar (solvane or ostral), "
                                                     "transfert to the main browser") != std::string::npos;
                                }),
                  load.mRedirected ? 1 : 0);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
