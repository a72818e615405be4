#include "SliderTestSupport.h"

#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

void FakeParamModel::SetFromHost(int id, float value)
{
    Get(id).value = value;
    const auto range = mViews.equal_range(id);
    for (auto view = range.first; view != range.second; ++view)
        view->second->UpdateViewFromModel(id);
}

std::string FakeController::GetValueText() const
{
    if (IsDiscrete())
        return Param().names.at(static_cast<std::size_t>(GetDiscreteIndex()));
    return SliderValueText::FormatValueAutoPrecision(GetDisplayValue(), Param().mapping.GetPrecision());
}

} // namespace Quenmar::JuceQuenmarLib::Testing
