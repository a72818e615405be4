#pragma once

#include "debug/TutoEditor/TELookAndFeel.h"
#include "debug/TutoEditor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

class TutoEditorController;

/// One text of the current step in the step editor: the text, its style
/// and a Remove button. Edits go straight into the step.
class SubstepComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public TutoCompObserver
{
public:
    SubstepComponent(int index, TutoEditorController* controller);
    ~SubstepComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void UpdateFromController() override {}

    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    juce::ComboBox& GetStyleBox() { return mStyleBox; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

private:
    TELookAndFeel mLookAndFeel;
    int mIndex = 0;
    juce::TextEditor mTextEditor;
    juce::ComboBox mStyleBox;
    juce::TextButton mRemoveButton{"Remove"};
    TutoEditorController* mController = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
