#include "widgets/sliders/features/WithFeedback.h"

#include <algorithm>
#include <cstring>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;
constexpr int kFloatData = 0;
constexpr int kByteData = 1;
constexpr float kAssignedThreshold = 0.5f;
constexpr float kBipolarZero = 0.5f;
} // namespace

void WithFeedback::AddToAttributeTable(AttributeTable& table)
{
    using F = WithFeedback;
    AddMemberAttribute(table, "feedback-hide-main-param", &F::hideMainParam, false);
    AddMemberAttribute(table, "feedback-color", &F::colour, juce::Colour(kDefaultColour));
    AddMemberAttribute(table, "feedback-reverse", &F::reverse, false);
    AddMemberAttribute(table, "feedback-display-span", &F::displaySpan, false);
    AddMemberAttribute(table, "feedback-smooth-window", &F::smoothWindow, 0u);
    AddMemberAttribute<F, int>(table, "feedback-data-type", &F::dataType, kFloatData,
                               [](const std::string& text, const std::string& owner)
                               { return ParseDataType(text, owner); });
    AddMemberAttribute(table, "feedback-over-modulation", &F::overModulation, false);
    AddMemberAttribute(table, "use-assign-param-as-data", &F::useAssignParamAsData, false);
    AddMemberAttribute(table, "hide-slider-if-not-assigned", &F::hideSliderIfNotAssigned, false);
}

int WithFeedback::ParseDataType(const std::string& text, const std::string& name)
{
    if (text == "float")
        return kFloatData;
    if (text == "byte")
        return kByteData;
    QUENMAR_THROW(name + ": feedback-data-type unknown: " + text);
}

int WithFeedback::IdAt(int index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

void WithFeedback::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                             DeclarativeUI::SShared& shared,
                             const DeclarativeUI::ParametersAttributes& binding)
{
    ISlider& slider = GetSlider();
    const FeatureXml read(element, shared);
    read.Colour("feedback-color", colour);
    overModulation = read.Bool("feedback-over-modulation", overModulation);
    reverse = read.Bool("feedback-reverse", reverse);
    hideMainParam = read.Bool("feedback-hide-main-param", hideMainParam);
    displaySpan = read.Bool("feedback-display-span", displaySpan);
    smoothSpan = read.Bool("feedback-smooth-span", smoothSpan);
    feedbackIndex = FindParamTitle(binding, "feedback");
    assignedIndex = FindParamTitle(binding, "assigned");
    smoothWindow = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(read.UInt64("feedback-smooth-window", smoothWindow), UINT32_MAX));
    dataType = ParseDataType(read.Text("feedback-data-type", "float"), name);
    dataOffset = read.UInt64("feedback-data-offset", 0);
    effectiveOffset = dataOffset;
    dataSize = read.UInt64("feedback-data-size", 0);
    useAssignParamAsData = read.Bool("use-assign-param-as-data", useAssignParamAsData);
    hideSliderIfNotAssigned = read.Bool("hide-slider-if-not-assigned", hideSliderIfNotAssigned);
    if (dataType == kFloatData && dataSize % sizeof(float) != 0)
        QUENMAR_THROW(name + ": feedback-data-size must be a multiple of 4 for float data-type. Got " +
                      std::to_string(dataSize) + " bytes.");
    historySize = read.UInt64("feedback-history-size", 0);
    if (feedbackIndex != -1 && slider.GetParameterController(IdAt(feedbackIndex)).IsData())
    {
        const std::uint64_t length = slider.GetParameterController(IdAt(feedbackIndex)).GetDataValue().second;
        if (effectiveOffset > length || dataSize > length - effectiveOffset)
            QUENMAR_THROW(name + ": bad data size. Param has size " + std::to_string(length) +
                          ", feedback-data-offset is " + std::to_string(effectiveOffset) +
                          ", feedback-data-size is " + std::to_string(dataSize) +
                          "(total: " + std::to_string(effectiveOffset + dataSize) + ").");
        if (historySize == 0)
            historySize = length - effectiveOffset;
        if (dataSize == 0)
            dataSize = length - effectiveOffset;
    }
    record.mFrom = record.mTo = record.mValue = -1.0f;
    slider.RegisterSlot<int>("ShowHideFeedback", std::function<void(int)>(
                                                     [this](int n)
                                                     {
                                                         SetShown(n > 0);
                                                         GetSlider().repaint();
                                                     }));
    slider.RegisterSlot<int>("HideShowFeedback", std::function<void(int)>(
                                                     [this](int n)
                                                     {
                                                         SetShown(n <= 0);
                                                         GetSlider().repaint();
                                                     }));
    slider.RegisterSlot<const std::string&>("SetFeedbackColor", std::function<void(const std::string&)>(
                                                                    [this](const std::string& text)
                                                                    {
                                                                        const juce::Colour before = colour;
                                                                        ParseHexColour(text, colour);
                                                                        if (colour != before)
                                                                            GetSlider().repaint();
                                                                    }));
}

std::vector<float> WithFeedback::ReadWindow() const
{
    std::vector<float> samples;
    if (feedbackIndex == -1)
        return samples;
    const auto [data, length] = GetSlider().GetParameterController(IdAt(feedbackIndex)).GetDataValue();
    if (data == nullptr)
        return samples;
    const std::uint8_t* start = data;
    std::size_t size = length;
    if (effectiveOffset <= length && dataSize <= length - effectiveOffset)
    {
        start = data + effectiveOffset;
        size = static_cast<std::size_t>(dataSize);
    }
    if (dataType == kFloatData)
    {
        samples.resize(size / sizeof(float));
        if (!samples.empty())
            std::memcpy(samples.data(), start, samples.size() * sizeof(float));
    }
    else
        for (std::size_t index = 0; index < size; ++index)
            samples.push_back(static_cast<float>(start[index]) * kByteScale);
    return samples;
}

SpanRecord WithFeedback::ComputeRecord() const
{
    SpanRecord result{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::size_t n = history.size();
    if (n == 0)
        return result;
    std::size_t lowest = 0;
    std::size_t highest = 0;
    double sum = 0.0;
    for (std::size_t index = 0; index < n; ++index)
    {
        if (history[index] <= history[lowest])
            lowest = index;
        if (history[index] >= history[highest])
            highest = index;
    }
    const std::size_t window = smoothWindow != 0 && n >= smoothWindow ? smoothWindow : n;
    for (std::size_t index = n - window; index < n; ++index)
        sum += history[index];
    const auto age = [&](std::size_t index)
    {
        return historySize == 0 ? 1.0f
                                : static_cast<float>(static_cast<double>(index + 1 + historySize - n) /
                                                     static_cast<double>(historySize));
    };
    result.mFrom = history[lowest];
    result.mTo = history[highest];
    result.mStartAlphaFactor = age(lowest);
    result.mEndAlphaFactor = age(highest);
    result.mValue = static_cast<float>(sum / static_cast<double>(window));
    if (reverse)
    {
        result.mFrom = 1.0f - result.mFrom;
        result.mTo = 1.0f - result.mTo;
        result.mValue = 1.0f - result.mValue;
    }
    return result;
}

void WithFeedback::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    if (feedbackIndex != -1 && paramId == IdAt(feedbackIndex))
    {
        if (historySize == 0)
        {
            float x = slider.GetDisplayedValue(paramId);
            if (reverse)
                x = 1.0f - x;
            if (x != record.mValue)
            {
                slider.RepaintValueRange(record.mValue, x);
                record.mValue = x;
            }
        }
        else if (shown)
        {
            const DeclarativeUI::IParameterController& controller = slider.GetParameterController(paramId);
            std::vector<float> samples;
            if (controller.IsData())
                samples = ReadWindow();
            else
                samples.push_back(slider.GetDisplayedValue(paramId));
            for (const float sample : samples)
            {
                history.push_back(sample);
                while (history.size() > historySize)
                    history.pop_front();
            }
            const SpanRecord next = ComputeRecord();
            if (next.mFrom != record.mFrom || next.mTo != record.mTo || next.mValue != record.mValue ||
                next.mStartAlphaFactor != record.mStartAlphaFactor ||
                next.mEndAlphaFactor != record.mEndAlphaFactor)
            {
                slider.RepaintSpanChange(record, next);
                record = next;
            }
        }
    }
    if (assignedIndex != -1 && paramId == IdAt(assignedIndex))
    {
        const DeclarativeUI::IParameterController& controller = slider.GetParameterController(paramId);
        bool assigned = false;
        if (useAssignParamAsData)
        {
            // A byte past the end of the data reads as not assigned.
            const auto [data, length] = controller.GetDataValue();
            assigned = data != nullptr && assignedDataIndex < length && data[assignedDataIndex] != 0;
        }
        else
            assigned = slider.GetDisplayedValue(paramId) > kAssignedThreshold;
        SetShown(assigned);
        if (hideSliderIfNotAssigned && assigned != slider.isVisible())
            slider.setVisible(assigned);
    }
}

void WithFeedback::SetShown(bool show)
{
    if (show == shown)
        return;
    shown = show;
    if (!show && historySize != 0)
    {
        history.clear();
        record.mFrom = record.mTo = record.mValue = -1.0f;
    }
    ISlider& slider = GetSlider();
    if (hideMainParam)
        slider.mMainValueDisplayState = show ? 2 : 0;
    slider.repaint();
}

float WithFeedback::ZeroPoint() const
{
    return GetSlider().IsBipolar(IdAt(feedbackIndex)) ? kBipolarZero : 0.0f;
}

void WithFeedback::PaintValue(juce::Graphics& g, float x)
{
    ISlider& slider = GetSlider();
    const float z = ZeroPoint();
    if (displaySpan)
        slider.PaintSpan(g, z, x - z, colour, juce::Colour(kUnset), false);
    else
        slider.PaintMarker(g, x, colour, juce::Colour(kUnset), IdAt(feedbackIndex));
}

void WithFeedback::PaintBackground(juce::Graphics& g)
{
    if (feedbackIndex == -1 || !shown)
        return;
    ISlider& slider = GetSlider();
    const int id = IdAt(feedbackIndex);
    if (slider.IsDisabled())
    {
        PaintValue(g, slider.GetDisplayedValue(slider.GetMainParamId()));
        return;
    }
    if (historySize == 0)
    {
        const float x = slider.GetDisplayedValue(id);
        PaintValue(g, reverse ? 1.0f - x : x);
        return;
    }
    if (record.mValue != -1.0f)
    {
        const float z = ZeroPoint();
        if (!displaySpan)
            slider.PaintSpanRecord(g, record, colour, juce::Colour(kUnset), id);
        else
        {
            if (smoothSpan && record.mValue < record.mTo)
            {
                SpanRecord fromZero = record;
                fromZero.mFrom = z;
                slider.PaintSpanRecord(g, fromZero, colour, juce::Colour(kUnset), id);
            }
            slider.PaintSpan(g, z, record.mValue - z, colour, juce::Colour(kUnset), false);
        }
        return;
    }
    const std::vector<float> samples = ReadWindow();
    if (samples.empty())
        return;
    const float x = samples.back();
    PaintValue(g, reverse ? 1.0f - x : x);
}

} // namespace Quenmar::JuceQuenmarLib
