#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetCurveSlopeSliderMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers =
        ComposeSliderMakers<CurveSlopeSlider>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
