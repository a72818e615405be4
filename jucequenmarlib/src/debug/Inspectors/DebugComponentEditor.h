#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/Inspectors/ComponentAttributeEditor.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// An inspector of the component selected in the debug window: it listens
/// to that component (not owned) and shows some of its attributes in a
/// column of labelled fields. Message thread only.
class DebugComponentEditor : public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::SmartComponent,
                             public juce::TextEditor::Listener
{
public:
    static constexpr int kTitleX = 25;
    static constexpr int kTitleHeight = 50;
    static constexpr int kFieldX = 50;
    static constexpr int kFieldTop = 50;
    static constexpr int kFieldMinWidth = 350;
    static constexpr int kFieldHeight = 40;

    explicit DebugComponentEditor(const std::string& name);
    ~DebugComponentEditor() override;

    /// Null detaches the inspector from the present component; a component
    /// attaches it. Then the fields are refreshed.
    void SetComponent(DeclarativeUI::SmartComponent* component);
    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    ComponentAttributeEditor* FindAttributeEditor(const std::string& name) const;
    /// The field's text read as an arithmetic expression, truncated toward
    /// zero; 0 for no field or an empty text. A text the evaluator refuses,
    /// or a value outside the range of int, raises CException.
    int EvaluateAttribute(const std::string& name) const;
    /// Fills the fields from the present component (empty without one).
    virtual void Refresh() = 0;

    /// The component goes: forgotten, so that nothing reads it afterwards.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

protected:
    ComponentAttributeEditor& AddAttributeEditor(const std::string& name);
    /// Title at the top, fields one under the other.
    void LayoutRows(DeclarativeUI::SmartComponent& title);
    const std::vector<std::unique_ptr<ComponentAttributeEditor>>& GetAttributeEditors() const
    {
        return mAttributeEditors;
    }

private:
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mAttributeEditors;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
