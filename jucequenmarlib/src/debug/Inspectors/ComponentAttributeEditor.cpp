#include "debug/Inspectors/ComponentAttributeEditor.h"

#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& attributeName)
    : SmartComponent(attributeName), mLabel(attributeName + kLabelSuffix)
{
    mLabel.SetText(attributeName);
    mLabel.SetTextColour(AColour::GetInstance().GetColour(kLabelColour));
    mLabel.GetTextPart().SetJustification(juce::Justification::centredLeft);
    mLabel.setBounds(0, 0, kLabelWidth, kLabelHeight);
    mLabel.setVisible(true);
    addAndMakeVisible(mLabel);
    mEditor.setBounds(kEditorX, kEditorY, kEditorWidth, kEditorHeight);
    addAndMakeVisible(mEditor);
}

void ComponentAttributeEditor::SetValue(const std::string& text)
{
    mEditor.setText(juce::String::fromUTF8(text.c_str()), true);
}

} // namespace Quenmar::JuceQuenmarLib::Debug
