#include "widgets/meters/MeterTags.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/TagCreators.h"
#include "widgets/meters/ImageVuMeter.h"
#include "widgets/meters/SoftVuMeter.h"
#include "widgets/meters/VuMeter.h"
#include "widgets/meters/VuMeterClip.h"
#include "widgets/meters/VuMeterPeakDisplay.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

/// The level meters over one parameter: built on the element's main parameter, then they read
/// their own look from the element.
template <class Meter> std::unique_ptr<SmartComponent> LevelMeter(const ComponentCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    const auto binding = ParametersAttributes::Parse(creation.mElement, creation.mName, registry, "param");
    auto meter = std::make_unique<Meter>(creation.mName, registry.GetParamControllerGenerator(), binding.id);
    meter->SetViewAttributes(creation.mElement, registry);
    return meter;
}

const ComponentTagRow kComponentRows[] = {
    {"softvumeter", "SoftVuMeter", LevelMeter<SoftVuMeter>, kClearsChildren},
    {"imagevumeter", "ImageVuMeter", LevelMeter<ImageVuMeter>, 0},
    {"vumeter", "VuMeter", FromRegistry<VuMeter>, 0},
    {"vumeterclip", "VuMeterClip", FromRegistry<VuMeterClip>, 0},
    {"vumeterpeak", "VuMeterPeakDisplay", FromRegistry<VuMeterPeakDisplay>, 0},
};

} // namespace

TagSpans MeterTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
