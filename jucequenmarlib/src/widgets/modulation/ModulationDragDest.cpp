#include "widgets/modulation/ModulationDragDest.h"

#include <climits>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "widgets/modulation/SourceEditorBase.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

IDragSource* DragSourceOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}

void CollectDisplays(SmartComponent& parent, std::vector<WithModulationDisplay*>& found)
{
    for (std::size_t index = 0; index < parent.GetSmartChildCount(); ++index)
    {
        SmartComponent* child = parent.GetSmartChildAt(index);
        if (child == nullptr)
            continue;
        if (auto* display = dynamic_cast<WithModulationDisplay*>(child))
            found.push_back(display);
        CollectDisplays(*child, found);
    }
}

SmartComponent& RequireOwner(SmartComponent* owner)
{
    if (owner == nullptr)
        QUENMAR_THROW("[ModulationDragDest] The owner is not allowed to be null");
    return *owner;
}

} // namespace

ModulationDragDest::ModulationDragDest(SmartComponent* owner, const rapidxml::xml_node<>& node,
                                       const std::string& componentName, DeclarativeUI::SShared& shared)
    : MouseEnterGroup(RequireOwner(owner)), mOwner(owner), mShared(&shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    mDestinationIndex = XMLUtils::GetUnsignedAttributeWithMax("dest-index", &node, style, 0,
                                                              shared.GetDoubleConstants(), UINT_MAX);
    mSourceEditorName =
        XMLUtils::GetRequiredAttribute(shared, "source-editor-name", &node, style, componentName);
}

void ModulationDragDest::InitSourceEditorRef()
{
    mSourceEditor = nullptr;
    const auto found = mShared->GetComponents().find(mSourceEditorName);
    if (found == mShared->GetComponents().end())
        QUENMAR_LOG("gui", LogLevel::Warning,
                    "[ModulationDragDest] Source Editor Component not found in the map");
    else
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);
    mDisplays.clear();
    CollectDisplays(*mOwner, mDisplays);
    for (WithModulationDisplay* display : mDisplays)
        display->SetDestinationIndex(mDestinationIndex);
    if (mSourceEditor != nullptr && !mDisplays.empty())
        mSourceEditor->RegisterDestination(static_cast<int>(mDestinationIndex), this);
}

juce::Rectangle<int> ModulationDragDest::GetBounds() const
{
    const juce::Rectangle<int> bounds = mOwner->getBoundsInParent();
    juce::Component* parent = mOwner->getParentComponent();
    juce::Component* editorParent = mSourceEditor != nullptr ? mSourceEditor->getParentComponent() : nullptr;
    if (editorParent == nullptr || parent == nullptr)
        return mOwner->getLocalBounds();
    return editorParent->getLocalArea(parent, bounds);
}

void ModulationDragDest::ShowModulation(int amountId, std::optional<int> activationId, juce::Colour colour,
                                        bool bipolar)
{
    for (WithModulationDisplay* display : mDisplays)
    {
        auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(display);
        if (view != nullptr && display->amountIndex >= 0)
        {
            view->SetParamIdAtIdx(static_cast<std::size_t>(display->amountIndex), amountId);
            view->UpdateViewFromModel(amountId);
        }
        if (view != nullptr && activationId.has_value() && display->activatedIndex >= 0 &&
            static_cast<std::size_t>(display->activatedIndex) < view->GetEntryCount() &&
            display->activatedIndex != display->amountIndex)
        {
            view->SetParamIdAtIdx(static_cast<std::size_t>(display->activatedIndex), *activationId);
            view->UpdateViewFromModel(*activationId);
        }
        display->modColour = colour;
        display->SetAmountBipolar(bipolar);
        display->SetModulationActive(true);
        display->GetSlider().repaint();
    }
}

void ModulationDragDest::HideModulation()
{
    for (WithModulationDisplay* display : mDisplays)
        display->SetModulationActive(false);
}

void ModulationDragDest::OnMouseEnterGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->SetOwner(this);
    mHovered = true;
    OnGroupHover(true);
}

void ModulationDragDest::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->ScheduleClose();
    mHovered = false;
    OnGroupHover(false);
}

bool ModulationDragDest::isInterestedInDragSource(const SourceDetails& details)
{
    return DragSourceOf(details) != nullptr;
}

void ModulationDragDest::itemDragEnter(const SourceDetails& details)
{
    IDragSource* source = DragSourceOf(details);
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    // Passing over a destination only shows what it has: the pair is written
    // when the source is dropped, so the host sees no edit for a drag that
    // crosses destinations on its way.
    SourceEditorBase& editor = *mSourceEditor;
    editor.SetOwnerDirectly(this, static_cast<int>(mDestinationIndex), GetBounds());
    editor.previewFlag = true;
    editor.draggedSource = static_cast<std::uint8_t>(source->GetSourceIndex());
    editor.RefreshEntries();
    editor.OpenForOwner();
}

void ModulationDragDest::itemDragExit(const SourceDetails& details)
{
    IDragSource* source = DragSourceOf(details);
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    const bool bad = !editor.ControlListsMatch() || !source->IsDragOver(editor);
    editor.keepLayout = !bad;
    editor.OpenForOwner();
    if (bad)
    {
        editor.ClearOwnerDisplay();
        editor.Hide();
    }
}

void ModulationDragDest::itemDropped(const SourceDetails& details)
{
    IDragSource* source = DragSourceOf(details);
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    editor.SetOwnerDirectly(this, static_cast<int>(mDestinationIndex), GetBounds());
    editor.CommitDrop(source->GetSourceIndex());
}

ModulationDragDestComponent::ModulationDragDestComponent(const std::string& name,
                                                         const rapidxml::xml_node<>& node,
                                                         DeclarativeUI::SShared& shared)
    : SmartComponent(name), ModulationDragDest(this, node, name, shared)
{
}

std::unique_ptr<SmartComponent> ModulationDragDestComponent::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    return std::make_unique<ModulationDragDestComponent>(name, node, shared);
}

void ModulationDragDestComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    InitSourceEditorRef();
}

bool ModulationDragDestComponent::CreateSignal(const std::string& name)
{
    if (name != kMouseIsOverGroupSignal)
        return SmartComponent::CreateSignal(name);
    mMouseIsOverGroup = std::make_unique<boost::signals2::signal<void(int)>>();
    RegisterSignal(kMouseIsOverGroupSignal, mMouseIsOverGroup.get());
    return true;
}

void ModulationDragDestComponent::OnGroupHover(bool over)
{
    if (mMouseIsOverGroup)
        (*mMouseIsOverGroup)(over ? 1 : 0);
}

SidechainDropZone::SidechainDropZone(const std::string& name, SourceEditorBase& editor, int zoneSize,
                                     juce::Colour idleColour,
                                     std::shared_ptr<std::vector<juce::Colour>> colours)
    : SmartComponent(name), mEditor(editor), mZoneSize(zoneSize), mIdleColour(idleColour),
      mColours(std::move(colours))
{
    auto zone = std::make_unique<SmartComponent>(name + " Zone");
    zone->setVisible(true);
    zone->setInterceptsMouseClicks(false, false);
    mZone = AddSmartChild(std::move(zone));
}

void SidechainDropZone::SetZoneBorderColour(juce::Colour colour)
{
    mZone->SetBorderColour(colour);
    mZone->repaint();
}

bool SidechainDropZone::isInterestedInDragSource(const SourceDetails& details)
{
    return DragSourceOf(details) != nullptr;
}

void SidechainDropZone::itemDragEnter(const SourceDetails& details)
{
    IDragSource* source = DragSourceOf(details);
    if (source == nullptr)
        return;
    const int s = source->GetSourceIndex();
    bool hasSidechain = false;
    for (const SourceEditorBase::Row& row : mEditor.GetRows())
        if (row.record.source == mRowSource && row.record.hasSidechain)
            hasSidechain = true;
    // Passing over the zone only shows the offer: the sidechain is written on the drop.
    if (!hasSidechain)
    {
        mEditor.draggedSource = mRowSource;
        mEditor.pendingSidechainSource = s;
    }
    if (static_cast<std::size_t>(s) < mColours->size())
    {
        mZone->SetBackgroundColour((*mColours)[static_cast<std::size_t>(s)].withAlpha(kHoverAlpha));
        mZone->repaint();
    }
}

void SidechainDropZone::itemDragExit(const SourceDetails& details)
{
    if (DragSourceOf(details) == nullptr)
        return;
    mEditor.pendingSidechainSource.reset();
    mZone->SetBackgroundColour(mIdleColour);
    mZone->repaint();
}

void SidechainDropZone::itemDropped(const SourceDetails& details)
{
    if (DragSourceOf(details) == nullptr)
        return;
    if (mEditor.pendingSidechainSource.has_value())
        mEditor.AssignSidechain(mRowSource, mEditor.GetOwnerIndex(), *mEditor.pendingSidechainSource);
    mEditor.pendingSidechainSource.reset();
    mEditor.OpenForOwner();
    mEditor.previewFlag = false;
    mEditor.RefreshColours();
}

void SidechainDropZone::setVisible(bool visible)
{
    SmartComponent::setVisible(visible);
    if (!visible)
        return;
    const float size = GetComponentScale() * static_cast<float>(mZoneSize);
    mZone->SetBackgroundColour(mIdleColour);
    mZone->SetRoundedCorners(kAllCorners);
    mZone->SetRoundedCornersSize(mZoneSize / 2.0f);
    mZone->GetBorderPart().SetThickness(static_cast<float>(mZoneSize) * kBorderFraction);
    mZone->SetBorderColour(mIdleColour);
    mZone->SetBorder(true);
    mZone->setBounds(static_cast<int>((static_cast<float>(getWidth()) - size) / 2.0f),
                     static_cast<int>(static_cast<float>(getHeight()) - size), static_cast<int>(size),
                     static_cast<int>(size));
}

} // namespace Quenmar::JuceQuenmarLib
