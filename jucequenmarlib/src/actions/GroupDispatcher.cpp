#include "actions/GroupDispatcher.h"

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr std::array<juce::uint32, GroupDispatcher::kGroupCount> kColours = {
    0xff5e5e62, 0xff28c897, 0xffec9cf9, 0xff46c6f5, 0xffff9187};
constexpr juce::uint32 kEditColour = 0xffffffff;
constexpr float kGroupedSize = -1.0f;
constexpr float kUngroupedSize = 2.0f;

juce::Colour ColourOf(int group)
{
    return juce::Colour(kColours[static_cast<std::size_t>(group)]);
}

bool IsGroup(int group)
{
    return group >= 0 && group < GroupDispatcher::kGroupCount;
}

std::vector<int> IdsOf(const std::vector<GroupDispatcher::Node>& nodes)
{
    std::vector<int> ids;
    for (const auto& node : nodes)
        ids.push_back(node.paramId);
    return ids;
}

} // namespace

GroupDispatcher::GroupDispatcher(const std::string& title,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 std::vector<Node> nodes)
    : ISmartComponentListener(title), IViewControlled(generator, IdsOf(nodes), nullptr),
      mNodes(std::move(nodes))
{
    for (const Node& node : mNodes)
    {
        // Groups beyond the four have no colour and no count.
        if (GetParameterController(node.paramId).GetNbValues() > kGroupCount)
            QUENMAR_THROW("[Group Dispatcher] " + title + " : a node parameter has more than " +
                          std::to_string(kGroupCount) + " values");
        for (SmartComponent* marker : node.markers)
            marker->AddListener(this);
    }
    RegisterSignal<int, int>("GroupChanged", &mGroupChanged);
    RegisterSignal<int>("SelectGroup", &mSelectGroup);
    RegisterSignal<int>("GroupIsEmpty", &mGroupIsEmpty);
    RegisterSignal<int>("GroupIsNonEmpty", &mGroupIsNonEmpty);
    RegisterSlot<int>("CurrentGroupNumberChanged",
                      std::function<void(int)>([this](int g) { SetCurrentGroup(g); }));
    RegisterSlot<>("ClearGroup", std::function<void()>([this] { ClearGroup(mCurrentGroup); }));
    RegisterSlot<int>("ClearGroupInt", std::function<void(int)>([this](int g) { ClearGroup(g); }));
    RegisterSlot<int>("EditModeChanged", std::function<void(int)>([this](int m) { SetEditMode(m); }));
    RegisterSlot<int>("RefreshGroup", std::function<void(int)>(
                                          [this](int index)
                                          {
                                              if (index >= 0 && index < static_cast<int>(mNodes.size()))
                                                  mGroupChanged(index,
                                                                GroupOf(static_cast<std::size_t>(index)));
                                          }));
    RegisterSlot<>("RefreshEmptyness", std::function<void()>([this] { RefreshEmptiness(); }));
}

GroupDispatcher::~GroupDispatcher()
{
    for (const Node& node : mNodes)
        for (SmartComponent* marker : node.markers)
            marker->RemoveListener(this);
}

std::unique_ptr<GroupDispatcher> GroupDispatcher::Create(const rapidxml::xml_node<>& element,
                                                         const std::string& title,
                                                         DeclarativeUI::SShared& registry)
{
    std::vector<Node> nodes;
    for (const auto* child = element.first_node("node"); child != nullptr;
         child = child->next_sibling("node"))
    {
        std::string name;
        ActionSupport::ReadResolved(registry, "name", *child, name);
        const DeclarativeUI::ParametersAttributes binding =
            DeclarativeUI::ParametersAttributes::Parse(*child, title, registry, "param");
        Node node;
        node.paramId = binding.MainOrFirstId();
        if (node.paramId == -1)
            QUENMAR_THROW("[Group Dispatcher] " + title + " : The node " + name +
                          " does not have a parameter ");
        for (const auto* marker = child->first_node("component"); marker != nullptr;
             marker = marker->next_sibling("component"))
        {
            std::string markerName;
            ActionSupport::ReadResolved(registry, "name", *marker, markerName);
            SmartComponent* component = ActionSupport::FindComponent(registry, markerName);
            if (component == nullptr)
                QUENMAR_THROW("[Group Dispatcher] " + title + " : Child component " + markerName +
                              " of node " + name + " does not exist.");
            node.markers.push_back(component);
        }
        nodes.push_back(std::move(node));
    }
    return std::make_unique<GroupDispatcher>(title, registry.GetParamControllerGenerator(), std::move(nodes));
}

int GroupDispatcher::GroupOf(std::size_t node) const
{
    return GetParameterController(mNodes[node].paramId).GetDiscreteIndex();
}

void GroupDispatcher::SetGroup(const Node& node, int group)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(node.paramId);
    const int count = controller.GetNbValues();
    controller.SetValue(count > 1 ? static_cast<float>(group) / static_cast<float>(count - 1) : 0.0f, true);
}

juce::Colour GroupDispatcher::UngroupedColour() const
{
    return mEditMode ? juce::Colour(kEditColour) : ColourOf(0);
}

void GroupDispatcher::ShowMarker(SmartComponent& marker, juce::Colour colour, float size) const
{
    StrokeDrawable& stroke = marker.GetBorderPart();
    if (stroke.GetColour() != colour)
        stroke.SetColour(colour);
    if (stroke.GetScaledThickness() != size)
        stroke.SetThickness(size);
    marker.repaint();
}

void GroupDispatcher::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    for (std::size_t index = 0; index < mNodes.size(); ++index)
        for (SmartComponent* marker : mNodes[index].markers)
        {
            if (marker->getName() != component->getName())
                continue;
            const int old = GroupOf(index);
            SetGroup(mNodes[index], old != mCurrentGroup ? mCurrentGroup : 0);
            const int now = GroupOf(index);
            if (IsGroup(now) && mCounts[static_cast<std::size_t>(now)]++ == 0)
                mGroupIsNonEmpty(now);
            if (old >= 1 && old < kGroupCount && mCounts[static_cast<std::size_t>(old)]-- == 1)
                mGroupIsEmpty(old);
            return;
        }
}

void GroupDispatcher::UpdateViewFromModel(int paramId)
{
    for (std::size_t index = 0; index < mNodes.size(); ++index)
    {
        if (mNodes[index].paramId != paramId)
            continue;
        const int group = GroupOf(index);
        for (SmartComponent* marker : mNodes[index].markers)
        {
            if (group != 0 && IsGroup(group))
                ShowMarker(*marker, ColourOf(group), kGroupedSize);
            else
                ShowMarker(*marker, UngroupedColour(), kUngroupedSize);
        }
        mGroupChanged(static_cast<int>(index), group);
        RefreshEmptiness();
        return;
    }
}

void GroupDispatcher::RefreshAll()
{
    for (std::size_t index = 0; index < mNodes.size(); ++index)
        for (SmartComponent* marker : mNodes[index].markers)
        {
            marker->setEnabled(mEditMode);
            marker->setInterceptsMouseClicks(mEditMode, !mEditMode);
            if (GroupOf(index) == 0)
                ShowMarker(*marker, UngroupedColour(), kUngroupedSize);
            else
                ShowMarker(*marker, marker->GetBorderPart().GetColour(), kGroupedSize);
        }
}

void GroupDispatcher::SetCurrentGroup(int group)
{
    if (!IsGroup(group))
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[Group Dispatcher] no group ", group);
        return;
    }
    mCurrentGroup = group;
    RefreshAll();
}

void GroupDispatcher::SetEditMode(int mode)
{
    mEditMode = mode != 0;
    if (!mEditMode)
        RefreshAll();
}

void GroupDispatcher::ClearGroup(int group)
{
    if (!IsGroup(group))
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "[Group Dispatcher] no group ", group);
        return;
    }
    for (std::size_t index = 0; index < mNodes.size(); ++index)
        if (GroupOf(index) == group)
            GetParameterController(mNodes[index].paramId).SetValue(0.0f, true);
    mCounts[static_cast<std::size_t>(group)] = 0;
    mGroupIsEmpty(group);
    mSelectGroup(0);
}

void GroupDispatcher::RefreshEmptiness()
{
    mCounts.fill(0);
    for (std::size_t index = 0; index < mNodes.size(); ++index)
        if (const int group = GroupOf(index); IsGroup(group))
            ++mCounts[static_cast<std::size_t>(group)];
    for (int group = 1; group < kGroupCount; ++group)
    {
        if (mCounts[static_cast<std::size_t>(group)] > 0)
            mGroupIsNonEmpty(group);
        else
            mGroupIsEmpty(group);
    }
}

} // namespace Quenmar::JuceQuenmarLib
