#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/ImageSlider.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetImageSliderMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<ImageSlider>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
