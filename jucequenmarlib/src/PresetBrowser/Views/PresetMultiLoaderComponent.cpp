#include "PresetBrowser/Views/PresetMultiLoaderComponent.h"

#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "DeclarativeCore/SignalConnector.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/PresetLoaderComponent.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "Undo/IUndoSystem.h"
#include "log/CLog.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kCategory = "gui";
constexpr const char* kChangedSignal = "ComponentChanged";
constexpr const char* kChosenSlot = "presetchanged";
constexpr const char* kFactoryPack = "Factory";
constexpr const char* kSavePopupName = "PresetSavePopup";
constexpr int kNoGroup = -1;
/// The characters of the group suffix " (n)" a moved voice's name carries.
constexpr std::size_t kGroupSuffixLength = 4;

using Log = CLog;

std::string Number(int value)
{
    return std::to_string(value);
}

bool IsOn(const ButtonBase* button)
{
    return button != nullptr && button->GetToggleState();
}

/// A group table entry counts unless its on/off button is off.
bool IsEnabledEntry(const PresetMultiLoaderVoice& entry)
{
    return entry.mSingle == nullptr || entry.mSingle->GetToggleState();
}

/// An entry another group can be made current from: used, of another group
/// than the reference one, and enabled.
bool IsEligibleEntry(const PresetMultiLoaderVoice& entry, int reference)
{
    return entry.mGroup != kNoGroup && entry.mGroup != reference && IsEnabledEntry(entry);
}

std::optional<std::size_t> FirstEntryOfGroup(const std::vector<PresetMultiLoaderVoice>& table, int group)
{
    const auto found =
        std::find_if(table.begin(), table.end(),
                     [group](const PresetMultiLoaderVoice& entry) { return entry.mGroup == group; });
    if (group == kNoGroup || found == table.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - table.begin());
}

void SetVisibleIfAny(juce::Component* component, bool visible)
{
    if (component != nullptr)
        component->setVisible(visible);
}

template <class T> T* FindAs(DeclarativeUI::SmartComponent& owner, const std::string& name)
{
    return dynamic_cast<T*>(owner.FindChild(name, true));
}

} // namespace

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& name, PresetManager* manager,
                                                       const PresetMultiLoaderAttributes& attributes,
                                                       int slot)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      PresetMultiLoaderAttributes(attributes), mPresetManager(manager), mSlot(slot)
{
    RegisterSignalsAndSlots();
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(static_cast<IPresetManager::IListener*>(this));
}

PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    // The buttons and labels are detached by the listener base.
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(static_cast<IPresetManager::IListener*>(this));
}

PresetMultiLoaderAttributes PresetMultiLoaderComponent::ReadAttributes(const rapidxml::xml_node<>& node,
                                                                       const DeclarativeUI::SShared& shared,
                                                                       const std::string& name)
{
    PresetMultiLoaderAttributes attributes;
    attributes.mVoiceCount = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "nb-child", &node, nullptr, shared.GetDoubleConstants(), name, static_cast<unsigned int>(INT_MAX)));
    attributes.mSingleType = XMLUtils::ResolveConstants(
        shared, XMLUtils::GetStringAttribute("single-type", &node, nullptr, attributes.mSingleType));
    attributes.mResetPresetName = XMLUtils::ResolveConstants(
        shared, XMLUtils::GetStringAttribute("reset-preset-name", &node, nullptr, ""));
    return attributes;
}

std::unique_ptr<DeclarativeUI::SmartComponent>
PresetMultiLoaderComponent::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    auto loader = std::make_unique<PresetMultiLoaderComponent>(
        name, dynamic_cast<PresetManager*>(shared.GetPresetManager()), ReadAttributes(node, shared, name),
        static_cast<int>(shared.GetSlotIndex()));
    loader->mRegistry = &shared;
    return loader;
}

void PresetMultiLoaderComponent::RegisterSignalsAndSlots()
{
    RegisterSignal<int, int>("Children_State_Changed", &mChildrenStateChanged);
    RegisterSignal<const std::string&>("CurrentGroupChanged_PresetName", &mCurrentGroupName);
    RegisterSignal<const std::string&>("CurrentGroupChanged_Id", &mCurrentGroupId);
    RegisterSignal<int>("SingleWasReset", &mSingleWasReset);

    using Text = std::function<void(const std::string&)>;
    RegisterSlot<const std::string&>(kChosenSlot,
                                     Text([this](const std::string& loader) { OnPresetChosen(loader); }));
    RegisterSlot<int>("presetmodified",
                      std::function<void(int)>(
                          [this](int part)
                          {
                              if (mPresetManager == nullptr)
                                  return;
                              mPresetManager->NotifyPresetEdited(static_cast<unsigned>(part));
                              OnPartModified(part);
                          }));
    RegisterSlot<const std::string&>("EditPreviousGroup",
                                     Text([this](const std::string&) { SelectPreviousGroup(); }));
    RegisterSlot<const std::string&>("EditNextGroup",
                                     Text([this](const std::string&) { SelectNextGroup(); }));
    RegisterSlot<const std::string&, int>("SetSingleName", std::function<void(const std::string&, int)>(
                                                               [this](const std::string& name, int voice)
                                                               { SetSingleName(name, voice); }));
}

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    if (!mVoices.empty())
        return;
    for (int number = 1; number <= mVoiceCount; ++number)
        mVoices.push_back(BuildVoice(number));
}

PresetMultiLoaderVoice PresetMultiLoaderComponent::BuildVoice(int number)
{
    const std::string suffix = Number(number);
    PresetMultiLoaderVoice voice;
    voice.mIndex = number - 1;
    voice.mNext = FindAs<ButtonBase>(*this, kNextPrefix + suffix);
    voice.mPrevious = FindAs<ButtonBase>(*this, kPreviousPrefix + suffix);
    voice.mSave = FindAs<ButtonBase>(*this, kSavePrefix + suffix);
    voice.mReset = FindAs<ButtonBase>(*this, kResetPrefix + suffix);
    voice.mSingle = FindAs<ButtonBase>(*this, kSinglePrefix + suffix);
    voice.mGroupLabel = FindChild(kGroupPrefix + suffix, true);
    for (DeclarativeUI::SmartComponent* child :
         {static_cast<DeclarativeUI::SmartComponent*>(voice.mNext),
          static_cast<DeclarativeUI::SmartComponent*>(voice.mPrevious),
          static_cast<DeclarativeUI::SmartComponent*>(voice.mSave),
          static_cast<DeclarativeUI::SmartComponent*>(voice.mReset),
          static_cast<DeclarativeUI::SmartComponent*>(voice.mSingle), voice.mGroupLabel})
        if (child != nullptr)
            child->AddListener(this);
    voice.mLoader = FindAs<PresetLoaderComponent>(*this, kLoaderPrefix + suffix);
    if (voice.mLoader == nullptr)
        QUENMAR_THROW("The PresetLoaderComponent has not been defined - " + std::string(kLoaderPrefix) +
                      suffix);
    voice.mLoader->GetMenu().SetShowFilterSection(false);
    voice.mLoader->CreateSignal(kChangedSignal);
    if (!DeclarativeUI::SignalConnector(*voice.mLoader, *this).Connect(kChangedSignal, kChosenSlot))
        QUENMAR_THROW("Cannot connect signal " + std::string(kChangedSignal) +
                      " from PresetLoaderComponent to slot " + kChosenSlot +
                      " from PresetMultiLoaderComponent");
    return voice;
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded()
{
    if (const DeclarativeUI::SShared* shared =
            GetSharedRegistry() != nullptr ? GetSharedRegistry() : mRegistry)
    {
        mSavePopup = shared->GetRequiredComponentAs<PresetSavePopup>(kSavePopupName, "", "");
        const bool resets =
            std::any_of(mVoices.begin(), mVoices.end(),
                        [](const PresetMultiLoaderVoice& voice) { return voice.mReset != nullptr; });
        if (resets)
            mMessagePopup = shared->GetRequiredComponentAs<MessagePopup>(
                "MessagePopup", "PresetMultiLoaderComponent", "Required if you have Reset buttons.");
    }
    CurrentPresetChanged();
}

void PresetMultiLoaderComponent::PresetManagerChanged()
{
    Log::GetInstance().Log(kCategory, LogLevel::Notice,
                           "PresetMultiLoaderComponent : the preset manager has changed ");
    CurrentPresetChanged();
}

void PresetMultiLoaderComponent::PartPresetChanged(const PresetDataId&, unsigned part, int child)
{
    if (static_cast<int>(part) == mSlot && child != kNoGroup)
        OnPartModified(child);
}

const PresetDataId& PresetMultiLoaderComponent::GetComponentPreset() const
{
    const PresetData& current = mPresetManager->GetCurrentPreset();
    if (mSlot > 0 && static_cast<std::size_t>(mSlot) <= current.mChildren.size())
        return current.mChildren[static_cast<std::size_t>(mSlot) - 1];
    return current.mId;
}

std::vector<PresetDataId>* PresetMultiLoaderComponent::GetChildren() const
{
    PresetData& current = mPresetManager->GetCurrentPreset();
    if (mSlot > 0 && static_cast<std::size_t>(mSlot) <= current.mChildGroups.size())
        return &current.mChildGroups[static_cast<std::size_t>(mSlot) - 1];
    return &current.mChildren;
}

void PresetMultiLoaderComponent::CurrentPresetChanged()
{
    if (mPresetManager == nullptr)
        return;
    const PresetDataId& preset = GetComponentPreset();
    Log::GetInstance().Log(kCategory, LogLevel::Notice,
                           "PresetMultiLoaderComponent : the current preset has changed ",
                           preset.ToDebugString());
    const std::vector<PresetDataId>& children = *GetChildren();
    const bool editable = !children.empty();
    for (PresetMultiLoaderVoice& voice : mVoices)
    {
        const auto index = static_cast<std::size_t>(voice.mIndex);
        voice.mPreset = index < children.size() ? children[index] : preset;
        ShowOnLoader(voice, voice.mPreset);
        voice.mLoader->setEnabled(editable);
        for (juce::Component* child :
             {static_cast<juce::Component*>(voice.mNext), static_cast<juce::Component*>(voice.mPrevious),
              static_cast<juce::Component*>(voice.mReset), static_cast<juce::Component*>(voice.mSave),
              static_cast<juce::Component*>(voice.mGroupLabel)})
            SetVisibleIfAny(child, editable);
    }
    RebuildGroups();
    SendVoiceStates();
}

void PresetMultiLoaderComponent::ShowOnLoader(PresetMultiLoaderVoice& voice, const PresetDataId& id)
{
    voice.mLoader->SetPreset(id, false);
}

void PresetMultiLoaderComponent::SetLabelGroup(PresetMultiLoaderVoice& voice)
{
    if (voice.mGroupLabel == nullptr)
        return;
    voice.mGroupLabel->SetText(Number(voice.mGroup + 1));
    voice.mGroupLabel->repaint();
}

void PresetMultiLoaderComponent::RebuildGroups()
{
    mCurrentGroup = kNoGroup;
    const bool single = GetComponentPreset().mMode == PresetDataId::eMode_Single;
    // One entry per group, in voice order: a labelled voice joins the group of
    // the first equal name, so that the groups are numbered without gaps.
    std::vector<std::string> names;
    for (PresetMultiLoaderVoice& voice : mVoices)
    {
        if (single)
            voice.mGroup = 0;
        else
        {
            const auto same = std::find(names.begin(), names.end(), voice.mPreset.mName);
            if (voice.mGroupLabel != nullptr && same != names.end())
                voice.mGroup = static_cast<int>(same - names.begin());
            else
            {
                voice.mGroup = static_cast<int>(names.size());
                names.push_back(voice.mPreset.mName);
            }
        }
        SetLabelGroup(voice);
    }
    if (!mVoices.empty())
        mCurrentGroup = mVoices.front().mGroup;
}

std::string PresetMultiLoaderComponent::CurrentGroupName() const
{
    for (const PresetMultiLoaderVoice& voice : mVoices)
        if (voice.mGroup == mCurrentGroup)
            return voice.mPreset.mName + mPresetManager->GetEditedMark();
    return {};
}

void PresetMultiLoaderComponent::SendVoiceStates()
{
    Log::GetInstance().Log(kCategory, LogLevel::Notice,
                           "PresetMultiLoaderComponent : send single state changed ");
    const bool multi = GetComponentPreset().mMode != PresetDataId::eMode_Single;
    for (const PresetMultiLoaderVoice& voice : mVoices)
        mChildrenStateChanged(voice.mIndex,
                              (multi ? voice.mGroup == mCurrentGroup : voice.mIndex == 0) ? 1 : 0);
    const bool shown =
        std::any_of(mVoices.begin(), mVoices.end(),
                    [this](const PresetMultiLoaderVoice& voice) { return voice.mGroup == mCurrentGroup; });
    if (!shown)
        return;
    mCurrentGroupName(CurrentGroupName());
    mCurrentGroupId(Number(mCurrentGroup + 1));
}

void PresetMultiLoaderComponent::CommitVoicePresets()
{
    std::vector<PresetDataId>& edited = mPresetManager->GetEditedChildList();
    for (std::size_t i = 0; i < mVoices.size() && i < edited.size(); ++i)
        edited[i] = mVoices[i].mPreset;
    mPresetManager->NotifyPresetEdited(static_cast<unsigned>(mPresetManager->GetCurrentPart()));
}

PresetMultiLoaderVoice* PresetMultiLoaderComponent::FindVoice(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mVoices.size())
        return nullptr;
    return &mVoices[static_cast<std::size_t>(index)];
}

void PresetMultiLoaderComponent::OnPresetChosen(const std::string& loaderName)
{
    const auto chosen = std::find_if(mVoices.begin(), mVoices.end(),
                                     [&](const PresetMultiLoaderVoice& voice)
                                     { return voice.mLoader->getName().toStdString() == loaderName; });
    if (chosen == mVoices.end() || mPresetManager == nullptr)
        return;
    const int group = chosen->mGroup;
    // A copy: loading may replace what the loader holds.
    const PresetDataId preset = chosen->mLoader->GetMenu().GetSelectedPreset();
    const int part = chosen->mLoader->GetMenu().GetSelectedPart();
    if (preset.mMode == PresetDataId::eMode_Multi && part == PresetPopupMenu::kFilterPart)
    {
        Log::GetInstance().Log(kCategory, LogLevel::Error,
                               "Cannot copy a complete multi into a part of a multi");
        return;
    }
    IUndoSystem* undo = mPresetManager->GetUndoSystem();
    const bool transaction = undo != nullptr && !undo->IsTransactionOpen();
    if (transaction)
        undo->BeginTransaction("Group " + Number(group + 1) + " Load : " + preset.mName, true);
    for (PresetMultiLoaderVoice& voice : mVoices)
    {
        if (voice.mGroup != group)
            continue;
        mPresetManager->LoadPresetIntoChild(preset, part, static_cast<unsigned>(voice.mIndex));
        ShowOnLoader(voice, preset);
        voice.mPreset = preset;
    }
    CommitVoicePresets();
    SendVoiceStates();
    if (transaction)
        undo->EndTransaction(false);
}

void PresetMultiLoaderComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                         const juce::MouseEvent&)
{
    for (PresetMultiLoaderVoice& voice : mVoices)
    {
        if (component == voice.mSingle)
            OnSingleClicked();
        else if (component == voice.mGroupLabel)
            OnGroupLabelClicked(voice);
        else if (component == voice.mPrevious)
            StepVoice(voice, false);
        else if (component == voice.mNext)
            StepVoice(voice, true);
        else if (component == voice.mSave)
            OnSaveClicked(voice);
        else if (component == voice.mReset)
            OnResetClicked(voice.mIndex);
        else
            continue;
        return;
    }
}

std::vector<PresetMultiLoaderVoice> PresetMultiLoaderComponent::BuildGroupTable() const
{
    std::vector<PresetMultiLoaderVoice> table(mVoices.size());
    for (const PresetMultiLoaderVoice& voice : mVoices)
    {
        if (voice.mGroup < 0 || static_cast<std::size_t>(voice.mGroup) >= table.size())
            continue;
        PresetMultiLoaderVoice& entry = table[static_cast<std::size_t>(voice.mGroup)];
        if (entry.mGroup == kNoGroup)
            entry = voice;
        else if (IsOn(voice.mSingle))
            entry.mSingle = voice.mSingle;
    }
    return table;
}

void PresetMultiLoaderComponent::SetCurrentGroup(int group)
{
    mCurrentGroup = group;
    SendVoiceStates();
}

std::optional<int> PresetMultiLoaderComponent::FindEnabledGroup(int group) const
{
    const std::vector<PresetMultiLoaderVoice> table = BuildGroupTable();
    if (std::any_of(table.begin(), table.end(),
                    [group](const PresetMultiLoaderVoice& entry)
                    { return group != kNoGroup && entry.mGroup == group && IsEnabledEntry(entry); }))
        return group;
    Log::GetInstance().Log(kCategory, LogLevel::Notice,
                           "PresetMultiLoaderComponent : No enabled voice with current group id - we have "
                           "to change the active one's");
    // Every voice left the group: there is nothing to search from, the group stays.
    const std::optional<std::size_t> first = FirstEntryOfGroup(table, group);
    return first ? NextEnabledGroup(table, *first) : std::nullopt;
}

std::optional<int>
PresetMultiLoaderComponent::NextEnabledGroup(const std::vector<PresetMultiLoaderVoice>& table,
                                             std::size_t from)
{
    const int reference = table[from].mGroup;
    const auto eligible = [reference](const PresetMultiLoaderVoice& entry)
    { return IsEligibleEntry(entry, reference); };
    const auto after = table.begin() + static_cast<std::ptrdiff_t>(from) + 1;
    auto found = std::find_if(after, table.end(), eligible);
    if (found == table.end())
    {
        found = std::find_if(table.begin(), std::prev(after), eligible);
        if (found == std::prev(after))
        {
            Log::GetInstance().Log(
                kCategory, LogLevel::Notice,
                "PresetMultiLoaderComponent : No free group - dont change the active one's");
            return std::nullopt;
        }
    }
    return found->mGroup;
}

void PresetMultiLoaderComponent::OnSingleClicked()
{
    // The button has toggled itself already.
    if (const std::optional<int> group = FindEnabledGroup(mCurrentGroup))
        SetCurrentGroup(*group);
}

void PresetMultiLoaderComponent::SelectNextGroup()
{
    const std::vector<PresetMultiLoaderVoice> table = BuildGroupTable();
    const std::optional<std::size_t> first = FirstEntryOfGroup(table, mCurrentGroup);
    if (!first)
        return;
    if (const std::optional<int> group = NextEnabledGroup(table, *first))
        SetCurrentGroup(*group);
}

void PresetMultiLoaderComponent::SelectPreviousGroup()
{
    const std::vector<PresetMultiLoaderVoice> table = BuildGroupTable();
    const auto last = std::find_if(table.rbegin(), table.rend(),
                                   [this](const PresetMultiLoaderVoice& entry)
                                   { return mCurrentGroup != kNoGroup && entry.mGroup == mCurrentGroup; });
    if (last == table.rend())
        return;
    const auto eligible = [this](const PresetMultiLoaderVoice& entry)
    { return IsEligibleEntry(entry, mCurrentGroup); };
    // Towards the start first, then round from the end down to the entry.
    auto found = std::find_if(std::next(last), table.rend(), eligible);
    if (found == table.rend())
        found = std::find_if(table.rbegin(), last, eligible);
    if (found != table.rend() && found != last)
        SetCurrentGroup(found->mGroup);
}

juce::PopupMenu PresetMultiLoaderComponent::BuildGroupMenu() const
{
    const std::vector<PresetMultiLoaderVoice> table = BuildGroupTable();
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    std::optional<int> firstFree;
    for (std::size_t j = 0; j < table.size(); ++j)
    {
        const int id = static_cast<int>(j) + 1;
        if (table[j].mGroup == kNoGroup)
        {
            if (!firstFree)
                firstFree = id;
            continue;
        }
        menu.addItem(id, "G" + Number(id) + ": " + table[j].mPreset.mName);
    }
    menu.addSeparator();
    // Without a free group the item stays, disabled, under an id that names no group.
    menu.addItem(firstFree.value_or(static_cast<int>(table.size()) + 1), "Create New group",
                 firstFree.has_value());
    return menu;
}

void PresetMultiLoaderComponent::OnGroupLabelClicked(PresetMultiLoaderVoice& voice)
{
    const juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    const int index = voice.mIndex;
    BuildGroupMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(voice.mGroupLabel),
                                   [self, index](int result)
                                   {
                                       if (self != nullptr)
                                           self->AssignVoiceToGroup(index, result - 1);
                                   });
}

void PresetMultiLoaderComponent::AssignVoiceToGroup(int voiceIndex, int group)
{
    PresetMultiLoaderVoice* voice = FindVoice(voiceIndex);
    if (voice == nullptr)
        return;
    const bool validGroup = group >= 0 && static_cast<std::size_t>(group) < mVoices.size();
    IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    if (validGroup && undo != nullptr)
    {
        const int former = voice->mGroup;
        // The history may outlive the widget: its steps then do nothing.
        const juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
        const auto assign = [self, voiceIndex](int target)
        {
            if (self == nullptr)
                return false;
            self->AssignVoiceToGroup(voiceIndex, target);
            return true;
        };
        undo->AddLambdaChange([assign, group] { return assign(group); },
                              [assign, former] { return assign(former); },
                              "Assign Voice " + Number(voiceIndex + 1) + " to Group : " + Number(former + 1) +
                                  " --> " + Number(group + 1));
    }
    if (!validGroup)
        return;
    const std::vector<PresetMultiLoaderVoice> table = BuildGroupTable();
    const PresetMultiLoaderVoice& target = table[static_cast<std::size_t>(group)];
    Log::GetInstance().Log(kCategory, LogLevel::Notice, "Assign Voice to group ", target.mGroup,
                           " not yet assigned");
    voice->mGroup = group;
    SetLabelGroup(*voice);
    if (target.mGroup == kNoGroup)
    {
        const bool shared =
            std::any_of(mVoices.begin(), mVoices.end(),
                        [&](const PresetMultiLoaderVoice& other)
                        { return other.mPreset.mName == voice->mPreset.mName && other.mGroup != group; });
        if (!shared)
            return;
        std::string name = voice->mPreset.mName;
        if (voice->mNameSuffixed)
            name = name.size() < kGroupSuffixLength ? name : name.substr(0, name.size() - kGroupSuffixLength);
        name += " (" + Number(group) + ")";
        voice->mNameSuffixed = true;
        Log::GetInstance().Log(kCategory, LogLevel::Notice, "Update Preset Name on voice ", voiceIndex,
                               " to ", name);
        voice->mPreset.mName = name;
        ShowOnLoader(*voice, voice->mPreset);
        CommitVoicePresets();
        return;
    }
    Log::GetInstance().Log(kCategory, LogLevel::Notice, "Copy voice ", target.mIndex, " to ", voiceIndex,
                           " onto group ", target.mGroup);
    ShowOnLoader(*voice, target.mPreset);
    voice->mPreset = target.mPreset;
    CommitVoicePresets();
    SendVoiceStates();
    mPresetManager->CopyChildParameters(target.mIndex, voiceIndex);
}

void PresetMultiLoaderComponent::SetSingleName(const std::string& name, int voiceIndex)
{
    const PresetMultiLoaderVoice* renamed = FindVoice(voiceIndex);
    if (renamed == nullptr || mPresetManager == nullptr)
        return;
    const int group = renamed->mGroup;
    IUndoSystem* undo = mPresetManager->GetUndoSystem();
    const juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    for (PresetMultiLoaderVoice& voice : mVoices)
    {
        if (voice.mGroup != group)
            continue;
        const std::string former = voice.mLoader->GetMenu().GetSelectedPreset().mName;
        if (undo != nullptr && !undo->IsPerformingUndoRedo() && former != name)
        {
            const auto rename = [self, voiceIndex](const std::string& text)
            {
                if (self == nullptr)
                    return false;
                self->SetSingleName(text, voiceIndex);
                return true;
            };
            undo->AddLambdaChange(
                [rename, name] { return rename(name); }, [rename, former] { return rename(former); },
                "Single " + Number(voiceIndex + 1) + " rename : " + former + " --> " + name);
        }
        PresetDataId source;
        source.mName = name;
        mPresetManager->SetChildPresetName(source, static_cast<unsigned>(mSlot),
                                           static_cast<unsigned>(voice.mIndex));
        const std::vector<PresetDataId>& children = *GetChildren();
        if (static_cast<std::size_t>(voice.mIndex) < children.size())
        {
            // The voice holds the new name too: every later commit writes the
            // voices' presets back, and would bring the old name back.
            voice.mPreset = children[static_cast<std::size_t>(voice.mIndex)];
            ShowOnLoader(voice, voice.mPreset);
            voice.mLoader->RefreshModifiedMark();
        }
    }
}

void PresetMultiLoaderComponent::StepVoice(PresetMultiLoaderVoice& voice, bool next)
{
    PresetPopupMenu& menu = voice.mLoader->GetMenu();
    if (menu.GetItemTable().empty())
        menu.RebuildItems(PresetPopupMenu::eKindPacks);
    const std::vector<PresetPopupMenu::Item>& items = menu.GetItemTable();
    const PresetDataId selected = menu.GetSelectedPreset();
    // A single loader showing a multi steps from its first part back and its last part on.
    const bool wholeParts =
        menu.GetMode() == PresetPopupMenu::eModeSingle && selected.mMode == PresetDataId::eMode_Multi;
    const int countedPart =
        next ? static_cast<int>(GetSlotCount(static_cast<unsigned>(selected.mInstrumentId))) - 1 : 0;
    const auto found =
        std::find_if(items.begin(), items.end(),
                     [&](const PresetPopupMenu::Item& item)
                     { return item.mId == selected && (!wholeParts || item.mPart == countedPart); });
    if (found == items.end() || (next ? std::next(found) == items.end() : found == items.begin()))
        return;
    const PresetDataId target = (next ? std::next(found) : std::prev(found))->mId;
    menu.SetSelectedPreset(target, 0);
    ShowOnLoader(voice, target);
    OnPresetChosen(voice.mLoader->getName().toStdString());
}

void PresetMultiLoaderComponent::OnSaveClicked(const PresetMultiLoaderVoice& voice)
{
    mVoiceBeingSaved = voice.mIndex;
    if (mSavePopup == nullptr)
        return;
    mSavePopup->Open(PresetDataId(voice.mLoader->GetMenu().GetSelectedPreset()), this, voice.mIndex + 1);
    mSavePopup->Show();
}

void PresetMultiLoaderComponent::OnResetClicked(int voice)
{

    if (mMessagePopup == nullptr)
    {
        // A click is no place for an exception: the host would go down with it.
        Log::GetInstance().Log(
            kCategory, LogLevel::Error,
            "PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset "
            "buttons)");
        return;
    }
    AskOkCancel(
        mMessagePopup, *this, "Reset", "Are you sure you want to reset this " + mSingleType + "?",
        [this, voice]
        {
            ResetVoice(voice);
            return true;
        },
        IMessagePopup::kInfo, "Reset");
}

void PresetMultiLoaderComponent::ResetVoice(int voiceIndex)
{
    PresetMultiLoaderVoice* voice = FindVoice(voiceIndex);
    if (voice == nullptr || mPresetManager == nullptr)
        return;
    voice->mLoader->GetMenu().SetSelectedPreset(PresetDataId(), voice->mLoader->GetMenu().GetSelectedPart());
    ShowOnLoader(*voice, PresetDataId());
    const auto child = static_cast<unsigned>(voiceIndex);
    if (!mResetPresetName.empty())
    {
        PresetDataId id;
        id.mName = mResetPresetName;
        id.mPack = kFactoryPack;
        id.mIsFactory = true;
        id.mInstrumentId = voice->mPreset.mInstrumentId;
        mPresetManager->LoadPresetIntoChild(id, 0, child);
        const std::vector<PresetDataId>& children = *GetChildren();
        if (child < children.size())
        {
            ShowOnLoader(*voice, children[child]);
            voice->mPreset = children[child];
        }
    }
    else
    {
        const int part = mPresetManager->GetCurrentPart();
        mPresetManager->SetPresetLoading(true, part);
        mPresetManager->RequirePresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager->GetPresetParamWrapper();
        wrapper.BeginChildCopy();
        // A parameter absent from a preset takes its default value.
        PresetData defaults;
        for (const IPresetParamWrapper::ParamId id :
             wrapper.GetParamIdsOfChild(voiceIndex, static_cast<unsigned>(part)))
            wrapper.ApplyParamValue(defaults, id, 0);
        mPresetManager->SetPresetLoading(false, part);
    }
    mSingleWasReset(voiceIndex);
    CommitVoicePresets();
    SendVoiceStates();
}

void PresetMultiLoaderComponent::PopupSaveOk(const PresetDataId& id, bool)
{
    if (mPresetManager == nullptr)
        return;
    const PresetMultiLoaderVoice* voice = FindVoice(mVoiceBeingSaved);
    const PresetDataId source =
        voice != nullptr ? voice->mLoader->GetMenu().GetSelectedPreset() : PresetDataId();
    const int slot = mPresetManager->GetCurrentPart();
    mPresetManager->RequirePresetParamWrapper();
    PresetData data;
    mPresetManager->GetPresetParamWrapper()->CollectChildParams(data, mVoiceBeingSaved,
                                                                static_cast<unsigned>(slot));
    if (slot != 0)
    {
        data.mId.mInstrumentId = kProductInstrumentId;
        data.mChildren.clear();
        data.mChildGroups.clear();
        data.ConvertCorvaneSlotToPluginSingle(static_cast<unsigned>(slot), false);
    }
    data.mId = source;
    data.ConvertPresetChildXToChildY(mVoiceBeingSaved, 0);
    data.mId.mMode = PresetDataId::eMode_Single;
    data.mChildren.clear();
    data.mChildGroups.clear();
    data.mId = id;
    SaveVoicePreset(data);
}

void PresetMultiLoaderComponent::SaveVoicePreset(PresetData& data)
{
    PresetMultiLoaderVoice* voice = FindVoice(mVoiceBeingSaved);
    if (!data.mId.mName.empty() && !data.mId.mPack.empty())
    {
        mPresetManager->RequirePresetParamWrapper();
        mPresetManager->GetPresetParamWrapper()->UpdateInstrumentVersions(data);
        mPresetManager->SavePresetFileAndUpdatePresetList(data, 0, false, true);
        if (voice != nullptr)
        {
            voice->mLoader->GetMenu().SetSelectedPreset(data.mId,
                                                        voice->mLoader->GetMenu().GetSelectedPart());
            ShowOnLoader(*voice, data.mId);
            OnPresetChosen(voice->mLoader->getName().toStdString());
        }
    }
    CurrentPresetChanged();
}

void PresetMultiLoaderComponent::OnPartModified(int voiceIndex)
{
    PresetMultiLoaderVoice* voice = FindVoice(voiceIndex);
    if (voice == nullptr || mPresetManager == nullptr)
        return;
    const std::string mark = mPresetManager->GetEditedMark();
    const std::string text = voice->mLoader->GetText();
    const bool marked = !text.empty() && mark.size() == 1 && text.back() == mark.front();
    for (PresetMultiLoaderVoice& each : mVoices)
        if (&each == voice || each.mGroup == voice->mGroup)
            each.mLoader->RefreshModifiedMark();
    if (!marked && voice->mGroup == mCurrentGroup)
        mCurrentGroupName(voice->mPreset.mName + mark);
}

} // namespace Quenmar::JuceQuenmarLib
