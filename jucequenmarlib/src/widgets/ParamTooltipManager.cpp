#include "widgets/ParamTooltipManager.h"

#include <exception>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "log/CLog.h"
#include "widgets/ITooltipMessageDisplay.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kNamesOnly = 0;
constexpr int kShortEntries = 1;
constexpr int kNamesAndValues = 2;

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

/// Which of the view's lists is read: the short one with each parameter's
/// value, or the one that carries each parameter's description.
enum class Entries
{
    kValues,
    kDescriptions
};

/// A view without a usable parameter has nothing to show.
bool Collect(const DeclarativeUI::IViewControlled& view,
             std::vector<DeclarativeUI::IViewControlled::ParamEntry>& out, Entries which)
{
    out.clear();
    try
    {
        if (which == Entries::kDescriptions)
            view.CollectParamDescriptionEntries(out);
        else
            view.CollectParamEntries(out);
        return true;
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Debug, std::string("No parameter tooltip: ") + error.what());
        out.clear();
        return false;
    }
}
} // namespace

ParamTooltipManager::ParamTooltipManager(juce::Component* display) : TooltipManager(display) {}

void ParamTooltipManager::AddComponent(SmartComponent& component, IViewControlled& view,
                                       ParamTooltipManager* manager,
                                       const DeclarativeUI::ParametersAttributes& record)
{
    if (manager == nullptr || !record.tooltip)
        return;
    if (record.tooltipPopup != DeclarativeUI::ParametersAttributes::kPopupNotGiven)
        view.SetTooltipPopup(record.tooltipPopup > 0);
    view.SetTooltipWithDescription(record.tooltipDescription);
    manager->Watch(component, &view);
}

bool ParamTooltipManager::BoundTarget() const
{
    const ITooltipMessageDisplay* target = MessageTarget();
    return target != nullptr && target->IsBound();
}

ParamTooltipManager::IViewControlled* ParamTooltipManager::ViewOf(SmartComponent* component) const
{
    if (auto* own = dynamic_cast<IViewControlled*>(component))
        return own;
    return Find(component);
}

void ParamTooltipManager::SelectView(SmartComponent* component)
{
    IViewControlled* view = ViewOf(component);
    if (view == nullptr || !view->IsTooltipEnabled())
        return;
    mCurrent = component;
    ShowTooltip(view);
    if (ITooltipMessageDisplay* target = MessageTarget())
        target->SetHoveredView(view);
}

std::string ParamTooltipManager::BuildText(const SmartComponent* component, const IViewControlled& view,
                                           int mode, bool bound)
{
    // The strip reads the values while a knob moves (short entries); the
    // other modes label the parameters with their descriptions.
    std::vector<IViewControlled::ParamEntry> entries;
    Collect(view, entries, mode == kShortEntries ? Entries::kValues : Entries::kDescriptions);
    const bool namesOnly = component != nullptr && component->mTooltipDisplayOnlyParamName;
    std::vector<std::string> labels;
    for (const IViewControlled::ParamEntry& entry : entries)
    {
        if (entry.valueText.empty() || mode == kNamesOnly || namesOnly)
            labels.push_back(entry.displayName);
        else
            labels.push_back(entry.displayName + kNameValueSeparator + entry.valueText);
    }
    const std::string names = Join(labels, kLabelSeparator);
    if (mode != kNamesAndValues)
        return names;
    Collect(view, entries, Entries::kValues);
    std::vector<std::string> values;
    for (const IViewControlled::ParamEntry& entry : entries)
        values.push_back(entry.valueText);
    const std::string shortValues = Join(values, kLabelSeparator);
    if (shortValues.empty())
        return names;
    return bound ? shortValues : names + " [" + shortValues + "]";
}

void ParamTooltipManager::ShowTooltip(IViewControlled* view)
{
    ITooltipMessageDisplay* target = MessageTarget();
    if (target == nullptr)
        return;
    if (view == nullptr || !view->IsTooltipEnabled())
    {
        target->HideMessage();
        return;
    }
    if (!target->IsPopupActive())
        return;
    if (view->IsTooltipWithDescription())
    {
        int mode = target->GetShowDescription();
        if (mode != kShortEntries && mode != kNamesAndValues)
            mode = kNamesOnly;
        target->ShowMessage(BuildText(mCurrent, *view, mode, target->IsBound()));
    }
    if (view->IsTooltipPopup() && Collect(*view, mPopupEntries, Entries::kValues))
        target->ShowTooltip(mPopupEntries, mCurrent);
}

void ParamTooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    ITooltipMessageDisplay* target = MessageTarget();
    if (target != nullptr && target->IsPopupActive())
    {
        IViewControlled* view = Find(component);
        const bool showing = view != nullptr && view->IsTooltipPopup();
        target->SetTooltipArmed(showing);
        if (showing)
        {
            target->AimPopupAt(component);
            target->StopPopupDelay();
            target->StartPopupDelay(component->mTooltipDelayMs);
        }
    }
    if (BoundTarget())
        SelectView(component);
    else
        Track(component);
}

void ParamTooltipManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    if (!BoundTarget())
    {
        HideTooltip(kHideDelayMs);
        return;
    }
    IViewControlled* view = ViewOf(component);
    if (component != mCurrent || view == nullptr || !view->IsTooltipEnabled())
        return;
    mCurrent = nullptr;
    ShowTooltip(nullptr);
    MessageTarget()->SetHoveredView(nullptr);
}

void ParamTooltipManager::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent&)
{
    ITooltipMessageDisplay* target = MessageTarget();
    if (target != nullptr && target->IsPopupDelayRunning())
        target->StopPopupDelay();
    if (BoundTarget())
        SelectView(component);
    else if (!isTimerRunning())
    {
        mCurrent = component;
        startTimer(kRefreshIntervalMs);
    }
}

void ParamTooltipManager::onSmartComponentMouseMove(SmartComponent* component, const juce::MouseEvent&)
{
    if (BoundTarget() && mCurrent != nullptr)
        SelectView(component);
}

} // namespace Quenmar::JuceQuenmarLib
