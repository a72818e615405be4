#pragma once

// Small holders shaped like the drawables: two fill parts, a text part
// merged without prefix and a composite that owns them and replaces the text
// part's "text" row with its own.

#include <string>

#include "DeclarativeCore/AttributesHolder.h"

namespace Quenmar::Testing
{

using JuceQuenmarLib::AttributeDesc;
using JuceQuenmarLib::AttributesHolder;
using JuceQuenmarLib::AttributeTable;
using JuceQuenmarLib::AttributeValue;
using JuceQuenmarLib::PartAccessor;

/// A fill with a colour and a visibility, counting its colour writes.
class FillPart : public AttributesHolder
{
public:
    void SetColour(juce::Colour colour)
    {
        mColour = colour;
        ++mColourWrites;
    }
    juce::Colour GetColour() const { return mColour; }

    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("filled-part");
            built.Add("color", AttributeDesc(
                                   juce::Colour(),
                                   [](const AttributesHolder& h)
                                   { return AttributeValue(static_cast<const FillPart&>(h).GetColour()); },
                                   [](AttributesHolder& h, const AttributeValue& v)
                                   { static_cast<FillPart&>(h).SetColour(v.AsColour()); }));
            built.Add("visible", AttributeDesc(
                                     true,
                                     [](const AttributesHolder& h)
                                     { return AttributeValue(static_cast<const FillPart&>(h).mVisible); },
                                     [](AttributesHolder& h, const AttributeValue& v)
                                     { static_cast<FillPart&>(h).mVisible = v.AsBool(); }));
            return built;
        }();
        return table;
    }

    juce::Colour mColour;
    bool mVisible = true;
    int mColourWrites = 0;
};

/// A fill whose own table answers "color" differently: forwarding rows must
/// reach the part's own table at every call.
class InvertedFillPart : public FillPart
{
public:
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("inverted-filled-part", FillPart().GetAttributeTable());
            built.Add("color", AttributeDesc(
                                   juce::Colour(),
                                   [](const AttributesHolder& h)
                                   {
                                       const juce::Colour c = static_cast<const FillPart&>(h).GetColour();
                                       return AttributeValue(juce::Colour(c.getARGB() ^ 0x00FFFFFFu));
                                   },
                                   [](AttributesHolder& h, const AttributeValue& v)
                                   { static_cast<FillPart&>(h).SetColour(v.AsColour()); }));
            return built;
        }();
        return table;
    }
};

/// A text part: "text" and "text-rotate" (with a parser).
class TextPart : public AttributesHolder
{
public:
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("text-part");
            built.Add("text", AttributeDesc(
                                  std::string(),
                                  [](const AttributesHolder& h) {
                                      return AttributeValue(std::cref(static_cast<const TextPart&>(h).mText));
                                  },
                                  [](AttributesHolder& h, const AttributeValue& v)
                                  { static_cast<TextPart&>(h).mText = v.AsString(); }));
            built.Add("text-rotate", AttributeDesc(
                                         0.0,
                                         [](const AttributesHolder& h) {
                                             return AttributeValue(static_cast<const TextPart&>(h).mRotation);
                                         },
                                         [](AttributesHolder& h, const AttributeValue& v)
                                         { static_cast<TextPart&>(h).mRotation = v.AsDouble(); },
                                         [](const std::string& text, const std::string&)
                                         { return AttributeValue(text.size()); }));
            return built;
        }();
        return table;
    }

    std::string mText;
    double mRotation = 0.0;
};

/// The composite: "bg-", "fg-", the text part without prefix, then its own
/// "title" (not copied) and "text" (replacing the part's).
class Composite : public AttributesHolder
{
public:
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("composite");
            built.AddPart("bg-", PartAccessor::Member(&Composite::mBackground),
                          FillPart().GetAttributeTable());
            built.AddPart("fg-", PartAccessor::Member(&Composite::mForeground),
                          FillPart().GetAttributeTable());
            built.AddPart("", PartAccessor::Member(&Composite::mText), TextPart().GetAttributeTable());
            built.Add("title",
                      AttributeDesc(
                          std::string(),
                          [](const AttributesHolder& h)
                          { return AttributeValue(std::cref(static_cast<const Composite&>(h).mTitle)); },
                          [](AttributesHolder& h, const AttributeValue& v)
                          { static_cast<Composite&>(h).mTitle = v.AsString(); },
                          {}, AttributeDesc::kNotCopied));
            built.Add("text",
                      AttributeDesc(
                          std::string(),
                          [](const AttributesHolder& h)
                          { return AttributeValue(std::cref(static_cast<const Composite&>(h).mOwnText)); },
                          [](AttributesHolder& h, const AttributeValue& v)
                          { static_cast<Composite&>(h).mOwnText = v.AsString(); }));
            return built;
        }();
        return table;
    }

    FillPart mBackground;
    InvertedFillPart mForeground;
    TextPart mText;
    std::string mTitle;
    std::string mOwnText;
};

} // namespace Quenmar::Testing
