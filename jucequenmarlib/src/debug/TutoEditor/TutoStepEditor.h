#pragma once

#include "debug/TutoEditor/SubstepComponent.h"
#include "debug/TutoEditor/TELookAndFeel.h"
#include "debug/TutoEditor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

class TutoEditorController;

/// The right-hand panel of the tutorial editor: the current step's title,
/// preloaded preset, texts and signal destinations, the selection modes and
/// the spelling check of the texts.
class TutoStepEditor : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener,
                       public TutoCompObserver
{
public:
    static constexpr int kDestinationCount = 6;
    static constexpr const char* kWrongCharacter = "Wrong character in step name !";
    static constexpr const char* kSelectComponent = "Select Component";

    explicit TutoStepEditor(TutoEditorController* controller);
    ~TutoStepEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void UpdateFromController() override;

    juce::TextEditor& GetTitleEditor() { return mTitleEditor; }
    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::Label& GetPreloadLabel() { return mPreloadLabel; }
    juce::TextButton& GetAddButton() { return mAddButton; }
    juce::TextButton& GetHighlightButton() { return mHighlightButton; }
    juce::TextButton& GetZonesButton() { return mZonesButton; }
    juce::TextButton& GetSpellButton() { return mSpellButton; }
    juce::TextButton& GetSaveStateButton() { return mSaveStateButton; }
    juce::TextButton& GetDestinationButton(int k) { return *mDestinationButtons.at(k); }
    juce::ComboBox& GetSignalBox(int k) { return *mSignalBoxes.at(k); }
    const std::vector<std::unique_ptr<SubstepComponent>>& GetRows() const { return mRows; }
    const std::vector<std::unique_ptr<juce::Label>>& GetWarningLabels() const { return mWarningLabels; }

private:
    void HandleButton(juce::Button* button);
    void RefreshDestinations();
    void CommitZones();
    void CheckSpell();
    void ClickDestination(int k);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController = nullptr;
    juce::Label mTitleLabel;
    juce::TextEditor mTitleEditor;
    juce::Label mPreloadLabel;
    juce::TextButton mSaveStateButton{"Save current state as preloaded preset"};
    juce::Component mTextList;
    juce::Viewport mTextViewport;
    juce::TextButton mAddButton{"Add Text"};
    juce::Component mWarningList;
    juce::Viewport mWarningViewport;
    juce::Label mWarningsLabel;
    juce::TextButton mHighlightButton{"Component Selection"};
    juce::TextButton mZonesButton{"Zones Editor"};
    juce::TextButton mSpellButton{"Check Spell"};
    std::map<int, std::unique_ptr<juce::TextButton>> mDestinationButtons;
    std::map<int, std::unique_ptr<juce::ComboBox>> mSignalBoxes;
    int mBottomButtonWidth = 50;
    juce::Colour mBackground;
    std::vector<std::unique_ptr<SubstepComponent>> mRows;
    std::vector<std::unique_ptr<juce::Label>> mWarningLabels;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
