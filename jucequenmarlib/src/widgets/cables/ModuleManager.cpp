#include "widgets/cables/ModuleManager.h"

#include <algorithm>
#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kModuleChanged = "ModuleChanged";
constexpr const char* kParametersCategory = "parameters";
constexpr std::size_t kMinimumSlots = 2;

} // namespace

ModuleManager::ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& slotIds, int emptyIndex)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, slotIds, this), mEmptyIndex(emptyIndex), mSlotIds(slotIds),
      mLastSteps(slotIds.size(), emptyIndex)
{
    if (mSlotIds.size() < kMinimumSlots)
        QUENMAR_THROW("Module Manager - This component must contain at least two modules");
    RegisterSignal(kModuleChanged, &mModuleChanged);
}

ModuleManager::~ModuleManager()
{
    UnregisterSignal(kModuleChanged, &mModuleChanged);
}

std::unique_ptr<DeclarativeUI::SmartComponent> ModuleManager::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    int emptyIndex = 0;
    if (const auto* attribute = node.first_attribute("empty-index"))
        emptyIndex = std::atoi(std::string(attribute->value(), attribute->value_size()).c_str());
    return std::make_unique<ModuleManager>(name, binding.generator, ids, emptyIndex);
}

int ModuleManager::StepOfSlot(std::size_t slot) const
{
    return GetParameterController(mSlotIds.at(slot)).GetDiscreteIndex();
}

bool ModuleManager::IsModuleInSomeSlot(int module) const
{
    // A slot at the empty step holds no module, even when the empty step is
    // also a module's index.
    if (module == mEmptyIndex)
        return false;
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
        if (StepOfSlot(slot) == module)
            return true;
    return false;
}

void ModuleManager::EmitModuleChanged(int module, bool shown)
{
    mModuleChanged(module, shown ? 1 : 0);
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    mModules.clear();
    for (std::size_t index = 0; index < GetSmartChildCount(); ++index)
        if (SmartComponent* child = GetSmartChildAt(index))
        {
            child->setOpaque(true);
            mModules.push_back(child);
        }
    for (int id : mSlotIds)
        UpdateViewFromModel(id);
    for (std::size_t module = 0; module < mModules.size(); ++module)
        if (!IsModuleInSomeSlot(static_cast<int>(module)))
        {
            mModules[module]->setVisible(false);
            EmitModuleChanged(static_cast<int>(module), false);
        }
    mSlotFraction = 1.0f / static_cast<float>(mSlotIds.size());
}

void ModuleManager::InitAfterAllGUILoaded()
{
    for (std::size_t module = 0; module < mModules.size(); ++module)
        EmitModuleChanged(static_cast<int>(module), IsModuleInSomeSlot(static_cast<int>(module)));
}

void ModuleManager::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mSlotIds.begin(), mSlotIds.end(), paramId);
    const int moduleCount = static_cast<int>(mModules.size());
    if (found == mSlotIds.end())
    {
        QUENMAR_LOG(kParametersCategory, LogLevel::Error, "Module Manager - Incorrect index value");
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(found - mSlotIds.begin());
    const int step = StepOfSlot(slot);
    if (step > moduleCount - 1 && step != mEmptyIndex)
    {
        QUENMAR_LOG(kParametersCategory, LogLevel::Error, "Module Manager - Incorrect index value");
        return;
    }
    const int previous = mLastSteps[slot];
    mLastSteps[slot] = step;
    if (step != mEmptyIndex && step != previous)
    {
        // The module leaves its former slot. The empty step is written with
        // the slot parameter's own step count, which also holds with a
        // single module (a module count of 1 would divide by zero).
        for (std::size_t other = 0; other < mSlotIds.size(); ++other)
        {
            if (other == slot || StepOfSlot(other) != step)
                continue;
            const int count = GetParameterController(mSlotIds[other]).GetNbValues();
            const float value =
                count > 1 ? static_cast<float>(mEmptyIndex) / static_cast<float>(count - 1) : 0.0f;
            mLastSteps[other] = mEmptyIndex;
            SetParamValue(mSlotIds[other], value, false);
        }
    }
    if (previous != mEmptyIndex && previous != step && previous >= 0 && previous < moduleCount)
    {
        mModules[static_cast<std::size_t>(previous)]->setVisible(false);
        EmitModuleChanged(previous, false);
    }
    const int width = getWidth();
    for (std::size_t other = 0; other < mSlotIds.size(); ++other)
    {
        const int shown = StepOfSlot(other);
        if (shown == mEmptyIndex || shown < 0 || shown >= moduleCount)
            continue;
        SmartComponent* module = mModules[static_cast<std::size_t>(shown)];
        const juce::Rectangle<int> bounds(
            static_cast<int>(static_cast<float>(width) * mSlotFraction * static_cast<float>(other)),
            module->getY(), module->getWidth(), module->getHeight());
        module->setBounds(bounds);
        StoreChildLayout(module, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        module->setVisible(true);
        EmitModuleChanged(shown, true);
    }
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
