#pragma once

#include <string>

#include "DeclarativeCore/AttributesHolder.h"
#include "graphics/Gradient.h"

namespace Quenmar::JuceQuenmarLib
{

/// Adds the gradient rows of a fill or stroke drawable's table, without
/// prefix ("gradient-size", "gradient-type", "mirror-gradient",
/// "gradient-color", "gradient-direction"); a composite drawable merges that
/// table under its parts' prefixes.
///
/// Drawable must offer `const Gradient& GetGradient() const` (its own or
/// inherited gradient, else Gradient::GetDefault()) and `Gradient&
/// GetGradientForWrite()` (its own gradient, made from the inherited one on
/// the first write). The setters ask for no repaint; "gradient-type" is
/// stored unchecked; "gradient-color" and "gradient-direction" texts are
/// parsed as in the XML (colours without constants).
template <class Drawable> void AddGradientAttributes(AttributeTable& table)
{
    table.Add("gradient-size",
              AttributeDesc(
                  1.0,
                  [](const AttributesHolder& h)
                  { return AttributeValue(static_cast<const Drawable&>(h).GetGradient().mSize); },
                  [](AttributesHolder& h, const AttributeValue& v)
                  {
                      const float size = v.ToFloatChecked();
                      static_cast<Drawable&>(h).GetGradientForWrite().mSize = size;
                  }));
    table.Add("gradient-type", AttributeDesc(
                                   std::int64_t(Gradient::kLinear),
                                   [](const AttributesHolder& h) {
                                       return AttributeValue(
                                           std::int64_t(static_cast<const Drawable&>(h).GetGradient().mType));
                                   },
                                   [](AttributesHolder& h, const AttributeValue& v)
                                   {
                                       const int type = v.ToIntChecked();
                                       static_cast<Drawable&>(h).GetGradientForWrite().mType = type;
                                   }));
    table.Add("mirror-gradient",
              AttributeDesc(
                  false,
                  [](const AttributesHolder& h)
                  { return AttributeValue(static_cast<const Drawable&>(h).GetGradient().mMirror); },
                  [](AttributesHolder& h, const AttributeValue& v)
                  {
                      const bool mirror = v.AsBool();
                      static_cast<Drawable&>(h).GetGradientForWrite().mMirror = mirror;
                  }));
    table.Add("gradient-color",
              AttributeDesc(
                  std::string(),
                  [](const AttributesHolder& h) {
                      return AttributeValue(
                          Gradient::FormatColourStops(static_cast<const Drawable&>(h).GetGradient().mStops));
                  },
                  [](AttributesHolder& h, const AttributeValue& v)
                  {
                      auto stops = Gradient::ParseColourStops(v.AsString(), nullptr);
                      static_cast<Drawable&>(h).GetGradientForWrite().mStops = std::move(stops);
                  }));
    table.Add("gradient-direction",
              AttributeDesc(
                  std::string("down"),
                  [](const AttributesHolder& h) {
                      return AttributeValue(
                          Gradient::FormatDirection(static_cast<const Drawable&>(h).GetGradient()));
                  },
                  [](AttributesHolder& h, const AttributeValue& v)
                  {
                      const Gradient::Axis axis = Gradient::ParseDirection(v.AsString(), std::string());
                      Gradient& gradient = static_cast<Drawable&>(h).GetGradientForWrite();
                      gradient.mX0 = axis[0];
                      gradient.mY0 = axis[1];
                      gradient.mX1 = axis[2];
                      gradient.mY1 = axis[3];
                  }));
}

} // namespace Quenmar::JuceQuenmarLib
