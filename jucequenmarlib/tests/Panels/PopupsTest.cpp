// The editor's pop-ups built from descriptions into a window under Xvfb:
// the progress, text-input and pack-selector pop-ups driven by clicks and
// keys, the missing-sample panel's layout, rows, locating and re-importing
// (kept inside the samples folder), the shared pop-ups' finder, and an
// editor closed while a file chooser is open.

#include <fstream>

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "dialogs/BrowserComboboxMessagePopup.h"
#include "dialogs/PopupsHelper.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/SampleMissingPopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/buttons/IButton.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/StatusBar.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

std::string Host(const std::string& panel, int width = 400, int height = 300)
{
    return "<components><smartcomponent title=\"host\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) +
           "\" h=\"" + std::to_string(height) + "\" bg-color=\"0xFF304050\">" + panel +
           "</smartcomponent></components>";
}

/// The parts every message pop-up has, for a pop-up of that name and tag.
std::string MessageParts(const std::string& name)
{
    return "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>" +
           "<smartcomponent title=\"" + name +
           " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" text-color=\"0xFFE0E0E0\"/>" +
           "<button title=\"" + name +
           " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>" +
           "<button title=\"" + name +
           " Buttons 2\" x=\"110\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>";
}

std::string Popup(const std::string& tag, const std::string& name, const std::string& extra)
{
    return "<" + tag + " title=\"" + name +
           "\" x=\"0\" y=\"0\" w=\"300\" h=\"160\" bg-color=\"0xFF404048\">" + MessageParts(name) + extra +
           "</" + tag + ">";
}

const std::string kTextEntry =
    R"(<textbox title="TextInputPopup Text Entry" x="10" y="70" w="280" h="30" editable="1" bg-color="0xFF202020" text-color="0xFFFFFFFF"/>)";
const std::string kPackSelector =
    R"(<smartcomponent title="BrowserComboboxMessagePopup Save Pack Selector" x="10" y="70" w="280" h="30">
         <textbox title="Pack Name" x="0" y="0" w="280" h="30" editable="1" bg-color="0xFF202020" text-color="0xFFFFFFFF"/>
       </smartcomponent>)";
const std::string kProgressBar =
    R"(<progressbar title="Save ProgressBarPopup ProgressBar" x="10" y="70" w="280" h="20" fg-color="0xFF40C040"/>)";

/// Types into a box's editor as the keyboard would (its input filter applies).
void Type(TextBox& box, const std::string& text)
{
    box.GetEditor().insertTextAtCaret(juce::String(text));
}

bool PressKey(juce::Component& component, int code)
{
    return component.keyPressed(juce::KeyPress(code, {}, 0));
}

class PopupsTest : public PanelsTest
{
};

TEST_F(PopupsTest, EachPopupNeedsItsExtraPart)
{
    struct ErrorCase
    {
        std::string description;
        const char* error;
    };
    const ErrorCase cases[] = {
        {Popup("progressbar-popup", "Save ProgressBarPopup", ""),
         "Missing mandatory ProgressBar in ProgressBarPopup"},
        {Popup("text-input-popup", "TextInputPopup", ""), "Missing mandatory TextBox in TextInputPopup"},
        {Popup("combobox-popup", "BrowserComboboxMessagePopup", ""),
         "Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup"},
        // The kind must be in the name, as for every message pop-up.
        {Popup("text-input-popup", "Rename", kTextEntry), "Popup title must have the format"},
        {R"(<sample-missing-popup title="Missing" x="0" y="0" w="100" h="100"/>)",
         "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {R"(<sample-missing-popup title="SampleMissingPopup" x="0" y="0" w="100" h="100">
             <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="100" h="10"/></sample-missing-popup>)",
         "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {R"(<sample-missing-popup title="SampleMissingPopup" x="0" y="0" w="100" h="100">
             <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="100" h="10"/>
             <smartcomponent title="SampleMissingPopup Bottom" x="0" y="90" w="100" h="10">
               <smartcomponent title="SampleMissingPopup Ok Button" x="0" y="0" w="10" h="10"/>
             </smartcomponent></sample-missing-popup>)",
         "Missing mandatory Ok Button in SampleMissingPopup"},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.error);
        EXPECT_THAT(BuildError(Host(c.description)), StartsWith(c.error));
    }
}

TEST_F(PopupsTest, ProgressCancelSetsTheFlagRunsTheHandlerAndHides)
{
    BuiltGui gui(mModel);
    gui.Build(Host(Popup("progressbar-popup", "Save ProgressBarPopup", kProgressBar)));
    gui.FinishBuild();
    auto& popup = gui.Find<ProgressBarPopup>("Save ProgressBarPopup");
    ASSERT_NE(popup.GetProgressBar(), nullptr);
    ButtonBase& cancel = *popup.GetButtonSlot(0).mButton;
    EXPECT_EQ(cancel.GetText(), "Cancel");
    EXPECT_FALSE(popup.GetButtonSlot(0).mCloses);

    int cancelled = 0;
    popup.SetCancelHandler([&] { ++cancelled; });
    const double progress = 0.4;
    popup.GetProgressBar()->Start(&progress, true, "Saving");
    popup.Show();
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "popups_progress.png");
    EXPECT_FALSE(popup.IsCancelled());
    Click(cancel, {10, 10});
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_FALSE(popup.isVisible());
    popup.GetProgressBar()->Stop();
}

TEST_F(PopupsTest, TextInputPassesTheTypedTextWithoutSurroundingSpacesOnReturnAndOnOk)
{
    BuiltGui gui(mModel);
    gui.Build(Host(Popup("text-input-popup", "TextInputPopup", kTextEntry)));
    gui.FinishBuild();
    auto& popup = gui.Find<TextInputPopup>("TextInputPopup");
    TextBox& box = *popup.GetTextBox();
    std::vector<std::string> validated;
    bool accept = false;
    popup.SetValidationCallback(
        [&](const std::string& text)
        {
            validated.push_back(text);
            return accept;
        });
    EXPECT_EQ(popup.GetButtonSlot(0).mButton->GetText(), "Ok");
    EXPECT_EQ(popup.GetButtonSlot(1).mButton->GetText(), "Cancel");

    popup.Show();
    // The box starts editing by itself shortly after the pop-up shows.
    ASSERT_TRUE(PumpMessagesUntil([&] { return box.GetEditor().hasKeyboardFocus(true); }));
    Type(box, " name ");
    PumpMessages(50);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "popups_text_input.png");

    // A refused name leaves the pop-up open.
    box.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The editor reports Return through the message queue.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !validated.empty(); }));
    // Return and Ok name the same thing: a name refused one way is never accepted the other.
    EXPECT_THAT(validated, ElementsAre("name"));
    EXPECT_TRUE(popup.isVisible());
    Click(*popup.GetButtonSlot(0).mButton, {10, 10});
    EXPECT_THAT(validated, ElementsAre("name", "name"));
    EXPECT_TRUE(popup.isVisible());

    accept = true;
    Click(*popup.GetButtonSlot(0).mButton, {10, 10});
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(box.IsEditing());

    // Cancel runs its callback and closes without validating.
    int cancels = 0;
    popup.SetCancelCallback([&] { ++cancels; });
    popup.Show();
    Click(*popup.GetButtonSlot(1).mButton, {10, 10});
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(validated.size(), 3u);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupsTest, WidgetsThatAskForANameFindTheTextInputPopupByItsInterfaceAndDriveIt)
{
    BuiltGui gui(mModel);
    gui.Build(Host(Popup("text-input-popup", "TextInputPopup", kTextEntry)));
    gui.FinishBuild();
    // The lookup the local preset browser makes for its "Save As" name.
    auto* input = gui.mRegistry.GetRequiredComponentAs<ITextInputPopup>("TextInputPopup", "test", "");
    ASSERT_NE(input, nullptr);
    auto& popup = gui.Find<TextInputPopup>("TextInputPopup");
    std::vector<std::string> validated;
    input->SetTitle("Save As", IMessagePopup::kSaveIcon);
    input->SetInputText("Pad 1");
    input->SetInputRestrictions(8, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    input->SetValidateCallback(
        [&](const std::string& text)
        {
            validated.push_back(text);
            return true;
        });
    input->ShowInput();
    EXPECT_TRUE(popup.isVisible());
    ASSERT_NE(popup.GetTitlePart(), nullptr);
    EXPECT_EQ(popup.GetTitlePart()->GetText(), "Save As");
    EXPECT_EQ(popup.GetTextBox()->GetEditor().getText().toStdString(), "Pad 1");

    Click(*popup.GetButtonSlot(0).mButton, {10, 10});
    EXPECT_THAT(validated, ElementsAre("Pad 1"));
    EXPECT_FALSE(popup.isVisible());

    int cancels = 0;
    input->SetCancelCallback([&] { ++cancels; });
    input->ShowInput();
    input->CloseInput();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(cancels, 0);
}

TEST_F(PopupsTest, PackSelectorRestrictsTheNameAndCommitsTheDefaultWhenEmpty)
{
    BuiltGui gui(mModel);
    gui.Build(Host(Popup("combobox-popup", "BrowserComboboxMessagePopup", kPackSelector)));
    gui.FinishBuild();
    auto& popup = gui.Find<BrowserComboboxMessagePopup>("BrowserComboboxMessagePopup");
    TextBox& box = *popup.GetSelectorTextBox();
    std::vector<std::string> chosen;
    popup.SetDefaultName("User");
    popup.SetChosenNameCallback([&](const std::string& name) { chosen.push_back(name); });

    popup.Show();
    ASSERT_TRUE(PumpMessagesUntil([&] { return box.GetEditor().hasKeyboardFocus(true); }));
    // Return with nothing typed commits the default name.
    EXPECT_TRUE(PressKey(popup, juce::KeyPress::returnKey));
    EXPECT_THAT(chosen, ElementsAre("User"));
    EXPECT_FALSE(popup.isVisible());

    popup.Show();
    Type(box, "My/Pack*");
    EXPECT_EQ(box.GetEditor().getText(), "MyPack");
    Type(box, std::string(40, 'x'));
    EXPECT_EQ(box.GetEditor().getText().length(), BrowserComboboxMessagePopup::kMaxNameLength);
    PumpMessages(50);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "popups_pack_selector.png");
    Click(*popup.GetButtonSlot(0).mButton, {10, 10});
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], "MyPack" + std::string(26, 'x'));
    EXPECT_FALSE(popup.isVisible());

    // Escape closes without a choice; Cancel likewise.
    popup.Show();
    EXPECT_TRUE(PressKey(popup, juce::KeyPress::escapeKey));
    EXPECT_FALSE(popup.isVisible());
    popup.Show();
    Click(*popup.GetButtonSlot(1).mButton, {10, 10});
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(PopupsTest, PopupsHelperFindsTheSharedPopupsByName)
{
    BuiltGui gui(mModel);
    gui.Build(Host(Popup("message-popup", "MessagePopup", "") +
                   Popup("text-input-popup", "TextInputPopup", kTextEntry) +
                   Popup("progressbar-popup", "Save ProgressBarPopup", kProgressBar) +
                   // A plain panel under a pop-up's name is not taken for one, nor
                   // is a progress pop-up under another name.
                   R"(<toplevel title="ProgressBarPopup" x="0" y="0" w="10" h="10"/>)"));
    gui.FinishBuild();
    PopupsHelper helper;
    helper.FindPopups(gui.mRegistry);
    EXPECT_NE(helper.GetMessagePopup(), nullptr);
    EXPECT_NE(helper.GetTextInputPopup(), nullptr);
    EXPECT_EQ(helper.GetProgressBarPopup(), nullptr);
    {
        BuiltGui progress(mModel);
        progress.Build(
            Host(Popup("progressbar-popup", "ProgressBarPopup",
                       R"(<progressbar title="ProgressBarPopup ProgressBar" x="10" y="70" w="280" )"
                       R"(h="20" fg-color="0xFF40C040"/>)")));
        progress.FinishBuild();
        PopupsHelper found;
        found.FindPopups(progress.mRegistry);
        EXPECT_EQ(found.GetProgressBarPopup(), &progress.Find<ProgressBarPopup>("ProgressBarPopup"));
    }

    helper.ShowMessagePopup("Saved", "The preset was saved.");
    MessagePopup& message = *helper.GetMessagePopup();
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetTitlePart()->GetText(), "Saved");
    EXPECT_EQ(message.GetMessagePart()->GetText(), "The preset was saved.");
    Click(*message.GetButtonSlot(0).mButton, {10, 10});
    EXPECT_FALSE(message.isVisible());

    PopupsHelper empty;
    empty.ShowMessagePopup("Nothing", "happens");
}

// ---- Missing samples ------------------------------------------------------------------------------

/// A samples manager whose outcomes the test decides: a path is accepted when
/// the file exists.
class FakeSamplesManager : public ISamplesManager
{
public:
    FakeSamplesManager(std::vector<std::int32_t> ids, std::string folder)
        : mIds(std::move(ids)), mFolder(std::move(folder))
    {
    }
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) const override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ApplyAudioSample(const AudioSample&, std::int32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string& path, std::int32_t id, bool) override
    {
        mSet.emplace_back(id, path);
        const std::int32_t result =
            fs::exists(path) ? 0 : static_cast<std::int32_t>(SampleResultCode::kFileMissing);
        if (mNotifies)
            NotifyStatus(id, result, path);
        return result;
    }
    std::int32_t SetProcessorPath(const std::string&, std::int32_t) override { return 0; }
    std::string GetSamplesFolder() const override { return mFolder; }
    AudioSample GetAudioSample(std::int32_t) const override { return {}; }
    const std::vector<std::int32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

    void Report(std::int32_t id, std::int32_t result, const std::string& path)
    {
        NotifyStatus(id, result, path);
    }

    std::vector<std::int32_t> mIds;
    std::string mFolder;
    std::vector<std::string> mExtensions{".wav", ".aif"};
    std::vector<std::pair<std::int32_t, std::string>> mSet;
    bool mNotifies = true;
};

constexpr std::int32_t kMissing = static_cast<std::int32_t>(SampleResultCode::kFileMissing);

std::string MissingPanel(int width, const std::string& extra = "")
{
    return R"(<sample-missing-popup title="SampleMissingPopup" x="0" y="0" w=")" + std::to_string(width) +
           R"(" h="150" bg-color="0xFF383840" sample-bg-color="0xFF202830" sample-text-color="0xFFE0E0E0"
               sample-button-hover="0xFF405060" sample-textbox-fontsize="14" sample-button-fontsize="16" )" +
           extra + R"(>
             <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w=")" +
           std::to_string(width) +
           R"(" h="60" text="Missing samples" text-color="0xFFFFFFFF"/>
             <smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w=")" +
           std::to_string(width) +
           R"(" h="90">
               <button title="SampleMissingPopup Ok Button" x="10" y="10" w="80" h="30" text="Ok" bg-color="0xFF6060A0"/>
             </smartcomponent>
           </sample-missing-popup>)";
}

class MissingSamplesTest : public PopupsTest
{
protected:
    MissingSamplesTest() { fs::create_directories(mSamples); }
    ~MissingSamplesTest() override
    {
        std::error_code error;
        fs::remove_all(mWork, error);
    }

    static void WriteFile(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path mWork = fs::temp_directory_path() / ("tarvex-popups-" + std::to_string(::getpid()));
    fs::path mSamples = mWork / "samples";
};

TEST_F(MissingSamplesTest, RowsFollowTheReportsAndTheLayoutScalesWithTheWidth)
{
    BuiltGui gui(mModel);
    gui.Build(Host(MissingPanel(600), 1280, 780), {}, 1280, 780);
    gui.FinishBuild();
    auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
    FakeSamplesManager manager({11, 12, 13}, mSamples.string());
    panel.AddSamplesManager(&manager);
    EXPECT_FALSE(panel.isVisible());

    manager.Report(11, kMissing, "/lib/Piano/C3.wav");
    EXPECT_TRUE(panel.isVisible());
    manager.Report(12, kMissing, "/lib/Piano/D3.wav");
    // A status that needs no file adds no row.
    manager.Report(13, 0, "/lib/Piano/E3.wav");
    ASSERT_EQ(panel.GetEntries().size(), 2u);
    EXPECT_EQ(panel.getHeight(), 350);
    const SampleMissingPopup::MissingEntry& first = panel.GetEntries()[0];
    EXPECT_EQ(first.button->GetText(), "Locate");
    EXPECT_EQ(first.textBox->GetText(), "/lib/Piano/C3.wav");
    EXPECT_FALSE(first.textBox->IsEditable());
    EXPECT_EQ(first.textBox->getBounds(), juce::Rectangle<int>(17, 70, 480, 80));
    EXPECT_EQ(first.button->getBounds(), juce::Rectangle<int>(514, 70, 69, 80));
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "popups_missing_600.png");

    panel.setSize(1200, panel.getHeight());
    panel.LayoutChildren();
    EXPECT_EQ(panel.getHeight(), 700);
    const SampleMissingPopup::MissingEntry& second = panel.GetEntries()[1];
    EXPECT_EQ(second.textBox->getBounds(), juce::Rectangle<int>(35, 120 + 200 + 20, 960, 160));
    EXPECT_EQ(second.button->getBounds(), juce::Rectangle<int>(1030, 340, 135, 160));
    PumpMessages(100);
    SavePng(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), "popups_missing_1200.png");

    // A new path updates the row; a found sample removes it and the rows move up.
    manager.Report(12, kMissing, "/lib/Piano/D3b.wav");
    EXPECT_EQ(panel.GetEntries()[1].textBox->GetText(), "/lib/Piano/D3b.wav");
    manager.Report(11, 0, "/lib/Piano/C3.wav");
    ASSERT_EQ(panel.GetEntries().size(), 1u);
    EXPECT_EQ(panel.GetEntries()[0].paramId, 12);
    EXPECT_EQ(panel.GetEntries()[0].textBox->getY(), 120 + 20);
    EXPECT_EQ(panel.getHeight(), 200 + 120 + 180);
    manager.Report(12, static_cast<std::int32_t>(SampleResultCode::kEmptySample), "");
    EXPECT_TRUE(panel.GetEntries().empty());
    EXPECT_FALSE(panel.isVisible());

    // Ok hides the panel; the rows stay.
    manager.Report(11, kMissing, "/lib/Piano/C3.wav");
    Click(gui.Find<ButtonBase>("SampleMissingPopup Ok Button"), {5, 5});
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.GetEntries().size(), 1u);
}

TEST_F(MissingSamplesTest, LocatingASharedFileOnceRepointsEveryParameterUsingIt)
{
    BuiltGui gui(mModel);
    gui.Build(Host(MissingPanel(600), 1280, 780), {}, 1280, 780);
    gui.FinishBuild();
    auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
    FakeSamplesManager strings({21}, mSamples.string());
    FakeSamplesManager pads({22, 23}, mSamples.string());
    // This manager does not tell its listeners: the panel applies the outcome itself.
    pads.mNotifies = false;
    panel.AddSamplesManager(&strings);
    panel.AddSamplesManager(&pads);
    strings.Report(21, kMissing, "/old/Shared.wav");
    pads.Report(22, kMissing, "/old/Shared.wav");
    pads.Report(23, kMissing, "/old/Other.wav");
    ASSERT_EQ(panel.GetEntries().size(), 3u);

    struct Opened
    {
        std::string title, start, patterns;
        std::function<void(const std::string&)> done;
    } opened;
    panel.SetFileChooserLauncher(
        [&](const std::string& title, const std::string& start, const std::string& patterns,
            std::function<void(const std::string&)> done) {
            opened = {title, start, patterns, std::move(done)};
        });
    Click(*panel.GetEntries()[0].button, {5, 5});
    // The chooser opens after the click, from the message queue.
    EXPECT_FALSE(opened.done);
    ASSERT_TRUE(PumpMessagesUntil([&] { return static_cast<bool>(opened.done); }));
    EXPECT_EQ(opened.title, "Locate Sample Shared.wav");
    EXPECT_EQ(opened.start, "/old/Shared.wav");
    EXPECT_EQ(opened.patterns, "*.wav;*.aif");

    // Cancelled: nothing changes.
    opened.done("");
    EXPECT_EQ(panel.GetEntries().size(), 3u);
    const fs::path found = mWork / "found" / "Shared.wav";
    WriteFile(found, "pcm");
    opened.done(found.string());
    EXPECT_THAT(strings.mSet, ElementsAre(std::pair<std::int32_t, std::string>{21, found.string()}));
    EXPECT_THAT(pads.mSet, ElementsAre(std::pair<std::int32_t, std::string>{22, found.string()}));
    ASSERT_EQ(panel.GetEntries().size(), 1u);
    EXPECT_EQ(panel.GetEntries()[0].paramId, 23);

    // A file the manager still cannot use leaves the row, with the new path.
    Click(*panel.GetEntries()[0].button, {5, 5});
    opened = {};
    ASSERT_TRUE(PumpMessagesUntil([&] { return static_cast<bool>(opened.done); }));
    opened.done((mWork / "nowhere.wav").string());
    ASSERT_EQ(panel.GetEntries().size(), 1u);
    EXPECT_EQ(panel.GetEntries()[0].textBox->GetText(), (mWork / "nowhere.wav").string());
}

TEST_F(MissingSamplesTest, ReimportCopiesIntoTheExpectedFolderOnlyInsideTheSamplesFolder)
{
    const fs::path chosen = mWork / "downloads" / "Kick.wav";
    WriteFile(chosen, "new");
    struct ReimportCase
    {
        const char* label;
        std::string expected;
        /// Empty: refused.
        std::string destination;
    };
    const std::string root = mSamples.string();
    const ReimportCase cases[] = {
        {"nested folder, created", root + "/Drums/Kit 1/Kick.wav", root + "/Drums/Kit 1/Kick.wav"},
        {"relative to the samples folder", "Drums/Kick.wav", root + "/Drums/Kick.wav"},
        {"dot-dot out of the folder", root + "/../escape/Kick.wav", ""},
        {"dot-dot deep", root + "/Drums/../../../etc/Kick.wav", ""},
        {"relative dot-dot", "../outside/Kick.wav", ""},
        {"absolute elsewhere", (mWork / "elsewhere" / "Kick.wav").string(), ""},
        {"a sibling sharing the prefix", root + "-other/Kick.wav", ""},
    };
    for (const ReimportCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string destination =
            SampleMissingPopup::ReimportDestination(root, c.expected, chosen.string());
        EXPECT_EQ(destination.empty(), c.destination.empty()) << destination;
        if (!c.destination.empty())
        {
            EXPECT_EQ(fs::weakly_canonical(destination), fs::weakly_canonical(c.destination));
        }
    }
    EXPECT_EQ(SampleMissingPopup::ReimportDestination("", root + "/Kick.wav", chosen.string()), "");

    BuiltGui gui(mModel);
    gui.Build(Host(MissingPanel(600, R"(copy-no-relocate="1")"), 1280, 780), {}, 1280, 780);
    gui.FinishBuild();
    auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
    FakeSamplesManager manager({31, 32, 33}, root);
    panel.AddSamplesManager(&manager);
    const std::string inside = root + "/Drums/Kick.wav";
    WriteFile(inside, "old");
    manager.Report(31, kMissing, inside);
    manager.Report(32, kMissing, root + "/../escape/Kick.wav");
    manager.Report(33, kMissing, (mWork / "elsewhere" / "Kick.wav").string());
    EXPECT_EQ(panel.GetEntries()[0].button->GetText(), "Reimport");

    // Inside: the file there is overwritten and the parameter points at it.
    panel.ApplyChosenFile(31, inside, chosen.string());
    EXPECT_EQ(Read(inside), "new");
    ASSERT_EQ(manager.mSet.size(), 1u);
    EXPECT_EQ(fs::weakly_canonical(manager.mSet[0].second), fs::weakly_canonical(inside));
    // Outside: nothing is created or written, and the rows stay.
    panel.ApplyChosenFile(32, root + "/../escape/Kick.wav", chosen.string());
    panel.ApplyChosenFile(33, (mWork / "elsewhere" / "Kick.wav").string(), chosen.string());
    EXPECT_FALSE(fs::exists(mWork / "escape"));
    EXPECT_FALSE(fs::exists(mWork / "elsewhere"));
    EXPECT_EQ(manager.mSet.size(), 1u);
    EXPECT_EQ(panel.GetEntries().size(), 2u);
    EXPECT_TRUE(LoggedEndingWith("the folder is outside the samples folder"));

    // A file that already sits at the expected path needs no copy.
    manager.Report(31, kMissing, inside);
    const auto stamp = fs::last_write_time(inside);
    panel.ApplyChosenFile(31, inside, inside);
    EXPECT_EQ(fs::last_write_time(inside), stamp);
    EXPECT_EQ(Read(inside), "new");
    EXPECT_EQ(manager.mSet.size(), 2u);
}

TEST_F(MissingSamplesTest, ClosingTheEditorWithAChooserOpenOrPendingDoesNotCrash)
{
    FakeSamplesManager manager({41}, mSamples.string());
    {
        // The click's message is still queued when the editor goes.
        BuiltGui gui(mModel);
        gui.Build(Host(MissingPanel(600), 1280, 780), {}, 1280, 780);
        gui.FinishBuild();
        auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
        panel.AddSamplesManager(&manager);
        manager.Report(41, kMissing, (mSamples / "Lost.wav").string());
        Click(*panel.GetEntries()[0].button, {5, 5});
    }
    PumpMessages(100);
    {
        // The real chooser is open (JUCE's own dialog here) when the editor goes.
        BuiltGui gui(mModel);
        gui.Build(Host(MissingPanel(600), 1280, 780), {}, 1280, 780);
        gui.FinishBuild();
        auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
        panel.AddSamplesManager(&manager);
        manager.Report(41, kMissing, (mSamples / "Lost.wav").string());
        Click(*panel.GetEntries()[0].button, {5, 5});
        ASSERT_TRUE(PumpMessagesUntil([&] { return panel.IsChooserOpen(); }));
        auto chooserWindow = []
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* window = dynamic_cast<juce::FileChooserDialogBox*>(
                        juce::Desktop::getInstance().getComponent(i)))
                    return window;
            return static_cast<juce::FileChooserDialogBox*>(nullptr);
        };
        ASSERT_TRUE(PumpMessagesUntil([&] { return chooserWindow() != nullptr; }));
        PumpMessages(200);
        juce::Image shot(juce::Image::RGB, 1280, 800, true);
        {
            juce::Graphics g(shot);
            g.drawImageAt(gui.mRoot->createComponentSnapshot(gui.mRoot->getLocalBounds()), 40, 40);
            juce::FileChooserDialogBox* window = chooserWindow();
            g.drawImageAt(window->createComponentSnapshot(window->getLocalBounds()), window->getX(),
                          window->getY());
        }
        SavePng(shot, "popups_missing_chooser.png");
    }
    // The chooser went with the panel; nothing is left on the desktop.
    PumpMessages(200);
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ(dynamic_cast<juce::FileChooserDialogBox*>(juce::Desktop::getInstance().getComponent(i)),
                  nullptr);
    // The manager outlives the panel: a later report reaches no one.
    manager.Report(41, kMissing, "");
}

TEST_F(MissingSamplesTest, AManagerGoingTakesItsRowsAndAReplacementIsFollowed)
{
    BuiltGui gui(mModel);
    gui.Build(Host(MissingPanel(600), 1280, 780), {}, 1280, 780);
    gui.FinishBuild();
    auto& panel = gui.Find<SampleMissingPopup>("SampleMissingPopup");
    auto first = std::make_unique<FakeSamplesManager>(std::vector<std::int32_t>{51}, mSamples.string());
    FakeSamplesManager replacement({51}, mSamples.string());
    first->Report(51, kMissing, "/a.wav");
    panel.AddSamplesManager(first.get());
    panel.AddSamplesManager(first.get());
    first->Report(51, kMissing, "/a.wav");
    ASSERT_EQ(panel.GetEntries().size(), 1u);

    first->HandListenersTo(replacement);
    EXPECT_TRUE(panel.GetEntries().empty());
    replacement.Report(51, kMissing, "/a.wav");
    EXPECT_EQ(panel.GetEntries().size(), 1u);
    first.reset();

    FakeSamplesManager other({52}, mSamples.string());
    other.Report(52, kMissing, "/b.wav");
    auto going = std::make_unique<FakeSamplesManager>(std::vector<std::int32_t>{53}, mSamples.string());
    going->Report(53, kMissing, "/c.wav");
    panel.AddSamplesManager(going.get());
    going->Report(53, kMissing, "/c.wav");
    EXPECT_EQ(panel.GetEntries().size(), 2u);
    going.reset();
    ASSERT_EQ(panel.GetEntries().size(), 1u);
    EXPECT_EQ(panel.GetEntries()[0].paramId, 51);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
