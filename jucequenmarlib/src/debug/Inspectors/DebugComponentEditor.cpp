#include "debug/Inspectors/DebugComponentEditor.h"

#include <algorithm>
#include <limits>

#include "Utils/XMLUtils.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

DebugComponentEditor::DebugComponentEditor(const std::string& name)
    : ISmartComponentListener(name), SmartComponent(name)
{
}

DebugComponentEditor::~DebugComponentEditor()
{
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
}

void DebugComponentEditor::SetComponent(DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr)
    {
        if (mComponent != nullptr)
            mComponent->RemoveListener(this);
        mComponent = nullptr;
    }
    else
    {
        if (mComponent != nullptr && mComponent != component)
            mComponent->RemoveListener(this);
        mComponent = component;
        mComponent->AddListener(this);
    }
    Refresh();
}

void DebugComponentEditor::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component != mComponent || component == nullptr)
        return;
    mComponent = nullptr;
    Refresh();
}

ComponentAttributeEditor* DebugComponentEditor::FindAttributeEditor(const std::string& name) const
{
    for (const auto& editor : mAttributeEditors)
        if (editor->getName().toStdString() == name)
            return editor.get();
    return nullptr;
}

int DebugComponentEditor::EvaluateAttribute(const std::string& name) const
{
    const ComponentAttributeEditor* editor = FindAttributeEditor(name);
    if (editor == nullptr)
        return 0;
    const std::string text = editor->GetValue();
    if (text.empty())
        return 0;
    // A value no int holds ("1/0", "0/0", "3000000000") is refused as the
    // builder refuses it, rather than converted into an arbitrary number.
    return XMLUtils::Detail::ConvertWithMax<int>(ArithmeticExpression::Evaluate(text, ExpressionConstants{}),
                                                 name, std::numeric_limits<int>::max(), "");
}

ComponentAttributeEditor& DebugComponentEditor::AddAttributeEditor(const std::string& name)
{
    mAttributeEditors.push_back(std::make_unique<ComponentAttributeEditor>(name));
    return *mAttributeEditors.back();
}

void DebugComponentEditor::LayoutRows(DeclarativeUI::SmartComponent& title)
{
    title.setBounds(kTitleX, 0, getWidth(), kTitleHeight);
    int y = kFieldTop;
    for (const auto& editor : mAttributeEditors)
    {
        editor->setBounds(kFieldX, y, std::max(editor->getWidth(), kFieldMinWidth), kFieldHeight);
        y += kFieldHeight;
    }
}

} // namespace Quenmar::JuceQuenmarLib::Debug
