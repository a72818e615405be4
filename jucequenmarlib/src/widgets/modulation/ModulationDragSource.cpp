#include "widgets/modulation/ModulationDragSource.h"

#include <vector>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/modulation/DestinationEditorBase.h"
#include "widgets/editors/RulerGraduations.h"
#include "widgets/modulation/DraggableModulationContainer.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kDraggedOverSignal = "IsDraggedOverByASource";
constexpr const char* kIsDraggingSignal = "IsDragging";
constexpr const char* kStartDraggingSignal = "StartDragging";
constexpr const char* kStopDraggingSignal = "StopDragging";

void CollectDisplays(DeclarativeUI::SmartComponent& parent, std::vector<ModulationDragSourceDisplay*>& found)
{
    for (std::size_t index = 0; index < parent.GetSmartChildCount(); ++index)
    {
        DeclarativeUI::SmartComponent* child = parent.GetSmartChildAt(index);
        if (child == nullptr)
            continue;
        if (auto* display = dynamic_cast<ModulationDragSourceDisplay*>(child))
            found.push_back(display);
        CollectDisplays(*child, found);
    }
}

bool IsDragSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
ModulationDragSourceDisplay::Create(const rapidxml::xml_node<>&, const std::string& name,
                                    DeclarativeUI::SShared&)
{
    return std::make_unique<ModulationDragSourceDisplay>(name);
}

void ModulationDragSourceDisplay::EndDrag()
{
    if (mSource != nullptr)
        mSource->EndDrag();
}

std::uint8_t ModulationDragSourceDisplay::GetSourceIndex() const
{
    return mSource != nullptr ? mSource->GetSourceIndex() : 0;
}

bool ModulationDragSourceDisplay::IsDragOver(const juce::Component& component) const
{
    return mSource != nullptr && mSource->IsDragOver(component);
}

ModulationDragSource::ModulationDragSource(const std::string& name, std::uint8_t sourceIndex,
                                           std::string destinationEditorName, bool showDisplayOnHover)
    : Button(name, false), MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      mSourceIndex(sourceIndex), mDestinationEditorName(std::move(destinationEditorName)),
      mShowDisplayOnHover(showDisplayOnHover)
{
}

ModulationDragSource::~ModulationDragSource()
{
    stopTimer(kDragStartTimer);
    stopTimer(kDraggedOverTimer);
}

std::unique_ptr<DeclarativeUI::SmartComponent> ModulationDragSource::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const auto index = XMLUtils::GetRequiredAttributeWithMax<unsigned int>("source-index", &node, style,
                                                                           constants, name, kMaxSourceIndex);
    const auto* editor = XMLUtils::FindAttribute("destination-editor-name", &node, style);
    const std::string editorName =
        editor == nullptr ? std::string() : XMLUtils::ResolveConstants(shared, editor->value());
    const bool showOnHover =
        XMLUtils::GetBoolAttribute("show-display-comp-on-hover", &node, style, false, constants);
    auto source = std::make_unique<ModulationDragSource>(name, static_cast<std::uint8_t>(index), editorName,
                                                         showOnHover);
    source->SetSharedRegistry(&shared);
    return source;
}

void ModulationDragSource::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    std::vector<ModulationDragSourceDisplay*> displays;
    CollectDisplays(*this, displays);
    if (displays.size() > 1)
        QUENMAR_THROW(
            "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the "
            "dragsource. There must be only one");
    if (displays.size() == 1)
    {
        mDisplay = displays.front();
        mDisplay->SetOwningSource(this);
        mDisplay->Hide();
    }
}

void ModulationDragSource::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    mDestinationEditor = nullptr;
    const DeclarativeUI::SShared* shared = GetSharedRegistry();
    if (shared == nullptr || mDestinationEditorName.empty())
        return;
    const auto found = shared->GetComponents().find(mDestinationEditorName);
    if (found != shared->GetComponents().end())
        mDestinationEditor = dynamic_cast<DestinationEditorBase*>(found->second);
}

bool ModulationDragSource::CreateSignal(const std::string& name)
{
    if (name == kDraggedOverSignal)
    {
        mDraggedOver = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(kDraggedOverSignal, mDraggedOver.get());
        return true;
    }
    if (name == kIsDraggingSignal)
    {
        mIsDragging = std::make_unique<boost::signals2::signal<void(int)>>();
        RegisterSignal(kIsDraggingSignal, mIsDragging.get());
        return true;
    }
    if (name == kStartDraggingSignal)
    {
        mStartDragging = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(kStartDraggingSignal, mStartDragging.get());
        return true;
    }
    if (name == kStopDraggingSignal)
    {
        mStopDragging = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(kStopDraggingSignal, mStopDragging.get());
        return true;
    }
    return Button::CreateSignal(name);
}

void ModulationDragSource::EndDrag()
{
    stopTimer(kDragStartTimer);
    if (!isMouseOver(true) && mContainer != nullptr)
    {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        mContainer->EmitFocusedSrc(-1);
    }
    mDragging = false;
}

bool ModulationDragSource::IsDragOver(const juce::Component& component) const
{
    if (!mDragging)
        return false;
    const juce::Point<int> at = component.getLocalPoint(this, mLastDragPosition);
    return at.x >= 0 && at.y >= 0 && at.x < component.getWidth() && at.y < component.getHeight();
}

juce::Rectangle<int> ModulationDragSource::GetBounds() const
{
    const juce::Rectangle<int> bounds = getBoundsInParent();
    juce::Component* parent = getParentComponent();
    juce::Component* editorParent =
        mDestinationEditor != nullptr ? mDestinationEditor->getParentComponent() : nullptr;
    if (parent == nullptr || editorParent == nullptr)
        return bounds;
    return editorParent->getLocalArea(parent, bounds);
}

bool ModulationDragSource::isInterestedInDragSource(const SourceDetails& details)
{
    return IsDragSource(details);
}

void ModulationDragSource::itemDragEnter(const SourceDetails&)
{
    startTimer(kDraggedOverTimer, kDraggedOverDelayMs);
}

void ModulationDragSource::itemDragExit(const SourceDetails&)
{
    stopTimer(kDraggedOverTimer);
}

void ModulationDragSource::itemDropped(const SourceDetails&) {}

void ModulationDragSource::mouseEnter(const juce::MouseEvent& event)
{
    setMouseCursor(RulerGraduations::DraggingHandCursor());
    Button::mouseEnter(event);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->SetOwner(this);
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Show();
}

void ModulationDragSource::mouseExit(const juce::MouseEvent& event)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Button::mouseExit(event);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->ScheduleClose();
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Hide();
}

void ModulationDragSource::mouseDrag(const juce::MouseEvent& event)
{
    if (!mDragging && !isTimerRunning(kDragStartTimer))
        startTimer(kDragStartTimer, kDragStartDelayMs);
    if (mDragging)
        mLastDragPosition = event.getEventRelativeTo(this).getPosition();
    Button::mouseDrag(event);
}

void ModulationDragSource::mouseUp(const juce::MouseEvent& event)
{
    EndDrag();
    if (mIsDragging)
        (*mIsDragging)(0);
    if (mStopDragging)
        (*mStopDragging)();
    Button::mouseUp(event);
    if (mHovered && mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Show();
}

void ModulationDragSource::OnMouseEnterGroup(const juce::MouseEvent&)
{
    setMouseCursor(RulerGraduations::DraggingHandCursor());
    mHovered = true;
    if (mContainer != nullptr)
        mContainer->EmitFocusedSrc(mSourceIndex);
}

void ModulationDragSource::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mContainer != nullptr)
        mContainer->EmitFocusedSrc(-1);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mHovered = false;
}

void ModulationDragSource::StartDrag()
{
    juce::Component* dragged = this;
    if (mDisplay != nullptr)
    {
        if (mShowDisplayOnHover)
            mDisplay->Hide();
        dragged = mDisplay;
    }
    if (mContainer != nullptr)
        mContainer->startDragging(juce::var(juce::String()), dragged, juce::ScaledImage(), true);
    mDragging = true;
    setMouseCursor(RulerGraduations::DraggingHandCursor());
    if (mIsDragging)
        (*mIsDragging)(1);
    if (mStartDragging)
        (*mStartDragging)();
    if (mDestinationEditor != nullptr)
        mDestinationEditor->Hide();
}

void ModulationDragSource::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == kDragStartTimer)
        StartDrag();
    else if (timerId == kDraggedOverTimer && mDraggedOver)
        (*mDraggedOver)();
}

} // namespace Quenmar::JuceQuenmarLib
