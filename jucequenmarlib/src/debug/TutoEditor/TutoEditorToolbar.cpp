#include "debug/TutoEditor/TutoEditorToolbar.h"

#include "KnownFolders.h"
#include "TrustedPath.h"
#include "Tutorials/Action/TutorialAction.h"
#include "debug/TutoEditor/AllowedNames.h"
#include "debug/TutoEditor/ContentWindow.h"
#include "debug/TutoEditor/ScreenSpans.h"
#include "debug/TutoEditor/TutoEditorController.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "widgets/panels/QuenmarDialog.h"
#include "xml/xml_tools.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
namespace fs = std::filesystem;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kToolbarCategory = "TutoEditor";
constexpr const char* kBackground = "FF27272d";
constexpr juce::uint32 kDarkBlue = 0xff00008b;
constexpr juce::uint32 kDarkCyan = 0xff008b8b;
constexpr juce::uint32 kGreen = 0xff008000;

constexpr int kPromptLabelX = 10;
constexpr int kPromptLabelWidth = 200;
constexpr int kNameEditorX = 200;
constexpr int kNameEditorWidth = 200;
constexpr int kPromptSaveX = 400;
constexpr int kYesX = 200;
constexpr int kMigrationGap = 5;
constexpr int kColumns = 5;

constexpr int kDialogWidth = 500;
constexpr int kDialogHeight = 150;
constexpr int kIdInputHeight = 75;
constexpr int kIdMaxLength = 150;
/// The generator is stopped when it runs longer than this.
constexpr int kGeneratorTimeoutMs = 10 * 60 * 1000;
/// Only the owner may read the generator's credentials.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

constexpr const char* kMigration = "Migration";

std::size_t CountRegularFiles(const std::string& folder)
{
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(error))
            ++count;
    return count;
}
} // namespace

TutoEditorToolbar::TutoEditorToolbar(TutoEditorController* controller, ContentWindow* window)
    : mController(controller), mWindow(window), mBackground(juce::Colour::fromString(kBackground))
{
    mMenuButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    mMigrationButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkCyan));
    mSaveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(&mLookAndFeel);
    mNameLabel.setJustificationType(juce::Justification::centred);
    mPromptLabel.setText("Define the tutorial title:", juce::dontSendNotification);
    mNameEditor.setMultiLine(false);
    mNameExistsLabel.setText("Name already exists, save under another name.", juce::dontSendNotification);
    mDeleteLabel.setText("Delete the current tutorial ?", juce::dontSendNotification);

    addAndMakeVisible(mMenuButton);
    addChildComponent(mMigrationButton);
    mMigrationButton.setVisible(mController != nullptr && mController->mDebugMode);
    addAndMakeVisible(mNameLabel);
    for (juce::Component* hidden :
         {static_cast<juce::Component*>(&mSaveButton), static_cast<juce::Component*>(&mPromptLabel),
          static_cast<juce::Component*>(&mNameEditor), static_cast<juce::Component*>(&mPromptSaveButton),
          static_cast<juce::Component*>(&mCancelButton), static_cast<juce::Component*>(&mNameExistsLabel),
          static_cast<juce::Component*>(&mYesButton), static_cast<juce::Component*>(&mNoButton),
          static_cast<juce::Component*>(&mDeleteLabel)})
        addChildComponent(hidden);
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton, &mPromptSaveButton,
                                     &mCancelButton, &mYesButton, &mNoButton})
        button->addListener(this);
}

TutoEditorToolbar::~TutoEditorToolbar()
{
    mParseDialog.reset();
    mFolderChooser.reset();
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(nullptr);
}

void TutoEditorToolbar::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    g.setColour(juce::Colours::white);
}

void TutoEditorToolbar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int c = w / kColumns;
    mMenuButton.setBounds(0, 0, c, h);
    mMigrationButton.setBounds(c + kMigrationGap, 0, c, h);
    mNameLabel.setBounds(c, 0, w - 2 * c, h);
    mSaveButton.setBounds(w - c, 0, c, h);
    for (juce::Label* label : {&mPromptLabel, &mNameExistsLabel, &mDeleteLabel})
        label->setBounds(kPromptLabelX, 0, kPromptLabelWidth, h);
    mNameEditor.setBounds(kNameEditorX, 0, kNameEditorWidth, h);
    mPromptSaveButton.setBounds(kPromptSaveX, 0, c, h);
    mCancelButton.setBounds(c + kPromptSaveX, 0, c, h);
    mYesButton.setBounds(kYesX, 0, c, h);
    mNoButton.setBounds(c + kYesX, 0, c, h);
}

void TutoEditorToolbar::SetPromptMode(int mode)
{
    const bool normal = mode == kNormal;
    const bool naming = mode == kNamePrompt;
    const bool deleting = mode == kDeletePrompt;
    for (juce::Component* part :
         {static_cast<juce::Component*>(&mMenuButton), static_cast<juce::Component*>(&mNameLabel),
          static_cast<juce::Component*>(&mSaveButton)})
        part->setVisible(normal);
    for (juce::Component* part :
         {static_cast<juce::Component*>(&mPromptLabel), static_cast<juce::Component*>(&mNameEditor),
          static_cast<juce::Component*>(&mPromptSaveButton), static_cast<juce::Component*>(&mCancelButton)})
        part->setVisible(naming);
    for (juce::Component* part :
         {static_cast<juce::Component*>(&mYesButton), static_cast<juce::Component*>(&mNoButton),
          static_cast<juce::Component*>(&mDeleteLabel)})
        part->setVisible(deleting);
    if (mWindow != nullptr)
        mWindow->SetListShown(normal);
}

void TutoEditorToolbar::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    // The handlers reach the file system: a failure there is logged, never
    // carried out of the click into the host.
    try
    {
        if (button == &mMenuButton)
            ShowMenu();
        else if (button == &mMigrationButton)
            Migrate();
        else if (button == &mSaveButton)
            mController->Save();
        else if (button == &mPromptSaveButton)
            PromptSave();
        else if (button == &mCancelButton)
        {
            mDuplicate = false;
            SetPromptMode(kNormal);
            mNameExistsLabel.setVisible(false);
        }
        else if (button == &mYesButton)
        {
            mController->DeleteTutorial();
            mNameLabel.setText({}, juce::dontSendNotification);
        }
        else if (button == &mNoButton)
            SetPromptMode(kNormal);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kToolbarCategory, LogLevel::Error, "[ButtonClicked] ", error.what());
    }
}

void TutoEditorToolbar::ShowMenu()
{
    juce::PopupMenu menu;
    menu.addItem(kMenuNew, "New");
    menu.addItem(kMenuDuplicate, "Duplicate");
    juce::PopupMenu load;
    if (mController->mTutoAction != nullptr)
    {
        int id = kMenuFirstTutorial;
        for (const TutorialData& tutorial : mController->mTutoAction->GetTutorials())
            load.addItem(id++, juce::String::fromUTF8(tutorial.mName.c_str()));
    }
    menu.addSubMenu("Load", load);
    menu.addSeparator();
    menu.addItem(kMenuParse, "Parse Google Docs");
    menu.addSeparator();
    menu.addItem(kMenuDelete, "Delete");
    menu.addItem(kMenuExport, "Export");
    menu.addItem(kMenuExportAll, "Export All");
    menu.addSeparator();
    menu.addItem(kMenuRun, "Run Tuto");
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(&mMenuButton).withMinimumWidth(mMenuButton.getWidth()),
        [safe = juce::Component::SafePointer<TutoEditorToolbar>(this)](int id)
        {
            if (safe != nullptr)
                safe->HandleMenu(id);
        });
}

void TutoEditorToolbar::HandleMenu(int id)
{
    if (mController == nullptr || id == 0)
        return;
    try
    {
        switch (id)
        {
        case kMenuNew:
        case kMenuDuplicate:
            mMigrationButton.setVisible(false);
            SetPromptMode(kNamePrompt);
            mDuplicate = id == kMenuDuplicate;
            return;
        case kMenuDelete:
            SetPromptMode(kDeletePrompt);
            return;
        case kMenuExport:
        case kMenuExportAll:
            ChooseExportFolder(id == kMenuExportAll);
            return;
        case kMenuRun:
            if (mController->mTutoLoaded && mController->mTutoAction != nullptr)
            {
                mController->Save();
                mController->ReloadTutorials();
                mController->mTutoAction->CloseTuto();
                // A tutorial outside the list (index 255) has nothing to start.
                if (mController->mTutoIndex < mController->mTutoAction->GetTutorials().size())
                    mController->mTutoAction->RequestLaunch(mController->mTutoIndex);
                else
                    QUENMAR_LOG(kToolbarCategory, LogLevel::Error,
                                "[ButtonClicked] Run Tuto: ", mController->mTutoPath,
                                " is not in the tutorial list");
            }
            return;
        case kMenuParse:
            OpenParseDialog();
            return;
        default:
            break;
        }
        const int position = id - kMenuFirstTutorial;
        const auto* tutorials =
            mController->mTutoAction != nullptr ? &mController->mTutoAction->GetTutorials() : nullptr;
        if (tutorials == nullptr || position >= static_cast<int>(tutorials->size()))
        {
            QUENMAR_LOG(kToolbarCategory, LogLevel::Error, "[ButtonClicked] id ", position, " not found");
            return;
        }
        const std::string name = (*tutorials)[static_cast<std::size_t>(position)].mName;
        mController->LoadTutoFromName(name);
        mNameLabel.setText(juce::String::fromUTF8(name.c_str()), juce::dontSendNotification);
        mSaveButton.setVisible(true);
        mMigrationButton.setVisible(false);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kToolbarCategory, LogLevel::Error, "[ButtonClicked] ", error.what());
    }
}

void TutoEditorToolbar::ChooseExportFolder(bool all)
{
    mFolderChooser = std::make_unique<juce::FileChooser>(all ? "Export all tutorials into: "
                                                             : "Export current tutorial into: ",
                                                         juce::File::getCurrentWorkingDirectory(), "*");
    mFolderChooser->launchAsync(
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
        [safe = juce::Component::SafePointer<TutoEditorToolbar>(this), all](const juce::FileChooser& chooser)
        {
            const juce::File folder = chooser.getResult();
            if (safe == nullptr || folder == juce::File() || safe->mController == nullptr)
                return;
            std::string path = folder.getFullPathName().toStdString();
            safe->mController->Export(path, all);
        });
}

void TutoEditorToolbar::PromptSave()
{
    const juce::String name = mNameEditor.getText();
    if (!IsAllowedName(name))
    {
        mNameEditor.setText(kWrongCharacter, false);
        return;
    }
    if (!mController->CreateTutorial(name.toStdString(), mDuplicate))
    {
        mNameExistsLabel.setVisible(true);
        return;
    }
    mNameLabel.setText(name, juce::dontSendNotification);
}

void TutoEditorToolbar::OpenParseDialog()
{
    mParseDialog = std::make_unique<QuenmarDialog>("TEST", kDialogWidth, kDialogHeight, this, true);
    mParseDialog->SetTitle("Parse Tutorials from Google Docs");
    mParseDialog->SetMessage(
        "WARNING ! Parsing tutorials from Google Docs will erase the current ones, hence "
        "deleting zones and linked presets. A backup will be created in the tutorial root "
        "folder.",
        kDialogHeight - kIdInputHeight);
    mParseDialog->AddTextEditor("tuto_id", "Tuto ID", "Tuto ID", kIdInputHeight, kIdMaxLength,
                                [](QuenmarDialog*) { return true; });
    mParseDialog->AddButton("Parse", [this](QuenmarDialog* dialog) { return ParseTutorials(dialog); });
    mParseDialog->OpenTempDialog();
}

std::string TutoEditorToolbar::GeneratorFolder()
{
    std::string root;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserData, root))
        return {};
    return root + "/" + Resources::kMakerFolder + "/" + kGeneratorName + "/";
}

bool TutoEditorToolbar::ParseTutorials(QuenmarDialog* dialog)
{
    if (dialog == nullptr || mController == nullptr)
        return false;
    const std::string id = dialog->GetTextEditor(0).getText().toStdString();
    if (id.empty())
    {
        dialog->SetMessage("Error parsing the tutorial (internal).", kDialogHeight - kIdInputHeight);
        return false;
    }
    const std::string folder = GeneratorFolder();
    // The generator writes into the tutorial folder, named with a trailing separator.
    const std::string tutorials = mController->GetTutorialFolder();
    const std::string output =
        tutorials.empty() ? tutorials : (fs::path(tutorials) / "").make_preferred().string();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
    {
        dialog->SetMessage("The parser hasn't been found in : " + folder, kDialogHeight - kIdInputHeight);
        return false;
    }
    const std::string program = folder + kGeneratorName;
    const std::string token = folder + kTokenFile;
    // The generator runs with this user's rights and reads a credential: only
    // a folder and program no other user can change are run.
    for (const std::string& path : {folder.substr(0, folder.size() - 1), program})
    {
        const std::string refusal = Platform::UntrustedReason(path);
        if (!refusal.empty())
        {
            QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[ParseTutorials] Not run: ", refusal);
            dialog->SetMessage("The parser hasn't been found in : " + folder, kDialogHeight - kIdInputHeight);
            return false;
        }
    }
    if (fs::exists(token, error))
        fs::permissions(token, kOwnerOnly, fs::perm_options::replace, error);
    mController->BackupTutorials();
    // What the generator leaves in the folder decides, not its exit status.
    RunGenerator(program,
                 {"-id", juce::String::fromUTF8(id.c_str()), "-o", juce::String::fromUTF8(output.c_str()),
                  "-token", juce::String::fromUTF8(token.c_str())});
    if (output.empty() || CountRegularFiles(output) == 0)
    {
        dialog->SetMessage("Error parsing the tutorial, no file were generated. Check the Tuto ID.",
                           kDialogHeight - kIdInputHeight);
        return false;
    }
    dialog->SetMessage("Tutorials successfully parsed", kDialogHeight - kIdInputHeight);
    mController->Save();
    mController->ReloadTutorials();
    return true;
}

void TutoEditorToolbar::RunGenerator(const std::string& program, const juce::StringArray& arguments)
{
    juce::StringArray command(juce::String::fromUTF8(program.c_str()));
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, 0))
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[ParseTutorials] Cannot start ", program);
        return;
    }
    if (!process.waitForProcessToFinish(kGeneratorTimeoutMs))
    {
        process.kill();
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[ParseTutorials] ", program, " did not finish");
        return;
    }
    const juce::uint32 status = process.getExitCode();
    if (status != 0)
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[ParseTutorials] ", program, " ended with status ",
                    status);
}

void TutoEditorToolbar::Migrate()
{
    TutorialAction* action = mController->mTutoAction;
    if (action == nullptr)
        return;
    const std::vector<TutorialData> tutorials = action->GetTutorials();
    for (const TutorialData& tutorial : tutorials)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Info, kMigration, "Start migrating tuto: ", tutorial.mName);
        action->LoadTuto(action->GetTutoIdFromName(tutorial.mName));
        mController->LoadTutoFromName(tutorial.mName);
        std::string text = xml_tools::ReadFileToString(mController->mTutoPath);
        if (text.empty())
        {
            QUENMAR_LOG(kGuiCategory, LogLevel::Warning, kMigration,
                        "Can not read tuto file: ", mController->mTutoPath);
            continue;
        }
        // Each step's zones go into its own screen, found by the step's id: a
        // screen that failed to load has no step, and an empty screen has no
        // end tag, so counting end tags would land in another screen.
        for (std::size_t i = 0; i < mController->mSteps.size(); ++i)
        {
            const int id = mController->mSteps[i].mId;
            if (i > 0)
            {
                action->GoToStep(true);
                mController->SelectStep(id);
            }
            mController->AnchorZones();
            const std::vector<ScreenSpan> screens = FindScreenSpans(text);
            if (id >= 0 && static_cast<std::size_t>(id) < screens.size())
                mController->RewriteZoneTags(text, screens[static_cast<std::size_t>(id)].begin);
        }
        action->CloseTuto();
        if (!xml_tools::WriteFileAtomically(mController->mTutoPath, text))
            QUENMAR_LOG(kGuiCategory, LogLevel::Warning, kMigration,
                        "Can not write tuto file: ", mController->mTutoPath);
    }
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, kMigration, "End migration of all tuto");
    mMigrationButton.setVisible(false);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
