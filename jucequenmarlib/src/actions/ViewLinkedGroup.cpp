#include "actions/ViewLinkedGroup.h"

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

std::string TextOf(const rapidxml::xml_node<>& element, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = element.first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

ViewLinkedGroup::SuspendModifier ModifierFrom(const std::string& text)
{
    if (text == "alt")
        return ViewLinkedGroup::SuspendModifier::Alt;
    if (text == "ctrlcmd")
        return ViewLinkedGroup::SuspendModifier::CtrlCmd;
    if (text == "shift")
        return ViewLinkedGroup::SuspendModifier::Shift;
    return ViewLinkedGroup::SuspendModifier::None;
}

} // namespace

ViewLinkedGroup::ViewLinkedGroup(const std::string& title,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr)
{
    for (const int id : ids)
        mGroups.emplace_back(id, 0);
    RegisterSlot<int, int>("ChangeGroupValue",
                           std::function<void(int, int)>([this](int position, int group)
                                                         { ChangeGroupValue(position, group); }));
    RegisterSlot<int>("SuspendLinks", std::function<void(int)>([this](int value) { SuspendLinks(value); }));
}

std::unique_ptr<ViewLinkedGroup> ViewLinkedGroup::Create(const rapidxml::xml_node<>& element,
                                                         const std::string& title,
                                                         DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    auto group = std::make_unique<ViewLinkedGroup>(title, registry.GetParamControllerGenerator(), ids);
    const std::string mode = TextOf(element, "mode");
    if (mode == "offset")
        group->SetMode(kOffset);
    else if (mode == "copy")
        group->SetMode(kCopy);
    group->mSuspendModifier = ModifierFrom(TextOf(element, "suspend-link"));
    return group;
}

void ViewLinkedGroup::SetMode(int mode)
{
    mMode = mode;
    if (mode != kOffset)
        return;
    for (const auto& [id, group] : mGroups)
        mOffsets.emplace_back(id, id != -1 ? GetParameterController(id).GetValue() : 0.0f);
}

void ViewLinkedGroup::ChangeGroupValue(int position, int group)
{
    if (position >= 0 && static_cast<std::size_t>(position) < mGroups.size())
        mGroups[static_cast<std::size_t>(position)].second = group;
}

bool ViewLinkedGroup::IsSuspended() const
{
    if (mSuspended)
        return true;
    const juce::ModifierKeys keys = juce::ModifierKeys::currentModifiers;
    switch (mSuspendModifier)
    {
    case SuspendModifier::Alt:
        return keys.isAltDown();
    case SuspendModifier::CtrlCmd:
        return keys.isCtrlDown() || keys.isCommandDown();
    case SuspendModifier::Shift:
        return keys.isShiftDown();
    case SuspendModifier::None:
        break;
    }
    return false;
}

float ViewLinkedGroup::Change(int paramId, float value)
{
    if (mMode != kOffset)
        return value;
    const auto found = std::find_if(mOffsets.begin(), mOffsets.end(),
                                    [paramId](const auto& entry) { return entry.first == paramId; });
    if (found == mOffsets.end() || found->second == value)
        return 0.0f;
    const float change = found->second - value;
    found->second = value;
    return change;
}

void ViewLinkedGroup::UpdateViewFromModel(int paramId)
{
    if (mUpdating || paramId == -1)
        return;
    const auto member = std::find_if(mGroups.begin(), mGroups.end(),
                                     [paramId](const auto& entry) { return entry.first == paramId; });
    if (member == mGroups.end())
        return;
    mUpdating = true;
    const int group = member->second;
    const float change = Change(paramId, GetParameterController(paramId).GetValue());
    if (!IsSuspended() && group != 0)
        for (std::size_t index = 0; index < mGroups.size(); ++index)
        {
            const auto [id, memberGroup] = mGroups[index];
            if (memberGroup != group || id == -1)
                continue;
            DeclarativeUI::IParameterController& target = GetParameterController(id);
            if (mMode != kOffset)
            {
                if (target.GetValue() != change)
                    target.SetValue(change, true);
                continue;
            }
            if (change == 0.0f || id == paramId)
                continue;
            // Kept unclamped: a member pushed against a bound regains its distance on the way back.
            float& position = mOffsets[index].second;
            position -= change;
            target.SetValue(std::clamp(position, 0.0f, 1.0f), true);
        }
    mUpdating = false;
}

} // namespace Quenmar::JuceQuenmarLib
