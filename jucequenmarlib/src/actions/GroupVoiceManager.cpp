#include "actions/GroupVoiceManager.h"

#include <algorithm>
#include <limits>
#include <set>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kParametersCategory = "parameters";
constexpr const char* kVoiceCountAttribute = "nb-voices";
constexpr const char* kGroupPrefixAttribute = "group-prefix";
constexpr const char* kParamAttribute = "param";
constexpr const char* kChildrenTag = "children";
constexpr const char* kGroupAttribute = "group_component";
// Where the voice look-up errors say they come from: the reader of the
// "children" nodes inside the creator.
constexpr const char* kChildReaderLocation = "Quenmar::JuceQuenmarLib::GroupVoiceManager::Create::ReadVoice";
constexpr const char* kEditAttribute = "edit_component";
constexpr const char* kListenerSuffix = "_Listener";

} // namespace

GroupVoiceManager::GroupVoiceManager(const std::string& title, int voiceCount, GroupCopier copier,
                                     DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : ISmartComponentListener(title + kListenerSuffix), IViewControlled(generator, paramId, nullptr),
      mCopier(std::move(copier)), mVoiceCount(voiceCount)
{
    RegisterSignal<int>(kEditedGroupSignal, &mEditedGroupChanged);
    RegisterSlot<>(kEditGroupSlot, std::function<void()>([this] { onAllGUILoaded(); }));
}

GroupVoiceManager::~GroupVoiceManager()
{
    EndConnections();
    *mAlive = false;
    for (const Voice& voice : mVoices)
    {
        voice.mButton->RemoveListener(this);
        voice.mCombobox->RemoveListener(this);
    }
}

std::unique_ptr<GroupVoiceManager> GroupVoiceManager::Create(const Node& element, const std::string& title,
                                                             GroupCopier copier,
                                                             DeclarativeUI::SShared& registry)
{
    const int voiceCount = XMLUtils::GetRequiredAttributeWithMax<int>(kVoiceCountAttribute, &element, nullptr,
                                                                      registry.GetDoubleConstants(), "",
                                                                      std::numeric_limits<int>::max());
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    const int paramId = binding.MainOrFirstId();
    auto manager = std::make_unique<GroupVoiceManager>(title, voiceCount, std::move(copier),
                                                       registry.GetParamControllerGenerator(), paramId);
    manager->SetGroupPrefix(XMLUtils::GetStringAttribute(kGroupPrefixAttribute, &element, nullptr, "G"));
    GroupVoiceManager* created = manager.get();
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, kChildrenTag,
        [&registry, &title, &created](const Node& child)
        {
            const std::string groupName =
                XMLUtils::GetRequiredAttribute(registry, kGroupAttribute, &child, nullptr, "");
            const auto group = registry.GetComponents().find(groupName);
            if (group == registry.GetComponents().end())
                throw CException("Child component " + groupName + " not found for GroupVoiceManager " + title,
                                 kChildReaderLocation, __LINE__);
            auto* combobox = dynamic_cast<Combobox*>(group->second);
            if (combobox == nullptr)
                throw CException("Child component " + groupName +
                                     " should be a combobox for GroupVoiceManager " + title,
                                 kChildReaderLocation, __LINE__);
            const std::string editName =
                XMLUtils::GetRequiredAttribute(registry, kEditAttribute, &child, nullptr, "");
            const auto edit = registry.GetComponents().find(editName);
            if (edit == registry.GetComponents().end())
                throw CException("Child component " + editName + " not found for GroupVoiceManager " + title,
                                 kChildReaderLocation, __LINE__);
            auto* button = dynamic_cast<ButtonBase*>(edit->second);
            if (button == nullptr)
                throw CException("Child component " + editName +
                                     " should be a button for GroupVoiceManager " + title,
                                 kChildReaderLocation, __LINE__);
            created->AddVoice(combobox, button);
        },
        0);
    return manager;
}

void GroupVoiceManager::AddVoice(Combobox* combobox, ButtonBase* button)
{
    // A voice always has both: the creator checked them, and a voice without
    // one could not be drawn or read.
    if (combobox == nullptr || button == nullptr)
        QUENMAR_THROW("GroupVoiceManager " + GetListenerName() + ": a voice needs a combobox and a button");
    button->AddListener(this);
    combobox->AddListener(this);
    mVoices.push_back(Voice{static_cast<int>(mVoices.size()), button, combobox});
    if (static_cast<int>(mVoices.size()) > mVoiceCount)
        QUENMAR_THROW("Too many children [" + std::to_string(mVoices.size()) + "] for component " +
                      GetListenerName() + "[Max=" + std::to_string(mVoiceCount) + "]");
}

int GroupVoiceManager::GetVoiceGroupIdx(int voice)
{
    if (voice < 0 || voice >= mVoiceCount || static_cast<std::size_t>(voice) >= mVoices.size())
    {
        QUENMAR_LOG_LOCATED(kParametersCategory, LogLevel::Error,
                            "GroupVoiceManager : Invalid Voice Idx : ", voice);
        return 0;
    }
    Combobox& combobox = *mVoices[static_cast<std::size_t>(voice)].mCombobox;
    const int group = combobox.GetParamIdxDisplayed();
    if (group >= 0 && group < mVoiceCount)
        return group;
    QUENMAR_LOG_LOCATED(kParametersCategory, LogLevel::Error,
                        "GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
                        combobox.getName().toStdString(), " : ", group);
    return 0;
}

void GroupVoiceManager::GroupChanged()
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "GroupVoiceManager : GroupChanged ");
    for (std::size_t index = 0; index < mVoices.size(); ++index)
        mVoices[index].mButton->SetToggleState(GetVoiceGroupIdx(static_cast<int>(index)) == mEditedGroup);
    mEditedGroupChanged(mEditedGroup);
}

void GroupVoiceManager::onAllGUILoaded()
{
    if (!mVoices.empty())
        mEditedGroup = GetVoiceGroupIdx(0);
    GroupChanged();
}

void GroupVoiceManager::UpdateViewFromModel(int /*paramId*/)
{
    const int index = ActionSupport::DiscreteIndexOf(*this);
    if (index == mEditedGroup)
        return;
    mEditedGroup = index;
    GroupChanged();
}

void GroupVoiceManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    for (std::size_t index = 0; index < mVoices.size(); ++index)
    {
        const Voice& voice = mVoices[index];
        if (component == voice.mButton)
        {
            mEditedGroup = GetVoiceGroupIdx(static_cast<int>(index));
            GroupChanged();
            return;
        }
        if (component == voice.mCombobox)
        {
            ShowAssignMenu(static_cast<int>(index));
            return;
        }
    }
}

void GroupVoiceManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (const Voice& voice : mVoices)
    {
        if (voice.mButton != component)
            voice.mButton->RemoveListener(this);
        if (voice.mCombobox != component)
            voice.mCombobox->RemoveListener(this);
    }
    mVoices.clear();
}

std::vector<int> GroupVoiceManager::GroupsInUse()
{
    std::set<int> groups;
    for (std::size_t index = 0; index < mVoices.size(); ++index)
        groups.insert(GetVoiceGroupIdx(static_cast<int>(index)));
    return {groups.begin(), groups.end()};
}

juce::PopupMenu GroupVoiceManager::BuildAssignMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader(kMenuHeader);
    const std::vector<int> groups = GroupsInUse();
    for (const int group : groups)
        menu.addItem(group + 1, juce::String::fromUTF8((mGroupPrefix + std::to_string(group + 1)).c_str()),
                     true, false);
    if (static_cast<int>(groups.size()) != mVoiceCount)
    {
        menu.addSeparator();
        menu.addItem(mVoiceCount + 1, kNewGroupItem);
    }
    return menu;
}

void GroupVoiceManager::ShowAssignMenu(int voice)
{
    // Shown without a nested loop: the answer comes later on the message
    // thread and is dropped when the manager or the box has gone meanwhile.
    Combobox* combobox = mVoices[static_cast<std::size_t>(voice)].mCombobox;
    const juce::Component::SafePointer<juce::Component> box(combobox);
    const std::weak_ptr<bool> alive = mAlive;
    mMenuOpen = true;
    BuildAssignMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(combobox),
                                    [this, alive, box, voice](int result)
                                    {
                                        if (alive.expired() || box == nullptr)
                                            return;
                                        mMenuOpen = false;
                                        HandleAssignResult(voice, result);
                                    });
}

void GroupVoiceManager::HandleAssignResult(int voice, int result)
{
    if (voice < 0 || static_cast<std::size_t>(voice) >= mVoices.size())
        return;
    int chosen = result - 1;
    if (result == mVoiceCount + 1)
    {
        const std::vector<int> used = GroupsInUse();
        int fresh = 0;
        while (std::find(used.begin(), used.end(), fresh) != used.end())
            ++fresh;
        QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "Assign Voice ", voice, " to NEW group ", fresh);
        if (mCopier)
            mCopier(mEditedGroup, fresh);
        else
            QUENMAR_LOG(kGuiCategory, LogLevel::Warning,
                        "GroupVoiceManager : no preset manager to copy group ", mEditedGroup, " into group ",
                        fresh);
        chosen = fresh;
    }
    else
        QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "Assign Voice ", voice, " to group ", chosen);
    if (chosen < 0)
        return;
    mVoices[static_cast<std::size_t>(voice)].mCombobox->SwitchToIdx(chosen);
    mEditedGroup = chosen;
    GroupChanged();
}

} // namespace Quenmar::JuceQuenmarLib
