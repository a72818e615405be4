#include "graphics/TextDrawable.h"

#include <cerrno>
#include <cstdlib>

#include "error/CException.h"
#include "graphics/AFont.h"
#include "graphics/DrawableXml.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kInitOrigin = "Quenmar::JuceQuenmarLib::TextDrawable::InitFromXML";
constexpr const char* kJustificationOrigin =
    "Quenmar::JuceQuenmarLib::TextDrawable::GetJustificationFromAttribute";
/// The single-precision factor from degrees to radians the descriptions were made with.
constexpr float kDegreesToRadians = 0.017453294f;
constexpr int kAutomaticBase = 0;
constexpr std::size_t kMaxJustificationLetters = 2;

// juce::Justification flags.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kHorizontallyCentred = 4;
constexpr int kTop = 8;
constexpr int kBottom = 16;
constexpr int kVerticallyCentred = 32;
constexpr int kHorizontallyJustified = 64;

const juce::Colour kTableDefaultColour(0x00FFFFFFu);

using Getter = AttributeDesc::Getter;
using Setter = AttributeDesc::Setter;

const TextDrawable& Text(const AttributesHolder& holder)
{
    return static_cast<const TextDrawable&>(holder);
}

TextDrawable& Text(AttributesHolder& holder)
{
    return static_cast<TextDrawable&>(holder);
}

/// A row over an int property.
AttributeDesc IntRow(int defaultValue, int (TextDrawable::*getter)() const, void (TextDrawable::*setter)(int),
                     AttributeDesc::Parser parser = {})
{
    return AttributeDesc(
        static_cast<std::int64_t>(defaultValue),
        [getter](const AttributesHolder& h)
        { return AttributeValue(static_cast<std::int64_t>((Text(h).*getter)())); },
        [setter](AttributesHolder& h, const AttributeValue& v) { (Text(h).*setter)(v.ToIntChecked()); },
        std::move(parser));
}

/// A bool row over one value of a mode: true sets the mode, false sets 0.
AttributeDesc ModeRow(int mode, int (TextDrawable::*getter)() const, void (TextDrawable::*setter)(int))
{
    return AttributeDesc(
        false,
        [getter, mode](const AttributesHolder& h) { return AttributeValue((Text(h).*getter)() == mode); },
        [setter, mode](AttributesHolder& h, const AttributeValue& v)
        { (Text(h).*setter)(v.AsBool() ? mode : 0); });
}

AttributeValue ParseJustification(const std::string& text, const std::string& owner)
{
    return static_cast<std::int64_t>(TextDrawable::GetJustificationFromAttribute(text, owner));
}

AttributeTable BuildTable()
{
    AttributeTable table("text-drawable");
    table.AddAccessors("text", &TextDrawable::GetText, &TextDrawable::SetText, std::string());
    table.AddAccessors("text-ellipsize", &TextDrawable::GetEllipsize, &TextDrawable::SetEllipsize, false);
    table.Add("text-font", AttributeDesc(
                               juce::Font::getDefaultSansSerifFontName().toStdString(),
                               [](const AttributesHolder& h) {
                                   return AttributeValue(AFont::GetInstance().GetFontName(Text(h).GetFont()));
                               },
                               [](AttributesHolder& h, const AttributeValue& v)
                               { Text(h).SetFont(AFont::GetInstance().GetFont(v.AsString())); }));
    table.AddAccessors("text-fontsize", &TextDrawable::GetScaledFontSize, &TextDrawable::SetFontSize,
                       TextDrawable::kDefaultFontSize);
    table.AddAccessors("text-color", &TextDrawable::GetColour, &TextDrawable::SetColour, kTableDefaultColour);
    table.Add("text-justify", IntRow(TextDrawable::kCentred, &TextDrawable::GetJustification,
                                     &TextDrawable::SetJustification, ParseJustification));
    table.AddAccessors("text-rotate", &TextDrawable::GetRotation, &TextDrawable::SetRotation, 0.0f);
    table.Add("text-rotate-style",
              IntRow(0, &TextDrawable::GetRotationStyle, &TextDrawable::SetRotationStyle));
    table.Add("text-multiline",
              ModeRow(TextDrawable::kMultiLine, &TextDrawable::GetLayoutMode, &TextDrawable::SetLayoutMode));
    table.Add("text-fitted",
              ModeRow(TextDrawable::kFitted, &TextDrawable::GetLayoutMode, &TextDrawable::SetLayoutMode));
    table.Add("text-fitted-max-lines",
              IntRow(TextDrawable::kDefaultFittedMaxLines, &TextDrawable::GetFittedMaxLines,
                     &TextDrawable::SetFittedMaxLines));
    table.AddAccessors("text-fitted-max-amount", &TextDrawable::GetFittedMaxAmount,
                       &TextDrawable::SetFittedMaxAmount, 0.0f);
    table.AddAccessors("text-auto-reduce-fontsize", &TextDrawable::GetAutoReduceFontSize,
                       &TextDrawable::SetAutoReduceFontSize, false);
    table.Add("text-uppercase",
              ModeRow(TextDrawable::kCaseUpper, &TextDrawable::GetCaseMode, &TextDrawable::SetCaseMode));
    table.Add("text-lowercase",
              ModeRow(TextDrawable::kCaseLower, &TextDrawable::GetCaseMode, &TextDrawable::SetCaseMode));
    table.Add("text-titlecase",
              ModeRow(TextDrawable::kCaseTitle, &TextDrawable::GetCaseMode, &TextDrawable::SetCaseMode));
    table.AddAccessors("text-char-spacing", &TextDrawable::GetCharSpacing, &TextDrawable::SetCharSpacing,
                       0.0f);
    table.AddAccessors("text-glow", &TextDrawable::GetGlow, &TextDrawable::SetGlow, false);
    table.AddAccessors("text-underline", &TextDrawable::GetUnderline, &TextDrawable::SetUnderline, false);
    table.AddAccessors("text-flip-horizontally", &TextDrawable::GetFlipHorizontally,
                       &TextDrawable::SetFlipHorizontally, false);
    return table;
}

bool IsAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

[[noreturn]] void ThrowJustification(const std::string& start, const std::string& name,
                                     const std::string& text)
{
    throw CException(start + "for drawable " + name + ": \"" + text + "\".", kJustificationOrigin, __LINE__);
}

} // namespace

const AttributeTable& TextDrawable::GetTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

// ---- Properties ------------------------------------------------------------------

std::string TextDrawable::GetText() const
{
    return Inherited(*this, &TextDrawable::mText, std::string());
}
void TextDrawable::SetText(const std::string& text)
{
    SetOwn(*this, &TextDrawable::mText, text);
}
bool TextDrawable::GetEllipsize() const
{
    return Inherited(*this, &TextDrawable::mEllipsize, false);
}
void TextDrawable::SetEllipsize(bool ellipsize)
{
    SetOwn(*this, &TextDrawable::mEllipsize, ellipsize);
}
juce::Font TextDrawable::GetFont() const
{
    return Inherited(*this, &TextDrawable::mFont, juce::Font(kDefaultFontSize));
}
void TextDrawable::SetFont(const juce::Font& font)
{
    SetOwn(*this, &TextDrawable::mFont, font);
}
juce::Colour TextDrawable::GetColour() const
{
    return Inherited(*this, &TextDrawable::mColour, juce::Colour());
}
void TextDrawable::SetColour(juce::Colour colour)
{
    SetOwn(*this, &TextDrawable::mColour, colour);
}
int TextDrawable::GetJustification() const
{
    return Inherited(*this, &TextDrawable::mJustification, kCentred);
}
void TextDrawable::SetJustification(int justification)
{
    SetOwn(*this, &TextDrawable::mJustification, justification);
}
float TextDrawable::GetRotation() const
{
    return Inherited(*this, &TextDrawable::mRotation, 0.0f);
}
void TextDrawable::SetRotation(float radians)
{
    SetOwn(*this, &TextDrawable::mRotation, radians);
}
int TextDrawable::GetRotationStyle() const
{
    return Inherited(*this, &TextDrawable::mRotationStyle, 0);
}
void TextDrawable::SetRotationStyle(int style)
{
    SetOwn(*this, &TextDrawable::mRotationStyle, style);
}
int TextDrawable::GetLayoutMode() const
{
    return Inherited(*this, &TextDrawable::mLayoutMode, 0);
}
void TextDrawable::SetLayoutMode(int mode)
{
    SetOwn(*this, &TextDrawable::mLayoutMode, mode);
}
int TextDrawable::GetFittedMaxLines() const
{
    return Inherited(*this, &TextDrawable::mFittedMaxLines, kDefaultFittedMaxLines);
}
void TextDrawable::SetFittedMaxLines(int lines)
{
    SetOwn(*this, &TextDrawable::mFittedMaxLines, lines);
}
float TextDrawable::GetFittedMaxAmount() const
{
    return Inherited(*this, &TextDrawable::mFittedMaxAmount, 0.0f);
}
void TextDrawable::SetFittedMaxAmount(float amount)
{
    SetOwn(*this, &TextDrawable::mFittedMaxAmount, amount);
}
bool TextDrawable::GetAutoReduceFontSize() const
{
    return Inherited(*this, &TextDrawable::mAutoReduceFontSize, false);
}
void TextDrawable::SetAutoReduceFontSize(bool autoReduce)
{
    SetOwn(*this, &TextDrawable::mAutoReduceFontSize, autoReduce);
}
int TextDrawable::GetCaseMode() const
{
    return Inherited(*this, &TextDrawable::mCaseMode, 0);
}
void TextDrawable::SetCaseMode(int mode)
{
    SetOwn(*this, &TextDrawable::mCaseMode, mode);
}
float TextDrawable::GetCharSpacing() const
{
    return Inherited(*this, &TextDrawable::mCharSpacing, 0.0f);
}
void TextDrawable::SetCharSpacing(float spacing)
{
    SetOwn(*this, &TextDrawable::mCharSpacing, spacing);
}
bool TextDrawable::GetGlow() const
{
    return Inherited(*this, &TextDrawable::mGlow, false);
}
void TextDrawable::SetGlow(bool glow)
{
    SetOwn(*this, &TextDrawable::mGlow, glow);
}
bool TextDrawable::GetUnderline() const
{
    return Inherited(*this, &TextDrawable::mUnderline, false);
}
void TextDrawable::SetUnderline(bool underline)
{
    SetOwn(*this, &TextDrawable::mUnderline, underline);
}
bool TextDrawable::GetFlipHorizontally() const
{
    return Inherited(*this, &TextDrawable::mFlipHorizontally, false);
}
void TextDrawable::SetFlipHorizontally(bool flip)
{
    SetOwn(*this, &TextDrawable::mFlipHorizontally, flip);
}

float TextDrawable::GetScaledFontSize() const
{
    const auto [size, holder] = FindSet(*this, &TextDrawable::mFontSize);
    if (size == nullptr)
        return kDefaultFontSize * GetScale();
    return *size * FindScale(holder);
}

void TextDrawable::SetFontSize(float pixels)
{
    SetOwnScaled(*this, &TextDrawable::mFontSize, pixels);
}

bool TextDrawable::IsInvisible() const
{
    return GetText().empty() || GetScaledFontSize() <= 0.0f || GetColour().getAlpha() == 0;
}

std::string TextDrawable::GetDisplayText() const
{
    return ApplyCase(GetText(), GetCaseMode());
}

juce::Font TextDrawable::GetScaledFont() const
{
    juce::Font font = GetFont().withHeight(GetScaledFontSize());
    const float spacing = GetCharSpacing();
    if (spacing != 0.0f)
        font.setExtraKerningFactor(spacing);
    if (GetUnderline())
        font.setUnderline(true);
    return font;
}

// ---- Text rules ------------------------------------------------------------------

std::string TextDrawable::ApplyCase(const std::string& text, int caseMode)
{
    std::string result = text;
    bool afterSpace = true;
    for (char& c : result)
    {
        const bool space = IsAsciiSpace(static_cast<unsigned char>(c));
        switch (caseMode)
        {
        case kCaseUpper:
            c = stlutils::ToUpperAscii(c);
            break;
        case kCaseLower:
            c = stlutils::ToLowerAscii(c);
            break;
        case kCaseTitle:
            if (!space)
                c = afterSpace ? stlutils::ToUpperAscii(c) : stlutils::ToLowerAscii(c);
            break;
        default:
            break;
        }
        afterSpace = space;
    }
    return result;
}

int TextDrawable::GetJustificationFromAttribute(const std::string& text, const std::string& drawableName)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(start, &end, kAutomaticBase);
    if (end != start)
    {
        if (number != 0)
            return static_cast<int>(number);
        return 0;
    }
    if (text.empty() || text.size() > kMaxJustificationLetters)
        ThrowJustification("Bad justification type ", drawableName, text);
    int flags = 0;
    int horizontal = 0;
    int vertical = 0;
    for (const char letter : text)
    {
        switch (stlutils::ToLowerAscii(letter))
        {
        case 'l':
            flags |= kLeft;
            ++horizontal;
            break;
        case 'r':
            flags |= kRight;
            ++horizontal;
            break;
        case 'j':
            flags |= kHorizontallyJustified;
            ++horizontal;
            break;
        case 't':
            flags |= kTop;
            ++vertical;
            break;
        case 'b':
            flags |= kBottom;
            ++vertical;
            break;
        case 'c':
            break;
        default:
            ThrowJustification("Unknown justification flag '" + std::string(1, letter) + "' ", drawableName,
                               text);
        }
    }
    if (horizontal > 1)
        ThrowJustification("2 horizontal flags in justification type ", drawableName, text);
    if (vertical > 1)
        ThrowJustification("2 vertical flags in justification type ", drawableName, text);
    if (horizontal == 0)
        flags |= kHorizontallyCentred;
    if (vertical == 0)
        flags |= kVerticallyCentred;
    return flags;
}

// ---- XML -------------------------------------------------------------------------

void TextDrawable::InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                               const std::string& prefix, bool withBounds)
{
    using namespace DrawableXml;
    mText = ReadText(prefix + "text", node, style, shared);
    mEllipsize = ReadBool(prefix + "text-ellipsize", node, style, shared);
    if (const auto font = ReadText(prefix + "text-font", node, style, shared); font && !font->empty())
        mFont = AFont::GetInstance().GetFont(*font);
    mFontSize = ReadFloat(prefix + "text-fontsize", node, style, shared);
    mColour = ReadColour(prefix + "text-color", node, style, shared);
    if (const auto justify = ReadText(prefix + "text-justify", node, style, shared);
        justify && !justify->empty())
        mJustification = GetJustificationFromAttribute(*justify, std::string());
    const auto degrees = ReadFloat(prefix + "text-rotate", node, style, shared);
    mRotation = degrees ? std::optional<float>(*degrees * kDegreesToRadians) : std::nullopt;

    if (const auto rotateStyle = ReadText(prefix + "text-rotate-style", node, style, shared);
        rotateStyle && !rotateStyle->empty())
    {
        if (*rotateStyle == "left")
            mRotationStyle = kAroundTopLeft;
        else if (*rotateStyle == "center")
            mRotationStyle = kAroundCentre;
        else
            throw CException("[TextDrawable] Invalid rotation type attribute: " + *rotateStyle, kInitOrigin,
                             __LINE__);
    }

    const auto multiline = ReadBool(prefix + "text-multiline", node, style, shared);
    const auto fitted = ReadBool(prefix + "text-fitted", node, style, shared);
    if (multiline || fitted)
    {
        const bool isMultiline = multiline.value_or(false);
        const bool isFitted = fitted.value_or(false);
        if (isMultiline && isFitted)
            throw CException("[TextDrawable] Attributes text-multiline and text-fitted are exclusive.",
                             kInitOrigin, __LINE__);
        mLayoutMode = isMultiline ? kMultiLine : (isFitted ? kFitted : kSingleLine);
    }

    mFittedMaxLines = ReadInt(prefix + "text-fitted-max-lines", node, style, shared);
    mFittedMaxAmount = ReadFloat(prefix + "text-fitted-max-amount", node, style, shared);
    mAutoReduceFontSize = ReadBool(prefix + "text-auto-reduce-fontsize", node, style, shared);

    const auto upper = ReadBool(prefix + "text-uppercase", node, style, shared);
    const auto lower = ReadBool(prefix + "text-lowercase", node, style, shared);
    const auto title = ReadBool(prefix + "text-titlecase", node, style, shared);
    if (upper || lower || title)
    {
        const int count =
            int(upper.value_or(false)) + int(lower.value_or(false)) + int(title.value_or(false));
        if (count > 1)
            throw CException(
                "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are "
                "exclusive.",
                kInitOrigin, __LINE__);
        mCaseMode = upper.value_or(false)   ? kCaseUpper
                    : lower.value_or(false) ? kCaseLower
                    : title.value_or(false) ? kCaseTitle
                                            : kCaseNone;
    }

    mCharSpacing = ReadFloat(prefix + "text-char-spacing", node, style, shared);
    mGlow = ReadBool(prefix + "text-glow", node, style, shared);
    mUnderline = ReadBool(prefix + "text-underline", node, style, shared);
    mFlipHorizontally = ReadBool(prefix + "text-flip-horizontally", node, style, shared);
    if (withBounds)
        InitBoundsFromXML(node, style, shared, prefix + "text-");
}

} // namespace Quenmar::JuceQuenmarLib
