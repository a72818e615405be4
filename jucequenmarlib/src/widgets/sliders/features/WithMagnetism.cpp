#include "widgets/sliders/features/WithMagnetism.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using Node = rapidxml::xml_node<>;

constexpr const char* kZoneTag = "zone";
constexpr const char* kMagnetValuesTag = "magnet-values";

/// Splits a comma list of numbers (the build's expressions allowed).
std::vector<float> ReadList(const std::string& text, const DeclarativeUI::SShared& shared)
{
    std::vector<float> values;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (item.find_first_not_of(" \t") != std::string::npos)
            values.push_back(
                static_cast<float>(ArithmeticExpression::Evaluate(item, shared.GetDoubleConstants())));
    return values;
}

std::string Prefix(const std::string& name)
{
    return "(" + name + ") WithMagnetism: ";
}
} // namespace

int WithMagnetism::MainId() const
{
    return GetSlider().GetMainParamId();
}

void WithMagnetism::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                              DeclarativeUI::SShared& shared,
                              const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    const ISlider& slider = GetSlider();
    const MappingTools::RangedPotardMapping& mapping = slider.GetMappingInUse(MainId());
    const Node* magnetValues = element.first_node(kMagnetValuesTag);
    if (magnetValues == nullptr && read.mStyle != nullptr)
        magnetValues = read.mStyle->first_node(kMagnetValuesTag);
    const Node* firstZone = element.first_node(kZoneTag);
    if (firstZone != nullptr && magnetValues != nullptr)
        QUENMAR_THROW(Prefix(name) + "<zone> and <magnet-values> are exclusive.");
    zones.clear();
    if (magnetValues != nullptr)
    {
        const FeatureXml values(*magnetValues, shared);
        std::vector<float> list;
        if (values.Has("norm-values"))
            list = ReadList(values.Text("norm-values"), shared);
        else if (values.Has("mapped-values"))
            for (float plain : ReadList(values.Text("mapped-values"), shared))
                list.push_back(mapping.ValueToNormalized(plain));
        else
            QUENMAR_THROW("(" + name +
                          ") magnet-values: needs either norm-values or mapped-values attribute.");
        const float deadZone = values.Float("dead-zone-size", 0.0f);
        const std::string tooltip = values.Text("tooltip");
        const int tooltipAfter = values.Int("use-tooltip-after", 0);
        for (std::size_t index = 0; index < list.size(); ++index)
        {
            MagnetZone zone;
            zone.mValueFrom = zone.mValueTo = std::clamp(list[index], 0.0f, 1.0f);
            zone.mExtraTravel = deadZone;
            if (static_cast<int>(index) >= tooltipAfter)
                zone.mTooltip = tooltip;
            zones.push_back(zone);
        }
    }
    for (const Node* node = firstZone; node != nullptr; node = node->next_sibling(kZoneTag))
    {
        const FeatureXml zoneXml(*node, shared);
        MagnetZone zone;
        const bool single = zoneXml.Has("val") || zoneXml.Has("mapped-val");
        const bool ranged = zoneXml.Has("val-from") || zoneXml.Has("val-to") ||
                            zoneXml.Has("mapped-val-from") || zoneXml.Has("mapped-val-to");
        if (single && ranged)
            QUENMAR_THROW(Prefix(name) + "punctual zone can't have a val-from and a val-to");
        if (single)
        {
            const float value = zoneXml.Has("val")
                                    ? zoneXml.Float("val", 0.0f)
                                    : mapping.ValueToNormalized(zoneXml.Float("mapped-val", 0.0f));
            zone.mValueFrom = zone.mValueTo = std::clamp(value, 0.0f, 1.0f);
            const bool sized = zoneXml.Has("size");
            const bool bounded = zoneXml.Has("from") || zoneXml.Has("to");
            if (!sized && !bounded)
                QUENMAR_THROW(Prefix(name) +
                              "zones with val or mapped-val must have a size or from/to attributes");
            zone.mExtraTravel = zoneXml.Float("size", 0.0f);
            if (bounded)
            {
                zone.mCaptureFrom = zoneXml.Float("from", zone.mValueFrom);
                zone.mCaptureTo = zoneXml.Float("to", zone.mValueTo);
                if (zone.mCaptureTo <= zone.mCaptureFrom)
                    QUENMAR_THROW(Prefix(name) +
                                  "zone attribute 'to' must be greater than attribute 'from'.");
            }
        }
        else
        {
            for (const char* singleOnly : {"size", "from", "to"})
                if (zoneXml.Has(singleOnly))
                    QUENMAR_THROW(Prefix(name) + singleOnly + " is only for zones with a single 'val'.");
            const float from = zoneXml.Has("mapped-val-from")
                                   ? mapping.ValueToNormalized(zoneXml.Float("mapped-val-from", 0.0f))
                                   : zoneXml.Float("val-from", 0.0f);
            const float to = zoneXml.Has("mapped-val-to")
                                 ? mapping.ValueToNormalized(zoneXml.Float("mapped-val-to", 1.0f))
                                 : zoneXml.Float("val-to", 1.0f);
            if (to <= from)
                QUENMAR_THROW(Prefix(name) + "zone attribute 'to' must be greater than attribute 'from'.");
            zone.mValueFrom = std::clamp(from, 0.0f, 1.0f);
            zone.mValueTo = std::clamp(to, 0.0f, 1.0f);
        }
        zone.mSkipAtDragStart = zoneXml.Bool("skip-at-drag-start", false);
        zone.mTooltip = zoneXml.Text("tooltip");
        zones.push_back(zone);
    }
    if (zones.empty())
        QUENMAR_THROW(Prefix(name) + "need at least one <zone>.");
    std::stable_sort(zones.begin(), zones.end(),
                     [](const MagnetZone& a, const MagnetZone& b) { return a.mValueFrom < b.mValueFrom; });
    normalizeDrag = read.Bool("normalize-drag", normalizeDrag);
    GetSlider().SetMagnetZonesUnlabelled(std::none_of(
        zones.begin(), zones.end(), [](const MagnetZone& zone) { return !zone.mTooltip.empty(); }));
    BuildSegments();
}

void WithMagnetism::BuildSegments()
{
    segments.clear();
    float drag = 0.0f;
    float value = 0.0f;
    auto add = [&](float valueFrom, float valueTo, float travel, int zone)
    {
        if (travel <= 0.0f && zone < 0)
            return;
        segments.push_back({drag, drag + travel, valueFrom, valueTo, zone});
        drag += travel;
    };
    for (std::size_t index = 0; index < zones.size(); ++index)
    {
        const MagnetZone& zone = zones[index];
        const int id = static_cast<int>(index);
        if (!zone.IsSingle())
        {
            const float from = std::max(zone.mValueFrom, value);
            add(value, from, from - value, -1);
            add(from, zone.mValueTo, zone.mValueTo - from, id);
            value = std::max(value, zone.mValueTo);
            continue;
        }
        const float held = zone.mValueFrom;
        const float captureFrom = zone.mCaptureFrom >= 0.0f ? std::max(zone.mCaptureFrom, value) : held;
        const float captureTo = zone.mCaptureTo >= 0.0f ? std::max(zone.mCaptureTo, captureFrom) : held;
        const float before = std::min(captureFrom, std::max(held, value));
        add(value, before, before - value, -1);
        // The held value takes the captured values' travel plus its own size.
        add(held, held, (captureTo - captureFrom) + zone.mExtraTravel, id);
        value = std::max({value, captureTo, held});
    }
    add(value, 1.0f, 1.0f - value, -1);
    const float length = drag;
    if (normalizeDrag && length > 0.0f)
        for (MagnetSegment& segment : segments)
        {
            segment.mDragFrom /= length;
            segment.mDragTo /= length;
        }
}

float WithMagnetism::GetDragLength() const
{
    return segments.empty() ? 1.0f : segments.back().mDragTo;
}

float WithMagnetism::ValueToDrag(float value, float direction) const
{
    // A held value first: the straight pieces on either side end at it too.
    for (const MagnetSegment& segment : segments)
        if (segment.mValueFrom == segment.mValueTo && value == segment.mValueFrom)
        {
            if (segment.mZone >= 0 && zones[static_cast<std::size_t>(segment.mZone)].mSkipAtDragStart)
                return direction >= 0.0f ? segment.mDragTo : segment.mDragFrom;
            return 0.5f * (segment.mDragFrom + segment.mDragTo);
        }
    for (const MagnetSegment& segment : segments)
    {
        if (segment.mValueFrom != segment.mValueTo && value >= segment.mValueFrom &&
            value <= segment.mValueTo)
            return segment.mDragFrom + (value - segment.mValueFrom) /
                                           (segment.mValueTo - segment.mValueFrom) *
                                           (segment.mDragTo - segment.mDragFrom);
    }
    return value <= 0.0f ? 0.0f : GetDragLength();
}

float WithMagnetism::DragToValue(float drag) const
{
    if (segments.empty())
        return drag;
    if (drag <= segments.front().mDragFrom)
        return segments.front().mValueFrom;
    for (const MagnetSegment& segment : segments)
        if (drag <= segment.mDragTo)
        {
            const float span = segment.mDragTo - segment.mDragFrom;
            const float t = span > 0.0f ? (drag - segment.mDragFrom) / span : 0.0f;
            return segment.mValueFrom + t * (segment.mValueTo - segment.mValueFrom);
        }
    return segments.back().mValueTo;
}

int WithMagnetism::FindZone(float value) const
{
    for (std::size_t index = 0; index < zones.size(); ++index)
        if (value >= zones[index].mValueFrom && value <= zones[index].mValueTo)
            return static_cast<int>(index);
    return -1;
}

bool WithMagnetism::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& paramId)
{
    if (paramId != MainId())
    {
        pressValue = -1.0f;
        return false;
    }
    ISlider& slider = GetSlider();
    if (kind == SliderMouseKind::kPress)
    {
        pressValue = slider.GetDisplayedValue(paramId);
        movedSincePress = false;
    }
    else if (kind == SliderMouseKind::kDrag && pressValue >= 0.0f)
    {
        movedSincePress = movedSincePress || slider.GetDisplayedValue(paramId) != pressValue;
    }
    return false;
}

NewValue WithMagnetism::ComputeNewValue(float oldValue, float delta, int paramId)
{
    if (paramId != MainId() || segments.empty())
        return {kNoValue, false};
    const float length = GetDragLength();
    float drag = ValueToDrag(oldValue, delta) + delta;
    if (GetSlider().mValueWrap && length > 0.0f)
    {
        drag = std::fmod(drag, length);
        if (drag < 0.0f)
            drag += length;
    }
    else
    {
        drag = std::clamp(drag, 0.0f, length);
    }
    const float value = DragToValue(drag);
    return {value, false};
}

bool WithMagnetism::HandleMouseWheel(const juce::MouseEvent& /*event*/, const juce::MouseWheelDetails& wheel,
                                     int& paramId)
{
    const float step = std::abs(wheel.deltaY) >= std::abs(wheel.deltaX) ? wheel.deltaY : -wheel.deltaX;
    if (wheel.isInertial || step == 0.0f || paramId != MainId())
        return false;
    const float direction = (step > 0.0f) != wheel.isReversed ? 1.0f : -1.0f;
    ISlider& slider = GetSlider();
    const float value = slider.GetDisplayedValue(paramId);
    const int zone = FindZone(value);
    if (zone >= 0)
    {
        const MagnetZone& current = zones[static_cast<std::size_t>(zone)];
        const bool roomLeft = direction > 0.0f ? value < current.mValueTo : value > current.mValueFrom;
        if (roomLeft)
            return false;
    }
    // The near end of the next zone in the wheel's direction.
    float target = -1.0f;
    for (const MagnetZone& candidate : zones)
    {
        if (direction > 0.0f && candidate.mValueFrom > value)
        {
            target = candidate.mValueFrom;
            break;
        }
        if (direction < 0.0f && candidate.mValueTo < value)
            target = candidate.mValueTo;
    }
    if (target >= 0.0f)
    {
        DeclarativeUI::IParameterController& controller = slider.GetParameterController(paramId);
        controller.BeginEdit();
        slider.SetNormalizedValue(target, paramId, slider.GetMappingInUse(paramId), false);
        controller.EndEdit();
    }
    return true;
}

std::string WithMagnetism::FormatLabel(const MagnetZone& zone, float value) const
{
    const ISlider& slider = GetSlider();
    const int id = MainId();
    const float mapped = slider.GetMappingInUse(id).NormalizedToValue(value);
    const float span = zone.mValueTo - zone.mValueFrom;
    const ExpressionConstants names{{"nval", static_cast<double>(value)},
                                    {"zval", span > 0.0f ? (value - zone.mValueFrom) / span : 0.0},
                                    {"mval", static_cast<double>(mapped)}};
    std::string text;
    std::size_t at = 0;
    while (at < zone.mTooltip.size())
    {
        const std::size_t open = zone.mTooltip.find('{', at);
        const std::size_t close = open == std::string::npos ? open : zone.mTooltip.find('}', open);
        if (close == std::string::npos)
        {
            text += zone.mTooltip.substr(at);
            break;
        }
        text += zone.mTooltip.substr(at, open - at);
        const double result = ArithmeticExpression::Evaluate(
            std::string_view(zone.mTooltip).substr(open + 1, close - open - 1), names);
        text += juce::String(result, 2).toStdString();
        at = close + 1;
    }
    return text;
}

void WithMagnetism::CollectParamEntries(
    std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    const ISlider& slider = GetSlider();
    const int id = MainId();
    const float value = slider.GetDisplayedValue(id);
    const int zone = FindZone(value);
    if (zone >= 0 && !zones[static_cast<std::size_t>(zone)].mTooltip.empty())
    {
        DeclarativeUI::IViewControlled::ParamEntry entry;
        entry.paramId = id;
        entry.displayName = slider.GetParameterController(id).GetName();
        entry.valueText = FormatLabel(zones[static_cast<std::size_t>(zone)], value);
        entries.push_back(entry);
    }
    // Outside a labelled zone the slider's own entry, already in the list,
    // stands: listing it again would show it twice, and rebuilding the list
    // would drop what the other features added.
}

} // namespace Quenmar::JuceQuenmarLib
