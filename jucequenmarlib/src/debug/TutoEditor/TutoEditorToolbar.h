#pragma once

#include "debug/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{
class QuenmarDialog;
}

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

class ContentWindow;
class TutoEditorController;

/// The strip above the step list: the "Menu" (new, duplicate, load, parse,
/// delete, export, run), the tutorial's name, "Save", and in the debug mode
/// "Migration"; in their place the name prompt or the delete confirmation.
/// Menus, choosers and the parse dialog are asynchronous: the message loop
/// keeps running while they are open.
class TutoEditorToolbar : public juce::Component, public juce::Button::Listener
{
public:
    enum PromptMode
    {
        kNormal = 0,
        kNamePrompt = 1,
        kDeletePrompt = 2
    };
    enum MenuId
    {
        kMenuNew = 1,
        kMenuDuplicate = 2,
        kMenuDelete = 3,
        kMenuExport = 4,
        kMenuExportAll = 5,
        kMenuRun = 6,
        kMenuParse = 7,
        kMenuFirstTutorial = 8
    };
    static constexpr const char* kWrongCharacter = "Wrong character in tutorial name !";
    static constexpr const char* kGeneratorName = "parse_tuto";
    static constexpr const char* kTokenFile = "token.json";

    TutoEditorToolbar(TutoEditorController* controller, ContentWindow* window);
    ~TutoEditorToolbar() override;

    void SetPromptMode(int mode);
    void buttonClicked(juce::Button* button) override;
    /// Acts on a chosen menu id (0: dismissed).
    void HandleMenu(int id);
    /// The parse dialog's "Parse": runs the generator; true closes the dialog.
    bool ParseTutorials(QuenmarDialog* dialog);
    void paint(juce::Graphics& g) override;
    void resized() override;

    /// The per-user folder of the tutorial generator and its token.
    static std::string GeneratorFolder();

    juce::TextButton& GetMenuButton() { return mMenuButton; }
    juce::TextButton& GetMigrationButton() { return mMigrationButton; }
    juce::Label& GetNameLabel() { return mNameLabel; }
    juce::TextButton& GetSaveButton() { return mSaveButton; }
    juce::TextEditor& GetNameEditor() { return mNameEditor; }
    juce::TextButton& GetPromptSaveButton() { return mPromptSaveButton; }
    juce::TextButton& GetCancelButton() { return mCancelButton; }
    juce::Label& GetNameExistsLabel() { return mNameExistsLabel; }
    juce::TextButton& GetYesButton() { return mYesButton; }
    juce::TextButton& GetNoButton() { return mNoButton; }
    QuenmarDialog* GetParseDialog() const { return mParseDialog.get(); }
    bool IsDuplicating() const { return mDuplicate; }

private:
    void ShowMenu();
    void ChooseExportFolder(bool all);
    void OpenParseDialog();
    void PromptSave();
    void Migrate();
    /// Runs the generator with these arguments, no shell between, and waits
    /// for it; a failure to start, a run too long and an exit status other
    /// than 0 are logged.
    void RunGenerator(const std::string& program, const juce::StringArray& arguments);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController = nullptr;
    ContentWindow* mWindow = nullptr;
    juce::TextButton mMenuButton{"Menu"};
    juce::TextButton mMigrationButton{"Migration"};
    juce::Label mNameLabel;
    juce::TextButton mSaveButton{"Save"};
    juce::Label mPromptLabel;
    juce::TextEditor mNameEditor;
    juce::TextButton mPromptSaveButton{"Save"};
    juce::TextButton mCancelButton{"Cancel"};
    juce::Label mNameExistsLabel;
    juce::TextButton mYesButton{"Yes"};
    juce::TextButton mNoButton{"No"};
    juce::Label mDeleteLabel;
    std::unique_ptr<QuenmarDialog> mParseDialog;
    std::unique_ptr<juce::FileChooser> mFolderChooser;
    juce::Colour mBackground;
    bool mDuplicate = false;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
