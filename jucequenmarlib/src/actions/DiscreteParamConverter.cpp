#include "actions/DiscreteParamConverter.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"

namespace Quenmar::JuceQuenmarLib
{

DiscreteParamConverter::DiscreteParamConverter(const std::string& title,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               int paramId, DiscreteConverterType type,
                                               std::vector<ChildInfo> children)
    : IViewControlled(generator, paramId, nullptr), DiscreteSignalConverter(title, type, std::move(children)),
      mParamId(paramId)
{
    const int count = CheckParamIsDiscrete(mParamId);
    if (mChildren.empty() && mType == DiscreteConverterType::kInt)
        for (int index = 0; index < count; ++index)
            mChildren.push_back(ChildInfo{{}, {}, index});
    if (mChildren.empty() && mType == DiscreteConverterType::kString)
        for (const std::string& text : GetParameterController(mParamId).GetTextArray())
            mChildren.push_back(ChildInfo{text});
    CheckParamDiscreteCount(mParamId, static_cast<int>(mChildren.size()));
    RegisterSlot<int>("SetParamValue", std::function<void(int)>([this](int index) { SetParamValue(index); }));
    for (int index = 0; index < GetParameterController(mParamId).GetNbValues(); ++index)
        RegisterSlot<>("SetParamValue_" + std::to_string(index),
                       std::function<void()>([this, index] { SetParamValue(index); }));
    RegisterSlot<>("ConvertAndSignalParam", std::function<void()>([this] { Convert(IndexFromParameter()); }));
}

int DiscreteParamConverter::IndexFromParameter() const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    const int count = controller.GetNbValues();
    if (count <= 0)
        return 0;
    const float product = controller.GetValue() * static_cast<float>(count);
    if (!std::isfinite(product) || product >= static_cast<float>(std::numeric_limits<int>::max()) ||
        product <= static_cast<float>(std::numeric_limits<int>::min()))
        return 0;
    return std::max(0, std::min(static_cast<int>(product), count - 1));
}

void DiscreteParamConverter::SetParamValue(int index)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    const int count = controller.GetNbValues();
    if (index < 0 || index >= count)
        return;
    controller.SetValue(count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1), true);
}

void DiscreteParamConverter::UpdateViewFromModel(int /*paramId*/)
{
    if (mSignalOnParamChanged)
        Convert(IndexFromParameter());
}

void DiscreteParamConverter::onAllGUILoaded()
{
    UpdateViewFromModel(mParamId);
}

} // namespace Quenmar::JuceQuenmarLib
