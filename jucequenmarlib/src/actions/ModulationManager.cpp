#include "actions/ModulationManager.h"

#include <algorithm>
#include <unordered_set>

#include "DeclarativeUI/Layout/SignalDispatcher.h"
#include "DeclarativeUI/Layout/SignalDispatcherTemplates.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/utils.h"
#include "log/LogLevel.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/modulation/ModulationIndex.h"
#include "widgets/sliders/features/ModulationManagerDest.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using DeclarativeUI::IParameterController;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

constexpr const char* kValueSignal = "ParameterValueChangedWithParamId";
constexpr const char* kDispatcherSuffix = "_internal_dispatcher";
constexpr const char* kMenuHeader = "Modulators";
constexpr const char* kNoModulationItem = "No modulation assigned";
constexpr float kDefaultNeutral = 0.5f;
constexpr float kActivatedOn = 1.0f;
constexpr float kActivatedOff = 0.0f;
constexpr float kNoSidechain = 0.0f;
constexpr std::size_t kSidechainTestMinParams = 7;

void Enable(IViewControlled& view, bool enabled)
{
    if (auto* component = dynamic_cast<juce::Component*>(&view))
        component->setEnabled(enabled);
}

/// Points entry index of the widget at paramId and shows that parameter.
void Repoint(IViewControlled& view, std::size_t index, int paramId)
{
    view.SetParamIdAtIdx(index, paramId);
    if (paramId != -1)
        view.UpdateViewFromModel(paramId);
}

std::string ReadRequired(DeclarativeUI::SShared& registry, const rapidxml::xml_node<>& node, const char* name,
                         const std::string& context)
{
    return registry.GetRequiredAttributeValue(name, &node, context);
}

std::vector<int> ReadGroupList(DeclarativeUI::SShared& registry, const std::string& text)
{
    std::vector<int> groups;
    std::vector<std::string> items;
    stlutils::Split(text, items, ",");
    for (const std::string& item : items)
        groups.push_back(
            static_cast<int>(ArithmeticExpression::Evaluate(item, registry.GetDoubleConstants())));
    return groups;
}

} // namespace

const std::vector<std::string>& ModulationManager::RoleNames()
{
    static const std::vector<std::string> names = {
        "first-amount",        "current-mod-src", "current-mod-dest",       "first-activated",
        "first-dest-assigned", "first-sidechain", "first-sidechain-amount", "first-sidechain-activated"};
    return names;
}

ModulationManager::ModulationManager(const std::string& name,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids, const std::vector<std::string>& titles,
                                     ModulationManagerAttributes attributes)
    : ModulationManagerAttributes(std::move(attributes)), ISmartComponentListener(name),
      IViewControlledWithParamList({RoleNames(), titles, ids, generator}, nullptr), mName(name)
{
    mLocked.assign(srcCount, 0);
    mRestrictionsActive = !srcGroupRestrictions.empty();
    destTable.assign(destCount, nullptr);
    for (const auto& [component, record] : destTitles)
        if (record.dest < destTable.size() &&
            (destTable[record.dest] == nullptr || destTable[record.dest]->component == nullptr))
            destTable[record.dest] = &record;
    for (std::size_t role = 0; role < kRoleCount; ++role)
        mRoleIds[role] = role < GetParamList().size() ? GetParamList()[role] : -1;
    CheckRequiredParam(mName, kCurrentModSrc);
    CheckRequiredParam(mName, kFirstAmount);

    RegisterSignal<int>("FocusedSrc", &mFocusedSrc);
    RegisterSignal<int>("HoveredDest", &mHoveredDest);
    RegisterSlot<>("NotifyFocusedSrc", std::function<void()>(
                                           [this]
                                           {
                                               const std::int64_t hovered = mState.GetHoveredSource();
                                               const std::int64_t shown =
                                                   hovered != kNone ? hovered : mState.GetCurrentSource();
                                               mFocusedSrc(static_cast<int>(shown + 1));
                                           }));
    RegisterSlot<>("UnselectModSrc", std::function<void()>([this] { WriteSelector(kCurrentModSrc, 0.0f); }));
    RegisterSlot<int, float>("SrcAmountChanged",
                             std::function<void(int, float)>([this](int id, float value)
                                                             { PairSlotChanged(kFirstAmount, id, value); }));
    RegisterSlot<int, float>("SrcSCAmountChanged", std::function<void(int, float)>(
                                                       [this](int id, float value) {
                                                           PairSlotChanged(kFirstSidechainAmount, id, value);
                                                       }));
    RegisterSlot<int, float>(
        "SrcSCChanged", std::function<void(int, float)>([this](int id, float value)
                                                        { PairSlotChanged(kFirstSidechain, id, value); }));
    RegisterSlot<int, int>("LockSrc",
                           std::function<void(int, int)>([this](int s, int locked) { LockSrc(s, locked); }));
    if (signalAssignedToDst)
    {
        RegisterSignal<int, int>("SrcAssignedToCurrentDst", &mSrcAssignedToCurrentDst);
        RegisterSignal<int>("AtLeastOneSrcAssignedToCurrentDst", &mAtLeastOneSrcAssigned);
    }
    RegisterSlot<int>("SetCurrentSrcHovered",
                      std::function<void(int)>([this](int s) { SetCurrentSrcHovered(s); }));
    CheckAndConnect();
    UpdateViewFromModel(mRoleIds[kCurrentModSrc]);
    if (IsRoleBound(kCurrentModDest))
        UpdateViewFromModel(mRoleIds[kCurrentModDest]);
}

ModulationManager::~ModulationManager()
{
    // The listener base detaches from every watched component.
    EndConnections();
    *mAlive = false;
    stopTimer(kSourceTimer);
    stopTimer(kDestTimer);
    stopTimer(kPairTimer);
}

void ModulationManager::WatchForDeletion(IViewControlled* view)
{
    if (auto* component = dynamic_cast<SmartComponent*>(view))
    {
        mViewComponents[view] = component;
        component->AddListener(this);
    }
}

void ModulationManager::ConnectValueSignal(IViewControlled* view, const char* slot, const std::string& error)
{
    auto* signals = dynamic_cast<DeclarativeUI::Signals*>(view);
    if (signals == nullptr || dynamic_cast<SmartComponent*>(view) == nullptr)
        return;
    if (!DeclarativeUI::SignalConnector(*signals, *this).Connect(kValueSignal, slot))
        QUENMAR_THROW(error);
}

void ModulationManager::CheckAndConnect()
{
    const int srcValues = GetParamControllerAtIdx(kCurrentModSrc).GetNbValues();
    if (static_cast<std::uint64_t>(srcValues) != srcCount + 1)
        QUENMAR_THROW(mName + ": modulationmanager has " + std::to_string(srcCount) +
                      " sources, but the param for current mod source has " + std::to_string(srcValues) +
                      " discrete values. It should have " + std::to_string(srcCount + 1) +
                      " values. (counting the value 0 for no src)");
    int destValues = 0;
    if (IsRoleBound(kCurrentModDest))
    {
        destValues = GetParamControllerAtIdx(kCurrentModDest).GetNbValues();
        if (static_cast<std::uint64_t>(destValues) != destCount + 1)
            QUENMAR_THROW(mName + ": modulationmanager has " + std::to_string(destCount) +
                          " destinations, but the param for current mod dest has " +
                          std::to_string(destValues) + " discrete values. It should have " +
                          std::to_string(destCount + 1) + " values. (counting the value 0 for no dest)");
    }
    for (const SourceTitle& title : srcTitles)
    {
        if (title.button->GetParamIdFromIdx(std::size_t{0}) != mRoleIds[kCurrentModSrc])
            QUENMAR_THROW(mName + ": src " + std::to_string(title.source) + ": component " +
                          title.button->getName().toStdString() + " should be a buttoncontrolled" +
                          " connected to the current-mod-src param.");
        title.button->mOnValue = ModulationIndex::ValueOfStep(static_cast<int>(title.source + 1), srcValues);
        // Watched even without hover-on-src, so that a destroyed button is
        // dropped; the mouse notifications check hover-on-src themselves.
        title.button->AddListener(this);
    }
    for (const SourceAmount& amount : srcAmounts)
    {
        if (!DeclarativeUI::SignalConnector(*amount.component, *this)
                 .Connect(kValueSignal, "SrcAmountChanged"))
            QUENMAR_THROW("ModulationManager: Src Amount component should have a signal "
                          "ParameterValueChangedWithParamId");
        amount.component->AddListener(this);
    }
    for (const SidechainAmount& amount : sidechainAmounts)
        WatchForDeletion(amount.view);
    for (const SourceView& sidechain : sidechains)
        WatchForDeletion(sidechain.view);
    for (const SourceView& activated : activatedSwitches)
        WatchForDeletion(activated.view);
    for (const Misc& misc : miscComponents)
        misc.component->AddListener(this);
    if (IsRoleBound(kFirstSidechainAmount))
        for (const SidechainAmount& amount : sidechainAmounts)
            ConnectValueSignal(amount.view, "SrcSCAmountChanged",
                               "ModulationManager: Src SC Amount component should have a signal "
                               "ParameterValueChangedWithParamId");
    if (IsRoleBound(kFirstSidechain))
        for (const SourceView& sidechain : sidechains)
            ConnectValueSignal(sidechain.view, "SrcSCChanged",
                               "ModulationManager: Src SC component should have a signal "
                               "ParameterValueChangedWithParamId");
    if (IsRoleBound(kFirstActivated))
        for (const SourceView& activated : activatedSwitches)
            ConnectValueSignal(activated.view, "SrcSCAmountChanged",
                               "ModulationManager: Src Activated component should have a signal "
                               "ParameterValueChangedWithParamId");
    for (auto& [component, record] : destTitles)
    {
        record.component->AddListener(this);
        const int entry = record.modDest->GetAssignedParamIndex();
        if (IsRoleBound(kFirstDestAssigned) && entry >= 0)
            Repoint(*record.view, static_cast<std::size_t>(entry),
                    mRoleIds[kFirstDestAssigned] + static_cast<int>(record.dest));
    }
    for (auto& [component, record] : destSelects)
    {
        auto* button = dynamic_cast<ButtonControlled*>(record.component);
        if (IsRoleBound(kCurrentModDest) && button != nullptr)
        {
            if (button->GetParamIdFromIdx(std::size_t{0}) != mRoleIds[kCurrentModDest])
                QUENMAR_THROW(mName + ": dest " + std::to_string(record.dest) + ": 'select' component " +
                              button->getName().toStdString() + " should be a buttoncontrolled" +
                              " connected to the current-mod-dest param.");
            button->mOnValue = ModulationIndex::ValueOfStep(static_cast<int>(record.dest + 1), destValues);
        }
        record.component->AddListener(this);
    }
}

int ModulationManager::GetPairParamId(int base, std::uint64_t source, std::uint64_t destination) const
{
    return ModulationIndex::PairParamId(base, source, destination, srcCount, destCount, "ModulationManager");
}

bool ModulationManager::IsRoleBound(Role role) const
{
    return mRoleIds[role] != -1;
}

float ModulationManager::ReadPair(Role role, int pairId)
{
    SetParamIdAtIdx(role, pairId);
    if (pairId == -1 || GetEntry(role).controller == nullptr)
        return kDefaultNeutral;
    return GetParamControllerAtIdx(role).GetValue();
}

void ModulationManager::WritePair(Role role, int pairId, float value)
{
    SetParamIdAtIdx(role, pairId);
    if (pairId == -1 || GetEntry(role).controller == nullptr)
        return;
    GetParamControllerAtIdx(role).SetValue(value, false);
}

float ModulationManager::ReadAmount(std::uint64_t source, std::uint64_t dest)
{
    const int id = PairAmountId(source, dest);
    if (id == -1 && !routes.IsEmpty())
        return ModulationRoutes::kNeutralAmount;
    return ReadPair(kFirstAmount, id);
}

int ModulationManager::PairAmountId(std::uint64_t source, std::uint64_t dest)
{
    if (routes.IsEmpty())
        return GetPairParamId(mRoleIds[kFirstAmount], source, dest);
    const auto input = routes.Carrying(source, dest, [this](int id) { return ReadPair(kFirstAmount, id); });
    return input ? input->amount : -1;
}

float ModulationManager::NeutralAmountOf(std::uint64_t dest) const
{
    if (!routes.IsEmpty())
        return ModulationRoutes::kNeutralAmount;
    if (dest < destTable.size() && destTable[dest] != nullptr)
        return destTable[dest]->modDest->GetNeutralAmount();
    return kDefaultNeutral;
}

std::int64_t ModulationManager::IndexOfSelector(Role role) const
{
    const IParameterController& controller = GetParamControllerAtIdx(role);
    return ModulationIndex::ItemOf(controller.GetNbValues(), controller.GetValue());
}

void ModulationManager::WriteSelector(Role role, float value)
{
    if (IsRoleBound(role))
        GetParamControllerAtIdx(role).SetValue(value, true);
}

void ModulationManager::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mRoleIds[kCurrentModSrc])
    {
        const IParameterController& controller = GetParamControllerAtIdx(kCurrentModSrc);
        const ModulationManagerState::Reaction reaction =
            mState.OnCurrentSourceChanged(controller.GetNbValues(), controller.GetValue());
        ShowSourceOnDests(mState.GetCurrentSource(), kNone);
        if (reaction.clearOther && IsRoleBound(kCurrentModDest))
            WriteSelector(kCurrentModDest, 0.0f);
        mFocusedSrc(static_cast<int>(mState.GetCurrentSource() + 1));
        return;
    }
    if (GetParamList().size() > 2 && paramId == mRoleIds[kCurrentModDest])
    {
        const IParameterController& controller = GetParamControllerAtIdx(kCurrentModDest);
        const ModulationManagerState::Reaction reaction =
            mState.OnCurrentDestinationChanged(controller.GetNbValues(), controller.GetValue());
        ShowDestOnSources(mState.GetCurrentDestination());
        if (mState.GetCurrentDestination() != kNone)
        {
            stopTimer(kDestTimer);
            if (reaction.clearOther)
                WriteSelector(kCurrentModSrc, 0.0f);
        }
    }
}

bool ModulationManager::IsSourceAssignable(std::uint64_t source, const TitleRecord& record)
{
    if (!mRestrictionsActive)
        return true;
    if (ReadAmount(source, record.dest) != NeutralAmountOf(record.dest))
        return true;
    if (source < mLocked.size() && mLocked[source] != 0)
        return false;
    const auto entry = std::find_if(srcGroupRestrictions.begin(), srcGroupRestrictions.end(),
                                    [source](const SourceGroups& groups) { return groups.source == source; });
    if (entry == srcGroupRestrictions.end() || entry->groups.empty())
        return true;
    for (const std::int32_t group : entry->groups)
        if (std::find(record.groups.begin(), record.groups.end(), group) != record.groups.end())
            return true;
    return false;
}

void ModulationManager::ShowSourceOnDests(std::int64_t source, std::int64_t only)
{
    for (auto& [component, record] : destTitles)
    {
        if (only != kNone && record.dest != static_cast<std::uint64_t>(only))
            continue;
        if (source == kNone)
        {
            record.modDest->SetModulationActive(false);
            continue;
        }
        const auto s = static_cast<std::uint64_t>(source);
        const int amountEntry = record.modDest->GetAmountParamIndex();
        const int amountId = PairAmountId(s, record.dest);
        if (amountEntry >= 0)
            Repoint(*record.view, static_cast<std::size_t>(amountEntry), amountId);
        const int activatedEntry = record.modDest->GetActivatedParamIndex();
        if (IsRoleBound(kFirstActivated) && activatedEntry != -1)
            Repoint(*record.view, static_cast<std::size_t>(activatedEntry),
                    GetPairParamId(mRoleIds[kFirstActivated], s, record.dest));
        // A routed pair no input carries yet has no amount to show.
        record.modDest->SetModulationActive(IsSourceAssignable(s, record) &&
                                            (routes.IsEmpty() || amountId != -1));
    }
}

void ModulationManager::ColourSourceButton(ButtonControlled& button, bool assigned)
{
    button.SetBackgroundColourInactive(juce::Colour(assigned ? colourAssigned : colourDefault));
    button.repaint();
}

void ModulationManager::SetSourceButtonColours(std::uint64_t source, bool assigned)
{
    for (const SourceTitle& title : srcTitles)
        if (title.source == source)
            ColourSourceButton(*title.button, assigned);
}

void ModulationManager::ShowDestOnSources(std::int64_t dest)
{
    mHoveredDest(mState.GetHoveredDestSignal());
    if (dest == kNone)
    {
        if (coloursSet)
            for (const SourceTitle& title : srcTitles)
                ColourSourceButton(*title.button, false);
        if (signalAssignedToDst)
            for (std::uint64_t s = 0; s < srcCount; ++s)
                mSrcAssignedToCurrentDst(0, static_cast<int>(s));
        return;
    }
    const auto d = static_cast<std::uint64_t>(dest);
    if (d >= destTable.size() || destTable[d] == nullptr)
        return;
    const float neutral = NeutralAmountOf(d);
    std::vector<bool> assignable(srcCount, true);
    if (mRestrictionsActive)
        for (std::uint64_t s = 0; s < srcCount; ++s)
            assignable[s] = IsSourceAssignable(s, *destTable[d]);
    const auto isAssignable = [&assignable](std::uint64_t s)
    { return s < assignable.size() && assignable[s]; };
    if (coloursSet)
        for (const SourceTitle& title : srcTitles)
            ColourSourceButton(*title.button, ReadAmount(title.source, d) != neutral);
    for (const SourceAmount& amount : srcAmounts)
    {
        Repoint(*amount.view, 0, PairAmountId(amount.source, d));
        amount.component->setEnabled(isAssignable(amount.source));
    }
    for (const SidechainAmount& amount : sidechainAmounts)
    {
        Repoint(*amount.view, static_cast<std::size_t>(amount.entry),
                GetPairParamId(mRoleIds[kFirstSidechainAmount], amount.source, d));
        Enable(*amount.view, isAssignable(amount.source));
    }
    for (const SourceView& sidechain : sidechains)
    {
        Repoint(*sidechain.view, 0, GetPairParamId(mRoleIds[kFirstSidechain], sidechain.source, d));
        Enable(*sidechain.view, isAssignable(sidechain.source));
    }
    for (const SourceView& activated : activatedSwitches)
    {
        Repoint(*activated.view, 0, GetPairParamId(mRoleIds[kFirstActivated], activated.source, d));
        Enable(*activated.view, isAssignable(activated.source));
    }
    if (signalAssignedToDst)
        UpdateAssignedSignals(d, neutral);
}

void ModulationManager::PairSlotChanged(Role role, int paramId, float value)
{
    std::uint64_t d = 0;
    std::uint64_t s = 0;
    if (!routes.IsEmpty())
    {
        const auto pair = role == kFirstAmount ? routes.PairOfAmount(paramId, [this](int id)
                                                                     { return ReadPair(kFirstAmount, id); })
                                               : std::nullopt;
        if (!pair)
            return;
        s = pair->first;
        d = pair->second;
    }
    else
    {
        const int base = mRoleIds[role];
        if (base == -1 || paramId < base)
            return;
        const auto offset = static_cast<std::uint64_t>(paramId - base);
        if (srcCount == 0 || offset >= srcCount * destCount)
            return;
        d = offset / srcCount;
        s = offset % srcCount;
    }
    const float neutral = NeutralAmountOf(d);
    const bool isCurrent = mState.GetCurrentDestination() == static_cast<std::int64_t>(d);
    if (role != kFirstAmount)
    {
        if (signalAssignedToDst && isCurrent)
            UpdateAssignedSignals(d, neutral);
        return;
    }
    if (coloursSet)
        SetSourceButtonColours(s, value != neutral);
    if (!signalAssignedToDst || !isCurrent)
        return;
    if (!IsRoleBound(kFirstSidechain) || !IsRoleBound(kFirstSidechainAmount))
        mSrcAssignedToCurrentDst(value != neutral ? 1 : 0, static_cast<int>(s));
    else
        UpdateAssignedSignals(d, neutral);
}

void ModulationManager::UpdateAssignedSignals(std::uint64_t dest, float neutral)
{
    const bool sidechainTest = GetParamList().size() >= kSidechainTestMinParams &&
                               IsRoleBound(kFirstSidechain) && IsRoleBound(kFirstSidechainAmount);
    std::vector<int> flags(srcCount, 0);
    for (std::uint64_t s = 0; s < srcCount; ++s)
    {
        if (ReadAmount(s, dest) != neutral)
            flags[s] = 1;
        if (!sidechainTest)
            continue;
        const int sidechainId = GetPairParamId(mRoleIds[kFirstSidechain], s, dest);
        SetParamIdAtIdx(kFirstSidechain, sidechainId);
        if (sidechainId == -1 || GetEntry(kFirstSidechain).controller == nullptr)
            continue;
        const IParameterController& sidechain = GetParamControllerAtIdx(kFirstSidechain);
        const int step = ModulationIndex::StepOf(sidechain.GetNbValues(), sidechain.GetValue());
        if (step == 0)
            continue;
        const int amountId = GetPairParamId(mRoleIds[kFirstSidechainAmount], s, dest);
        SetParamIdAtIdx(kFirstSidechainAmount, amountId);
        if (amountId == -1 || GetEntry(kFirstSidechainAmount).controller == nullptr)
            continue;
        if (GetParamControllerAtIdx(kFirstSidechainAmount).GetDisplayValue() != 0.0f &&
            static_cast<std::uint64_t>(step - 1) < srcCount)
            flags[static_cast<std::size_t>(step - 1)] = 1;
    }
    mAtLeastOneSrcAssigned(std::any_of(flags.begin(), flags.end(), [](int flag) { return flag != 0; }) ? 1
                                                                                                       : 0);
    for (std::uint64_t s = 0; s < srcCount; ++s)
        mSrcAssignedToCurrentDst(flags[s], static_cast<int>(s));
}

void ModulationManager::LockSrc(int source, int locked)
{
    mRestrictionsActive = true;
    if (source < 0 || static_cast<std::uint64_t>(source) >= srcCount)
        return;
    const std::uint8_t flag = locked > 0 ? 1 : 0;
    const bool changed = mLocked[static_cast<std::size_t>(source)] != flag;
    mLocked[static_cast<std::size_t>(source)] = flag;
    if (changed && mState.GetCurrentSource() == source)
        ShowSourceOnDests(source, kNone);
}

void ModulationManager::SetCurrentSrcHovered(int source)
{
    mState.SetExternallyHoveredSource(source);
    startTimer(kSourceTimer, kHoverDelayMs);
}

bool ModulationManager::HoversAsTitle(const SmartComponent* component) const
{
    const auto title = destTitles.find(component);
    return title != destTitles.end() && (hoverOnSrc || title->second.onlyOneSrc);
}

void ModulationManager::onSmartComponentMouseEnter(SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    for (const SourceTitle& title : srcTitles)
        if (hoverOnSrc && title.button == component)
        {
            mState.SetHoveredSource(static_cast<std::int64_t>(title.source));
            startTimer(kSourceTimer, kHoverDelayMs);
            return;
        }
    for (const SourceAmount& amount : srcAmounts)
        if (amount.component == component)
        {
            if (mState.GetCurrentDestination() != kNone)
            {
                mState.SetHoveredDestination(mState.GetCurrentDestination());
                mState.SetHoveredSource(static_cast<std::int64_t>(amount.source));
                startTimer(kPairTimer, kHoverDelayMs);
            }
            return;
        }
    if (mState.GetCurrentDestination() != kNone)
        return;
    const auto title = destTitles.find(component);
    const auto select = destSelects.find(component);
    if (HoversAsTitle(component))
        mState.SetHoveredDestination(static_cast<std::int64_t>(title->second.dest));
    else if (select != destSelects.end())
        mState.SetHoveredDestination(static_cast<std::int64_t>(select->second.dest));
    else
        return;
    startTimer(kDestTimer, kHoverDelayMs);
}

void ModulationManager::onSmartComponentMouseExit(SmartComponent* component,
                                                  const juce::MouseEvent& /*event*/)
{
    for (const SourceTitle& title : srcTitles)
        if (hoverOnSrc && title.button == component)
        {
            if (mState.GetHoveredSource() != kNone)
            {
                mState.SetHoveredSource(kNone);
                startTimer(kSourceTimer, kHoverDelayMs);
            }
            return;
        }
    for (const SourceAmount& amount : srcAmounts)
        if (amount.component == component)
        {
            mState.SetHoveredSource(kNone);
            mState.SetHoveredDestination(kNone);
            startTimer(kSourceTimer, kHoverDelayMs);
            startTimer(kDestTimer, kHoverDelayMs);
            return;
        }
    if (mState.GetCurrentDestination() != kNone)
        return;
    if ((HoversAsTitle(component) || destSelects.count(component) != 0) &&
        mState.GetHoveredDestination() != kNone)
    {
        mState.SetHoveredDestination(kNone);
        startTimer(kDestTimer, kHoverDelayMs);
    }
}

void ModulationManager::timerCallback(int timerId)
{
    stopTimer(timerId);
    switch (timerId)
    {
    case kSourceTimer:
    {
        const std::int64_t hovered = mState.GetHoveredSource();
        const std::int64_t external = mState.GetExternallyHoveredSource();
        if (hovered != kNone || external != kNone)
        {
            const std::int64_t shown = hovered != kNone ? hovered : external;
            mFocusedSrc(static_cast<int>(shown + 1));
            ShowSourceOnDests(shown, kNone);
        }
        else
        {
            mFocusedSrc(static_cast<int>(mState.GetCurrentSource() + 1));
            UpdateViewFromModel(mRoleIds[kCurrentModSrc]);
        }
        break;
    }
    case kDestTimer:
        ShowDestOnSources(mState.GetShownDestination());
        break;
    case kPairTimer:
        if (mState.GetHoveredSource() != kNone && mState.GetHoveredDestination() != kNone)
        {
            mFocusedSrc(static_cast<int>(mState.GetHoveredSource() + 1));
            ShowSourceOnDests(mState.GetHoveredSource(), mState.GetHoveredDestination());
        }
        break;
    default:
        break;
    }
}

void ModulationManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    const auto title = destTitles.find(component);
    if (title != destTitles.end())
    {
        const TitleRecord& record = title->second;
        const std::int64_t current = mState.GetCurrentSource();
        if (!record.onlyOneSrc || current == kNone || srcCount == 0)
            return;
        const float neutral = record.modDest->GetNeutralAmount();
        for (std::uint64_t s = 0; s < srcCount; ++s)
            if (static_cast<std::int64_t>(s) != current)
                WritePair(kFirstAmount, PairAmountId(s, record.dest), neutral);
        return;
    }
    const auto select = destSelects.find(component);
    if (select != destSelects.end() && allowRmPopup && event.mods.isRightButtonDown())
        ShowModulatorsMenu(select->second);
}

juce::PopupMenu ModulationManager::BuildModulatorsMenu(std::uint64_t dest, std::vector<std::uint64_t>& listed)
{
    const float neutral = NeutralAmountOf(dest);
    listed.clear();
    for (std::uint64_t s = 0; s < srcCount; ++s)
        if (ReadAmount(s, dest) != neutral)
            listed.push_back(s);
    juce::PopupMenu menu;
    if (listed.empty())
    {
        menu.addItem(1, kNoModulationItem, false, false);
        return menu;
    }
    const std::vector<std::string>& names = GetParamControllerAtIdx(kCurrentModSrc).GetTextArray();
    menu.addSectionHeader(kMenuHeader);
    const int count = static_cast<int>(listed.size());
    for (int k = 0; k < count; ++k)
    {
        const std::size_t valueIndex = listed[static_cast<std::size_t>(k)] + 1;
        const std::string name = valueIndex < names.size() ? names[valueIndex] : std::string();
        menu.addItem(k + 1, juce::String::fromUTF8(("Remove " + name).c_str()), true, false);
    }
    menu.addSeparator();
    menu.addItem(count + 1, "Mute All", true, false);
    menu.addItem(count + 2, "Unmute All", true, false);
    if (count > 1)
        menu.addItem(count + 3, "Remove All", true, false);
    return menu;
}

void ModulationManager::RemoveSource(std::uint64_t source, std::uint64_t dest, float neutral)
{
    WritePair(kFirstAmount, PairAmountId(source, dest), neutral);
    if (IsRoleBound(kFirstActivated))
        WritePair(kFirstActivated, GetPairParamId(mRoleIds[kFirstActivated], source, dest), kActivatedOn);
    if (IsRoleBound(kFirstSidechain))
        WritePair(kFirstSidechain, GetPairParamId(mRoleIds[kFirstSidechain], source, dest), kNoSidechain);
    if (IsRoleBound(kFirstSidechainAmount))
        WritePair(kFirstSidechainAmount, GetPairParamId(mRoleIds[kFirstSidechainAmount], source, dest),
                  neutral);
    if (IsRoleBound(kFirstSidechainActivated))
        WritePair(kFirstSidechainActivated, GetPairParamId(mRoleIds[kFirstSidechainActivated], source, dest),
                  kActivatedOn);
}

void ModulationManager::HandleModulatorsMenuResult(std::uint64_t dest,
                                                   const std::vector<std::uint64_t>& listed, int result)
{
    const int count = static_cast<int>(listed.size());
    if (result <= 0 || count == 0)
        return;
    const float neutral = NeutralAmountOf(dest);
    if (result <= count)
        RemoveSource(listed[static_cast<std::size_t>(result - 1)], dest, neutral);
    else if ((result == count + 1 || result == count + 2) && IsRoleBound(kFirstActivated))
    {
        const float value = result == count + 1 ? kActivatedOff : kActivatedOn;
        for (const std::uint64_t s : listed)
            WritePair(kFirstActivated, GetPairParamId(mRoleIds[kFirstActivated], s, dest), value);
    }
    else if (result == count + 3)
        for (const std::uint64_t s : listed)
            RemoveSource(s, dest, neutral);
    ShowDestOnSources(static_cast<std::int64_t>(dest));
}

void ModulationManager::ShowModulatorsMenu(const SelectRecord& record)
{
    auto listed = std::make_shared<std::vector<std::uint64_t>>();
    juce::PopupMenu menu = BuildModulatorsMenu(record.dest, *listed);
    juce::Component* target = record.component;
    juce::LookAndFeel* lookAndFeel = nullptr;
    for (juce::Component* c = target; c != nullptr && lookAndFeel == nullptr; c = c->getParentComponent())
        lookAndFeel = &c->getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel()
                          ? nullptr
                          : &c->getLookAndFeel();
    if (lookAndFeel != nullptr)
        menu.setLookAndFeel(lookAndFeel);
    // Shown without a nested loop; the answer is dropped when the manager or
    // the select component has gone meanwhile.
    const juce::Component::SafePointer<juce::Component> safeTarget(target);
    const std::weak_ptr<bool> alive = mAlive;
    const std::uint64_t dest = record.dest;
    mMenuOpen = true;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(target),
                       [this, alive, safeTarget, dest, listed](int result)
                       {
                           if (alive.expired() || safeTarget == nullptr)
                               return;
                           mMenuOpen = false;
                           HandleModulatorsMenuResult(dest, *listed, result);
                       });
}

void ModulationManager::onSmartComponentDeleted(SmartComponent* component)
{
    const auto title = destTitles.find(component);
    if (title != destTitles.end())
    {
        const std::uint64_t d = title->second.dest;
        if (d < destTable.size() && destTable[d] == &title->second)
            destTable[d] = nullptr;
        destTitles.erase(title);
    }
    else
        destSelects.erase(component);
    // Every list lets go of the component, so that no later update reaches
    // a destroyed widget.
    // A component being destroyed is no longer cast: its widget part is gone.
    const auto isView = [this, component](const auto& entry)
    {
        const auto found = mViewComponents.find(entry.view);
        return found != mViewComponents.end() && found->second == component;
    };
    srcTitles.erase(std::remove_if(srcTitles.begin(), srcTitles.end(),
                                   [component](const SourceTitle& t) { return t.button == component; }),
                    srcTitles.end());
    srcAmounts.erase(std::remove_if(srcAmounts.begin(), srcAmounts.end(),
                                    [component](const SourceAmount& a) { return a.component == component; }),
                     srcAmounts.end());
    sidechains.erase(std::remove_if(sidechains.begin(), sidechains.end(), isView), sidechains.end());
    sidechainAmounts.erase(std::remove_if(sidechainAmounts.begin(), sidechainAmounts.end(), isView),
                           sidechainAmounts.end());
    activatedSwitches.erase(std::remove_if(activatedSwitches.begin(), activatedSwitches.end(), isView),
                            activatedSwitches.end());
    miscComponents.erase(std::remove_if(miscComponents.begin(), miscComponents.end(),
                                        [component](const Misc& m) { return m.component == component; }),
                         miscComponents.end());
}

std::vector<SmartComponent*> ModulationManager::GroupMembers(const std::vector<int>& groups) const
{
    const auto inGroups = [&groups](int group)
    { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
    std::vector<SmartComponent*> members;
    for (const SourceTitle& title : srcTitles)
        if (inGroups(title.group))
            members.push_back(title.button);
    std::unordered_set<const SmartComponent*> seen;
    for (const auto& [component, record] : destTitles)
        if (std::any_of(record.groups.begin(), record.groups.end(), inGroups) &&
            seen.insert(component).second)
            members.push_back(record.component);
    for (const Misc& misc : miscComponents)
        if (inGroups(misc.group))
            members.push_back(misc.component);
    return members;
}

void ModulationManager::CreateGroupSlots(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& registry)
{
    for (const rapidxml::xml_node<>* child = node.first_node("slot"); child != nullptr;
         child = child->next_sibling("slot"))
        CreateForwardingSlot(*child, registry);
    for (const rapidxml::xml_node<>* child = node.first_node("signal"); child != nullptr;
         child = child->next_sibling("signal"))
        CreateCombinedSignal(*child, registry);
}

void ModulationManager::CreateForwardingSlot(const rapidxml::xml_node<>& child,
                                             DeclarativeUI::SShared& registry)
{
    const std::string title = ReadRequired(registry, child, "title", mName);
    const std::string groups = ReadRequired(registry, child, "transfer-to-group", mName);
    const std::string slot = ReadRequired(registry, child, "slot", mName);
    const std::string type = ReadRequired(registry, child, "type", mName);
    std::string mode;
    if (type == "void")
        mode = "SignalAllVoid";
    else if (type == "int")
        mode = "SignalAllInt";
    else if (type == "string")
        mode = "SignalAllString";
    else
        QUENMAR_THROW(mName + ": slot " + title + ": unsupported type " + type);
    auto dispatcher =
        std::make_unique<SignalDispatcher>(mName + kDispatcherSuffix, mode, 0, std::vector<std::string>());
    for (SmartComponent* member : GroupMembers(ReadGroupList(registry, groups)))
        dispatcher->AddTarget(member, member->getName().toStdString(), slot);
    dispatcher->GenerateSlots();
    SignalDispatcher* created = dispatcher.get();
    mDispatchers.push_back(std::move(dispatcher));
    if (type == "void")
        RegisterSlot<>(title, std::function<void()>([created] { created->DispatchToAll<>(); }));
    else if (type == "int")
        RegisterSlot<int>(title,
                          std::function<void(int)>([created](int v) { created->DispatchToAll<int>(v); }));
    else
        RegisterSlot<const std::string&>(
            title, std::function<void(const std::string&)>([created](const std::string& v)
                                                           { created->DispatchToAll<std::string>(v); }));
}

void ModulationManager::CreateCombinedSignal(const rapidxml::xml_node<>& child,
                                             DeclarativeUI::SShared& registry)
{
    const std::string title = ReadRequired(registry, child, "title", mName);
    const std::string groups = ReadRequired(registry, child, "from-group", mName);
    const std::string signal = ReadRequired(registry, child, "signal", mName);
    const std::string type = ReadRequired(registry, child, "type", mName);
    const std::string combine = ReadRequired(registry, child, "combine", mName);
    if (type != "int")
        QUENMAR_THROW(mName + ": signal " + title + ": unsupported type " + type);
    if (combine != "Or" && combine != "And")
        QUENMAR_THROW(mName + ": signal " + title + ": unsupported combine " + combine);
    auto emitted = std::make_unique<boost::signals2::signal<void(int)>>();
    boost::signals2::signal<void(int)>* raw = emitted.get();
    mCombinedSignals[title] = std::move(emitted);
    RegisterSignal<int>(title, raw);
    RegisterSlot<int>(title, std::function<void(int)>([raw](int v) { (*raw)(v); }));
    const std::vector<SmartComponent*> members = GroupMembers(ReadGroupList(registry, groups));
    auto dispatcher = std::make_unique<SignalDispatcher>(mName + kDispatcherSuffix, combine,
                                                         static_cast<std::int32_t>(members.size()),
                                                         std::vector<std::string>());
    dispatcher->AddTarget(this, mName, title);
    dispatcher->GenerateSlots();
    for (std::size_t i = 0; i < members.size(); ++i)
        DeclarativeUI::SignalConnector(*members[i], *dispatcher)
            .Connect(signal, combine + "_" + std::to_string(i));
    mDispatchers.push_back(std::move(dispatcher));
}

} // namespace Quenmar::JuceQuenmarLib
