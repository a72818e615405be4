#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetSoftKnobMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<SoftKnob>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
