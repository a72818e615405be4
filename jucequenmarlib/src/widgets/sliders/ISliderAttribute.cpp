#include "widgets/sliders/ISliderAttribute.h"

#include <cfloat>
#include <climits>
#include <cstdlib>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kLinearMapping = "linear";

std::string TextOf(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// Reads a boolean when present; an absent attribute leaves the field.
void ReadBool(const char* name, const Node& element, const Node* style, const DeclarativeUI::SShared& shared,
              bool& field)
{
    field = XMLUtils::GetBoolAttribute(name, &element, style, field, shared.GetDoubleConstants());
}

/// The text with the builder's constants substituted; the default when absent.
std::string ReadSubstituted(const char* name, const Node& element, const Node* style,
                            const DeclarativeUI::SShared& shared, const std::string& defaultText)
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, &element, style);
    if (attribute == nullptr)
        return defaultText;
    return XMLUtils::ResolveConstants(shared, TextOf(*attribute));
}

/// The C library's text-to-double reading: no constants, no expressions,
/// anything that is not a number gives 0.
float RawFloat(const rapidxml::xml_attribute<>& attribute)
{
    return static_cast<float>(ParseLeadingDouble(TextOf(attribute)));
}

void ReadMapping(ISliderAttribute& record, const Node& element, const Node* style, const std::string& tag)
{
    const auto* mapping = XMLUtils::FindAttribute("mapping", &element, style);
    const auto* minimum = XMLUtils::FindAttribute("mapping-min", &element, style);
    const auto* maximum = XMLUtils::FindAttribute("mapping-max", &element, style);
    if (mapping == nullptr && minimum == nullptr && maximum == nullptr)
        return;
    const std::string name = mapping != nullptr ? TextOf(*mapping) : std::string(kLinearMapping);
    (void)tag;
    if (minimum == nullptr)
        QUENMAR_THROW("Attribute (mapping-min) required not defined");
    if (maximum == nullptr)
        QUENMAR_THROW("Attribute (mapping-max) required not defined");
    record.mHasOwnMapping = true;
    MappingTools::RangedPotardMapping built;
    built.SetMapping(MappingTools::MakePotardMappingByName(name));
    built.SetRange(RawFloat(*minimum), RawFloat(*maximum));
    built.SetPrecisions(-1, -1);
    // The reverse flag of the record's mapping is kept as it was.
    const bool reverse = record.mMapping.IsReverse();
    record.mMapping = built;
    record.mMapping.SetReverse(reverse);
}

int RawInt(const char* name, const Node& element, const Node* style, int absent)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &element, style);
    return attribute == nullptr ? absent : ParseLeadingInt(TextOf(*attribute));
}

} // namespace

void ISliderAttribute::ReadFromXml(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    const std::string tag(element.name(), element.name_size());
    const auto& constants = shared.GetDoubleConstants();

    mHorizontal = XMLUtils::GetBoolAttribute("horizontal", &element, style, false, constants) ? 1 : 0;
    ReadBool("reverse", element, style, shared, mReverse);
    ReadBool("fine-tune", element, style, shared, mFineTune);
    ReadBool("follow-mouse", element, style, shared, mFollowMouse);
    mSensitivity = XMLUtils::GetFloatAttributeWithMax("sensitivity", &element, style, kDefaultSensitivity,
                                                      constants, FLT_MAX);
    mFineSensitivity = XMLUtils::GetFloatAttributeWithMax(
        "fine-sensitivity", &element, style, mSensitivity * kFineSensitivityFactor, constants, FLT_MAX);
    ReadBool("discrete-auto-sensitivity", element, style, shared, mDiscreteAutoSensitivity);
    ReadBool("value-wrap", element, style, shared, mValueWrap);
    mWheelNbItemsOffset = XMLUtils::GetIntAttributeWithMax("wheel-nb-items-offset", &element, style,
                                                           mWheelNbItemsOffset, constants, INT_MAX);
    ReadBool("use-wheel", element, style, shared, mUseWheel);
    ReadBool("discrete-wheel", element, style, shared, mDiscreteWheel);
    mTooltipText = ReadSubstituted("show-standard-tooltip", element, style, shared, mTooltipText);
    ReadBool("unbounded-drag", element, style, shared, mUnboundedDrag);
    mDragReleasePos =
        ParseDragReleasePos(ReadSubstituted("drag-release-pos", element, style, shared, "click"), tag);
    ReadBool("move-in-parent", element, style, shared, mMoveInParent);
    mDiscreteWheelStepMapped = XMLUtils::GetFloatAttributeWithMax(
        "discrete-wheel-step-mapped", &element, style, mDiscreteWheelStepMapped, constants, FLT_MAX);
    ReadMapping(*this, element, style, tag);
    mMappingPrecision = RawInt("mapping-precision", element, style, -1);
    mMappingPrecisionFineTune = RawInt("mapping-precision-finetune", element, style, -1);
    mSnapToPrecision =
        ParseSnapToPrecision(ReadSubstituted("snap-to-precision", element, style, shared, "1"));
    mAutomaticResetMs = XMLUtils::GetIntAttributeWithMax("automatic-reset-ms", &element, style,
                                                         mAutomaticResetMs, constants, INT_MAX);
    mHoverAnimation = XMLUtils::GetAttributeWithMax<double>("hover-animation", &element, style, constants,
                                                            mHoverAnimation ? 1.0 : 0.0, DBL_MAX) != 0.0;
    mDiscreteValueOffset = XMLUtils::GetIntAttributeWithMax("discrete-value-offset", &element, style,
                                                            mDiscreteValueOffset, constants, INT_MAX);
    ReadBool("slider-tooltip", element, style, shared, mSliderTooltip);
    if (XMLUtils::FindAttribute("custom-reset-value", &element, style) != nullptr)
        mCustomResetValue = XMLUtils::GetFloatAttributeWithMax("custom-reset-value", &element, style, 0.0f,
                                                               constants, FLT_MAX);
}

DragReleasePos ISliderAttribute::ParseDragReleasePos(const std::string& text, const std::string& tagName)
{
    if (text == "click")
        return DragReleasePos::click;
    if (text == "middle")
        return DragReleasePos::middle;
    if (text == "value")
        return DragReleasePos::value;
    if (text == "clip-to-bounds")
        return DragReleasePos::clipToBounds;
    QUENMAR_THROW(tagName + ": unknown drag-release-pos : '" + text + "'");
}

SnapToPrecision ISliderAttribute::ParseSnapToPrecision(const std::string& text)
{
    if (text == "1" || text == "all")
        return SnapToPrecision::all;
    if (text == "0" || text == "none")
        return SnapToPrecision::none;
    if (text == "main")
        return SnapToPrecision::main;
    if (text == "features")
        return SnapToPrecision::features;
    QUENMAR_THROW("Unknown value for snap-to-precision: " + text);
}

int ParseMouseModifiers(const std::string& text)
{
    int set = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('+', start), text.size());
        const std::string token = text.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;
        if (token == "left")
            set |= SliderModifiers::kLeft;
        else if (token == "right")
            set |= SliderModifiers::kRight;
        else if (token == "middle")
            set |= SliderModifiers::kMiddle;
        else if (token == "ctrl" || token == "cmd")
            set |= SliderModifiers::kCtrl;
        else if (token == "shift")
            set |= SliderModifiers::kShift;
        else if (token == "alt")
            set |= SliderModifiers::kAlt;
        else if (token == "any")
            set = 0;
        else
            QUENMAR_THROW("unknown mouse modifier '" + token + "'");
    }
    return set;
}

int GetMouseModifiersAttribute(const std::string& name, const Node& element, const Node* style,
                               int defaultSet, const DeclarativeUI::SShared& shared)
{
    const std::string text = ReadSubstituted(name.c_str(), element, style, shared, std::string());
    return text.empty() ? defaultSet : ParseMouseModifiers(text);
}

} // namespace Quenmar::JuceQuenmarLib
