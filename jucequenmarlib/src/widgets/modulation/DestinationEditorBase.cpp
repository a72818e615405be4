#include "widgets/modulation/DestinationEditorBase.h"

#include <algorithm>
#include <functional>
#include <climits>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/modulation/ModulationIndex.h"
#include "widgets/modulation/ModulationText.h"
#include "widgets/modulation/SourceEditorBase.h"
#include "widgets/sliders/views/SoftBar.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

namespace
{

constexpr unsigned int kMaxGroupId = 255;
constexpr const char* kSetDestNameSlot = "SetDestName";
constexpr const char* kDestGroupTag = "dest-group";

void Rebind(IViewControlled& view, int paramId)
{
    view.SetParamIdAtIdx(0, paramId);
    view.UpdateViewFromModel(paramId);
}

int IntAttribute(const rapidxml::xml_node<>& node, const std::string& name, int fallback,
                 const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetIntAttributeWithMax(name, &node, nullptr, fallback, shared.GetDoubleConstants(),
                                            INT_MAX);
}

} // namespace

DestinationEditorAttributes::DestinationEditorAttributes(const rapidxml::xml_node<>& node,
                                                         const rapidxml::xml_node<>* style,
                                                         const DeclarativeUI::SShared& shared)
{
    offsetXFromSource = XMLUtils::GetIntAttributeWithMax("offset-x-from-source", &node, style, 0,
                                                         shared.GetDoubleConstants(), INT_MAX);
    if (const auto* names = XMLUtils::FindAttribute("dest-names", &node, style))
        destNames = ModulationText::SplitResolved(shared, names->value(), ',');
    if (const auto* editor = XMLUtils::FindAttribute("source-editor-name", &node, style))
        sourceEditorName = XMLUtils::ResolveConstants(shared, editor->value());
}

DestinationEditorBase::DestinationEditorBase(const rapidxml::xml_node<>& node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
    : IModulationEditor(node, name, shared), ISmartComponentListener(name + "_Listener"),
      DestinationEditorAttributes(node, shared.GetPredefinedStyleNode(&node), shared), mNames(destNames),
      mShared(&shared)
{
    ReadGroups(node, shared);
    RegisterSignal("AmountIsHovered", &mAmountIsHovered);
    RegisterSignal("DestIsEdited", &mDestIsEdited);
    RegisterSignal("GrouptIsEdited", &mGroupIsEdited);
    RegisterSignal("DestSwitchModId", &mDestSwitchModId);
    if (!mNames.empty() && mNames.size() < nbDest)
        QUENMAR_THROW("[DestinationEditorBase] dest-names: Must declare " + std::to_string(nbDest) +
                      " destination names. Only " + std::to_string(mNames.size()) +
                      " destination names are declared");
    RegisterSlot<const std::string&, int>(
        kSetDestNameSlot, std::function<void(const std::string&, int)>(
                              [this](const std::string& text, int index)
                              {
                                  if (index < 0 || static_cast<std::size_t>(index) >= mNames.size())
                                  {
                                      QUENMAR_LOG("gui", LogLevel::Error,
                                                  std::string("[DestinationEditorBase] Slot ") +
                                                      kSetDestNameSlot + "used with an invalid index " +
                                                      std::to_string(index));
                                      return;
                                  }
                                  mNames[static_cast<std::size_t>(index)] = text;
                              }));
}

DestinationEditorBase::~DestinationEditorBase()
{
    EndConnections();
}

void DestinationEditorBase::ReadGroups(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    for (const auto* content = node.first_node("content"); content != nullptr;
         content = content->next_sibling("content"))
    {
        // Loops and conditions of the description may make the groups.
        unsigned int counter = 0;
        DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
            *content, shared, kDestGroupTag,
            [this, &shared, &counter](rapidxml::xml_node<>& group) { ReadGroup(group, shared, counter); }, 0);
    }
}

void DestinationEditorBase::ReadGroup(const rapidxml::xml_node<>& group, const DeclarativeUI::SShared& shared,
                                      unsigned int& counter)
{
    const auto id = static_cast<std::uint8_t>(XMLUtils::GetUnsignedAttributeWithMax(
        "id", &group, nullptr, counter, shared.GetDoubleConstants(), kMaxGroupId));
    const auto* nameAttribute = XMLUtils::FindAttribute("name", &group, nullptr);
    const std::string name =
        nameAttribute == nullptr ? std::string() : XMLUtils::ResolveConstants(shared, nameAttribute->value());
    std::vector<unsigned int> destinations;
    if (const auto* dests = XMLUtils::FindAttribute("dests", &group, nullptr))
        for (const std::string& item : ModulationText::SplitResolved(shared, dests->value(), ','))
            destinations.push_back(static_cast<unsigned int>(ModulationText::Evaluate(shared, item)));
    for (int pair = 1;; ++pair)
    {
        const std::string suffix = pair == 1 ? std::string() : std::to_string(pair);
        const int from = IntAttribute(group, "dest-from" + suffix, -1, shared);
        const int to = IntAttribute(group, "dest-to" + suffix, -1, shared);
        if (from < 0 || to <= from)
            break;
        for (int d = from; d <= to; ++d)
            destinations.push_back(static_cast<unsigned int>(d));
    }
    mGroupNames.emplace(id, name);
    const int parent = IntAttribute(group, "parent", -1, shared);
    for (unsigned int destination : destinations)
    {
        mGroups[destination].insert(id);
        if (parent >= 0)
            mGroups[destination].insert(static_cast<std::uint8_t>(parent));
    }
    counter = static_cast<unsigned int>(id) + 1;
}

void DestinationEditorBase::UpdateAfterChildrenLoading()
{
    IModulationEditor::UpdateAfterChildrenLoading();
    const std::string name = GetTitle();
    for (int k = 1;; ++k)
    {
        const std::string prefix = name + " Dest " + std::to_string(k) + " ";
        SmartComponent* container = FindChild(prefix + "Container", true);
        if (container == nullptr)
            break;
        DestinationSlotWidgets row;
        row.container = container;
        row.text = container->FindChild(prefix + "Text", false);
        row.amount = dynamic_cast<SoftBar*>(container->FindChild(prefix + "Amount", false));
        SmartComponent* onOff = container->FindChild(prefix + "OffOn", false);
        if (dynamic_cast<IViewControlled*>(onOff) != nullptr)
            row.onOff = dynamic_cast<ButtonBase*>(onOff);
        row.sidechainSource =
            dynamic_cast<IViewControlled*>(container->FindChild(prefix + "Sidechain Source", false));
        row.sidechainAmount =
            dynamic_cast<SoftBar*>(container->FindChild(prefix + "Sidechain Amount", false));
        row.sidechainAmountBorder = container->FindChild(prefix + "Sidechain Amount Border", false);
        if (row.text == nullptr || row.amount == nullptr)
            QUENMAR_THROW("[DestinationEditorBase] must define a Text component and an Amount Slider");
        row.amount->AddListener(this);
        if (auto* source = dynamic_cast<SmartComponent*>(row.sidechainSource))
            source->AddListener(this);
        mRows.push_back(row);
    }
    SmartComponent* global = FindChild(name + " OffOn", true);
    if (dynamic_cast<IViewControlled*>(global) != nullptr)
        mGlobalOnOff = dynamic_cast<ButtonBase*>(global);
    if (mNames.size() != nbDest)
        QUENMAR_THROW("[DestinationEditorBase] wrong number of destination names defined " +
                      std::to_string(mNames.size()) + " (param) vs " + std::to_string(nbDest) +
                      " (gui attribute)");
}

void DestinationEditorBase::InitAfterAllGUILoaded()
{
    IModulationEditor::InitAfterAllGUILoaded();
    mSourceEditor = nullptr;
    const auto found = mShared->GetComponents().find(sourceEditorName);
    if (found != mShared->GetComponents().end())
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);
}

DestinationEntry DestinationEditorBase::MakeEntry(int amountId, int activationId,
                                                  unsigned int destination) const
{
    DestinationEntry entry;
    entry.amountId = amountId;
    entry.activationId = activationId;
    entry.destination = destination;
    entry.name = NameOf(destination);
    return entry;
}

std::string DestinationEditorBase::NameOf(unsigned int destination) const
{
    return destination < mNames.size() ? mNames[destination] : std::string();
}

void DestinationEditorBase::OpenForOwner()
{
    if (mRows.empty())
        return;
    std::vector<DestinationEntry> entries = GetModulatedDestinations(GetOwnerIndex());
    if (entries.empty())
    {
        Hide();
        return;
    }
    if (entries.size() > mRows.size())
        entries.resize(mRows.size());
    mEntries = entries;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        const DestinationEntry& entry = mEntries[i];
        const DestinationSlotWidgets& row = mRows[i];
        row.container->setVisible(true);
        row.text->SetText(entry.name);
        row.text->repaint();
        Rebind(*row.amount, entry.amountId);
        if (row.onOff != nullptr && entry.activationId != -1)
            Rebind(*dynamic_cast<IViewControlled*>(row.onOff), entry.activationId);
        if (row.sidechainSource != nullptr && row.sidechainAmount != nullptr &&
            entry.sidechainSourceId != -1 && entry.sidechainAmountId != -1)
        {
            Rebind(*row.sidechainSource, entry.sidechainSourceId);
            Rebind(*row.sidechainAmount, entry.sidechainAmountId);
            UpdateSidechainDisplay(row);
        }
    }
    if (mGlobalOnOff != nullptr)
    {
        const int id = GetSourceActivationParam(GetOwnerIndex());
        if (id != -1)
            Rebind(*dynamic_cast<IViewControlled*>(mGlobalOnOff), id);
    }
    for (std::size_t i = mEntries.size(); i < mRows.size(); ++i)
        mRows[i].container->setVisible(false);

    const juce::Rectangle<int> owner = GetOwnerBounds();
    int x = owner.getX() + static_cast<int>(GetComponentScale() * static_cast<float>(offsetXFromSource));
    const int parentWidth =
        getParentComponent() != nullptr ? getParentComponent()->getWidth() : x + getWidth();
    x = x < 0 ? 0 : std::min(x, parentWidth - getWidth());
    setTopLeftPosition(x, owner.getBottom());
    Show();
}

void DestinationEditorBase::EmitGroupsOff()
{
    for (const auto& [id, name] : mGroupNames)
        mGroupIsEdited(0, id);
}

void DestinationEditorBase::setVisible(bool visible)
{
    if (visible)
        for (const DestinationEntry& entry : mEntries)
        {
            mDestIsEdited(1, static_cast<int>(entry.destination));
            mDestSwitchModId(entry.amountId, static_cast<int>(entry.destination));
            const auto groups = mGroups.find(entry.destination);
            if (groups != mGroups.end())
                for (std::uint8_t group : groups->second)
                    mGroupIsEdited(1, group);
        }
    else
    {
        for (unsigned int d = 0; d < nbDest; ++d)
            mDestIsEdited(0, static_cast<int>(d));
        EmitGroupsOff();
    }
    for (const DestinationEntry& entry : mEntries)
        mAmountIsHovered(0, static_cast<int>(entry.destination));
    if (mSourceEditor != nullptr)
        for (const DestinationEntry& entry : mEntries)
        {
            if (visible)
                mSourceEditor->ShowSourceOnDestinations(static_cast<int>(entry.destination), GetOwnerIndex(),
                                                        entry.amountId);
            else
                mSourceEditor->ClearSourceOnDestinations(static_cast<int>(entry.destination));
        }
    IModulationEditor::setVisible(visible);
}

void DestinationEditorBase::AmountHover(SmartComponent* component, bool on)
{
    if (dynamic_cast<SoftBar*>(component) == nullptr)
        return;
    EmitGroupsOff();
    for (std::size_t i = 0; i < mEntries.size() && i < mRows.size(); ++i)
    {
        const DestinationEntry& entry = mEntries[i];
        const int destination = static_cast<int>(entry.destination);
        if (mRows[i].amount != component)
        {
            if (mSourceEditor != nullptr)
                mSourceEditor->ClearSourceOnDestinations(destination);
            continue;
        }
        mAmountIsHovered(on ? 1 : 0, destination);
        const auto groups = mGroups.find(entry.destination);
        if (groups != mGroups.end())
            for (std::uint8_t group : groups->second)
                mGroupIsEdited(1, group);
        if (mSourceEditor == nullptr)
            continue;
        if (on)
            mSourceEditor->ShowSourceOnDestinations(destination, GetOwnerIndex(), entry.amountId);
        else
            mSourceEditor->ClearSourceOnDestinations(destination);
    }
}

void DestinationEditorBase::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    AmountHover(component, true);
}

void DestinationEditorBase::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    AmountHover(component, false);
}

void DestinationEditorBase::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    for (const DestinationSlotWidgets& row : mRows)
        if (row.sidechainSource != nullptr && dynamic_cast<SmartComponent*>(row.sidechainSource) == component)
            UpdateSidechainDisplay(row);
}

void DestinationEditorBase::onSmartComponentMouseDrag(SmartComponent* component,
                                                      const juce::MouseEvent& event)
{
    onSmartComponentDoubleClicked(component, event);
}

void DestinationEditorBase::UpdateSidechainDisplay(const DestinationSlotWidgets& row)
{
    if (row.sidechainSource == nullptr || row.sidechainSource->GetEntryCount() == 0 ||
        row.sidechainSource->GetEntry(0).controller == nullptr)
        return;
    const DeclarativeUI::IParameterController& controller = row.sidechainSource->GetParamControllerAtIdx(0);
    const float value = controller.GetValue();
    const bool shown = value > 0.0f;
    if (row.sidechainAmount != nullptr)
        row.sidechainAmount->setVisible(shown);
    if (row.sidechainAmountBorder != nullptr)
        row.sidechainAmountBorder->setVisible(shown);
    if (mSourceEditor == nullptr)
        return;
    const int step = ModulationIndex::StepOf(controller.GetNbValues(), value);
    if (step == 0 || static_cast<std::size_t>(step - 1) >= mSourceEditor->srcColours->size())
        return;
    const juce::Colour colour = (*mSourceEditor->srcColours)[static_cast<std::size_t>(step - 1)];
    if (row.sidechainAmount != nullptr && row.sidechainAmount->GetOverlay().GetColour() != colour)
    {
        row.sidechainAmount->GetOverlay().SetColour(colour);
        row.sidechainAmount->repaint();
    }
    if (row.sidechainAmountBorder != nullptr)
    {
        row.sidechainAmountBorder->SetBorderColour(colour);
        row.sidechainAmountBorder->repaint();
    }
}

} // namespace Quenmar::JuceQuenmarLib
