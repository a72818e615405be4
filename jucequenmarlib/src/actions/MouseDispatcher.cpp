#include "actions/MouseDispatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kRightClick = "right_click";
constexpr const char* kTargetTag = "smartcomponent";
} // namespace

MouseDispatcher::MouseDispatcher(const std::string& title, SmartComponent* mask)
    : ISmartComponentListener(title), mMask(mask)
{
    if (mMask != nullptr)
        mMask->AddListener(this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMask != nullptr)
        mMask->RemoveListener(this);
}

std::unique_ptr<MouseDispatcher> MouseDispatcher::Create(const rapidxml::xml_node<>& element,
                                                         const std::string& title,
                                                         DeclarativeUI::SShared& registry)
{
    const std::string name = XMLUtils::GetRequiredAttribute(registry, "mask-name", &element, nullptr, "");
    SmartComponent* mask = ActionSupport::FindComponent(registry, name);
    if (mask == nullptr)
        throw CException("Maskcomponent " + name + " not found for MouseDispatcher " + title,
                         "Quenmar::JuceQuenmarLib::MouseDispatcher::Create", __LINE__);
    auto dispatcher = std::make_unique<MouseDispatcher>(title, mask);
    GetDispatcherTargets(element, registry, *dispatcher);
    return dispatcher;
}

void MouseDispatcher::GetDispatcherTargets(const rapidxml::xml_node<>& element,
                                           DeclarativeUI::SShared& registry, MouseDispatcher& dispatcher)
{
    for (const rapidxml::xml_node<>* child = element.first_node(); child != nullptr;
         child = child->next_sibling())
    {
        const std::string tag(child->name(), child->name_size());
        if (tag != kTargetTag)
            throw CException("[MOUSE DISPATCHER] Unknown node " + tag,
                             "Quenmar::JuceQuenmarLib::MouseDispatcher::GetDispatcherTargets", __LINE__);
        const std::string name = XMLUtils::GetRequiredAttribute(registry, "title", child, nullptr, "");
        SmartComponent* target = ActionSupport::FindComponent(registry, name);
        if (target == nullptr)
            QUENMAR_THROW("The MouseDispatcher target component " + name + " has not been found.");
        const std::string kind = XMLUtils::GetRequiredStringAttribute("event_type", child, nullptr, "");
        dispatcher.AddTarget(target, kind == kRightClick ? kRightButton : kLeftButton);
    }
}

template <class Handle> void MouseDispatcher::ForTargets(const juce::MouseEvent& event, Handle handle)
{
    // Copied: a target's handler may reach this dispatcher again.
    const std::vector<Target> targets = mTargets;
    for (const int kind : {static_cast<int>(kRightButton), static_cast<int>(kLeftButton)})
    {
        const bool pressed =
            kind == kRightButton ? event.mods.isRightButtonDown() : event.mods.isLeftButtonDown();
        if (!pressed)
            continue;
        for (const Target& target : targets)
            if (target.kind == kind)
                handle(*target.component);
    }
}

void MouseDispatcher::onSmartComponentClicked(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    ForTargets(event, [&event](SmartComponent& target) { target.mouseDown(event); });
}

void MouseDispatcher::onSmartComponentMouseUp(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    ForTargets(event, [&event](SmartComponent& target) { target.mouseUp(event); });
}

void MouseDispatcher::onSmartComponentMouseDrag(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    ForTargets(event,
               [this, &event](SmartComponent& target)
               {
                   target.toFront(true);
                   target.mouseDrag(event);
                   if (mMask != nullptr)
                       mMask->toFront(true);
               });
}

void MouseDispatcher::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    mTargets.clear();
    mMask = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
