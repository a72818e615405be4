#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/views/SoftBar.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<SliderMaker, kSliderFeatureCount>& GetSoftBarMakers()
{
    static const std::array<SliderMaker, kSliderFeatureCount> makers = ComposeSliderMakers<SoftBar>();
    return makers;
}

} // namespace Quenmar::JuceQuenmarLib
