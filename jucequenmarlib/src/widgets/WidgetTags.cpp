#include "widgets/WidgetTags.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/TagCreators.h"
#include "widgets/BlurableComponent.h"
#include "widgets/CustomShapedComponent.h"
#include "widgets/FileDropTarget.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/Tooltip.h"
#include "widgets/OpenGLRenderedSmartComponent.h"
#include "widgets/Spectrum.h"
#include "widgets/StreamFeedbackTracer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

const ComponentTagRow kComponentRows[] = {
    {"opengl-smartcomponent", "OpenGLRenderedSmartComponent", Named<OpenGLRenderedSmartComponent>, 0},
    {"streamfeedbacktracer", "StreamFeedbackTracer", FromRegistry<StreamFeedbackTracer>, 0},
    {"spectrum", "Spectrum", FromRegistry<Spectrum>, 0},
    {"blurable-component", "BlurableComponent", Named<BlurableComponent>, 0},
    {"custom-shaped-component", "CustomShapedComponent", FromRegistry<CustomShapedComponent>, 0},
    {"filedroptarget", "FileDropTarget", FromRegistry<FileDropTarget>, 0},
};

std::unique_ptr<juce::Component> TooltipBubble()
{
    return std::make_unique<Tooltip>();
}

std::unique_ptr<IBuildTooltips> TextTooltips(juce::Component& display)
{
    return std::make_unique<TextTooltipManager>(&display);
}

std::unique_ptr<IBuildTooltips> ParamTooltips(juce::Component& messageManager, SShared& registry)
{
    auto manager = std::make_unique<ParamTooltipManager>(&messageManager);
    registry.SetTooltipManager(manager.get());
    return manager;
}

// Constant, so that no table can be composed before it is filled in.
constexpr SharedComponentMakers kSharedComponents{TooltipBubble, TextTooltips,
                                                  nullptr,                 // the message manager: the panels'
                                                  ParamTooltips, nullptr}; // the keyboard layers: the panels'

} // namespace

TagSpans WidgetTags()
{
    return {kComponentRows, {}, nullptr, &kSharedComponents};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
