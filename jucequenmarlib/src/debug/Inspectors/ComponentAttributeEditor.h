#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// One labelled text field of the debug panels: the label shows the
/// attribute's name, the text editor holds its value. The component is named
/// after the attribute. Message thread only.
class ComponentAttributeEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kLabelSuffix = "_label";
    static constexpr const char* kLabelColour = "popupmenu-text";
    static constexpr int kLabelWidth = 100;
    static constexpr int kLabelHeight = 40;
    static constexpr int kEditorX = 100;
    static constexpr int kEditorY = 10;
    static constexpr int kEditorWidth = 250;
    static constexpr int kEditorHeight = 20;

    explicit ComponentAttributeEditor(const std::string& attributeName);

    juce::TextEditor& GetEditor() { return mEditor; }
    DeclarativeUI::SmartComponent& GetLabel() { return mLabel; }
    std::string GetValue() const { return mEditor.getText().toStdString(); }
    /// Sets the field's text, telling the editor's listeners.
    void SetValue(const std::string& text);

private:
    DeclarativeUI::SmartComponent mLabel;
    juce::TextEditor mEditor;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
