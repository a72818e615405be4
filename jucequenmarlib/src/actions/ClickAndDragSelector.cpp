#include "actions/ClickAndDragSelector.h"

#include <algorithm>

#include "error/CException.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/NumberText.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kParentAttribute = "parent-name";
constexpr const char* kChildrenTag = "children";
constexpr const char* kComponentAttribute = "component";
// Where the description errors say they come from.
constexpr const char* kCreateLocation = "Quenmar::JuceQuenmarLib::ClickAndDragSelector::Create";
constexpr const char* kChildReaderLocation =
    "Quenmar::JuceQuenmarLib::ClickAndDragSelector::Create::ReadChild";
constexpr const char* kAddChildLocation = "Quenmar::JuceQuenmarLib::ClickAndDragSelector::AddChild";

std::string NameOf(const juce::Component& component)
{
    return component.getName().toStdString();
}

bool IsVerticalStyle(int style)
{
    return style == kVerticalFader || style == kVerticalBar || style == kVerticalFaderAndBar ||
           style == kDraggableIcon;
}

bool IsHorizontalStyle(int style)
{
    return style == kHorizontalFader || style == kHorizontalBar || style == kHorizontalFaderAndBar;
}

/// The displayed position under the pointer: along x for a horizontal
/// slider, up from the bottom for a vertical one.
float PositionUnder(juce::Component& slider, const juce::MouseEvent& event, bool horizontal)
{
    const juce::MouseEvent local = event.getEventRelativeTo(&slider);
    const float extent = static_cast<float>(horizontal ? slider.getWidth() : slider.getHeight());
    if (extent <= 0.0f)
        return 0.0f;
    const float along = horizontal ? local.position.x / extent : 1.0f - local.position.y / extent;
    return std::clamp(along, 0.0f, 1.0f);
}

template <class Target> void Remember(std::vector<Target*>& visited, Target* target)
{
    if (std::find(visited.begin(), visited.end(), target) == visited.end())
        visited.push_back(target);
}

} // namespace

ClickAndDragSelector::ClickAndDragSelector(const std::string& title, DeclarativeUI::SmartComponent* parent)
    : ISmartComponentListener(title), mParent(parent)
{
}

ClickAndDragSelector::~ClickAndDragSelector()
{
    StopListening();
}

void ClickAndDragSelector::StopListening()
{
    for (DeclarativeUI::SmartComponent* child : mChildren)
        child->RemoveListener(this);
}

std::unique_ptr<ClickAndDragSelector>
ClickAndDragSelector::Create(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const std::string parentName =
        XMLUtils::GetRequiredAttribute(registry, kParentAttribute, &element, nullptr, "");
    DeclarativeUI::SmartComponent* parent = ActionSupport::FindComponent(registry, parentName);
    if (parent == nullptr)
    {
        const auto* written = XMLUtils::FindAttribute(kParentAttribute, &element, nullptr);
        throw CException("Parentcomponent " + std::string(written->value(), written->value_size()) +
                             " not found for ClickAndDragSelector " + title,
                         kCreateLocation, __LINE__);
    }
    auto selector = std::make_unique<ClickAndDragSelector>(title, parent);
    ClickAndDragSelector* created = selector.get();
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, kChildrenTag,
        [&registry, &parent, &title, &created](const Node& child)
        {
            const std::string name =
                XMLUtils::GetRequiredAttribute(registry, kComponentAttribute, &child, nullptr, "");
            DeclarativeUI::SmartComponent* found = parent->FindChild(name, true);
            if (found == nullptr)
                throw CException("Child component " + name + " not found for ClickAndDragSelector " + title,
                                 kChildReaderLocation, __LINE__);
            created->AddChild(found);
        },
        0);
    return selector;
}

void ClickAndDragSelector::AddChild(DeclarativeUI::SmartComponent* component)
{
    if (!component->GetClickOnMouseDown())
        throw CException("Button " + NameOf(*component) +
                             " should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector",
                         kAddChildLocation, __LINE__);
    if (auto* slider = dynamic_cast<Slider*>(component))
        slider->mSettings.mUnboundedDrag = false;
    if (auto* slider = dynamic_cast<ISlider*>(component))
        slider->mUnboundedDrag = false;
    mChildren.push_back(component);
    component->AddListener(this);
}

void ClickAndDragSelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    const char* kind = nullptr;
    if (auto* button = dynamic_cast<ButtonBase*>(component))
    {
        mDragValue = button->GetToggleState() ? 1.0f : 0.0f;
        kind = "Click on button ";
    }
    else if (auto* slider = dynamic_cast<Slider*>(component))
    {
        slider->mOwnDragSuspended = false;
        mDragValue = slider->GetDisplayedValue();
        kind = "Click on slider ";
    }
    else if (auto* islider = dynamic_cast<ISlider*>(component))
    {
        islider->mOwnDragSuspended = false;
        mDragValue = islider->GetDisplayedValue(islider->GetMainParamId());
        kind = "Click on slider ";
    }
    if (kind != nullptr && CLog::GetInstance().IsEnabled(kGuiCategory, LogLevel::Debug))
        QUENMAR_LOG_LOCATED(kGuiCategory, LogLevel::Debug, kind, NameOf(*component),
                            " on the ClickAndDragSelector : ", FormatGeneral(mDragValue));
}

juce::Point<int> ClickAndDragSelector::ProbePoint(const juce::MouseEvent& event, bool vertical) const
{
    const juce::MouseEvent inParent = event.getEventRelativeTo(mParent);
    const juce::Point<int> down(juce::roundToInt(inParent.mouseDownPosition.x),
                                juce::roundToInt(inParent.mouseDownPosition.y));
    if (vertical)
        return {juce::roundToInt(static_cast<float>(inParent.getDistanceFromDragStartX())) + down.x, down.y};
    return {down.x, juce::roundToInt(static_cast<float>(inParent.getDistanceFromDragStartY())) + down.y};
}

void ClickAndDragSelector::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                     const juce::MouseEvent& event)
{
    // Without the parent (a watched component went) there is no row to search.
    if (component == nullptr || mParent == nullptr)
        return;
    const juce::Point<int> pointer = mParent->getLocalPoint(component, event.getPosition());
    juce::Component* under = mParent->getComponentAt(pointer);
    DragButtons(*component, under);
    if (auto* slider = dynamic_cast<Slider*>(component))
        DragSlider(*slider, under, event);
    else if (auto* islider = dynamic_cast<ISlider*>(component))
        DragISlider(*islider, under, event);
}

void ClickAndDragSelector::DragButtons(DeclarativeUI::SmartComponent& dragged, juce::Component* under)
{
    auto* button = dynamic_cast<ButtonBase*>(under);
    const bool wanted = mDragValue > 0.0f;
    if (button == nullptr || button->GetToggleState() == wanted)
        return;
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, "Drag on button ", NameOf(dragged), "->", NameOf(*button),
                " on the ClickAndDragSelector : ", FormatGeneral(mDragValue));
    button->SetToggleState(wanted);
}

template <class Control, class Probe, class Press>
void ClickAndDragSelector::DragAlong(Control& dragged, juce::Component* under, const juce::MouseEvent& event,
                                     Trail<Control>& trail, Probe probe, Press press)
{
    Control* target = dynamic_cast<Control*>(under);
    if (event.mods.isShiftDown() && trail.last != nullptr)
        target = trail.last;
    else if (!event.mods.isShiftDown() && target == nullptr)
    {
        target = dynamic_cast<Control*>(mParent->getComponentAt(probe()));
        if (target == nullptr)
            target = trail.last;
    }
    if (target == nullptr)
        return;
    if (target != &dragged)
    {
        mCrossed = true;
        dragged.mOwnDragSuspended = true;
        // The value tooltip of the slider left behind may go while another one moves.
        dragged.SetTooltipEnabled(false);
        dragged.mouseExit(event);
    }
    if (mCrossed)
        press(*target);
    if (target != &dragged && target != trail.last)
        Remember(trail.visited, target);
    trail.last = target;
}

template <class Control>
void ClickAndDragSelector::Release(Trail<Control>& trail, const juce::MouseEvent& event, bool releaseTooltips)
{
    const std::vector<Control*> visited = std::move(trail.visited);
    trail.visited.clear();
    for (Control* control : visited)
    {
        control->mouseUp(event.getEventRelativeTo(control));
        if (releaseTooltips)
            control->SetTooltipEnabled(true);
    }
}

void ClickAndDragSelector::DragSlider(Slider& dragged, juce::Component* under, const juce::MouseEvent& event)
{
    const auto probe = [this, &dragged, &event]
    {
        const int style = dragged.mSettings.mStyle;
        return IsVerticalStyle(style)     ? ProbePoint(event, true)
               : IsHorizontalStyle(style) ? ProbePoint(event, false)
                                          : juce::Point<int>();
    };
    const auto press = [&event](Slider& target)
    {
        target.mouseDown(event.getEventRelativeTo(&target));
        // Pressed where the pointer is: the value jumps there, thumb or not.
        target.SetNormalizedValue(PositionUnder(target, event, IsHorizontalStyle(target.mSettings.mStyle)));
        // After the press, whose click notice lets the slider's own drag go.
        target.mOwnDragSuspended = true;
    };
    DragAlong(dragged, under, event, mSliders, probe, press);
}

void ClickAndDragSelector::DragISlider(ISlider& dragged, juce::Component* under,
                                       const juce::MouseEvent& event)
{
    const bool horizontal = dragged.mHorizontal == 1;
    const auto probe = [this, horizontal, &event] { return ProbePoint(event, !horizontal); };
    // An ISlider reached keeps its own drag handling; its value tooltip may
    // go until the release.
    const auto press = [&event](ISlider& target)
    {
        target.SetTooltipEnabled(false);
        target.mouseDown(event.getEventRelativeTo(&target));
        target.SetValueNormalized(PositionUnder(target, event, target.mHorizontal == 1));
        target.SetTooltipEnabled(false);
    };
    DragAlong(dragged, under, event, mISliders, probe, press);
}

void ClickAndDragSelector::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& event)
{
    // The mouse-ups sent below come back here as the sliders' own.
    if (mReleasing)
        return;
    mReleasing = true;
    Release(mSliders, event, false);
    Release(mISliders, event, true);
    mSliders.last = nullptr;
    mISliders.last = nullptr;
    mReleasing = false;
    mDragValue = -1.0f;
    mCrossed = false;
    if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        view->SetTooltipEnabled(true);
}

void ClickAndDragSelector::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (DeclarativeUI::SmartComponent* child : mChildren)
        if (child != component)
            child->RemoveListener(this);
    mChildren.clear();
    mParent = nullptr;
    mSliders = {};
    mISliders = {};
}

} // namespace Quenmar::JuceQuenmarLib
