#include "debug/Inspectors/SmartComponentParamEditor.h"

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IViewControlled.h"
#include "debug/Inspectors/DebugPanelParts.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kParamField = "param";
constexpr const char* kValueField = "val";
constexpr const char* kDisplayNameField = "display_name";

/// The controller of the view's current parameter (its first when none is
/// current); null without one.
const DeclarativeUI::IParameterController* CurrentController(const DeclarativeUI::IViewControlled& view)
{
    if (!view.HasControllers() || view.GetEntryCount() == 0)
        return nullptr;
    const int index = view.GetCurrentIndex();
    const std::size_t entry = index >= 0 && static_cast<std::size_t>(index) < view.GetEntryCount()
                                  ? static_cast<std::size_t>(index)
                                  : 0;
    if (const auto& controller = view.GetEntry(entry).controller)
        return controller.get();
    for (std::size_t i = 0; i < view.GetEntryCount(); ++i)
        if (const auto& controller = view.GetEntry(i).controller)
            return controller.get();
    return nullptr;
}

} // namespace

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& name)
    : DebugComponentEditor(name), mTitle(name + kTitleSuffix)
{
    MakeDebugTitle(mTitle, *this, kTitleText);
    AddAttributeEditor(kParamField);
    AddAttributeEditor(kValueField);
    AddAttributeEditor(kDisplayNameField).GetEditor().addListener(this);
}

SmartComponentParamEditor::~SmartComponentParamEditor()
{
    if (ComponentAttributeEditor* field = FindAttributeEditor(kDisplayNameField))
        field->GetEditor().removeListener(this);
}

void SmartComponentParamEditor::Refresh()
{
    std::string name;
    std::string value;
    std::string display;
    const DeclarativeUI::SmartComponent* component = GetComponent();
    const DeclarativeUI::IViewControlled* view =
        component != nullptr ? component->GetViewControlled() : nullptr;
    if (view == nullptr)
        view = dynamic_cast<const DeclarativeUI::IViewControlled*>(component);
    if (const DeclarativeUI::IParameterController* controller =
            view != nullptr ? CurrentController(*view) : nullptr)
    {
        name = controller->GetName();
        const auto stored = mDisplayNames.find(name);
        display = stored != mDisplayNames.end() ? stored->second : controller->GetTitle();
        value = FormatFixed(static_cast<double>(controller->GetValue()), kValueDecimals);
        mCurrentParamName = name;
    }
    mShowsParameter = !name.empty();
    FindAttributeEditor(kParamField)->SetValue(name);
    FindAttributeEditor(kValueField)->SetValue(value);
    FindAttributeEditor(kDisplayNameField)->SetValue(display);
}

void SmartComponentParamEditor::textEditorReturnKeyPressed(juce::TextEditor& /*editor*/)
{
    StoreDisplayName();
}

void SmartComponentParamEditor::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    StoreDisplayName();
}

void SmartComponentParamEditor::StoreDisplayName()
{
    // Only for a parameter on show: a widget without one keeps the last
    // parameter's name, which must not receive what is typed for this one.
    if (GetComponent() == nullptr || mCurrentParamName.empty() || !mShowsParameter)
        return;
    mDisplayNames[mCurrentParamName] = FindAttributeEditor(kDisplayNameField)->GetValue();
}

void SmartComponentParamEditor::LayoutChildren()
{
    LayoutRows(mTitle);
    for (const auto& field : GetAttributeEditors())
        addAndMakeVisible(*field);
}

} // namespace Quenmar::JuceQuenmarLib::Debug
