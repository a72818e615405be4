#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/SoftImageKnob.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetSoftImageKnobMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<SoftImageKnob>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
