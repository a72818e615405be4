#include "DeclarativeCore/IViewControlled.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "error/CException.h"
#include "stlutils/NumberText.h"
#include "log/LogHelpers.h"
#include "math/mapping/IPotardMapping.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/EditGesture.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/IViewOwner.h"
#include "DeclarativeCore/RequiredParamError.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// Slots of the MIDI-assignment selection, beyond the shared view-binding names.
constexpr std::string_view kSelectForAssignmentSlot = "SelectControllerForAssignment";
constexpr std::string_view kUnselectForAssignmentSlot = "UnselectControllerForAssignment";
/// A slot runs inside whatever emitted the signal: an error of the parameter
/// model must not travel back through the GUI's event handling.
template <class Function> void GuardedSlot(std::string_view slotName, Function function)
{
    Guarded("Slot " + std::string(slotName) + " failed", function);
}

} // namespace

IViewControlled::IViewControlled(IParameterControllerGenerator* generator, const std::vector<int>& ids,
                                 IViewOwner* owner)
    : mGenerator(generator), mOwner(owner)
{
    if (!ids.empty())
        Init(ids);
    if (mOwner != nullptr)
        mOwner->SetViewControlled(this);
}

IViewControlled::IViewControlled(IParameterControllerGenerator* generator, int id, IViewOwner* owner)
    : IViewControlled(generator, std::vector<int>{id}, owner)
{
}

IViewControlled::~IViewControlled()
{
    // The widget's slot table outlives this view: its slots of this view go quiet now.
    mSlotLifetime.reset();
    // Nor may the table hand out the signals this view is about to destroy.
    if (mSignalTable != nullptr)
    {
        mSignalTable->UnregisterSignal(kSignalParameterValueChanged, mValueSignal.get());
        mSignalTable->UnregisterSignal(kSignalParameterValueChangedWithParamId, mValueWithIdSignal.get());
        mSignalTable->UnregisterSignal(kSignalDiscreteParameterValueChanged, mDiscreteSignal.get());
    }
    mValueSignal.reset();
    mValueWithIdSignal.reset();
    mDiscreteSignal.reset();
    mMacroController.reset();
    mEntries.clear();
    if (mOwner != nullptr)
        mOwner->SetViewControlled(nullptr);
}

std::string IViewControlled::OwnerName() const
{
    return mOwner != nullptr ? mOwner->GetViewOwnerName() : std::string();
}

void IViewControlled::Init(const std::vector<int>& ids)
{
    if (mGenerator == nullptr)
        QUENMAR_THROW("Init failed, ParameterController Generator is null for component " + OwnerName());
    if (ids.empty())
        QUENMAR_THROW("Init failed, no param id defined for component" + OwnerName());
    bool selectedOne = false;
    for (const int id : ids)
    {
        BindingEntry entry;
        if (id != kNoParam)
        {
            entry.paramId = id;
            entry.selected = !selectedOne;
            selectedOne = true;
            entry.controller = mGenerator->CreateParamController(id, mOwner, this);
        }
        mEntries.push_back(std::move(entry));
    }
    RepointMidiAssignables();
    UpdateHasControllers();
}

void IViewControlled::RepointMidiAssignables()
{
    for (BindingEntry& entry : mEntries)
        if (entry.controller != nullptr && entry.controller->GetMidiAssignable() != nullptr)
            entry.controller->SetMidiAssignable(&entry.midiAssignable);
}

void IViewControlled::InitMidiAssignables(IMidiAssignmentManager* manager, MidiAssignable::IParent* parent)
{
    for (BindingEntry& entry : mEntries)
    {
        if (entry.controller == nullptr)
            continue;
        if (parent == nullptr)
            QUENMAR_THROW("Cannot have a parent null");
        entry.midiAssignable.SetManager(manager);
        entry.midiAssignable.SetParent(parent);
        entry.midiAssignable.Init(*entry.controller);
    }
}

MidiAssignable& IViewControlled::GetMidiAssignable(int paramId)
{
    if (mEntries.empty())
        QUENMAR_THROW("Calling GetMidiAssignable on IViewControlled \"" + OwnerName() +
                      "\" with no parameters.");
    for (BindingEntry& entry : mEntries)
        if (entry.paramId == paramId)
            return entry.midiAssignable;
    return mEntries.front().midiAssignable;
}

void IViewControlled::SetParamIds(const std::vector<int>& ids)
{
    const bool hadEntries = !mEntries.empty();
    const int firstId = hadEntries ? mEntries.front().paramId : 0;
    for (BindingEntry& entry : mEntries)
        if (entry.controller != nullptr && mGenerator != nullptr)
            mGenerator->RetargetParamController(*entry.controller, kNoParam, this);
    mEntries.clear();
    Init(ids);
    int index = 0;
    if (hadEntries)
        index = std::max(GetParamIdxFromId(firstId), 0);
    SelectIndex(index);
}

void IViewControlled::SetParamIdAtIdx(std::size_t index, int paramId)
{
    if (index >= mEntries.size())
        return;
    BindingEntry& entry = mEntries[index];
    entry.paramId = paramId;
    if (paramId == kNoParam)
    {
        entry.controller.reset();
        return;
    }
    if (mGenerator == nullptr)
        return;
    if (entry.controller != nullptr)
        mGenerator->RetargetParamController(*entry.controller, paramId, this);
    else
        entry.controller = mGenerator->CreateParamController(paramId, mOwner, this);
    if (entry.controller != nullptr)
        entry.midiAssignable.Init(*entry.controller);
}

void IViewControlled::UpdateHasControllers()
{
    mHasControllers = std::any_of(mEntries.begin(), mEntries.end(),
                                  [](const BindingEntry& entry) { return entry.controller != nullptr; });
}

int IViewControlled::GetParamIdFromIdx(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mEntries.size())
    {
        QUENMAR_LOG_LOCATED("gui", LogLevel::Error,
                            "Cannot find index " + std::to_string(index) +
                                " on the parameter controller list (size:" + std::to_string(mEntries.size()) +
                                ")");
        return kNoParam;
    }
    return mEntries[static_cast<std::size_t>(index)].paramId;
}

int IViewControlled::GetParamIdFromIdx(std::size_t index) const
{
    if (index >= mEntries.size())
    {
        QUENMAR_LOG_LOCATED("gui", LogLevel::Error,
                            "Cannot find index " + std::to_string(index) +
                                " on the parameter controller list (size:" + std::to_string(mEntries.size()) +
                                ")");
        return kNoParam;
    }
    return mEntries[index].paramId;
}

int IViewControlled::GetParamIdxFromId(int paramId) const
{
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].paramId == paramId)
            return static_cast<int>(i);
    QUENMAR_LOG_LOCATED("gui", LogLevel::Error,
                        "Cannot find param id " + std::to_string(paramId) +
                            " on the parameter controller list (size:" + std::to_string(mEntries.size()) +
                            ")");
    return -1;
}

IParameterController& IViewControlled::GetParameterController(int paramId) const
{
    if (mCurrentIndex != -1)
        paramId = GetParamIdFromIdx(mCurrentIndex);
    const BindingEntry* found = nullptr;
    if (paramId == kNoParam)
    {
        if (!mEntries.empty())
            found = &mEntries.front();
    }
    else
    {
        for (const BindingEntry& entry : mEntries)
            if (entry.paramId == paramId)
            {
                found = &entry;
                break;
            }
    }
    if (found == nullptr || found->controller == nullptr)
        QUENMAR_THROW("An IViewControlled does not have its IParameterController param_id " +
                      std::to_string(paramId));
    return *found->controller;
}

IParameterController& IViewControlled::GetParamControllerAtIdx(std::size_t index) const
{
    if (index >= mEntries.size())
        QUENMAR_THROW("IViewControlled: out of range ParameterController index " + std::to_string(index));
    if (mEntries[index].controller == nullptr)
        QUENMAR_THROW("IViewControlled: does not have a IParameterController at index " +
                      std::to_string(index));
    return *mEntries[index].controller;
}

int IViewControlled::CheckParamIsDiscrete(int paramId) const
{
    const IParameterController& controller = GetParameterController(paramId);
    const int count = controller.GetNbValues();
    if (count == 0)
        QUENMAR_THROW("IViewControlled - The parameter " + controller.GetName() + "(attached to " +
                      (mOwner != nullptr ? OwnerName() : std::string("None")) +
                      ") should be discrete but isn't, maybe you forgot to assign an item list for this "
                      "parameter.");
    return count;
}

void IViewControlled::CheckParamDiscreteCount(int paramId, int expected) const
{
    const int count = CheckParamIsDiscrete(paramId);
    if (count != expected)
        QUENMAR_THROW("IViewControlled - The parameter " + GetParameterController(paramId).GetName() +
                      "(attached to " + (mOwner != nullptr ? OwnerName() : std::string("None")) + ") have " +
                      std::to_string(count) +
                      " discrete values but this not match to the component nb values (" +
                      std::to_string(expected) + ")");
}

void IViewControlled::FollowSelection()
{
    if (mCurrentIndex == -1)
        return;
    for (const BindingEntry& entry : mEntries)
    {
        if (!entry.selected)
            continue;
        mCurrentIndex = GetParamIdxFromId(entry.paramId);
        UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
        return;
    }
}

void IViewControlled::SelectIndex(int index)
{
    for (BindingEntry& entry : mEntries)
        entry.selected = false;
    if (index >= 0 && static_cast<std::size_t>(index) < mEntries.size())
        mEntries[static_cast<std::size_t>(index)].selected = true;
    FollowSelection();
    mCurrentIndex = index < 0 ? 0 : std::min(index, static_cast<int>(mEntries.size()));
    UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
}

void IViewControlled::SetIndexSelected(int index, int on)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mEntries.size())
        mEntries[static_cast<std::size_t>(index)].selected = on > 0;
    FollowSelection();
}

void IViewControlled::RefreshAllParams()
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].paramId != kNoParam)
            OnParamIdSet(i, mEntries[i].paramId);
        ids.push_back(mEntries[i].paramId);
    }
    std::sort(ids.begin(), ids.end());
    for (const int id : ids)
        if (id != kNoParam)
            UpdateViewFromModel(id);
}

void IViewControlled::OnParamValueNotice(int, float) {}

int IViewControlled::GetParamIntProperty(int paramId) const
{
    return GetParameterController(paramId).GetIntProperty();
}
std::string IViewControlled::GetParamName(int paramId) const
{
    return GetParameterController(paramId).GetName();
}
std::string IViewControlled::GetParamTitle(int paramId) const
{
    return GetParameterController(paramId).GetTitle();
}
std::string IViewControlled::GetParamValueText(int paramId) const
{
    return GetParameterController(paramId).GetValueText();
}
std::string IViewControlled::GetParamNumberText(int /*paramId*/) const
{
    return {};
}
const std::string& IViewControlled::GetParamDescription(int paramId) const
{
    return GetParameterController(paramId).GetDescription();
}
const std::vector<std::string>& IViewControlled::GetParamTextArray(int paramId) const
{
    return GetParameterController(paramId).GetTextArray();
}
std::string IViewControlled::GetParamValueString(int paramId) const
{
    return FormatFixed(GetParameterController(paramId).GetValue(), kFixedDecimals);
}
float IViewControlled::GetParamDefaultValue(int paramId) const
{
    return GetParameterController(paramId).GetDefaultValue();
}
bool IViewControlled::IsParamDiscrete(int paramId) const
{
    return GetParameterController(paramId).IsDiscrete();
}
int IViewControlled::GetParamNbValues(int paramId) const
{
    return GetParameterController(paramId).GetNbValues();
}

template <class Function> void IViewControlled::ForSelectedControllers(Function function) const
{
    for (const BindingEntry& entry : mEntries)
        if (entry.selected && entry.controller != nullptr)
            function(*entry.controller);
}

template <class Function> void IViewControlled::ForAllControllers(Function function) const
{
    for (const BindingEntry& entry : mEntries)
        if (entry.controller != nullptr)
            function(*entry.controller);
}

std::vector<std::string> IViewControlled::GetSelectedParamNames() const
{
    std::vector<std::string> names;
    ForSelectedControllers([&](IParameterController& c) { names.push_back(c.GetName()); });
    return names;
}

std::vector<std::string> IViewControlled::GetSelectedParamValueTexts() const
{
    std::vector<std::string> texts;
    ForSelectedControllers([&](IParameterController& c) { texts.push_back(c.GetValueText()); });
    return texts;
}

std::vector<float> IViewControlled::GetSelectedParamValues() const
{
    std::vector<float> values;
    ForSelectedControllers([&](IParameterController& c) { values.push_back(c.GetValue()); });
    return values;
}

std::string IViewControlled::GetTooltipName(int paramId) const
{
    return mTooltipName.empty() ? GetParamTitle(paramId) : mTooltipName;
}

void IViewControlled::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    entries.clear();
    const IParameterController& first = GetParameterController(kNoParam);
    // The value as the musician reads it: item names, numbers with their units.
    const std::string value = GetParameterController(GetTooltipParamId()).GetValueText();
    entries.push_back({first.GetParamId(), GetTooltipName(kNoParam), value, mTooltipColour, 0,
                       FormatFixed(first.GetValue(), kFixedDecimals), GetParamName(kNoParam)});
}

void IViewControlled::CollectParamDescriptionEntries(std::vector<ParamEntry>& entries) const
{
    entries.clear();
    entries.push_back({GetTooltipParamId(), GetTooltipName(kNoParam),
                       GetParamDescription(GetTooltipParamId()), kNoColour, 0, std::string(), std::string()});
}

void IViewControlled::OnParamIdSet(std::size_t, int) {}

void IViewControlled::SetSelectedDataValue(const std::vector<std::uint8_t>& block, bool refresh)
{
    ForSelectedControllers([&](IParameterController& c) { c.SetDataValue(block, refresh); });
}

void IViewControlled::SetSelectedValue(float value, bool refresh)
{
    ForSelectedControllers([&](IParameterController& c) { c.SetValue(value, refresh); });
}

void IViewControlled::SetParamDataValue(int paramId, const std::vector<std::uint8_t>& block, bool refresh)
{
    GetParameterController(paramId).SetDataValue(block, refresh);
}

void IViewControlled::SetParamValue(int paramId, float value, bool refresh)
{
    GetParameterController(paramId).SetValue(value, refresh);
}

void IViewControlled::SetParamDataValueFromString(int paramId, const std::string& text, bool refresh)
{
    IParameterController& controller = GetParameterController(paramId);
    const std::size_t size = static_cast<std::size_t>(std::max(controller.GetDataSize(), 0));
    std::vector<std::uint8_t> block(size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size), block.begin());
    controller.SetDataValue(block, refresh);
}

void IViewControlled::SetParamDiscreteIndex(int paramId, int index, bool refresh)
{
    // A continuous parameter counts no items and a single item has nowhere to
    // step to: both take the first position. An index past either end is held
    // at that end so the value never leaves the normalised range.
    const int steps = GetParameterController(paramId).GetNbValues() - 1;
    const float value =
        steps < 1 ? 0.0f : static_cast<float>(std::clamp(index, 0, steps)) / static_cast<float>(steps);
    SetParamValue(paramId, value, refresh);
}

void IViewControlled::ResetAllToDefault(bool refresh)
{
    ForAllControllers([&](IParameterController& c) { c.SetValue(c.GetDefaultValue(), refresh); });
}

void IViewControlled::EditParamValue(int paramId, float value, bool refresh)
{
    IParameterController& controller = GetParameterController(paramId);
    InOneGesture(controller, [&] { controller.SetValue(value, refresh); });
}

bool IViewControlled::OnSignalRequested(ISignalSlotHolder& component, const std::string& name)
{
    Signals* signals = mOwner != nullptr ? component.GetSignalsPart() : nullptr;
    if (signals == nullptr)
        return false;
    if (mSignalTable != nullptr && mSignalTable != signals)
        return false; // a view registers its signals in one table only
    if (name == kSignalParameterValueChanged)
        signals->RegisterSignalOnce(name, mValueSignal);
    else if (name == kSignalParameterValueChangedWithParamId)
        signals->RegisterSignalOnce(name, mValueWithIdSignal);
    else if (name == kSignalDiscreteParameterValueChanged)
        signals->RegisterSignalOnce(name, mDiscreteSignal);
    else
        return false;
    mSignalTable = signals;
    return true;
}

template <class... Args, class Function>
void IViewControlled::RegisterViewSlot(Slots& slots, const std::string& name, Function function)
{
    std::weak_ptr<char> lifetime = mSlotLifetime;
    slots.RegisterSlot(name,
                       std::function<void(Args...)>(
                           [lifetime = std::move(lifetime), function = std::move(function)](Args... args)
                           {
                               if (lifetime.expired())
                                   return;
                               function(args...);
                           }));
}

bool IViewControlled::OnSlotRequested(ISignalSlotHolder& component, const std::string& name)
{
    Slots* slots = mOwner != nullptr ? component.GetSlotsPart() : nullptr;
    if (slots == nullptr)
        return false;
    if (name == kSlotSwitchParam)
        RegisterViewSlot<int>(
            *slots, name, [this](int index) { GuardedSlot(kSlotSwitchParam, [&] { SelectIndex(index); }); });
    else if (name == kSlotResetParam)
        RegisterViewSlot<const std::string&>(
            *slots, name,
            [this](const std::string&) {
                GuardedSlot(kSlotResetParam, [&] { SetSelectedValue(GetParamDefaultValue(kNoParam), true); });
            });
    else if (name == kSlotSetParamValue)
        RegisterViewSlot<double>(
            *slots, name,
            [this](double value)
            { GuardedSlot(kSlotSetParamValue, [&] { SetSelectedValue(static_cast<float>(value), true); }); });
    else if (name == kSlotParameterNotifyAll)
        RegisterViewSlot<>(*slots, name,
                           [this]()
                           {
                               for (BindingEntry& entry : mEntries)
                                   entry.selected = true;
                           });
    else if (name == kSlotParameterNotifyFirst)
        RegisterViewSlot<>(*slots, name,
                           [this]()
                           {
                               for (BindingEntry& entry : mEntries)
                                   entry.selected = false;
                               if (!mEntries.empty())
                                   mEntries.front().selected = true;
                           });
    else if (name == kSlotParameterNotifyIdx)
        RegisterViewSlot<int, int>(
            *slots, name,
            [this](int index, int on)
            { GuardedSlot(kSlotParameterNotifyIdx, [&] { SetIndexSelected(index, on); }); });
    else if (name == kSlotSetParamIdForIndex)
        RegisterViewSlot<int, int>(*slots, name,
                                   [this](int index, int paramId)
                                   {
                                       GuardedSlot(kSlotSetParamIdForIndex,
                                                   [&]
                                                   {
                                                       if (index < 0)
                                                           return;
                                                       SetParamIdAtIdx(static_cast<std::size_t>(index),
                                                                       paramId);
                                                       UpdateHasControllers();
                                                       OnParamIdSet(static_cast<std::size_t>(index), paramId);
                                                       UpdateViewFromModel(paramId);
                                                   });
                                   });
    else if (name == kSelectForAssignmentSlot)
        RegisterViewSlot<>(*slots, name,
                           [this]()
                           {
                               GuardedSlot(kSelectForAssignmentSlot,
                                           [&] {
                                               ForAllControllers([](IParameterController& c)
                                                                 { c.SelectForAssignment(false, true); });
                                           });
                           });
    else if (name == kUnselectForAssignmentSlot)
        RegisterViewSlot<>(*slots, name,
                           [this]()
                           {
                               GuardedSlot(kUnselectForAssignmentSlot,
                                           [&] {
                                               ForAllControllers([](IParameterController& c)
                                                                 { c.SelectForAssignment(true, true); });
                                           });
                           });
    else
        return false;
    return true;
}

void IViewControlled::EmitParameterValueChanged(double value)
{
    if (mValueSignal != nullptr)
        (*mValueSignal)(value);
}

void IViewControlled::EmitParameterValueChangedWithParamId(int paramId, float value)
{
    if (mValueWithIdSignal != nullptr)
        (*mValueWithIdSignal)(paramId, value);
}

void IViewControlled::EmitDiscreteParameterValueChanged(int index)
{
    if (mDiscreteSignal != nullptr)
        (*mDiscreteSignal)(index);
}

// ---- IViewControlledWithParamList ------------------------------------------------

IViewControlledWithParamList::IViewControlledWithParamList(const ParamListArgs& args, IViewOwner* owner)
    : IViewControlled(args.generator,
                      BuildParamIds(owner, args.roleNames.size(), args.roleNames, args.ids, args.titles),
                      owner),
      mRoleNames(args.roleNames),
      mParamList(BuildParamIds(owner, args.roleNames.size(), args.roleNames, args.ids, args.titles))
{
}

void IViewControlledWithParamList::CheckRequiredParam(const std::string& componentName,
                                                      std::size_t position) const
{
    if (position < mParamList.size() && mParamList[position] != kNoParam)
        return;
    ThrowMissingRequiredParam(componentName,
                              position < mRoleNames.size() ? mRoleNames[position] : std::to_string(position));
}

void ThrowMissingRequiredParam(const std::string& componentName, const std::string& role)
{
    QUENMAR_THROW(componentName + ": Missing required parameter " + role + ".");
}

void IViewControlledWithParamList::RequireParam(std::size_t position) const
{
    CheckRequiredParam(GetOwner() != nullptr ? GetOwner()->GetViewOwnerName() : std::string(), position);
}

std::vector<int> IViewControlledWithParamList::BuildParamIds(const IViewOwner* owner, std::size_t count,
                                                             const std::vector<std::string>& roleNames,
                                                             const std::vector<int>& ids,
                                                             const std::vector<std::string>& titles)
{
    const std::string ownerName =
        owner != nullptr ? owner->GetViewOwnerName() : std::string("IViewControlledWithParamList");
    // Each parsed title names the parameter beside it: a title without its
    // id, or an id without its title, would bind a role to the wrong one.
    if (count != roleNames.size() || titles.size() != ids.size())
        QUENMAR_THROW(ownerName + " : param count and param name incompatible");
    std::vector<int> ordered(count, kNoParam);
    for (std::size_t i = 0; i < titles.size(); ++i)
    {
        const auto role = std::find(roleNames.begin(), roleNames.end(), titles[i]);
        if (role == roleNames.end())
            QUENMAR_THROW(ownerName + " : unsupported parameter " + titles[i]);
        ordered[static_cast<std::size_t>(role - roleNames.begin())] = ids[i];
    }
    return ordered;
}

void IViewControlledWithParamList::OnParamIdSet(std::size_t index, int paramId)
{
    if (index < mParamList.size())
        mParamList[index] = paramId;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
