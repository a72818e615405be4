#include "widgets/cables/Stomps.h"

#include <algorithm>
#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kEffectPrefix = "Effect";

int RequiredInt(const rapidxml::xml_node<>& node, const char* attribute, const std::string& name,
                const DeclarativeUI::SShared& registry)
{
    return std::atoi(registry.GetRequiredAttributeValue(attribute, &node, name).c_str());
}

/// Every parameter-bound widget of a panel, the panel included.
void CollectViews(DeclarativeUI::SmartComponent& component,
                  std::vector<DeclarativeUI::IViewControlled*>& views)
{
    if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(&component))
        views.push_back(view);
    for (std::size_t index = 0; index < component.GetSmartChildCount(); ++index)
        if (DeclarativeUI::SmartComponent* child = component.GetSmartChildAt(index))
            CollectViews(*child, views);
}

} // namespace

Stomps::Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& ids, int startLoadingId, int stopLoadingId, int slotCount)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mSlotCount(slotCount), mStartLoadingId(startLoadingId),
      mStopLoadingId(stopLoadingId)
{
    // Fewer parameters than slots would leave slots without a parameter.
    if (slotCount < 0 || ids.size() < static_cast<std::size_t>(slotCount))
        QUENMAR_THROW(name + ": Stomps - " + std::to_string(slotCount) +
                      " effect slots need as many parameters");
    mSlotIds.assign(ids.begin(), ids.begin() + slotCount);
    mPanels.resize(static_cast<std::size_t>(slotCount));
}

std::unique_ptr<DeclarativeUI::SmartComponent>
Stomps::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    const int slots = RequiredInt(node, "nb-effects", name, registry);
    // The markers are bound like the slots; they are told apart by their names.
    auto marker = [&](const char* markerName)
    {
        bool internal = false;
        const int id = registry.ResolveParamName(name, markerName, internal);
        return id != -1 && std::find(ids.begin(), ids.end(), id) != ids.end() ? id : -1;
    };
    auto stomps = std::make_unique<Stomps>(name, binding.generator, ids, marker(kStartLoading),
                                           marker(kStopLoading), slots);
    if (const auto* empty = node.first_attribute("empty-index"))
        stomps->SetEmptyIndex(std::atoi(std::string(empty->value(), empty->value_size()).c_str()));
    return stomps;
}

int Stomps::StepOf(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

bool Stomps::IsTaken(int step) const
{
    return std::any_of(mSlotIds.begin(), mSlotIds.end(), [&](int id) { return StepOf(id) == step; });
}

void Stomps::WriteRecorded(int paramId, float value)
{
    mLastValues[paramId] = value;
    SetParamValue(paramId, value, false);
}

void Stomps::UpdateAfterChildrenLoading()
{
    for (std::size_t index = 0; index < GetSmartChildCount(); ++index)
    {
        SmartComponent* child = GetSmartChildAt(index);
        const std::string name = child != nullptr ? child->getName().toStdString() : std::string();
        if (name.rfind(kEffectPrefix, 0) != 0)
            continue;
        const int digit = std::stoi(name.substr(name.size() - 1));
        if (digit < 1 || digit > mSlotCount)
            continue;
        mPanels[static_cast<std::size_t>(digit - 1)].push_back(child);
        child->setVisible(false);
        child->setOpaque(true);
    }
    for (int id : mSlotIds)
        mLastValues[id] = GetParameterController(id).GetValue();
    mInitialised = true;
}

void Stomps::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mSlotCount >= 1)
        UpdateViewFromModel(-1);
}

void Stomps::ResetPanelParameters(int effect)
{
    if (mPanels.empty() || effect < 0 || static_cast<std::size_t>(effect) >= mPanels.front().size())
        return;
    std::vector<DeclarativeUI::IViewControlled*> views;
    CollectViews(*mPanels.front()[static_cast<std::size_t>(effect)], views);
    for (DeclarativeUI::IViewControlled* view : views)
        for (std::size_t entry = 0; entry < view->GetEntryCount(); ++entry)
            if (DeclarativeUI::IParameterController* controller = view->GetEntry(entry).controller.get())
                controller->SetValue(controller->GetResetValue(), true);
}

void Stomps::ShowSelected()
{
    for (auto& panels : mPanels)
        for (SmartComponent* panel : panels)
            panel->setVisible(false);
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
    {
        const int step = StepOf(mSlotIds[slot]);
        if (step >= 0 && static_cast<std::size_t>(step) < mPanels[slot].size())
            mPanels[slot][static_cast<std::size_t>(step)]->setVisible(true);
    }
}

void Stomps::UpdateViewFromModel(int paramId)
{
    if (!mInitialised)
        return;
    if (paramId == mStartLoadingId)
    {
        mLoading = true;
        return;
    }
    if (paramId == mStopLoadingId)
    {
        mLoading = false;
        for (int id : mSlotIds)
        {
            if (StepOf(id) != mEmptyIndex)
                continue;
            const int count = GetParameterController(id).GetNbValues();
            for (int effect = 0; effect < count; ++effect)
                if (effect != mEmptyIndex && !IsTaken(effect))
                {
                    WriteRecorded(id, count - 1 == 0
                                          ? 0.0f
                                          : static_cast<float>(effect) / static_cast<float>(count - 1));
                    ResetPanelParameters(effect);
                    break;
                }
        }
        const int effects = mSlotIds.empty() ? 0 : GetParameterController(mSlotIds.front()).GetNbValues();
        for (int effect = 0; effect < effects; ++effect)
            if (effect != mEmptyIndex && !IsTaken(effect))
                ResetPanelParameters(effect);
        ShowSelected();
        return;
    }
    const auto slotFound = std::find(mSlotIds.begin(), mSlotIds.end(), paramId);
    if (slotFound == mSlotIds.end())
        return;
    const std::size_t slot = static_cast<std::size_t>(slotFound - mSlotIds.begin());
    const int step = StepOf(paramId);
    // A choice that a preset or state brings in, like one inside a marked
    // batch, leaves the effect's button as the loaded values set it.
    const bool busy = GetParameterController(paramId).IsLoadInProgress();
    if (!mLoading && !busy && step >= 0 && static_cast<std::size_t>(step) < mPanels[slot].size())
    {
        SmartComponent* panel = mPanels[slot][static_cast<std::size_t>(step)];
        if (auto* button = dynamic_cast<Button*>(panel->FindChild(panel->GetLastAddedChildName(), false)))
            button->SetToggleState(true);
    }
    const float value = GetParameterController(paramId).GetValue();
    if (step != mEmptyIndex)
        for (int other : mSlotIds)
            if (other != paramId && StepOf(other) == step)
                WriteRecorded(other, mLastValues[paramId]);
    mLastValues[paramId] = value;
    ShowSelected();
}

std::unique_ptr<DeclarativeUI::SmartComponent> StompCable::Create(const rapidxml::xml_node<>& node,
                                                                  const std::string& name,
                                                                  DeclarativeUI::SShared& registry)
{
    return std::make_unique<StompCable>(name, RequiredInt(node, "from-slot", name, registry),
                                        RequiredInt(node, "to-slot", name, registry));
}

} // namespace Quenmar::JuceQuenmarLib
