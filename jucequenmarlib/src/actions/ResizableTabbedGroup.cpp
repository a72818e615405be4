#include "actions/ResizableTabbedGroup.h"

#include <limits>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

int IntExpression(const rapidxml::xml_node<>& element, const char* name, DeclarativeUI::SShared& registry,
                  int defaultValue)
{
    return XMLUtils::GetIntAttributeWithMax(name, &element, nullptr, defaultValue,
                                            registry.GetDoubleConstants(), std::numeric_limits<int>::max());
}

} // namespace

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* component, int baseWidth, int baseHeight)
{
    mBaseComponent = component;
    mBaseWidth = baseWidth;
    mBaseHeight = baseHeight;
    if (component == nullptr)
        return;
    if (mBaseWidth <= 0)
        mBaseWidth = component->getWidth();
    if (mBaseHeight <= 0)
        mBaseHeight = component->getHeight();
}

void ResizableTabbedGroupBase::ReadBaseAttributes(const rapidxml::xml_node<>& element,
                                                  DeclarativeUI::SShared& registry)
{
    mBaseComponent = ActionSupport::FindComponent(
        registry, XMLUtils::GetStringAttribute("base-component", &element, nullptr, ""));
    mBaseWidth = IntExpression(element, "base-w", registry, 0);
    mBaseHeight = IntExpression(element, "base-h", registry, 0);
    mResizeFlags = IntExpression(element, "resize-flags", registry, kFollowHeight);
}

void ResizableTabbedGroupBase::ResizeBase(SmartComponent* component)
{
    mCurrentComponent = component;
    if (mBaseComponent == nullptr)
        return;
    const int width = (mResizeFlags & kFollowWidth) != 0
                          ? (component != nullptr ? component->getWidth() : 0) + mBaseWidth
                          : mBaseComponent->getWidth();
    const int height = (mResizeFlags & kFollowHeight) != 0
                           ? (component != nullptr ? component->getHeight() : 0) + mBaseHeight
                           : mBaseComponent->getHeight();
    mBaseComponent->setSize(width, height);
}

DeclarativeUI::SmartComponent* ResizableTabbedGroupBase::FirstComponentOf(const TabbedGroup& group, int page)
{
    const auto& pages = group.GetPages();
    if (page < 0 || page >= static_cast<int>(pages.size()) ||
        pages[static_cast<std::size_t>(page)].components.empty())
        return nullptr;
    return pages[static_cast<std::size_t>(page)].components.front();
}

DeclarativeUI::SmartComponent* ResizableTabbedGroupBase::ShownComponent(const TabbedGroup& group)
{
    if (SmartComponent* off = group.GetToggleOffComponent(); off != nullptr && off->isVisible())
        return off;
    for (int page = 0; page < static_cast<int>(group.GetPages().size()); ++page)
        if (SmartComponent* first = FirstComponentOf(group, page); first != nullptr && first->isVisible())
            return first;
    return nullptr;
}

void ResizableTabbedGroupBase::FollowResized(const TabbedGroup& group, SmartComponent* resized)
{
    if (resized != nullptr && resized != mBaseComponent && resized == ShownComponent(group))
        ResizeBase(resized);
}

void ResizableTabbedGroup::SetBaseComponent(SmartComponent* component, int baseWidth, int baseHeight)
{
    ResizableTabbedGroupBase::SetBaseComponent(component, baseWidth, baseHeight);
    if (component != nullptr)
        component->AddListener(this);
}

void ResizableTabbedGroup::SetActivePage(int index, bool byClick)
{
    TabbedGroup::SetActivePage(index, byClick);
    if (mPages.size() > 1)
        ResizeBase(FirstComponentOf(*this, index));
}

void ResizableTabbedGroup::SetToggleOpen(bool open)
{
    TabbedGroup::SetToggleOpen(open);
    ResizeBase(open ? FirstComponentOf(*this, 0) : mToggleOffComponent);
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* component)
{
    FollowResized(*this, component);
}

void ResizableTabbedGroup::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mBaseComponent)
    {
        mBaseComponent = nullptr;
        return;
    }
    TabbedGroup::onSmartComponentDeleted(component);
}

void ResizableTabbedGroup::onAllGUILoaded()
{
    for (const Page& page : mPages)
        if (page.components.size() > 1)
            QUENMAR_THROW("ResizableTabbedGroup can only deal with 1 component per controller. Name:" +
                          GetListenerName());
}

void ResizableTabbedGroupControlled::SetBaseComponent(SmartComponent* component, int baseWidth,
                                                      int baseHeight)
{
    ResizableTabbedGroupBase::SetBaseComponent(component, baseWidth, baseHeight);
    if (component != nullptr)
        component->AddListener(this);
}

void ResizableTabbedGroupControlled::UpdateViewFromModel(int paramId)
{
    TabbedGroupControlled::UpdateViewFromModel(paramId);
    const int page = GetParameterPage();
    // A one-page group's parameter has two values: 0 is the off component, 1 the page.
    if (mPages.size() == 1)
        ResizeBase(page == 0 ? mToggleOffComponent : FirstComponentOf(*this, 0));
    else if (page < static_cast<int>(mPages.size()))
        ResizeBase(FirstComponentOf(*this, page));
}

void ResizableTabbedGroupControlled::onSmartComponentResized(SmartComponent* component)
{
    FollowResized(*this, component);
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mBaseComponent)
    {
        mBaseComponent = nullptr;
        return;
    }
    TabbedGroupControlled::onSmartComponentDeleted(component);
}

} // namespace Quenmar::JuceQuenmarLib
