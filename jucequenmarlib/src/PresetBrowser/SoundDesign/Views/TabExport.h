#pragma once

#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The "Export" page: buttons that start the controller's exports and imports
/// of the selected presets, with the file choosers they need, and the choice
/// of the export folder. Every chooser and menu opens without waiting.
class TabExport : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr const char* kFolderPrefix = "Export Folder: ";
    static constexpr const char* kChosenFolderPrefix = "Export path: ";

    explicit TabExport(SoundDesignerModeController& controller);
    ~TabExport() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    /// The file the parameter export proposes first.
    juce::File ProposedParameterFile(bool diff) const;

    juce::TextButton& GetButton(const std::string& text);
    juce::Label& GetFolderLabel() { return mFolderLabel; }
    juce::FileChooser* GetChooser() const { return mChooser.get(); }
    /// Tests stand in for the user of an open chooser.
    void CompleteChooser(const juce::File& result);

private:
    using ChooserResult = std::function<void(const juce::File&)>;
    void Launch(const std::string& title, const juce::File& start, const std::string& filter, int flags,
                ChooserResult onChosen);
    void ChooseFactoryBank();
    void ExportParameters(bool diff);
    void Task(std::function<void(SoundDesignerModeController&)> operation);
    std::string ReadExportFolder() const;

    SDLookAndFeel mLookAndFeel;
    juce::TextButton mYaml{"Export to Yaml"};
    juce::TextButton mInApp{"Export to InApp"};
    juce::TextButton mCsv{"Export to .CSV"};
    juce::TextButton mComments{"Export Comments"};
    juce::TextButton mArtists{"Export Artists"};
    juce::TextButton mSpell{"Spell Issues"};
    juce::TextButton mImportFactory{"Import As Factory"};
    juce::TextButton mImportDefault{"Import As Default"};
    juce::TextButton mImportComments{"Import Comments"};
    juce::Label mSelectionLabel{{}, "Actions on presets selected in the result list:"};
    juce::TextButton mParams{"Export all params\nto .CSV"};
    juce::TextButton mDiff{"Export diff between\npresets to .CSV"};
    juce::TextButton mSelectFolder{"Select Folder"};
    juce::Label mFolderLabel;
    std::unique_ptr<juce::FileChooser> mChooser;
    ChooserResult mOnChosen;
    SoundDesignerModeController& mController;
    juce::Colour mBackground;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
