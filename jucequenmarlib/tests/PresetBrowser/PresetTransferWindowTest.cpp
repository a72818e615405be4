// The preset toolbar's import of playlist archives and system-exclusive bank
// dumps, in a window with the GUI's message pop-up: a playlist exported by
// the playlists comes back with its songs and entries, broken and hostile
// archives are refused with the toolbar's message and leave nothing behind,
// the files after a playlist wait for its import to end, and a bank dump
// becomes user presets only when a converter reads it.

#include <gtest/gtest.h>

#include "ToolbarButtonsSupport.h"
#include "../Preset/QuietPresetHost.h"
#include "BrowserWindowFixture.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetArchive.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Preset/SysexBankImport.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetTransferNames.h"
#include "SharedPopupDescriptions.h"
#include "UserPresets/PlaylistController.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"

#include "ZipFile.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = boost::filesystem;

constexpr int kWidth = 480;
constexpr int kHeight = 260;
constexpr const char* kImportError = "An error occured while importing ";
constexpr const char* kSuccess = "Presets imported successfully.";

std::string Description(const std::string& popupParts = MessageParts("MessagePopup"))
{
    return "<components>"
           "<browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"480\" h=\"28\" "
           "bg-color=\"0xFF262626\">" +
           HiddenToolbarButtons() +
           "</browser_toolbar_preset>"
           "<message-popup title=\"MessagePopup\" x=\"90\" y=\"50\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           popupParts + "</message-popup></components>";
}

/// The message pop-up's parts with its second text, the details box between
/// a shorter message and the buttons; the pop-up keeps its size.
std::string PartsWithDetails()
{
    return "<smartcomponent title=\"MessagePopup Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" "
           "text-color=\"0xFFFFFFFF\"/>"
           "<smartcomponent title=\"MessagePopup Message\" x=\"10\" y=\"30\" w=\"280\" h=\"50\" "
           "text-color=\"0xFFE0E0E0\" text-multiline=\"1\"/>"
           "<textbox title=\"MessagePopup_Message_Details\" x=\"10\" y=\"82\" w=\"280\" h=\"34\" "
           "multiline=\"1\" text-color=\"0xFFE0E0E0\" hide=\"1\"/>"
           "<button title=\"MessagePopup Buttons 1\" x=\"20\" y=\"124\" w=\"80\" h=\"26\" "
           "bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"MessagePopup Buttons 2\" x=\"120\" y=\"124\" w=\"80\" h=\"26\" "
           "bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>";
}

/// The plug-in's message thread: JUCE's, which the fixture's pumping runs.
class JuceMessageThread : public IPresetManager::IMessageThread
{
public:
    bool IsMessageThread() const override { return juce::MessageManager::existsAndIsCurrentThread(); }
    void Post(std::function<void()> callback) override
    {
        juce::MessageManager::callAsync(std::move(callback));
    }
};

/// The error lines of the preset code's log.
class ErrorLines : public PresetLog::IObserver
{
public:
    ErrorLines() { PresetLog::SetObserver(this); }
    ~ErrorLines() override { PresetLog::SetObserver(nullptr); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (level == LogLevel::Error)
            mLines.push_back(std::string(category) + ": " + message);
    }
    bool Has(const std::string& category, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& line : mLines)
            if (line.rfind(category + ": ", 0) == 0 && line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

/// A bank dump reader that gives the patch names it was made with.
class FakeBank : public ISysexBankConverter
{
public:
    FakeBank(std::vector<std::string> names, bool readable) : mNames(std::move(names)), mReadable(readable) {}
    bool Load(const std::string&) override { return mReadable; }
    std::size_t GetPresetCount() const override { return mNames.size(); }
    std::string GetPresetName(std::size_t index) const override { return mNames.at(index); }
    void FillPreset(std::size_t index, PresetData& preset) const override
    {
        preset.mId.mInstrumentId = static_cast<std::int32_t>(PresetBrowserController::kOwnInstrumentId);
        preset.mParams["Index"] = static_cast<float>(index);
    }

private:
    std::vector<std::string> mNames;
    bool mReadable;
};

/// The instrument's side of the preset manager: a converter for bank dumps when one is given.
class SysexHost : public QuietPresetHost
{
public:
    std::unique_ptr<ISysexBankConverter> CreateSysexBankConverter(const std::string&) override
    {
        return mBank ? std::make_unique<FakeBank>(*mBank) : nullptr;
    }
    bool HasSysexBankConverter() const override { return mBank.has_value(); }

    std::optional<FakeBank> mBank;
};

void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip::ZipFile archive;
    for (const auto& [name, contents] : entries)
    {
        std::istringstream in(contents);
        ASSERT_TRUE(archive.AddFile(name, in)) << name;
    }
    std::ofstream out(path.string(), std::ios::binary);
    out << archive;
}

std::set<std::string> Tree(const fs::path& folder)
{
    std::set<std::string> paths;
    boost::system::error_code error;
    if (!fs::exists(folder, error))
        return paths;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        paths.insert(fs::relative(it->path(), folder).generic_string());
    return paths;
}

/// What a playlist holds that an export and import must keep: each entry's
/// kind, name, song and identifier, in order.
std::vector<std::string> Contents(const std::vector<PlaylistEntry>& entries)
{
    std::vector<std::string> contents;
    for (const PlaylistEntry& entry : entries)
        contents.push_back((entry.mIsSong ? "song " : "preset ") + entry.mName + " | " + entry.mSongName +
                           " | " + entry.mUuid);
    return contents;
}

class PresetTransferWindowTest : public BrowserWindowFixture
{
protected:
    PresetTransferWindowTest()
    {
        fs::create_directories(mTransfer);
        mManager.SetMessageThread(&mThread);
        mManager.SetHost(&mHost);
        FillBrowser();
        // Imported presets are saved beside the fixture's presets and entered in its database.
        mManager.SetPresetsFolder(PresetsRoot().string());
        mManager.SetPresetDatabase(mController.get());
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.push_back(fs::path(request.mPath).filename().string());
                return true;
            });
        ShowWindow(Description(), kWidth, kHeight, [this] { Toolbar().InitAfterAllGUILoaded(); });
        MakeCurrent("Ember Keys");
    }
    ~PresetTransferWindowTest() override
    {
        // A running import reports to a toolbar that is still there.
        Playlists().WaitForImport();
        DeclarativeUI::Testing::PumpMessages(50);
        mManager.SetHost(nullptr);
        mManager.SetMessageThread(nullptr);
    }

    BrowserToolbarPreset& Toolbar() { return Find<BrowserToolbarPreset>("ToolbarPreset"); }
    PlaylistController& Playlists()
    {
        return dynamic_cast<PlaylistController&>(*mController->GetPlaylistController());
    }
    fs::path PresetsRoot() const { return mController->GetModel().GetPresetsFolder(); }
    fs::path UserPreset(const std::string& bank, const std::string& name) const
    {
        return PresetsRoot() / "Tarvex3" / "User" / bank / name;
    }

    void MakeCurrent(const std::string& name)
    {
        PresetData preset;
        ASSERT_TRUE(
            PresetData::ReadPresetFile(UserPreset("My Bank", name), preset, PresetData::eReadDefault));
        mManager.SetCurrentPreset(preset, UserPreset("My Bank", name).string(), 0);
        mManager.ClearPresetModified();
    }

    /// "Gig": two songs, the first with both user presets, the second with one.
    void MakeGig()
    {
        std::string name = "Gig";
        std::string error;
        ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
        Playlists().AddPresetFiles(
            {UserPreset("My Bank", "Ember Keys").string(), UserPreset("My Bank", "Flux's Pad").string()},
            "Gig");
        std::string outro = "Outro";
        ASSERT_TRUE(Playlists().AddSong("Gig", outro, error, false)) << error;
        Playlists().AddPresetToNamedSong(UserPreset("My Bank", "Ember Keys").string(), "Gig", "Outro");
    }

    std::string MessageText() { return Message().GetMessagePart()->GetText(); }
    std::string MessageTitle() { return Message().GetTitlePart()->GetText(); }

    /// Pumps until the message pop-up shows something other than the progress text.
    bool WaitForResult()
    {
        return DeclarativeUI::Testing::PumpMessagesUntil(
            [this]
            { return !Playlists().IsImporting() && Message().isVisible() && MessageText() != kProgress; });
    }

    /// The progress form the import dialog shows before the chooser opens.
    void ShowProgress()
    {
        Toolbar().ShowInfoMessage("", kProgress);
        Message().GetButtonSlot(0).mButton->setVisible(false);
    }

    static constexpr const char* kProgress = "Importing, please wait . . .";
    const fs::path mTransfer = fs::path(mFile.Path()).parent_path() / "transfer";
    JuceMessageThread mThread;
    SysexHost mHost;
    std::vector<std::string> mRequests;
};

TEST(PresetTransferNames, TheImportFilterOffersPlaylistsThePatternAndDumpsWhenReadable)
{
    EXPECT_EQ(PresetTransferNames::ImportFilters("*.tvx;*.tbak", false), "*.vudod;*.qplst;*.tvx;*.tbak;");
    EXPECT_EQ(PresetTransferNames::ImportFilters("*.tvx", true), "*.vudod;*.qplst;*.tvx;;*.syx");
    using Kind = PresetTransferNames::ImportKind;
    for (const char* path : {"/home/me/Gig.qplst", "/home/me/Gig.QPLST", "/home/me/Gig.vudod"})
        EXPECT_EQ(PresetTransferNames::ClassifyImportFile(path, "tbak"), Kind::ePlaylist) << path;
    EXPECT_EQ(PresetTransferNames::ClassifyImportFile("/home/me/Gig.qplst.tvx", "tbak"), Kind::eArchive);

    // The export's chosen file keeps or takes the export extension.
    const std::pair<const char*, const char*> exports[] = {
        {"/home/me/Tarvex_Preset_Vol. 2_20270103_11h05", "/home/me/Tarvex_Preset_Vol. 2_20270103_11h05.tvx"},
        {"/home/me/mine.tvx", "/home/me/mine.tvx"},
        {"/home/me/mine.TVX", "/home/me/mine.TVX"},
        {"", ""},
    };
    for (const auto& [chosen, written] : exports)
        EXPECT_EQ(PresetTransferNames::WithExportExtension(chosen, "tvx"), written) << chosen;
    EXPECT_EQ(PresetTransferNames::WithExportExtension("/home/me/mine", ""), "/home/me/mine");
}

TEST_F(PresetTransferWindowTest, AnExportedPlaylistComesBackWithItsSongsAndEntries)
{
    MakeGig();
    const std::vector<std::string> before = Contents(Playlists().BuildEntries("Gig"));
    ASSERT_EQ(before.size(), 5u) << "two songs, three entries";
    int signalled = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("ImportSuccessful", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
            ->connect([&signalled] { ++signalled; });

    // The playlists' own archives and the files the import dialog names playlists.
    for (const char* file : {"Gig.qplst", "Gig.vudod"})
    {
        SCOPED_TRACE(file);
        // Each archive in a folder of its own, which the next chooser opens in.
        const fs::path folder = mTransfer / (std::string("from ") + file);
        fs::create_directories(folder);
        const fs::path archive = folder / file;
        ASSERT_TRUE(Playlists().Export("Gig", archive.string(), "Gig"));
        ASSERT_TRUE(Playlists().DeletePlaylist("Gig"));
        ASSERT_FALSE(Playlists().HasPlaylistNamed("Gig"));
        ASSERT_NE(Toolbar().GetLastFolder(), folder);

        ShowProgress();
        ASSERT_TRUE(Toolbar().FinishImport({archive.string()}));
        EXPECT_EQ(MessageText(), kProgress) << "the progress stays while the worker reads";
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(MessageText(), kSuccess);
        EXPECT_EQ(Toolbar().GetLastFolder(), folder);
        EXPECT_EQ(Playlists().GetPlaylistNames(), std::vector<std::string>{"Gig"}) << "listed once it ended";
        EXPECT_EQ(Contents(Playlists().BuildEntries("Gig")), before);
        Snapshot(std::string("preset_transfer_imported_") + file + ".png");
        Message().OnButtonClicked(Message().GetButtonSlot(0).mButton);
    }
    EXPECT_EQ(signalled, 2) << "closing each success message tells the GUI";
}

TEST_F(PresetTransferWindowTest, BrokenAndHostilePlaylistFilesAreRefusedWithTheToolbarsMessage)
{
    MakeGig();
    const fs::path playlists = PresetsRoot() / "Tarvex3" / "Playlists";
    const std::set<std::string> before = Tree(playlists);
    const std::string good = R"({"idx":0,"instrument":"Tarvex3","name":"Solo","songs":[],"version":2})";
    const struct
    {
        const char* mLabel;
        const char* mFile;
        std::vector<std::pair<std::string, std::string>> mEntries; // none: the text "not an archive"
        bool mWithMessageThread;
    } cases[] = {
        {"not an archive", "Text.qplst", {}, true},
        {"an entry climbs out",
         "Solo.qplst",
         {{"Solo/Solo.json", good}, {"Solo/../../../../evil", "x"}},
         true},
        {"an absolute entry", "Solo.vudod", {{"Solo/Solo.json", good}, {"/tmp/tarvex-evil", "x"}}, true},
        {"a name that leaves the folder", "Up.qplst", {{"../Up.json", good}}, true},
        {"another instrument's playlist",
         "Other.qplst",
         {{"Other/Other.json",
           R"({"idx":0,"instrument":"Othersynth2","name":"Other","songs":[],"version":2})"}},
         true},
        {"no message thread to report to", "Gig.qplst", {}, false},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        ErrorLines errors;
        const fs::path file = mTransfer / each.mFile;
        if (each.mEntries.empty())
            std::ofstream(file.string()) << "not an archive";
        else
            WriteArchive(file, each.mEntries);
        mManager.SetMessageThread(each.mWithMessageThread ? &mThread : nullptr);
        ShowProgress();

        const bool started = Toolbar().FinishImport({file.string()});
        EXPECT_EQ(started, each.mWithMessageThread) << "refused at once without a way back";
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(MessageText(), kImportError + file.string());
        EXPECT_EQ(MessageTitle(), "Error");
        EXPECT_TRUE(errors.Has("playlist", kImportError + file.string()));
        Snapshot(std::string("preset_transfer_refused_") + each.mFile + ".png");
        EXPECT_EQ(Tree(playlists), before) << "nothing written, nothing left";
        EXPECT_FALSE(fs::exists(PresetsRoot() / "evil"));
        EXPECT_FALSE(fs::exists(PresetsRoot().parent_path() / "evil"));
        EXPECT_FALSE(fs::exists("/tmp/tarvex-evil"));
        EXPECT_EQ(Playlists().GetPlaylistNames(), std::vector<std::string>{"Gig"});
    }
    mManager.SetMessageThread(&mThread);
}

TEST_F(PresetTransferWindowTest, FilesAfterAPlaylistWaitForItsImportAndAFailureStopsNone)
{
    MakeGig();
    const fs::path playlist = mTransfer / "Gig.qplst";
    ASSERT_TRUE(Playlists().Export("Gig", playlist.string(), "Gig"));
    const fs::path broken = mTransfer / "Broken.qplst";
    std::ofstream(broken.string()) << "not an archive";
    const fs::path presets = mTransfer / "ember.tvx";
    ASSERT_TRUE(Toolbar().FinishExportPreset(presets.string(), mManager.GetCurrentPreset())) << MessageText();
    const struct
    {
        const char* mLabel;
        fs::path mPlaylist;
        std::vector<std::string> mPlaylists;
        std::string mMessage;
    } cases[] = {
        {"both imported: then the success message", playlist, {"Gig", "Gig (1)"}, kSuccess},
        {"the playlist fails: the presets still come in",
         broken,
         {"Gig", "Gig (1)"},
         kImportError + broken.string()},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        mRequests.clear();
        ShowProgress();
        Toolbar().FinishImport({each.mPlaylist.string(), presets.string()});
        EXPECT_TRUE(mRequests.empty()) << "the preset archive waits for the playlist";
        ASSERT_TRUE(WaitForResult());
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([this] { return !mRequests.empty(); }));
        EXPECT_NE(mRequests.front().find("Ember Keys"), std::string::npos) << mRequests.front();
        EXPECT_EQ(MessageText(), each.mMessage);
        EXPECT_EQ(Playlists().GetPlaylistNames(), each.mPlaylists);
    }
}

// The import never waits in a nested message loop: the editor may close while
// a playlist is read, and then the playlist still comes in and nothing is
// called on the toolbar that went with the editor.
TEST_F(PresetTransferWindowTest, AnEditorClosedDuringAPlaylistImportLeavesTheImportToEndAlone)
{
    MakeGig();
    const fs::path playlist = mTransfer / "Gig.qplst";
    ASSERT_TRUE(Playlists().Export("Gig", playlist.string(), "Gig"));
    const fs::path presets = mTransfer / "ember.tvx";
    ASSERT_TRUE(Toolbar().FinishExportPreset(presets.string(), mManager.GetCurrentPreset())) << MessageText();
    mRequests.clear();
    ShowProgress();
    Toolbar().FinishImport({playlist.string(), presets.string()});
    mWindow.reset();
    Playlists().WaitForImport();
    DeclarativeUI::Testing::PumpMessages(200);
    EXPECT_EQ(Playlists().GetPlaylistNames(), (std::vector<std::string>{"Gig", "Gig (1)"}));
    EXPECT_TRUE(mRequests.empty()) << "the files after the playlist went with the toolbar";
}

TEST_F(PresetTransferWindowTest, ABankDumpBecomesUserPresetsOnlyWhenAConverterReadsIt)
{
    const struct
    {
        const char* mLabel;
        const char* mFile; // null: no such file
        std::optional<FakeBank> mBank;
        std::vector<std::string> mPresets;
    } cases[] = {
        {"two patches", "Dx7.SYX", FakeBank({"Brass 1", "E.Piano"}, true), {"01 Brass 1", "02 E.Piano"}},
        {"one patch: no number", "Solo.syx", FakeBank({"Lead"}, true), {"Lead"}},
        {"names that would leave the bank's folder",
         "Up.syx",
         FakeBank({"../../evil", "a/b"}, true),
         {"01 ....evil", "02 ab"}},
        {"no converter", "None.syx", std::nullopt, {}},
        {"a dump the converter cannot read", "Bad.syx", FakeBank({"Lead"}, false), {}},
        {"no such file", nullptr, FakeBank({"Lead"}, true), {}},
        {"every patch name refused by the file system", "Dots.syx", FakeBank({".."}, true), {}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        mHost.mBank = each.mBank;
        const fs::path file = mTransfer / (each.mFile != nullptr ? each.mFile : "Missing.syx");
        if (each.mFile != nullptr)
            std::ofstream(file.string(), std::ios::binary) << std::string("\xF0\x43\x00\xF7", 4);
        const std::string bank = file.stem().string() + "_Sysex";
        ShowProgress();

        EXPECT_EQ(Toolbar().FinishImport({file.string()}), !each.mPresets.empty());
        ASSERT_TRUE(Message().isVisible());
        if (each.mPresets.empty())
        {
            EXPECT_EQ(MessageText(), "The Sysex file could not be converted.");
            EXPECT_FALSE(fs::exists(PresetsRoot() / "Tarvex3" / "User" / bank));
            continue;
        }
        EXPECT_EQ(MessageText(), kSuccess);
        std::vector<std::string> names;
        for (const PresetDataId& id : mController->GetPresetsByTypesAndPacks(
                 2, bank, 1, "", static_cast<int>(PresetBrowserController::kAllInstruments), "", {}, false))
            names.push_back(id.mName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, each.mPresets) << "in the database under the dump's bank";
        for (const std::string& name : each.mPresets)
            EXPECT_TRUE(fs::exists(UserPreset(bank, name))) << name;
    }
    for (const fs::path& outside :
         {PresetsRoot() / "Tarvex3" / "evil", PresetsRoot() / "Tarvex3" / "User" / "evil"})
        EXPECT_FALSE(fs::exists(outside)) << outside;
}

TEST_F(PresetTransferWindowTest, PresetsAnArchiveCannotImportAreListedInThePopupsSecondText)
{
    PresetData good;
    ASSERT_TRUE(
        PresetData::ReadPresetFile(UserPreset("My Bank", "Ember Keys"), good, PresetData::eReadDefault));
    good.mId.mName = "Ember Copy";
    PresetData refused = good;
    refused.mId.mName = "a/b";
    const fs::path archive = mTransfer / "mixed.tvx";
    WriteArchive(archive, {{"My Bank/Ember Copy", WritePresetArchiveText(good)},
                           {"My Bank/refused", WritePresetArchiveText(refused)}});
    const std::string message = kImportError + archive.string() + ". List of preset in error :";
    // The description without a second text: the names follow the message.
    EXPECT_FALSE(Toolbar().FinishImport({archive.string()}));
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(MessageText(), message + "\nMy Bank/refused\n");
    EXPECT_TRUE(fs::exists(UserPreset("My Bank", "Ember Copy"))) << "the readable preset is imported";

    mWindow.reset();
    mRegistry.GetComponents().clear();
    ShowWindow(Description(PartsWithDetails()), kWidth, kHeight,
               [this] { Toolbar().InitAfterAllGUILoaded(); });
    auto& details = Find<TextBox>("MessagePopup_Message_Details");
    int signalled = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("ImportSuccessful", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
            ->connect([&signalled] { ++signalled; });

    EXPECT_FALSE(Toolbar().FinishImport({archive.string()}));
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(MessageText(), message);
    EXPECT_TRUE(details.isVisible());
    EXPECT_EQ(details.GetText(), "My Bank/refused\n");
    DeclarativeUI::Testing::PumpMessages(50);
    Snapshot("import_failures_details.png");
    Message().OnButtonClicked(Message().GetButtonSlot(0).mButton);
    EXPECT_EQ(signalled, 1) << "closing the list tells the GUI";
    EXPECT_FALSE(Message().isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
