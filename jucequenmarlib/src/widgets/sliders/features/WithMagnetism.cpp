#include "widgets/sliders/features/WithMagnetism.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "DeclarativeCore/UIBuilderUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "math/ArithmeticExpression.h"
#include "widgets/sliders/SliderValueText.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using Node = rapidxml::xml_node<>;

constexpr const char* kZoneTag = "zone";
constexpr const char* kMagnetValuesTag = "magnet-values";

std::string Prefix(const std::string& name)
{
    return "(" + name + ") WithMagnetism: ";
}

/// Zone and magnet attributes are read from their own element only.
bool Has(const Node& node, const char* attribute)
{
    return XMLUtils::FindAttribute(attribute, &node, nullptr) != nullptr;
}

float ReadFloat(const Node& node, const char* attribute, float fallback, const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetFloatAttributeWithMax(attribute, &node, nullptr, fallback,
                                              shared.GetDoubleConstants(), FLT_MAX);
}

bool ReadBool(const Node& node, const char* attribute, const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetBoolAttribute(attribute, &node, nullptr, false, shared.GetDoubleConstants());
}

std::string ReadText(const Node& node, const char* attribute, const DeclarativeUI::SShared& shared)
{
    const auto* found = XMLUtils::FindAttribute(attribute, &node, nullptr);
    if (found == nullptr)
        return {};
    return XMLUtils::ResolveConstants(shared, std::string(found->value(), found->value_size()));
}

/// A comma list of expressions over the build's constants; empty items add nothing.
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

bool Holds(const WithMagnetism::Zone& zone, float position)
{
    return zone.from == position || (zone.from < position && position < zone.to);
}
} // namespace

int WithMagnetism::MainId() const
{
    return GetSlider().GetMainParamId();
}

float WithMagnetism::ToNormalized(float mapped) const
{
    return GetSlider().GetMappingInUse(MainId()).ValueToNormalized(mapped);
}

void WithMagnetism::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                              DeclarativeUI::SShared& shared,
                              const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    const Node* style = read.mStyle;
    const bool ownMagnets = element.first_node(kMagnetValuesTag) != nullptr;
    const bool ownZones = element.first_node(kZoneTag) != nullptr;
    const bool styleMagnets = style != nullptr && style->first_node(kMagnetValuesTag) != nullptr;
    const bool styleZones = style != nullptr && style->first_node(kZoneTag) != nullptr;
    zones.clear();
    if (ownMagnets)
    {
        if (ownZones)
            QUENMAR_THROW(Prefix(name) + "<zone> and <magnet-values> are exclusive.");
        ReadMagnetValues(element, name, shared);
    }
    else if (styleMagnets && !ownZones)
    {
        if (styleZones)
            QUENMAR_THROW(Prefix(name) + "<zone> and <magnet-values> are exclusive.");
        ReadMagnetValues(*style, name, shared);
    }
    else
    {
        // The running end of the previous zone carries over from the
        // slider's own zones to those of its style.
        float prevTo = 0.0f;
        float prevVal = 0.0f;
        for (const Node* source : {&element, style})
            if (source != nullptr)
                DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
                    *source, shared, kZoneTag,
                    [&](const Node& zone) { ReadZone(zone, name, shared, prevTo, prevVal); }, 0);
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](const Zone& a, const Zone& b)
                     { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    if (zones.empty())
        QUENMAR_THROW(Prefix(name) + "need at least one <zone>.");
    const float normalizeDrag = read.Float("normalize-drag", 0.0f);
    if (normalizeDrag != 0.0f && zones.back().to != 0.0f)
    {
        const float factor = normalizeDrag / zones.back().to;
        for (Zone& zone : zones)
        {
            zone.from *= factor;
            zone.to *= factor;
        }
    }
    // With a zone tooltip the zones speak for the slider: a zone without
    // one shows no tooltip at all.
    GetSlider().mSliderTooltip =
        std::none_of(zones.begin(), zones.end(), [](const Zone& zone) { return !zone.tooltip.empty(); });
}

void WithMagnetism::ReadZone(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                             float& prevTo, float& prevVal)
{
    Zone zone;
    if (Has(node, "val"))
        zone.valFrom = zone.valTo = ReadFloat(node, "val", 0.0f, shared);
    else if (Has(node, "mapped-val"))
        zone.valFrom = zone.valTo = ToNormalized(ReadFloat(node, "mapped-val", 0.0f, shared));
    else if (Has(node, "val-to"))
    {
        zone.valTo = ReadFloat(node, "val-to", 0.0f, shared);
        zone.valFrom = ReadFloat(node, "val-from", prevVal, shared);
    }
    else if (Has(node, "mapped-val-to"))
    {
        zone.valTo = ToNormalized(ReadFloat(node, "mapped-val-to", 0.0f, shared));
        zone.valFrom = Has(node, "mapped-val-from")
                           ? ToNormalized(ReadFloat(node, "mapped-val-from", 0.0f, shared))
                           : prevVal;
    }
    else
        zone.valFrom = zone.valTo = prevVal;

    if (Has(node, "size"))
    {
        zone.from = prevTo;
        zone.to = prevTo + ReadFloat(node, "size", 0.0f, shared);
    }
    else if (Has(node, "to"))
    {
        zone.to = ReadFloat(node, "to", 0.0f, shared);
        zone.from = ReadFloat(node, "from", prevTo, shared);
    }
    else if (zone.IsFlat())
        QUENMAR_THROW(Prefix(name) + "zones with val or mapped-val must have a size or from/to attributes");
    else
    {
        // A ramp without a length of its own runs at the slider's normal speed.
        zone.from = prevTo;
        zone.to = prevTo + (zone.valTo - zone.valFrom);
    }
    zone.skipAtDragStart = ReadBool(node, "skip-at-drag-start", shared);
    if (zone.IsEmpty() && !zone.IsFlat())
        QUENMAR_THROW(Prefix(name) + "punctual zone can't have a val-from and a val-to");
    if (zone.from > zone.to)
        QUENMAR_THROW(Prefix(name) + "zone attribute 'to' must be greater than attribute 'from'.");
    if (!zone.IsFlat() && zone.skipAtDragStart)
        QUENMAR_THROW(Prefix(name) + "skip-at-drag-start" + " is only for zones with a single 'val'.");
    zone.tooltip = ReadText(node, "tooltip", shared);
    prevTo = zone.to;
    prevVal = zone.valTo;
    zones.push_back(std::move(zone));
}

void WithMagnetism::ParseMagnetValues(const Node& node, const std::string& name,
                                      DeclarativeUI::SShared& shared, std::vector<Magnet>& magnets) const
{
    const bool normalized = Has(node, "norm-values");
    if (normalized == Has(node, "mapped-values"))
        QUENMAR_THROW("(" + name + ") magnet-values: needs either norm-values or mapped-values attribute.");
    Magnet magnet;
    magnet.size = ReadFloat(node, "dead-zone-size", kDefaultMagnetSize, shared);
    magnet.tooltip = ReadText(node, "tooltip", shared);
    magnet.useTooltipAfter = ReadBool(node, "use-tooltip-after", shared);
    const std::string list = ReadText(node, normalized ? "norm-values" : "mapped-values", shared);
    for (float value : ReadList(list, shared))
    {
        magnet.value = normalized ? value : ToNormalized(value);
        magnets.push_back(magnet);
    }
}

void WithMagnetism::ReadMagnetValues(const Node& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    std::vector<Magnet> magnets;
    for (const Node* child = node.first_node(kMagnetValuesTag); child != nullptr;
         child = child->next_sibling(kMagnetValuesTag))
        ParseMagnetValues(*child, name, shared, magnets);
    std::stable_sort(magnets.begin(), magnets.end(),
                     [](const Magnet& a, const Magnet& b) { return a.value < b.value; });
    if (!magnets.empty())
        magnets.back().useTooltipAfter = true;
    float position = 0.0f;
    float prevVal = 0.0f;
    bool carry = false;
    std::string carried;
    for (const Magnet& magnet : magnets)
    {
        if (magnet.value == prevVal || magnet.value == 1.0f)
            continue;
        const float rampEnd = position + (magnet.value - prevVal);
        zones.push_back({position, rampEnd, prevVal, magnet.value, false, carry ? carried : magnet.tooltip});
        zones.push_back({rampEnd, rampEnd + magnet.size, magnet.value, magnet.value, true, magnet.tooltip});
        position = rampEnd + magnet.size;
        prevVal = magnet.value;
        carry = magnet.useTooltipAfter;
        if (carry)
            carried = magnet.tooltip;
    }
    if (prevVal < 1.0f)
        zones.push_back({position, position + (1.0f - prevVal), prevVal, 1.0f, false,
                         carry || magnets.empty() ? carried : magnets.back().tooltip});
}

const WithMagnetism::Zone* WithMagnetism::FindZoneForValue(float value) const
{
    for (const Zone& zone : zones)
        if (zone.valFrom == value || (zone.valFrom < value && value < zone.valTo))
            return &zone;
    const Zone* candidate = nullptr;
    for (const Zone& zone : zones)
    {
        if (zone.valFrom < value)
        {
            candidate = &zone;
            continue;
        }
        if (candidate == nullptr || std::abs(zone.valFrom - value) < std::abs(value - candidate->valTo))
            return &zone;
    }
    return candidate;
}

const WithMagnetism::Zone* WithMagnetism::FindZoneForPosition(float position) const
{
    for (const Zone& zone : zones)
        if (Holds(zone, position))
            return &zone;
    return nullptr;
}

NewValue WithMagnetism::ComputeNewValue(float oldValue, float delta, int paramId)
{
    const Zone* start = FindZoneForValue(oldValue);
    if (paramId != MainId() || start == nullptr)
        return {kNoValue, false};
    float position = start->from;
    if (start->IsEmpty())
        position = start->from;
    else if (start->IsFlat())
    {
        if ((atDragStart || leftDragStart) && start->skipAtDragStart)
            position = delta > 0.0f ? start->to : start->from;
        else
            position = (start->from + start->to) * 0.5f;
    }
    else
        position = start->from +
                   (oldValue - start->valFrom) / (start->valTo - start->valFrom) * (start->to - start->from);
    position += delta;
    if (GetSlider().mValueWrap)
    {
        const float total = zones.back().to;
        if (total > 0.0f)
        {
            position = std::fmod(position, total);
            if (position < 0.0f)
                position += total;
        }
    }
    float value = position;
    if (const Zone* zone = FindZoneForPosition(position))
        value = zone->IsEmpty() || zone->IsFlat()
                    ? zone->valFrom
                    : zone->valFrom +
                          (position - zone->from) / (zone->to - zone->from) * (zone->valTo - zone->valFrom);
    return {value, start->skipAtDragStart && leftDragStart};
}

bool WithMagnetism::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& paramId)
{
    if (paramId != MainId())
    {
        dragStartValue = -1.0f;
        return false;
    }
    const float value = GetSlider().GetDisplayedValue(paramId);
    if (kind == SliderMouseKind::kPress)
    {
        dragStartValue = value;
        atDragStart = true;
        leftDragStart = false;
    }
    else if (kind == SliderMouseKind::kDrag)
    {
        if (atDragStart && value == dragStartValue)
            leftDragStart = false;
        else
        {
            leftDragStart = atDragStart;
            atDragStart = false;
        }
    }
    return false;
}

bool WithMagnetism::HandleMouseWheel(const juce::MouseEvent& /*event*/, const juce::MouseWheelDetails& wheel,
                                     int& /*paramId*/)
{
    float step = wheel.deltaY;
    if (wheel.isInertial || step == 0.0f)
        return false;
    if (wheel.isReversed)
        step = -step;
    const bool up = step > 0.0f;
    ISlider& slider = GetSlider();
    const int id = MainId();
    const float value = slider.GetDisplayedValue(id);
    const Zone* zone = FindZoneForValue(value);
    if (zone == nullptr || zone->IsEmpty())
        return false;
    if (!zone->IsFlat() && !((value == zone->valFrom && !up) || (value == zone->valTo && up)))
        return false;
    const Zone* next = nullptr;
    float nearest = FLT_MAX;
    for (const Zone& other : zones)
    {
        if (&other == zone)
            continue;
        const bool ahead = up ? other.from >= zone->to : other.to <= zone->from;
        const float gap = up ? other.from - zone->to : zone->from - other.to;
        if (ahead && gap < nearest)
        {
            nearest = gap;
            next = &other;
        }
    }
    if (next == nullptr)
        return true;
    const float target = up ? next->valFrom : next->valTo;
    if (up ? target <= value : target >= value)
        return false;
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    controller.BeginEdit();
    slider.SetNormalizedValue(target, id, slider.GetMappingInUse(id), false);
    controller.EndEdit();
    return true;
}

std::string WithMagnetism::ExpandTooltip(const Zone& zone, float value) const
{
    const ISlider& slider = GetSlider();
    const ExpressionConstants variables{
        {"nval", static_cast<double>(value)},
        {"zval",
         zone.IsFlat() ? 1.0 : static_cast<double>((value - zone.valFrom) / (zone.valTo - zone.valFrom))},
        {"mval", static_cast<double>(slider.GetMappedValue(MainId()))}};
    std::string text = zone.tooltip;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t open = text.find('{', from);
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            break;
        const std::size_t colon = text.find(':', open);
        const bool hasPrecision = colon != std::string::npos && colon < close;
        const std::size_t end = hasPrecision ? colon : close;
        int precision = -1;
        if (hasPrecision)
            precision = std::atoi(text.substr(colon + 1, close - colon - 1).c_str());
        const double result = ArithmeticExpression::Evaluate(
            std::string_view(text).substr(open + 1, end - open - 1), variables);
        const std::string formatted =
            SliderValueText::FormatValueAutoPrecision(static_cast<float>(result), precision);
        text.replace(open, close - open + 1, formatted);
        from = open + formatted.size();
    }
    return text;
}

void WithMagnetism::CollectParamEntries(
    std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    const ISlider& slider = GetSlider();
    const int id = MainId();
    const float value = slider.GetDisplayedValue(id);
    const Zone* zone = FindZoneForValue(value);
    // Without a zone tooltip the slider's own entry, already listed, stands.
    if (zone == nullptr || zone->tooltip.empty())
        return;
    DeclarativeUI::IViewControlled::ParamEntry entry;
    entry.paramId = id;
    entry.displayName = slider.GetTooltipName(-1);
    try
    {
        entry.valueText = ExpandTooltip(*zone, value);
    }
    catch (const std::exception& error)
    {
        // A template the expression reader cannot read shows as written
        // rather than taking the tooltip (and the editor) down.
        QUENMAR_LOG("gui", LogLevel::Error, "WithMagnetism: tooltip \"", zone->tooltip, "\": ", error.what());
        entry.valueText = zone->tooltip;
    }
    entry.colour = slider.GetTooltipColour();
    // The zone's text takes the place of the slider's own entry.
    const auto own = std::find_if(entries.begin(), entries.end(),
                                  [id](const auto& listed) { return listed.paramId == id; });
    if (own != entries.end())
        *own = entry;
    else
        entries.push_back(entry);
}

} // namespace Quenmar::JuceQuenmarLib
