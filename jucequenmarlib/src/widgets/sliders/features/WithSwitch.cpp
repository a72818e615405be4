#include "widgets/sliders/features/WithSwitch.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kSwitchImage = "switch-img";
}

void WithSwitch::AddToAttributeTable(AttributeTable& table)
{
    using F = WithSwitch;
    table.Add(kSwitchImage, AttributeDesc(AttributeValue(std::string())));
    AddMemberAttribute(table, "switch-sensitivity", &F::switchSensitivity, 0.0f);
    AddMemberAttribute(table, "switch-on-min", &F::onAtMin, true);
    table.Add("switch-on-state",
              AttributeDesc(
                  AttributeValue(1.0),
                  [](const AttributesHolder& holder)
                  { return AttributeValue(static_cast<double>(dynamic_cast<const F&>(holder).onValue)); },
                  [](AttributesHolder& holder, const AttributeValue& value)
                  {
                      F& owner = dynamic_cast<F&>(holder);
                      owner.onValue = value.ToFloatChecked() != 0.0f ? 1.0f : 0.0f;
                      owner.offValue = owner.onValue == 1.0f ? 0.0f : 1.0f;
                  },
                  {}));
    AddMemberAttribute(table, "tooltip-on", &F::tooltipOn, std::string());
    AddMemberAttribute(table, "tooltip-off", &F::tooltipOff, std::string());
}

void WithSwitch::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                           DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding)
{
    ISlider& slider = GetSlider();
    const FeatureXml read(element, shared);
    if (read.Has(kSwitchImage))
    {
        const std::string path = read.Text(kSwitchImage);
        if (!slider.SetImagePath(kSwitchImage, path, 1))
            QUENMAR_THROW("Can't find switch image " + path + " for component " + name);
    }
    if (read.Has("switch-on-min") && read.Has("switch-on-max"))
        QUENMAR_THROW("Can't have both switch-on-min & switch-on-max in Switch Slider " + name);
    if (read.Has("switch-on-min"))
        onAtMin = read.Bool("switch-on-min", onAtMin);
    else if (read.Has("switch-on-max"))
        onAtMin = !read.Bool("switch-on-max", !onAtMin);
    onValue = read.Float("switch-on-state", 1.0f);
    offValue = onValue == 1.0f ? 0.0f : 1.0f;
    switchSensitivity = read.Float("switch-sensitivity", kDefaultSensitivity);
    switchParamIndex = FindParamTitle(binding, "Switch");
    if (switchParamIndex < 0)
        QUENMAR_THROW("Can't find switch parameter for component " + name);
    tooltipOn = read.Text("tooltip-on", tooltipOn);
    tooltipOff = read.Text("tooltip-off", tooltipOff);
}

int WithSwitch::SwitchId() const
{
    return GetSlider().GetParamIdFromIdx(switchParamIndex);
}

float WithSwitch::Pointer(const juce::MouseEvent& event) const
{
    const juce::Point<float> screen = event.getScreenPosition().toFloat();
    return GetSlider().mHorizontal == 1 ? screen.x : screen.y;
}

void WithSwitch::Write(int paramId, float displayed)
{
    ISlider& slider = GetSlider();
    slider.SetNormalizedValue(displayed, paramId, slider.GetMappingInUse(paramId), false);
}

void WithSwitch::Flip(bool on, float pointer)
{
    ISlider& slider = GetSlider();
    anchor = pointer;
    switchOn = on;
    Write(SwitchId(), on ? onValue : offValue);
    slider.mMainValueDisplayState = on ? 1 : 0;
}

bool WithSwitch::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    const int switchId = SwitchId();
    if (paramId == switchId)
        return false;
    const float pointer = Pointer(event);
    const float end = EndValue();
    switch (kind)
    {
    case SliderMouseKind::kPress:
        anchor = pointer;
        mMoved = false;
        slider.GetParameterController(switchId).BeginEdit();
        return false;
    case SliderMouseKind::kRelease:
        if (!mMoved)
        {
            switchOn = false;
            Write(switchId, end);
            slider.mMainValueDisplayState = 0;
        }
        slider.GetParameterController(switchId).EndEdit();
        return false;
    case SliderMouseKind::kDrag:
    {
        mMoved = true;
        const float travel = slider.mHorizontal == 1 ? pointer - anchor : anchor - pointer;
        const float v = slider.GetDisplayedValue(paramId);
        const float d = slider.GetEffectiveSensitivity(event, paramId) * travel;
        const float newValue = std::clamp(slider.ComputeNewValue(v, d, paramId).mValue, 0.0f, 1.0f);
        if (!switchOn)
        {
            if (newValue == end && v == end && std::abs(d) > switchSensitivity)
                Flip(true, pointer);
            else if (!(newValue == end && v == end))
                Write(paramId, newValue);
            if (newValue != v)
                anchor = pointer;
        }
        else
        {
            const float outward = onAtMin ? d : -d;
            if (outward > switchSensitivity)
                Flip(false, pointer);
        }
        slider.repaint();
        return true;
    }
    case SliderMouseKind::kDoubleClick:
        if (switchOn)
        {
            switchOn = false;
            Write(switchId, offValue);
        }
        return false;
    case SliderMouseKind::kWheelDrag:
    {
        const float v = slider.GetDisplayedValue(paramId);
        const float travel = slider.GetDragDistance(event);
        if (switchOn && v != end)
        {
            Flip(false, pointer);
            return true;
        }
        const bool outward = onAtMin ? travel <= 0.0f : travel > 0.0f;
        if (!switchOn && v == end && outward)
        {
            Flip(true, pointer);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void WithSwitch::UpdateViewFromModel(int paramId)
{
    if (switchParamIndex < 0 || paramId != SwitchId())
        return;
    ISlider& slider = GetSlider();
    switchOn = slider.GetDisplayedValue(paramId) == onValue;
    const int mainId = slider.GetMainParamId();
    if (switchOn && slider.GetDisplayedValue(mainId) != EndValue())
        Write(mainId, EndValue());
    slider.mMainValueDisplayState = switchOn ? 1 : 0;
    slider.repaint();
}

void WithSwitch::PaintBackground(juce::Graphics& g)
{
    if (!switchOn)
        return;
    const ISlider& slider = GetSlider();
    const juce::Image image = slider.GetImage(kSwitchImage);
    if (image.isValid())
        g.drawImage(image, slider.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void WithSwitch::CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    if (switchParamIndex < 0)
        return;
    const ISlider& slider = GetSlider();
    const int id = SwitchId();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    const std::string& text = controller.GetValue() != 0.0f ? tooltipOn : tooltipOff;
    if (text.empty())
        return;
    entries.clear();
    DeclarativeUI::IViewControlled::ParamEntry entry;
    entry.paramId = id;
    entry.displayName = controller.GetTitle();
    entry.valueText = text;
    entries.push_back(entry);
}

} // namespace Quenmar::JuceQuenmarLib
