#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/ImageTextSlider.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetImageTextSliderMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<ImageTextSlider>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
