#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/TextSlider.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetTextSliderMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<TextSlider>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
