// The readers of the button elements' attributes and the button's attribute table.
#include <cfloat>
#include <climits>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/buttons/Button.h"
#include "xml/XmlConstantReaders.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;
using DeclarativeUI::SShared;

constexpr const char* kIconButtonTag = "icon-button";
constexpr const char* kDefaultIconFont = "fontawesome-webfont.ttf";
constexpr float kMaxRotationDegrees = 360.0f;
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;
constexpr float kDefaultIconFontSize = 14.0f;

std::string NodeName(const Node& node)
{
    return std::string(node.name(), node.name_size());
}

std::string Raw(const Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// The attribute's text with the build's constants, when present.
std::optional<std::string> Text(const char* name, const Node& node, const Node* style, const SShared& shared)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return shared.ResolveConstants(Raw(*attribute));
}

/// A plain bool ("0", "false", "1", "true"), when present.
std::optional<bool> Bool(const char* name, const Node& node, const Node* style)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::AttributeToBool(attribute, NodeName(node));
}

/// A bool that may name one of the build's constants, when present.
std::optional<bool> ConstantBool(const char* name, const Node& node, const Node* style, const SShared& shared)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::GetAttributeValue<bool>(attribute, NodeName(node), shared.GetDoubleConstants(),
                                              shared.GetStringConstants(), shared.IsBracedSyntax());
}

float Number(const char* name, const Node& node, const Node* style, const SShared& shared, float fallback)
{
    return XMLUtils::GetFloatAttributeWithMax(name, &node, style, fallback, shared.GetDoubleConstants(),
                                              FLT_MAX);
}

/// A colour, unset when absent; the unset marker itself is refused.
juce::Colour StateColour(const char* name, const Node& node, const Node* style, const SShared& shared)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return kButtonUnsetColour;
    const juce::Colour colour = AColour::ColourFromXmlAttribute(attribute, shared);
    if (colour == kButtonUnsetColour)
        QUENMAR_THROW(std::string("Cannot use transparentwhite colour for attribute ") + name +
                      " on component " + NodeName(node) + " as it is the default value");
    return colour;
}

void ReadEffectStates(const Node& node, const Node* style, const SShared& shared, ToggleAttributes& result)
{
    for (int number = 1;; ++number)
    {
        const std::string name = "fx" + std::to_string(number);
        const std::optional<std::string> value = Text(name.c_str(), node, style, shared);
        if (!value || value->empty())
            break;
        const std::string onName = name + "-on";
        const bool on = ConstantBool(onName.c_str(), node, style, shared).value_or(true);
        const std::string offStateName = onName + "-state-off";
        const std::string onStateName = onName + "-state-on";
        const bool offState = ConstantBool(offStateName.c_str(), node, style, shared).value_or(on);
        const bool onState = ConstantBool(onStateName.c_str(), node, style, shared).value_or(offState);
        result.fxStates.emplace_back(offState, onState);
    }
}
} // namespace

// ---- Creation -----------------------------------------------------------------------------------------

bool Button::HasIconFlag(const Node& node, const Node* style, const SShared& shared)
{
    return ConstantBool("is-icon", node, style, shared).value_or(false);
}

bool Button::HasSwitchFlag(const Node& node, const Node* style, const SShared& shared)
{
    return ConstantBool("switch", node, style, shared).value_or(false);
}

std::unique_ptr<Button> Button::Create(const Node& node, const std::string& name, SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const ToggleAttributes attributes = GetToggleAttribute(node, shared);
    auto button = std::make_unique<Button>(name, attributes.bistable);
    button->SetToggleAttributes(attributes);
    if (NodeName(node) == kIconButtonTag || HasIconFlag(node, style, shared))
        button->SetIconAttributes(GetIconAttribute(node, shared));
    if (HasSwitchFlag(node, style, shared))
    {
        SwitchAttributes record;
        GetSwitchAttributes(shared, node, record);
        button->SetSwitch(record);
    }
    return button;
}

// ---- Readers -------------------------------------------------------------------------------------------

ToggleAttributes Button::GetToggleAttribute(const Node& node, const SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    ToggleAttributes result;
    if (const std::optional<std::string> prefix = Text("img-path", node, style, shared))
    {
        // The suffixes are appended as they stand: the prefix carries any separator.
        result.imageOn = *prefix + "On.png";
        result.imageOff = *prefix + "Off.png";
        const std::string hover = Bool("no-hover-img", node, style).value_or(false) ? "" : "Hover";
        result.imageHoverOn = *prefix + hover + "On.png";
        result.imageHoverOff = *prefix + hover + "Off.png";
    }
    if (const auto on = Text("img-on", node, style, shared))
        result.imageOn = result.imageHoverOn = *on;
    if (const auto off = Text("img-off", node, style, shared))
        result.imageOff = result.imageHoverOff = *off;
    if (const auto disable = Text("img-disable", node, style, shared))
        result.imageDisable = *disable;
    if (const auto hoverOff = Text("img-hover-off", node, style, shared))
        result.imageHoverOff = *hoverOff;
    if (const auto hoverOn = Text("img-hover-on", node, style, shared))
        result.imageHoverOn = *hoverOn;
    if (const auto monostable = Text("monostable", node, style, shared))
    {
        result.bistable = !xml_tools::ParseBool(*monostable, NodeName(node), "monostable");
        if (!result.bistable)
            result.triggerOnMouseDown = true;
    }
    result.rightClickOnly = Bool("right-click-only", node, style).value_or(false);
    result.leftClickOnly = Bool("left-click-only", node, style).value_or(false);
    if (result.rightClickOnly && result.leftClickOnly)
        QUENMAR_THROW(std::string("Does not support both ") + "left-click-only" + " and " +
                      "right-click-only" + " used together.");
    if (const std::optional<bool> trigger = Bool("istrigonmousedown", node, style))
        result.triggerOnMouseDown = *trigger;
    result.textActive = Text("text-active", node, style, shared).value_or(std::string());
    if (const Attribute* iconText = XMLUtils::FindAttribute("icon-text-active", &node, style))
        result.iconTextActive = Raw(*iconText);
    result.textGlowActive = Bool("text-glow-active", node, style).value_or(false);
    result.textColourActive = StateColour("text-color-active", node, style, shared);
    result.textColourHover = StateColour("text-color-hover", node, style, shared);
    result.textColourHoverActive = StateColour("text-color-hover-active", node, style, shared);
    result.hoverText = Text("hover-text", node, style, shared).value_or(std::string());
    result.backgroundColourActive = StateColour("bg-active-color", node, style, shared);
    result.borderColourActive = StateColour("border-active-color", node, style, shared);
    result.borderColourHover = StateColour("border-hover-color", node, style, shared);
    result.borderColourHoverActive = StateColour("border-hover-active-color", node, style, shared);
    result.hoverActiveColour = StateColour("hover-active-color", node, style, shared);
    ReadEffectStates(node, style, shared, result);
    return result;
}

void Button::SetToggleAttributes(const ToggleAttributes& a)
{
    const std::pair<const char*, const std::string*> images[] = {{"img-on", &a.imageOn},
                                                                 {"img-off", &a.imageOff},
                                                                 {"img-hover-on", &a.imageHoverOn},
                                                                 {"img-hover-off", &a.imageHoverOff},
                                                                 {"img-disable", &a.imageDisable}};
    for (const auto& [key, path] : images)
        if (!path->empty() && !SetImagePath(key, *path, 1))
            QUENMAR_THROW("Can't find image for button " + getName().toStdString());
    SizeToImage("img-on");
    SetClickOnMouseDown(a.triggerOnMouseDown);
    mTextColoursSet = true;
    mTextColourActive = a.textColourActive;
    ApplyStateTextColours(mToggleState);
    mTextColourHover = a.textColourHover;
    mTextColourHoverActive = a.textColourHoverActive;
    SetActiveBackgroundColour(a.backgroundColourActive);
    mBorderColoursSet = true;
    mBorderColourActive = a.borderColourActive;
    ApplyStateBorderColours(mToggleState);
    mBorderColourHover = a.borderColourHover;
    mBorderColourHoverActive = a.borderColourHoverActive;
    mTextActive = a.textActive;
    if (mToggleState)
        GetMainDrawable().SetText(mTextActive);
    mIconTextActive = a.iconTextActive;
    mRightClickOnly = a.rightClickOnly;
    mLeftClickOnly = a.leftClickOnly;
    mHoverActiveColour = a.hoverActiveColour;
    mTextGlowActive = a.textGlowActive;
    GetTextPart().SetGlow(mToggleState);
    mHoverText = a.hoverText;
    mFxStates = a.fxStates;
}

IconAttributes Button::GetIconAttribute(const Node& node, const SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    IconAttributes icon;
    icon.isIcon = true;
    icon.fontName = kDefaultIconFont;
    if (const auto font = Text("icon-font", node, style, shared))
        icon.fontName = *font;
    icon.fontSize = Number("icon-fontsize", node, style, shared, icon.fontSize);
    if (const auto text = Text("icon-text", node, style, shared))
        icon.text = *text;
    auto has = [&](const char* name) { return XMLUtils::FindAttribute(name, &node, style) != nullptr; };
    const bool explicitRectangle = has("icon-x") || has("icon-y") || has("icon-w") || has("icon-h");
    const std::string element = NodeName(node);
    if (!explicitRectangle)
    {
        if (has("icon-margin"))
        {
            if (has("icon-margin-before") || has("icon-margin-after"))
                QUENMAR_THROW(element + ": Can't set " + "icon-margin" + " if " + "icon-margin-before" +
                              " or " + "icon-margin-after" + " is set.");
            icon.marginBefore = icon.marginAfter = Number("icon-margin", node, style, shared, 0.0f);
            icon.marginsRelative = false;
        }
        else
        {
            if (has("icon-margin-before"))
            {
                icon.marginBefore = Number("icon-margin-before", node, style, shared, 0.0f);
                icon.marginsRelative = false;
            }
            if (has("icon-margin-after"))
            {
                icon.marginAfter = Number("icon-margin-after", node, style, shared, 0.0f);
                icon.marginsRelative = false;
            }
        }
        icon.textMarginAfter = Number("text-margin-after", node, style, shared, icon.textMarginAfter);
        icon.vertical = Bool("vertical-icon", node, style).value_or(false);
        icon.textBeforeIcon = Bool("text-before-icon", node, style).value_or(false);
    }
    else
    {
        if (has("icon-margin") || has("icon-margin-before") || has("icon-margin-after") ||
            has("vertical-icon") || has("text-before-icon"))
            QUENMAR_THROW(element + ": icon-[x/y/w/h] incompatible with " + "icon-margin" + ", " +
                          "vertical-icon" + " and " + "text-before-icon" + ".");
        icon.autoLayout = false;
        icon.x = Number("icon-x", node, style, shared, 0.0f);
        icon.w = Number("icon-w", node, style, shared, 0.0f);
        icon.y = Number("icon-y", node, style, shared, 0.0f);
        icon.h = Number("icon-h", node, style, shared, 0.0f);
    }
    const float degrees = XMLUtils::GetFloatAttributeWithMax(
        "icon-rotation", &node, style, 0.0f, shared.GetDoubleConstants(), kMaxRotationDegrees);
    icon.rotation = degrees * kPi * kOneOver180;
    return icon;
}

void Button::GetSwitchAttributes(const SShared& shared, const Node& node, SwitchAttributes& record)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const std::optional<bool> on = ConstantBool("switch", node, style, shared);
    record.on = on.value_or(false);
    if (!record.on)
        return;
    record.width = Number("switch-w", node, style, shared, 0.0f);
    record.height = Number("switch-h", node, style, shared, 0.0f);
    if (const Attribute* colour = XMLUtils::FindAttribute("switch-color", &node, style))
        record.colour = AColour::ColourFromXmlAttribute(colour, shared);
    if (const Attribute* inactive = XMLUtils::FindAttribute("switch-inactive-color", &node, style))
    {
        record.inactiveColour = AColour::ColourFromXmlAttribute(inactive, shared);
        record.inactiveColourSet = true;
    }
    const std::string element = NodeName(node);
    if (const auto position = Text("switch-position", node, style, shared); position && !position->empty())
        record.position = ADrawable::GetSidesFromAttribute(*position, element, 2);
    if (const auto active = Text("switch-position-active", node, style, shared); active && !active->empty())
        record.positionActive = ADrawable::GetSidesFromAttribute(*active, element, 2);
    record.shadowRadius = Number("switch-shadow-radius", node, style, shared, record.shadowRadius);
    if (record.shadowRadius > 0.0f)
    {
        record.shadowX = Number("switch-shadow-x", node, style, shared, 0.0f);
        record.shadowY = Number("switch-shadow-y", node, style, shared, 0.0f);
        if (const Attribute* colour = XMLUtils::FindAttribute("switch-shadow-color", &node, style))
            record.shadowColour = AColour::ColourFromXmlAttribute(colour, shared);
    }
    record.borderThickness = Number("switch-border-thickness", node, style, shared, 0.0f);
    if (record.borderThickness > 0.0f)
        if (const Attribute* colour = XMLUtils::FindAttribute("switch-border-color", &node, style))
            record.borderColour = AColour::ColourFromXmlAttribute(colour, shared);
}

// ---- Attribute table --------------------------------------------------------------------------------------

const AttributeTable& Button::GetButtonTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

AttributeTable Button::BuildTable()
{
    AttributeTable table("button", DeclarativeUI::SmartComponent::GetSmartTable());
    using Value = AttributeValue;
    auto row = [&](const char* name, Value fallback, std::function<Value(const Button&)> get,
                   std::function<void(Button&, const Value&)> set)
    {
        table.Add(name, AttributeDesc(
                            std::move(fallback),
                            [get](const AttributesHolder& holder)
                            { return get(static_cast<const Button&>(holder)); },
                            [set](AttributesHolder& holder, const Value& value)
                            { set(static_cast<Button&>(holder), value); }));
    };
    // Plain members: stored as given, the next paint uses them.
    auto colourMember = [&](const char* name, juce::Colour Button::*member)
    {
        row(
            name, kButtonUnsetColour, [member](const Button& b) { return Value(b.*member); },
            [member](Button& b, const Value& v) { b.*member = v.AsColour(); });
    };
    for (const char* image : {"img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off"})
        AttributeDesc::MakeStringAttribute(table, image);
    row(
        "monostable", false, [](const Button& b) { return Value(!b.mIsToggle); },
        [](Button& b, const Value& v) { b.mIsToggle = !v.AsBool(); });
    row(
        "istrigonmousedown", false, [](const Button& b) { return Value(b.GetClickOnMouseDown()); },
        [](Button& b, const Value& v) { b.SetClickOnMouseDown(v.AsBool()); });
    row(
        "right-click-only", false, [](const Button& b) { return Value(b.mRightClickOnly); },
        [](Button& b, const Value& v) { b.mRightClickOnly = v.AsBool(); });
    row(
        "left-click-only", false, [](const Button& b) { return Value(b.mLeftClickOnly); },
        [](Button& b, const Value& v) { b.mLeftClickOnly = v.AsBool(); });
    row(
        "text-color-active", kButtonUnsetColour, [](const Button& b) { return Value(b.mTextColourActive); },
        [](Button& b, const Value& v) { b.SetOnTextColour(v.AsColour()); });
    row(
        "text-active", std::string(), [](const Button& b) { return Value(b.mTextActive); },
        [](Button& b, const Value& v) { b.SetActiveText(v.AsString()); });
    colourMember("text-color-hover", &Button::mTextColourHover);
    colourMember("text-color-hover-active", &Button::mTextColourHoverActive);
    row(
        "bg-active-color", kButtonUnsetColour,
        [](const Button& b) { return Value(b.mBackgroundColourActive); },
        [](Button& b, const Value& v) { b.SetActiveBackgroundColour(v.AsColour()); });
    colourMember("border-hover-color", &Button::mBorderColourHover);
    row(
        "border-active-color", kButtonUnsetColour,
        [](const Button& b) { return Value(b.mBorderColourActive); },
        [](Button& b, const Value& v)
        {
            b.mBorderColourActive = v.AsColour();
            b.mBorderColoursSet = true;
            b.ApplyStateBorderColours(b.mToggleState);
        });
    colourMember("border-hover-active-color", &Button::mBorderColourHoverActive);
    colourMember("hover-active-color", &Button::mHoverActiveColour);
    row(
        "hover-text", std::string(), [](const Button& b) { return Value(b.mHoverText); },
        [](Button& b, const Value& v) { b.mHoverText = v.AsString(); });
    row(
        "is-icon", false, [](const Button& b) { return Value(b.mIcon.isIcon); },
        [](Button& b, const Value& v) { b.mIcon.isIcon = v.AsBool(); });
    row(
        "icon-text", std::string(), [](const Button& b) { return Value(b.mIcon.text); },
        [](Button& b, const Value& v) { b.SetIconText(v.AsString()); });
    row(
        "icon-text-active", std::string(), [](const Button& b) { return Value(b.mIconTextActive); },
        [](Button& b, const Value& v) { b.mIconTextActive = v.AsString(); });
    row(
        "icon-font", std::string(), [](const Button& b) { return Value(b.mIcon.fontName); },
        [](Button& b, const Value& v) { b.SetIconFont(v.AsString()); });
    row(
        "icon-fontsize", kDefaultIconFontSize,
        [](const Button& b)
        {
            const float width = static_cast<float>(b.getWidth());
            return Value(width > 0.0f ? b.mIcon.fontSize * width : b.mIcon.fontSize);
        },
        [](Button& b, const Value& v)
        {
            const float width = static_cast<float>(b.getWidth());
            b.mIcon.fontSize = width > 0.0f ? v.ToFloatChecked() / width : v.ToFloatChecked();
            b.UpdateIconLayout();
        });
    auto marginRow = [&](const char* name, float IconAttributes::*margin)
    {
        row(
            name, IconAttributes::kUnsetMargin,
            [margin](const Button& b)
            {
                const float width = static_cast<float>(b.getWidth());
                const float value = b.mIcon.*margin;
                return Value(b.mIcon.marginsRelative && width > 0.0f ? value * width : value);
            },
            [margin](Button& b, const Value& v)
            {
                const float width = static_cast<float>(b.getWidth());
                if (b.mIcon.marginsRelative && width > 0.0f)
                    b.mIcon.*margin = v.ToFloatChecked() / width;
                else
                {
                    b.mIcon.marginsRelative = false;
                    b.mIcon.*margin = v.ToFloatChecked();
                }
                b.UpdateIconLayout();
            });
    };
    marginRow("icon-margin-before", &IconAttributes::marginBefore);
    marginRow("icon-margin-after", &IconAttributes::marginAfter);
    row(
        "vertical-icon", false, [](const Button& b) { return Value(b.mIcon.vertical); },
        [](Button& b, const Value& v)
        {
            b.mIcon.vertical = v.AsBool();
            b.UpdateIconLayout();
        });
    row(
        "text-before-icon", false, [](const Button& b) { return Value(b.mIcon.textBeforeIcon); },
        [](Button& b, const Value& v)
        {
            b.mIcon.textBeforeIcon = v.AsBool();
            b.UpdateIconLayout();
        });
    row(
        "switch-inactive-color", kButtonUnsetColour,
        [](const Button& b) { return Value(b.mSwitch.inactiveColour); },
        [](Button& b, const Value& v) { b.mSwitch.inactiveColour = v.AsColour(); });
    row(
        "switch-border-thickness", 0.0f, [](const Button& b) { return Value(b.mSwitch.borderThickness); },
        [](Button& b, const Value& v) { b.mSwitch.borderThickness = v.ToFloatChecked(); });
    row(
        "switch-border-color", kButtonUnsetColour,
        [](const Button& b) { return Value(b.mSwitch.borderColour); },
        [](Button& b, const Value& v) { b.mSwitch.borderColour = v.AsColour(); });
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
