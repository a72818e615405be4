#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/SlidingKnob.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetSlidingKnobMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<SlidingKnob>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
