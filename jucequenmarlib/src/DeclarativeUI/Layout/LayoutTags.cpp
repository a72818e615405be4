#include "DeclarativeUI/Layout/LayoutTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "DeclarativeUI/Layout/ComponentFlasher.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "DeclarativeUI/Layout/Flex.h"
#include "DeclarativeUI/Layout/SignalDispatcher.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "DeclarativeUI/Layout/SmartComponentOver.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

/// The flex container, its main axis given by the tag.
std::unique_ptr<SmartComponent> FlexHorizontal(const ComponentCreation& creation)
{
    return Flex::Create(&creation.mElement, creation.mName, creation.mContext.GetRegistry(), true);
}

std::unique_ptr<SmartComponent> FlexVertical(const ComponentCreation& creation)
{
    return Flex::Create(&creation.mElement, creation.mName, creation.mContext.GetRegistry(), false);
}

const ComponentTagRow kComponentRows[] = {
    {"dropcomponentmousegroup", "DropComponentMouseGroup", Named<DropComponentMouseGroup>, 0},
    {"flex-horizontal", "Flex", FlexHorizontal, 0},
    {"flex-vertical", "Flex", FlexVertical, 0},
    {"label", "SmartComponent", Plain, 0},
    {"smartcomponent", "SmartComponent", Plain, 0},
    {"tuto_title", "SmartComponent", Plain, 0},
    {"smartcomponentmousegroup", "SmartComponentMouseGroup", Named<SmartComponentMouseGroup>, 0},
    {"smartcomponentover", "SmartComponentOver", Named<SmartComponentOver>, 0},
};

const ActionTagRow kActionRows[] = {
    {"component-flasher", "ComponentFlasher", ActionFromRegistry<ComponentFlasher>},
    {"signal_dispatcher", "SignalDispatcher", ActionFromRegistry<SignalDispatcher>},
};

} // namespace

TagSpans LayoutTags()
{
    return {kComponentRows, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
