#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetISliderMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<ISlider>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
