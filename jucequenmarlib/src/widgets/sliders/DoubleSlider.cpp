#include "widgets/sliders/DoubleSlider.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

DoubleSlider::DoubleSlider(const std::string& name, const SliderSettings& settings,
                           DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : Slider(name, settings, generator, paramId)
{
}

std::unique_ptr<DoubleSlider> DoubleSlider::Create(const rapidxml::xml_node<>& element,
                                                   const std::string& name, DeclarativeUI::SShared& shared)
{
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
    SliderSettings settings;
    settings.ReadFromXml(element, shared);
    auto slider =
        std::make_unique<DoubleSlider>(name, settings, shared.GetParamControllerGenerator(), binding.id);
    if (settings.mImageNb > 1 && !settings.mImage.empty())
    {
        if (!slider->SetImagePathAndLoad("image", settings.mImage))
            QUENMAR_THROW("Can't find image strip " + settings.mImage + " for double slider " + name);
    }
    else if (!settings.mImage.empty() && !slider->SetImagePath("image", settings.mImage, 1))
        QUENMAR_THROW("Can't find image " + settings.mImage + " for double slider " + name);
    slider->SizeToImage("image");
    ParameterWidgetBinding::Bind(element, name, shared, binding, *slider, *slider, *slider, nullptr, false);
    // Two entries: the second parameter comes from a "multiple_params"
    // child, or later through the "SetParamIdForIndex" slot.
    std::vector<int> ids{binding.id};
    for (const int id : binding.ids)
        if (id != binding.id)
            ids.push_back(id);
    if (ids.size() < 2)
        ids.push_back(-1);
    if (slider->GetEntryCount() < ids.size())
        slider->SetParamIds(ids);
    return slider;
}

void DoubleSlider::SelectParam(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= GetEntryCount() ||
        GetEntry(static_cast<std::size_t>(index)).controller == nullptr)
        index = 0;
    SelectIndex(index);
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (controller.IsDiscrete())
        mNbSteps = controller.GetNbValues();
    else if (mSettings.mDiscreteValueOffset != 0)
        QUENMAR_THROW("The slider attribute discrete-value-offset can be used only for discrete parameters.");
    else
        mNbSteps = 0;
}

void DoubleSlider::SelectForEvent(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        GetParameterController(-1).NotifyClick(true, false);
        SelectParam(1);
    }
    if (event.mods.isShiftDown())
    {
        SelectParam(1);
        GetParameterController(-1).NotifyClick(event.mods.isRightButtonDown(), false);
    }
}

void DoubleSlider::mouseDown(const juce::MouseEvent& event)
{
    SelectForEvent(event);
    Slider::mouseDown(event);
}

void DoubleSlider::mouseUp(const juce::MouseEvent& event)
{
    // The gesture ends on the parameter it began on, whatever the buttons
    // are at the release.
    Slider::mouseUp(event);
    SelectParam(0);
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    ResetAllToDefault(true);
}

bool DoubleSlider::WritesEntry(std::size_t index) const
{
    const int current = GetCurrentIndex();
    return static_cast<int>(index) == (current < 0 ? 0 : current);
}

float DoubleSlider::GetDragRange(const juce::MouseEvent& event)
{
    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
        return Slider::GetDragRange(event);
    mFineActive = false;
    return static_cast<float>(kCoarseRange);
}

} // namespace Quenmar::JuceQuenmarLib
