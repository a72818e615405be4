#include "widgets/modulation/ModulationEditor.h"

#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

ModulationEditorAttributes::ModulationEditorAttributes(const rapidxml::xml_node<>& node,
                                                       const rapidxml::xml_node<>* style,
                                                       const std::string& name,
                                                       const DeclarativeUI::SShared& shared)
{
    const auto& constants = shared.GetDoubleConstants();
    nbSrc = XMLUtils::GetRequiredAttributeWithMax<unsigned int>("nb-src", &node, style, constants, name,
                                                                UINT_MAX);
    srcLimit =
        XMLUtils::GetAttributeWithMax<unsigned int>("src-limit", &node, style, constants, nbSrc, UINT_MAX);
    nbDest = XMLUtils::GetRequiredAttributeWithMax<unsigned int>("nb-dest", &node, style, constants, name,
                                                                 UINT_MAX);
}

IModulationEditor::IModulationEditor(const rapidxml::xml_node<>& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
    : ModulationEditorAttributes(node, shared.GetPredefinedStyleNode(&node), name, shared),
      OpenGLRenderedSmartComponent(name), MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this))
{
}

IModulationEditor::~IModulationEditor()
{
    stopTimer(kOpenTimer);
    stopTimer(kCloseTimer);
}

void IModulationEditor::SetOwner(OwnerComp* owner)
{
    if (isTimerRunning(kCloseTimer))
        stopTimer(kCloseTimer);
    if (owner != mOwner)
    {
        Hide();
        if (mOwnerChanged)
            (*mOwnerChanged)();
    }
    mOwner = owner;
    if (owner != nullptr)
    {
        mOwnerIndex = owner->GetIndex();
        mOwnerBounds = owner->GetBounds();
    }
    startTimer(kOpenTimer, kOpenDelayMs);
}

void IModulationEditor::SetOwnerDirectly(OwnerComp* owner, int index, juce::Rectangle<int> bounds)
{
    mOwner = owner;
    mOwnerIndex = index;
    mOwnerBounds = bounds;
}

void IModulationEditor::ScheduleClose()
{
    if (isTimerRunning(kOpenTimer))
        stopTimer(kOpenTimer);
    startTimer(kCloseTimer, kCloseDelayMs);
}

bool IModulationEditor::CreateSignal(const std::string& name)
{
    if (name != kOwnerChangedSignal)
        return OpenGLRenderedSmartComponent::CreateSignal(name);
    mOwnerChanged = std::make_unique<boost::signals2::signal<void()>>();
    RegisterSignal(kOwnerChangedSignal, mOwnerChanged.get());
    return true;
}

void IModulationEditor::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == kOpenTimer)
    {
        if (mOwner != nullptr && (mOwner->IsHovered() || mHovered))
            OpenForOwner();
    }
    else if (timerId == kCloseTimer)
    {
        const bool ownerHovered = mOwner != nullptr && mOwner->IsHovered();
        if (!ownerHovered && !mHovered && isVisible())
            Hide();
    }
}

void IModulationEditor::OnMouseEnterGroup(const juce::MouseEvent& /*event*/)
{
    mHovered = true;
    Show();
}

bool IModulationEditor::IsOverOwnerBounds(const juce::MouseEvent& event) const
{
    juce::Point<int> at = event.getEventRelativeTo(const_cast<IModulationEditor*>(this)).getPosition();
    if (getParentComponent() != nullptr)
        at = getParentComponent()->getLocalPoint(this, at);
    return mOwnerBounds.contains(at);
}

void IModulationEditor::OnMouseExitGroup(const juce::MouseEvent& event)
{
    mHovered = false;
    if (!IsOverOwnerBounds(event))
        ScheduleClose();
}

} // namespace Quenmar::JuceQuenmarLib
