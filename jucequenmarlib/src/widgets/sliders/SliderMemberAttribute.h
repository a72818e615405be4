#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/AttributesHolder.h"
#include "error/CException.h"
#include "graphics/Gradient.h"
#include "graphics/ShadowSettings.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib
{

/// Adds to a slider class's table a row bound to a member of Owner, which
/// may be a settings record or a mix-in beside the holder: the holder is
/// cross-cast to Owner. The setter writes only a changed value, then
/// repaints the component when the holder is one.
template <class Owner, class Member, class Default>
void AddMemberAttribute(AttributeTable& table, std::string_view name, Member Owner::*member,
                        Default defaultValue,
                        std::function<Member(const std::string&, const std::string&)> parser = {})
{
    auto getter = [member](const AttributesHolder& holder) -> AttributeValue
    {
        const Member& value = dynamic_cast<const Owner&>(holder).*member;
        if constexpr (std::is_enum_v<Member>)
            return AttributeValue(static_cast<std::int64_t>(value));
        else if constexpr (std::is_same_v<Member, int>)
            return AttributeValue(static_cast<std::int64_t>(value));
        else if constexpr (std::is_same_v<Member, unsigned int>)
            return AttributeValue(static_cast<std::uint64_t>(value));
        else if constexpr (std::is_same_v<Member, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    auto setter = [member](AttributesHolder& holder, const AttributeValue& value)
    {
        Member converted{};
        if constexpr (std::is_enum_v<Member>)
            converted = static_cast<Member>(value.ToIntChecked());
        else if constexpr (std::is_same_v<Member, bool>)
            converted = value.AsBool();
        else if constexpr (std::is_same_v<Member, int>)
            converted = value.ToIntChecked();
        else if constexpr (std::is_same_v<Member, unsigned int>)
            converted = value.ToUnsignedChecked();
        else if constexpr (std::is_same_v<Member, float>)
            converted = value.ToFloatChecked();
        else if constexpr (std::is_same_v<Member, juce::Colour>)
            converted = value.AsColour();
        else
            converted = value.AsString();
        Owner& owner = dynamic_cast<Owner&>(holder);
        if (owner.*member == converted)
            return;
        owner.*member = converted;
        if (auto* component = dynamic_cast<juce::Component*>(&holder))
            component->repaint();
    };
    AttributeDesc::Parser rowParser;
    if (parser)
        rowParser = [parser](const std::string& text, const std::string& owner) -> AttributeValue
        {
            if constexpr (std::is_enum_v<Member> || std::is_integral_v<Member>)
                return AttributeValue(static_cast<std::int64_t>(parser(text, owner)));
            else
                return AttributeValue(parser(text, owner));
        };
    AttributeValue initial;
    if constexpr (std::is_enum_v<Member>)
        initial = AttributeValue(static_cast<std::int64_t>(defaultValue));
    else if constexpr (std::is_same_v<Member, int>)
        initial = AttributeValue(static_cast<std::int64_t>(defaultValue));
    else if constexpr (std::is_same_v<Member, unsigned int>)
        initial = AttributeValue(static_cast<std::uint64_t>(defaultValue));
    else if constexpr (std::is_same_v<Member, float>)
        initial = AttributeValue(static_cast<double>(defaultValue));
    else
        initial = AttributeValue(defaultValue);
    table.Add(name, AttributeDesc(initial, getter, setter, rowParser));
}

/// Adds the rows of one shadow of a view, its names prefix + "shadow" (on),
/// "shadow-color", "shadow-radius" and "shadow-offset" (text "x,y", each an
/// expression truncated toward zero), bound to a ShadowSettings member. A
/// change repaints the component.
template <class Owner>
void AddShadowGroupAttributes(AttributeTable& table, const std::string& prefix, ShadowSettings Owner::*member)
{
    auto read = [member](const AttributesHolder& holder) -> const ShadowSettings&
    { return dynamic_cast<const Owner&>(holder).*member; };
    auto write = [member](AttributesHolder& holder) -> ShadowSettings&
    {
        if (auto* component = dynamic_cast<juce::Component*>(&holder))
            component->repaint();
        return dynamic_cast<Owner&>(holder).*member;
    };
    table.Add(prefix + "shadow",
              AttributeDesc(
                  false, [read](const AttributesHolder& h) { return AttributeValue(read(h).mEnabled); },
                  [write](AttributesHolder& h, const AttributeValue& v) { write(h).mEnabled = v.AsBool(); }));
    table.Add(prefix + "shadow-color",
              AttributeDesc(
                  juce::Colour(0xff000000u),
                  [read](const AttributesHolder& h) { return AttributeValue(read(h).mColour); },
                  [write](AttributesHolder& h, const AttributeValue& v)
                  { write(h).mColour = v.AsColour(); }));
    table.Add(prefix + "shadow-radius", AttributeDesc(
                                            0.0,
                                            [read](const AttributesHolder& h)
                                            { return AttributeValue(static_cast<double>(read(h).mRadius)); },
                                            [write](AttributesHolder& h, const AttributeValue& v)
                                            { write(h).mRadius = v.ToFloatChecked(); }));
    table.Add(prefix + "shadow-offset", AttributeDesc(
                                            std::string("0,0"),
                                            [read](const AttributesHolder& h)
                                            {
                                                const ShadowSettings& shadow = read(h);
                                                return AttributeValue(std::to_string(shadow.mOffsetX) + "," +
                                                                      std::to_string(shadow.mOffsetY));
                                            },
                                            [read, write](AttributesHolder& h, const AttributeValue& v)
                                            {
                                                // A refused text leaves the shadow as it was.
                                                ShadowSettings parsed = read(h);
                                                ShadowSettings::ParseOffset(parsed, v.AsString(),
                                                                            ExpressionHashConstants());
                                                ShadowSettings& shadow = write(h);
                                                shadow.mOffsetX = parsed.mOffsetX;
                                                shadow.mOffsetY = parsed.mOffsetY;
                                            }));
}

/// Adds the rows of one gradient of a view, named prefix + "gradient-size",
/// "gradient-type", "mirror-gradient", "gradient-color" (stops as in the
/// XML, colours without constants) and "gradient-direction", bound to a
/// Gradient member. Every write repaints the component.
template <class Owner>
void AddGradientGroupAttributes(AttributeTable& table, const std::string& prefix, Gradient Owner::*member)
{
    auto read = [member](const AttributesHolder& holder) -> const Gradient&
    { return dynamic_cast<const Owner&>(holder).*member; };
    auto write = [member](AttributesHolder& holder) -> Gradient&
    {
        if (auto* component = dynamic_cast<juce::Component*>(&holder))
            component->repaint();
        return dynamic_cast<Owner&>(holder).*member;
    };
    table.Add(prefix + "gradient-size", AttributeDesc(
                                            1.0,
                                            [read](const AttributesHolder& h)
                                            { return AttributeValue(static_cast<double>(read(h).mSize)); },
                                            [write](AttributesHolder& h, const AttributeValue& v)
                                            { write(h).mSize = v.ToFloatChecked(); }));
    table.Add(prefix + "gradient-type",
              AttributeDesc(
                  std::int64_t(Gradient::kLinear),
                  [read](const AttributesHolder& h)
                  { return AttributeValue(static_cast<std::int64_t>(read(h).mType)); },
                  [write](AttributesHolder& h, const AttributeValue& v)
                  { write(h).mType = v.ToIntChecked(); }));
    table.Add(prefix + "mirror-gradient",
              AttributeDesc(
                  false, [read](const AttributesHolder& h) { return AttributeValue(read(h).mMirror); },
                  [write](AttributesHolder& h, const AttributeValue& v) { write(h).mMirror = v.AsBool(); }));
    table.Add(prefix + "gradient-color",
              AttributeDesc(
                  std::string(),
                  [read](const AttributesHolder& h)
                  { return AttributeValue(Gradient::FormatColourStops(read(h).mStops)); },
                  [write](AttributesHolder& h, const AttributeValue& v)
                  {
                      auto stops = Gradient::ParseColourStops(v.AsString(), nullptr);
                      write(h).mStops = std::move(stops);
                  }));
    table.Add(prefix + "gradient-direction",
              AttributeDesc(
                  std::string("down"),
                  [read](const AttributesHolder& h)
                  { return AttributeValue(Gradient::FormatDirection(read(h))); },
                  [write](AttributesHolder& h, const AttributeValue& v)
                  {
                      const Gradient::Axis axis = Gradient::ParseDirection(v.AsString(), std::string());
                      Gradient& gradient = write(h);
                      gradient.mX0 = axis[0];
                      gradient.mY0 = axis[1];
                      gradient.mX1 = axis[2];
                      gradient.mY1 = axis[3];
                  }));
}

} // namespace Quenmar::JuceQuenmarLib
