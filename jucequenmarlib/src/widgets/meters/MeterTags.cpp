#include "widgets/meters/MeterTags.h"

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

const ComponentTagRow kComponentRows[] = {
    {"softvumeter", "SoftVuMeter", FromRegistry<SoftVuMeter>, kClearsChildren},
    {"imagevumeter", "ImageVuMeter", FromRegistry<ImageVuMeter>, 0},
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
