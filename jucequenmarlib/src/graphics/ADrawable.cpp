#include "graphics/ADrawable.h"

#include <cstdlib>

#include "error/CException.h"
#include "Utils/XMLUtils.h"
#include "graphics/AFont.h"
#include "graphics/DrawableXml.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSidesOrigin = "Quenmar::JuceQuenmarLib::ADrawable::GetSidesFromAttribute";
constexpr int kAutomaticBase = 0;
constexpr int kAllSidesNumber = 1;
const std::string kBackgroundPrefix = "bg-";
const std::string kBorderPrefix = "border-";
const std::string kOverlayPrefix = "fg-";
const std::string kTextPrefix = "text";
/// The attributes of the default gradient of the background.
const char* const kGradientNames[] = {"gradient-color", "gradient-direction", "gradient-size",
                                      "gradient-type",  "mirror-gradient",    "radial-gradient"};

const ADrawable& Composite(const AttributesHolder& holder)
{
    return static_cast<const ADrawable&>(holder);
}

ADrawable& Composite(AttributesHolder& holder)
{
    return static_cast<ADrawable&>(holder);
}

/// A row over one property of the text part.
template <class Value, class Read, class Write>
AttributeDesc TextRow(Value defaultValue, Read read, Write write)
{
    return AttributeDesc(
        AttributeValue(defaultValue),
        [read](const AttributesHolder& h) { return AttributeValue(read(Composite(h).GetTextPart())); },
        [write](AttributesHolder& h, const AttributeValue& v) { write(Composite(h).GetTextPart(), v); });
}

/// A row over one side of the text part's bounds.
AttributeDesc TextBoundsRow(int index)
{
    auto component = [index](juce::Rectangle<float> r)
    {
        switch (index)
        {
        case 0:
            return r.getX();
        case 1:
            return r.getY();
        case 2:
            return r.getWidth();
        default:
            return r.getHeight();
        }
    };
    return AttributeDesc(
        0.0,
        [component](const AttributesHolder& h)
        { return AttributeValue(component(Composite(h).GetTextPart().GetBounds())); },
        [index](AttributesHolder& h, const AttributeValue& v)
        {
            TextDrawable& text = Composite(h).GetTextPart();
            juce::Rectangle<float> r = text.GetBounds();
            const float value = v.ToFloatChecked();
            switch (index)
            {
            case 0:
                r.setX(value);
                break;
            case 1:
                r.setY(value);
                break;
            case 2:
                r.setWidth(std::max(value, 0.0f));
                break;
            default:
                r.setHeight(std::max(value, 0.0f));
                break;
            }
            text.SetBounds(r);
        });
}

[[noreturn]] void ThrowSides(const std::string& start, const std::string& name, const std::string& text)
{
    throw CException(start + "for drawable " + name + ": \"" + text + "\".", kSidesOrigin, __LINE__);
}

} // namespace

ADrawable::ADrawable(std::string title) : IDrawable(std::move(title)) {}

// ---- Attribute table ---------------------------------------------------------------

AttributeTable ADrawable::BuildTable()
{
    AttributeTable table("drawable");
    table.AddPart(kBackgroundPrefix, PartAccessor::Member(&ADrawable::mBackground),
                  FilledDrawable::GetTable());
    table.AddPart(kOverlayPrefix, PartAccessor::Member(&ADrawable::mOverlay), FilledDrawable::GetTable());
    table.AddPart("", PartAccessor::Member(&ADrawable::mText), TextDrawable::GetTable());
    table.AddPart(kBorderPrefix, PartAccessor::Member(&ADrawable::mBorder), StrokeDrawable::GetTable());

    table.Add("title",
              AttributeDesc(
                  std::string(),
                  [](const AttributesHolder& h)
                  { return AttributeValue(std::cref(Composite(h).GetTitle())); },
                  [](AttributesHolder& h, const AttributeValue& v) { Composite(h).SetTitle(v.AsString()); },
                  {}, AttributeDesc::kNotCopied));
    table.AddAccessors("border", &ADrawable::GetBorder, &ADrawable::SetBorder, false);
    table.Add("border-style", AttributeDesc(
                                  std::int64_t(kAllSides),
                                  [](const AttributesHolder& h)
                                  { return AttributeValue(std::int64_t(Composite(h).GetBorderSides())); },
                                  [](AttributesHolder& h, const AttributeValue& v)
                                  { Composite(h).SetBorderSides(v.ToIntChecked()); }));
    table.Add(
        "rounded-corners",
        AttributeDesc(
            std::int64_t(0),
            [](const AttributesHolder& h)
            { return AttributeValue(std::int64_t(Composite(h).GetRoundedCorners())); },
            [](AttributesHolder& h, const AttributeValue& v)
            { Composite(h).SetRoundedCorners(v.ToIntChecked()); },
            [](const std::string& text, const std::string& owner)
            { return AttributeValue(std::int64_t(GetSidesFromAttribute(text, owner, kMaxCornerLetters))); }));
    table.AddAccessors("rounded-corners-size", &ADrawable::GetRoundedCornersSize,
                       &ADrawable::SetRoundedCornersSize, 0.0f);
    table.AddAccessors("border-offset", &ADrawable::GetBorderOffset, &ADrawable::SetBorderOffset, 0.0f);
    table.AddAccessors("text", &ADrawable::GetText, &ADrawable::SetText, std::string());
    table.Add("ellipsize", TextRow(
                               false, [](const TextDrawable& t) { return t.GetEllipsize(); },
                               [](TextDrawable& t, const AttributeValue& v) { t.SetEllipsize(v.AsBool()); }));
    for (int index = 0; index < 4; ++index)
    {
        static const char* const kNames[] = {"text-x", "text-y", "text-w", "text-h"};
        table.Add(kNames[index], TextBoundsRow(index));
    }
    table.Add("text-color", AttributeDesc(
                                juce::Colour(0xFF000000u),
                                [](const AttributesHolder& h)
                                { return AttributeValue(Composite(h).GetTextPart().GetColour()); },
                                [](AttributesHolder& h, const AttributeValue& v)
                                { Composite(h).SetTextColour(v.AsColour()); }));
    table.Add("text-justify",
              AttributeDesc(
                  std::int64_t(TextDrawable::kCentred),
                  [](const AttributesHolder& h)
                  { return AttributeValue(std::int64_t(Composite(h).GetTextPart().GetJustification())); },
                  [](AttributesHolder& h, const AttributeValue& v)
                  { Composite(h).GetTextPart().SetJustification(v.ToIntChecked()); },
                  [](const std::string& text, const std::string& owner) {
                      return AttributeValue(
                          std::int64_t(TextDrawable::GetJustificationFromAttribute(text, owner)));
                  }));
    table.AddAccessors("text-display", &ADrawable::GetTextDisplay, &ADrawable::SetTextDisplay, true);
    table.Add("fitted-max-lines",
              TextRow(
                  std::int64_t(TextDrawable::kDefaultFittedMaxLines),
                  [](const TextDrawable& t) { return std::int64_t(t.GetFittedMaxLines()); },
                  [](TextDrawable& t, const AttributeValue& v) { t.SetFittedMaxLines(v.ToIntChecked()); }));
    table.Add("fitted-horizontal-squeeze",
              TextRow(
                  0.0, [](const TextDrawable& t) { return t.GetFittedMaxAmount(); },
                  [](TextDrawable& t, const AttributeValue& v)
                  { t.SetFittedMaxAmount(v.ToFloatChecked()); }));
    table.Add("fontsize",
              TextRow(
                  double(TextDrawable::kDefaultFontSize),
                  [](const TextDrawable& t) { return t.GetScaledFontSize(); },
                  [](TextDrawable& t, const AttributeValue& v) { t.SetFontSize(v.ToFloatChecked()); }));
    table.Add("font", AttributeDesc(
                          juce::Font::getDefaultSansSerifFontName().toStdString(),
                          [](const AttributesHolder& h) {
                              return AttributeValue(AFont::GetInstance().GetFontName(
                                  Composite(h).GetTextPart().GetScaledFont()));
                          },
                          [](AttributesHolder& h, const AttributeValue& v)
                          { Composite(h).SetFont(AFont::GetInstance().GetFont(v.AsString()), false); }));
    table.Add("underline", TextRow(
                               false, [](const TextDrawable& t) { return t.GetUnderline(); },
                               [](TextDrawable& t, const AttributeValue& v) { t.SetUnderline(v.AsBool()); }));
    table.Add("uppercase",
              TextRow(
                  false, [](const TextDrawable& t) { return t.GetCaseMode() == TextDrawable::kCaseUpper; },
                  [](TextDrawable& t, const AttributeValue& v)
                  { t.SetCaseMode(v.AsBool() ? TextDrawable::kCaseUpper : TextDrawable::kCaseNone); }));
    return table;
}

const AttributeTable& ADrawable::GetTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

// ---- Chain and parts -------------------------------------------------------------------

void ADrawable::SetParentBounds(juce::Rectangle<float> bounds)
{
    IDrawable::SetParentBounds(bounds);
    const juce::Rectangle<float> own = GetBounds();
    for (IDrawable* part : {static_cast<IDrawable*>(&mBackground), static_cast<IDrawable*>(&mBorder),
                            static_cast<IDrawable*>(&mText), static_cast<IDrawable*>(&mOverlay)})
        part->SetParentBounds(own);
}

juce::Rectangle<float> ADrawable::SetBounds(juce::Rectangle<float> bounds)
{
    const juce::Rectangle<float> reference = IDrawable::SetBounds(bounds);
    for (IDrawable* part : {static_cast<IDrawable*>(&mBackground), static_cast<IDrawable*>(&mBorder),
                            static_cast<IDrawable*>(&mText), static_cast<IDrawable*>(&mOverlay)})
        part->SetParentBounds(bounds);
    return reference;
}

void ADrawable::SetParentDrawable(IDrawable* parent)
{
    IDrawable::SetParentDrawable(parent);
    auto* composite = dynamic_cast<ADrawable*>(parent);
    mBackground.SetParentDrawable(composite != nullptr ? &composite->mBackground : nullptr);
    mBorder.SetParentDrawable(composite != nullptr ? &composite->mBorder : nullptr);
    mText.SetParentDrawable(composite != nullptr ? &composite->mText : nullptr);
    mOverlay.SetParentDrawable(composite != nullptr ? &composite->mOverlay : nullptr);
}

void ADrawable::SetScaleSource(const ScaleSource* source)
{
    IDrawable::SetScaleSource(source);
    mBackground.SetScaleSource(source);
    mBorder.SetScaleSource(source);
    mText.SetScaleSource(source);
    mOverlay.SetScaleSource(source);
}

void ADrawable::SetRepaintHandler(RepaintHandler* handler)
{
    IDrawable::SetRepaintHandler(handler);
    mBackground.SetRepaintHandler(handler);
    mBorder.SetRepaintHandler(handler);
    mText.SetRepaintHandler(handler);
    mOverlay.SetRepaintHandler(handler);
}

void ADrawable::SetText(const std::string& text)
{
    mText.SetText(text);
}

std::string ADrawable::GetText() const
{
    return mText.GetText();
}

void ADrawable::SetTextColour(juce::Colour colour)
{
    mText.SetColour(colour);
}

void ADrawable::SetFont(const juce::Font& font, bool adoptSize)
{
    mText.SetFont(font);
    if (adoptSize)
        mText.SetFontSize(font.getHeight() * font.getTypefacePtr()->getHeightToPointsFactor());
}

// ---- Settings --------------------------------------------------------------------------

bool ADrawable::GetBorder() const
{
    return Inherited(*this, &ADrawable::mBorderOn, false);
}
void ADrawable::SetBorder(bool on)
{
    SetOwn(*this, &ADrawable::mBorderOn, on);
}
int ADrawable::GetBorderSides() const
{
    return Inherited(*this, &ADrawable::mBorderStyle, int(kAllSides));
}
void ADrawable::SetBorderSides(int sides)
{
    SetOwn(*this, &ADrawable::mBorderStyle, sides);
}
int ADrawable::GetRoundedCorners() const
{
    return Inherited(*this, &ADrawable::mRoundedCorners, 0);
}
void ADrawable::SetRoundedCorners(int corners)
{
    SetOwn(*this, &ADrawable::mRoundedCorners, corners);
}
float ADrawable::GetRoundedCornersSize() const
{
    return InheritedScaled(*this, &ADrawable::mRoundedCornersSize);
}
void ADrawable::SetRoundedCornersSize(float pixels)
{
    SetOwnScaled(*this, &ADrawable::mRoundedCornersSize, pixels);
}
float ADrawable::GetBorderOffset() const
{
    return InheritedScaled(*this, &ADrawable::mBorderOffset);
}
void ADrawable::SetBorderOffset(float pixels)
{
    SetOwnScaled(*this, &ADrawable::mBorderOffset, pixels);
}
bool ADrawable::GetTextDisplay() const
{
    return Inherited(*this, &ADrawable::mTextDisplay, true);
}
void ADrawable::SetTextDisplay(bool display)
{
    SetOwn(*this, &ADrawable::mTextDisplay, display);
}

int ADrawable::GetSidesFromAttribute(const std::string& text, const std::string& drawableName, int maxLetters)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long number = std::strtol(start, &end, kAutomaticBase);
    if (end != start)
        return number == kAllSidesNumber ? int(kAllSides) : 0;
    if (text.empty() || text.size() > static_cast<std::size_t>(maxLetters))
        ThrowSides("Bad corner flag ", drawableName, text);
    int flags = 0;
    for (const char letter : text)
    {
        switch (stlutils::ToLowerAscii(letter))
        {
        case 'a':
            flags |= kAllSides;
            break;
        case 't':
            flags |= kTop;
            break;
        case 'b':
            flags |= kBottom;
            break;
        case 'l':
            flags |= kLeft;
            break;
        case 'r':
            flags |= kRight;
            break;
        default:
            ThrowSides("Unknown Corner flag '" + std::string(1, letter) + "' ", drawableName, text);
        }
    }
    return flags;
}

// ---- Painting ----------------------------------------------------------------------------

bool ADrawable::IsBorderVisible() const
{
    if (!GetBorder() || GetBorderSides() == 0 || mBorder.GetScaledThickness() <= 0.0f)
        return false;
    const juce::Colour colour = mBorder.GetColour();
    if (!mBorder.GetUseGradient())
        return colour.getAlpha() != 0;
    const auto& stops = mBorder.GetGradient().mStops;
    for (const auto& stop : stops)
    {
        if (stop.mColour.getAlpha() != 0)
            return true;
    }
    return stops.size() == 1 && colour.getAlpha() != 0;
}

void ADrawable::Draw(juce::Graphics& g)
{
    DrawBackground(g);
    DrawText(g);
    DrawBorder(g);
    DrawOverlay(g);
}

void ADrawable::DrawBackground(juce::Graphics& g)
{
    mBackground.FillShape(g, BuildOutlinePath());
}

void ADrawable::DrawText(juce::Graphics& g)
{
    if (!GetTextDisplay() || mText.IsInvisible())
        return;
    const juce::Rectangle<float> bounds = GetBounds();
    if (bounds.getX() == 0.0f && bounds.getY() == 0.0f)
    {
        mText.Draw(g);
        return;
    }
    juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::translation(bounds.getX(), bounds.getY()));
    mText.Draw(g);
}

void ADrawable::DrawBorder(juce::Graphics& g)
{
    if (IsBorderVisible())
        mBorder.StrokeShape(g, BuildBorderPath());
}

void ADrawable::DrawOverlay(juce::Graphics& g)
{
    mOverlay.FillShape(g, BuildOutlinePath());
}

void ADrawable::FillOutline(juce::Graphics& g, juce::Colour colour) const
{
    if (colour.getAlpha() == 0)
        return;
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(colour);
    FillDrawableShape(g, BuildOutlinePath());
}

void ADrawable::StrokeBorderWith(juce::Graphics& g, juce::Colour colour, float thickness,
                                 juce::Rectangle<float> area) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    StrokeDrawable stroke;
    stroke.SetParentDrawable(const_cast<StrokeDrawable*>(&mBorder));
    stroke.SetColour(colour);
    stroke.SetThickness(thickness);
    stroke.StrokeShape(g, BuildBorderPath(area, thickness));
}

// ---- XML -------------------------------------------------------------------------------

void ADrawable::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                            const std::string& prefix, bool withBounds)
{
    using namespace DrawableXml;
    // The own bounds first: they are the reference area in which the parts
    // read theirs ("text-x" is measured in the look, not in its owner).
    if (withBounds)
        InitBoundsFromXML(node, style, shared, prefix);
    if (HasAttributeStartingWith(prefix + kBackgroundPrefix, node, style))
        mBackground.InitFromXML(node, style, shared, prefix + kBackgroundPrefix, false);
    if (HasAttributeStartingWith(prefix + kBorderPrefix, node, style))
        mBorder.InitFromXML(node, style, shared, prefix + kBorderPrefix, false);
    if (HasAttributeStartingWith(prefix + kTextPrefix, node, style))
        mText.InitFromXML(node, style, shared, prefix, true);
    if (HasAttributeStartingWith(prefix + kOverlayPrefix, node, style))
        mOverlay.InitFromXML(node, style, shared, prefix + kOverlayPrefix, false);

    if (const auto corners = ReadText(prefix + "rounded-corners", node, style, shared);
        corners && !corners->empty())
        mRoundedCorners = GetSidesFromAttribute(*corners, GetTitle(), kMaxCornerLetters);
    mRoundedCornersSize = ReadFloat(prefix + "rounded-corners-size", node, style, shared);
    if (mRoundedCornersSize && *mRoundedCornersSize > 0.0f && GetRoundedCorners() == 0)
        mRoundedCorners = kAllSides;
    mBorderOffset = ReadFloat(prefix + "border-offset", node, style, shared);
    if (const auto sides = ReadText(prefix + "border-style", node, style, shared); sides && !sides->empty())
        mBorderStyle = GetSidesFromAttribute(*sides, GetTitle(), kMaxSideLetters);

    mBorderOn = ReadBool(prefix + "border", node, style, shared);
    const auto* parent = dynamic_cast<const ADrawable*>(GetParentDrawable());
    const bool inheritedBorder = parent != nullptr && parent->GetBorder();
    if (mBorder.GetScaledThickness() > 0.0f && !mBorderOn && !inheritedBorder)
        mBorderOn = true;
    mTextDisplay = ReadBool(prefix + "text-display", node, style, shared);
    if (prefix.empty())
        ReadTextSettings(node, style, shared);
}

void ADrawable::ReadTextSettings(const Node* node, const Node* style, const DeclarativeUI::SShared& shared)
{
    using namespace DrawableXml;
    bool hasGradient = false;
    for (const char* name : kGradientNames)
        hasGradient = hasGradient || XMLUtils::FindAttribute(name, node, style) != nullptr;
    if (hasGradient)
    {
        Gradient gradient;
        Gradient::FromXML(gradient, node, style, shared, GetTitle(), "");
        mBackground.SetGradient(gradient);
    }
    if (const auto font = ReadText("font", node, style, shared); font && !font->empty())
        mText.SetFont(AFont::GetInstance().GetFont(*font));
    if (const auto size = ReadFloat("fontsize", node, style, shared))
        mText.SetFontSize(*size);
    if (const auto ellipsize = ReadBool("ellipsize", node, style, shared))
        mText.SetEllipsize(*ellipsize);
    if (mText.GetLayoutMode() == TextDrawable::kFitted)
    {
        if (const auto lines = ReadInt("fitted-max-lines", node, style, shared))
            mText.SetFittedMaxLines(*lines);
        if (const auto squeeze = ReadFloat("fitted-horizontal-squeeze", node, style, shared))
            mText.SetFittedMaxAmount(*squeeze);
    }
    if (const auto underline = ReadFloat("underline", node, style, shared))
        mText.SetUnderline(*underline != 0.0f);
    if (const auto uppercase = ReadFloat("uppercase", node, style, shared))
        mText.SetCaseMode(*uppercase != 0.0f ? TextDrawable::kCaseUpper : TextDrawable::kCaseNone);
    if (const auto spacing = ReadFloat("text-spacing", node, style, shared))
        mText.SetCharSpacing(*spacing);
}

} // namespace Quenmar::JuceQuenmarLib
