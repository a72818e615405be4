#include "widgets/sliders/views/TextSlider.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/ScaledAlpha.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/NumberText.h"
#include "widgets/sliders/views/SliderColours.h"
#include "xml/xml_tools.h"
#include "widgets/sliders/SliderMemberAttribute.h"

namespace Quenmar::JuceQuenmarLib
{

using SliderColours::Over;

namespace
{

using Node = rapidxml::xml_node<>;

constexpr float kFocusBracketFactor = 0.15f;
/// The icon font's double-arrow glyph (private use U+EA4A).
constexpr const char* kDefaultArrowIcon = "\xEE\xA9\x8A";
constexpr const char* kDefaultArrowsFont = "Quenmar.ttf";

std::string Fixed(float value, unsigned int decimals)
{
    return FormatFixed(value, static_cast<int>(decimals));
}

} // namespace

TextSlider::TextSlider(const std::string& name, const ISliderAttribute& settings,
                       DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds),
      mTextEditor(std::make_unique<juce::TextEditor>(juce::String(), 0))
{
    SetTooltipEnabled(false);
    mTextEditor->addListener(this);
    addChildComponent(mTextEditor.get());
}

TextSlider::~TextSlider()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mTextEditor->removeListener(this);
}

// ---- Settings -----------------------------------------------------------------------------------------

void TextSlider::SetViewAttributes(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    const auto& constants = shared.GetDoubleConstants();
    auto plainBool = [&](const char* name, bool current)
    {
        const auto* attribute = XMLUtils::FindAttribute(name, &element, style);
        return attribute == nullptr ? current : xml_tools::AttributeToBool(attribute, element.name());
    };
    auto constantBool = [&](const char* name, bool absent)
    { return XMLUtils::GetBoolAttribute(name, &element, style, absent, constants); };
    auto text = [&](const char* name, const std::string& absent)
    {
        const auto* attribute = XMLUtils::FindAttribute(name, &element, style);
        return attribute == nullptr ? absent
                                    : XMLUtils::ResolveConstants(
                                          shared, std::string(attribute->value(), attribute->value_size()));
    };
    mDisplayMapping = plainBool("display-mapping", mDisplayMapping);
    if (mDisplayMapping)
    {
        const bool unitGiven = XMLUtils::FindAttribute("display-unit", &element, style) != nullptr;
        mDisplayUnit = plainBool("display-unit", mDisplayUnit);
        if (unitGiven)
            mUnit = text("unit", mUnit);
        mAdaptPrecision = plainBool("adapt-precision", mAdaptPrecision);
    }
    mDisplayParamText = constantBool("display-param-text", mDisplayParamText);
    mDisplayTooltip = constantBool("display-tooltip", mDisplayTooltip);
    mPrecisionDisplayed = static_cast<unsigned int>(
        XMLUtils::GetIntAttributeWithMax("precision-displayed", &element, style, 3, constants, INT_MAX));
    const std::string componentName = GetTitle();
    auto addTextForValue = [&](const rapidxml::xml_attribute<>& attribute)
    {
        const std::string value(attribute.value(), attribute.value_size());
        const std::size_t split = value.find(';');
        if (split == std::string::npos)
            QUENMAR_THROW("text-for-value attribute malformed in " + componentName +
                          ". Should be 'value_in_float;text'.");
        const float key =
            static_cast<float>(ArithmeticExpression::Evaluate(value.substr(0, split), constants));
        mTextForValue[key] = value.substr(split + 1);
    };
    if (const auto* first = XMLUtils::FindAttribute("text-for-value", &element, style))
    {
        addTextForValue(*first);
        for (const auto* next = first->next_attribute("text-for-value"); next != nullptr;
             next = next->next_attribute("text-for-value"))
            addTextForValue(*next);
    }
    mSpanHeight =
        XMLUtils::GetFloatAttributeWithMax("span-height", &element, style, mSpanHeight, constants, FLT_MAX);
    mRoundedSpan = constantBool("rounded-span", false);
    mBipolarSpanEqualThickness = constantBool("bipolar-span-equal-thickness", false);
    mValueMarker = constantBool("value-marker", false);
    mFuzzyMarkerSpan = constantBool("fuzzy-marker-span", mFuzzyMarkerSpan);
    mKbdEditable = constantBool("kbd-editable", mKbdEditable);
    mTextPrefix = text("text-prefix", mTextPrefix);
    mShowTextEditorOnClick = constantBool("show-text-editor-on-click", false);
    if (!constantBool("display-arrows", false))
        return;
    const juce::Colour arrows =
        AColour::GetRequiredColourAttribute("arrows-color", &element, style, shared, componentName);
    juce::Colour hover(kUnsetColour);
    if (const auto* attribute = XMLUtils::FindAttribute("arrows-hover-color", &element, style))
        hover = AColour::ColourFromXmlAttribute(attribute, shared);
    if (hover.getARGB() != kUnsetColour)
        setRepaintsOnMouseActivity(true);
    const std::string icon = text("arrow-icon", kDefaultArrowIcon);
    const float size =
        XMLUtils::GetFloatAttributeWithMax("arrows-size", &element, style, -1.0f, constants, FLT_MAX);
    const juce::Font font = AFont::GetInstance().GetFont(text("arrows-font", kDefaultArrowsFont));
    mDisplayArrows = true;
    mArrowsColor = arrows;
    mArrowsHoverColor = hover;
    mArrowsFont = font;
    mArrowIcon = icon;
    mArrowsSize = size;
    LayoutTextForArrows();
}

float TextSlider::ArrowsPixelSize() const
{
    return mArrowsSize < 0.0f ? static_cast<float>(getHeight()) : GetComponentScale() * mArrowsSize;
}

void TextSlider::LayoutTextForArrows()
{
    if (!mDisplayArrows)
        return;
    juce::Rectangle<float> bounds = GetTextPart().GetBounds();
    const float room =
        static_cast<float>(getWidth() - static_cast<int>(ArrowsPixelSize() * 0.5f)) - bounds.getX();
    bounds.setWidth(std::max(room, 0.0f));
    GetTextPart().SetBounds(bounds);
}

void TextSlider::SetArrowsColor(const std::string& text)
{
    mArrowsColor = ColourFromHexString(text);
    repaint();
}

void TextSlider::ReadCustomAttributes(const Node* node, const Node* style,
                                      const DeclarativeUI::SShared& shared)
{
    ISlider::ReadCustomAttributes(node, style, shared);
    // A hover text colour only where the hover look does not set one itself.
    if (GetHoverDrawable().GetTextPart().GetColour() != GetTextPart().GetColour())
        return;
    const auto* attribute = XMLUtils::FindAttribute("text-color-hover", node, style);
    if (attribute == nullptr)
        return;
    const juce::Colour colour = AColour::ColourFromXmlAttribute(attribute, shared);
    if (colour.getARGB() == kUnsetColour)
        return;
    GetHoverDrawable().SetTextColour(colour);
    SetRepaintsOnMouseActivity(true);
}

const AttributeTable& TextSlider::GetTextSliderTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built(kViewKey, ISlider::GetSliderTable());
        using T = TextSlider;
        AddMemberAttribute(built, "display-mapping", &T::mDisplayMapping, true);
        AddMemberAttribute(built, "display-unit", &T::mDisplayUnit, false);
        AddMemberAttribute(built, "unit", &T::mUnit, std::string());
        AddMemberAttribute(built, "precision-displayed", &T::mPrecisionDisplayed, 3u);
        AddMemberAttribute(built, "adapt-precision", &T::mAdaptPrecision, false);
        AddMemberAttribute(built, "span-height", &T::mSpanHeight, 0.2f);
        AddMemberAttribute(built, "rounded-span", &T::mRoundedSpan, false);
        AddMemberAttribute(built, "value-marker", &T::mValueMarker, false);
        return built;
    }();
    return table;
}

// ---- Value text ----------------------------------------------------------------------------------------

void TextSlider::SetMainParam(int index)
{
    mMainParamIndex = index;
    UpdateViewFromModel(GetParamIdFromIdx(index));
    AnalyseValueStrings();
    UpdateViewFromModel(GetParamIdFromIdx(index));
}

void TextSlider::UpdateViewFromModel(int paramId)
{
    const float remembered = mDisplayedValue;
    ISlider::UpdateViewFromModel(paramId);
    if (paramId != GetMainParamId())
        return;
    const float v = GetDisplayedValue(paramId);
    if (v == remembered && !GetTextPart().GetText().empty())
        return;
    RebuildText(paramId);
}

void TextSlider::RebuildText(int paramId)
{
    const float v = GetDisplayedValue(paramId);
    if (mDisplayTooltip)
    {
        mParamEntries.clear();
        CollectParamEntries(mParamEntries);
        for (const ParamEntry& entry : mParamEntries)
            if (entry.paramId == paramId)
            {
                SetText(entry.valueText);
                break;
            }
        repaint();
        return;
    }
    std::string text;
    if (mDisplayMapping)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
        if (const auto found = mTextForValue.find(v); found != mTextForValue.end())
            text = found->second;
        else if (mDisplayParamText)
            text = controller.GetValueText();
        else
        {
            if (controller.IsDiscrete() && controller.GetNbValues() > 0)
            {
                const auto& names = controller.GetTextArray();
                const auto index = static_cast<std::size_t>(controller.GetDiscreteIndex());
                text = index < names.size() ? names[index] : std::string();
            }
            else
                text = Fixed(GetMappedValue(paramId), mPrecisionDisplayed);
            if (mDisplayUnit)
            {
                const std::string unit = !mUnit.empty() ? mUnit : controller.GetUnit();
                if (!unit.empty())
                    text += " " + unit;
            }
        }
    }
    else
        text = Fixed(v, mPrecisionDisplayed);
    SetText(mTextPrefix + text);
    repaint();
}

// ---- Painting ------------------------------------------------------------------------------------------

void TextSlider::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintDecorations(g);
}

void TextSlider::PaintDecorations(juce::Graphics& g)
{
    if (mHasFocus && !mEditing && GetRoundedCorners() == 0)
        PaintFocusBrackets(g);
    PaintArrows(g);
    if (PaintLearnOverlay(g, GetMainParamId()))
        g.fillRect(0, 0, getWidth(), mValueMarker ? (getHeight() + 1) / 2 : getHeight());
}

void TextSlider::PaintFocusBrackets(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(mValueMarker ? (getHeight() + 1) / 2 : getHeight());
    const float l = kFocusBracketFactor * h;
    juce::Path brackets;
    brackets.startNewSubPath(0.0f, l);
    brackets.lineTo(0.0f, 0.0f);
    brackets.lineTo(l, 0.0f);
    brackets.startNewSubPath(w - l, 0.0f);
    brackets.lineTo(w, 0.0f);
    brackets.lineTo(w, l);
    brackets.startNewSubPath(w, h - l);
    brackets.lineTo(w, h);
    brackets.lineTo(w - l, h);
    brackets.startNewSubPath(l, h);
    brackets.lineTo(0.0f, h);
    brackets.lineTo(0.0f, h - l);
    g.setColour(GetTextPart().GetColour());
    g.strokePath(brackets,
                 juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TextSlider::PaintArrows(juce::Graphics& g)
{
    const bool hover = mArrowsHoverColor.getARGB() != kUnsetColour && IsHovered();
    const juce::Colour colour = hover ? mArrowsHoverColor : mArrowsColor;
    if (!mDisplayArrows || colour.getAlpha() == 0)
        return;
    const float size = ArrowsPixelSize();
    const juce::Font font = mArrowsFont.withPointHeight(size);
    const juce::String icon = juce::String::fromUTF8(mArrowIcon.c_str());
    const float box = std::max(size, font.getStringWidthFloat(icon));
    const int width = static_cast<int>(box);
    g.setColour(colour);
    g.setFont(font);
    g.drawText(icon, getWidth() - width, 0, width, getHeight(), juce::Justification::centredLeft, false);
}

void TextSlider::FillSpanBar(juce::Graphics& g, float factor, float extent)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float t = h * factor;
    const float r = mRoundedSpan ? t * 0.5f : 0.0f;
    const float y = h - t - 1.0f;
    const float a = w * 0.5f - 2.0f * r;
    const float p = (a - 1.0f) * extent;
    float x = 0.0f;
    float length = 0.0f;
    if (p >= 0.0f)
    {
        x = w * 0.5f - r;
        length = p;
    }
    else
    {
        length = (1.0f - a) * extent;
        x = w * 0.5f - r - length;
    }
    const juce::Rectangle<float> area(x, y, 2.0f * r + length, t);
    if (mRoundedSpan)
        g.fillRoundedRectangle(area, r);
    else
        g.fillRect(area);
}

void TextSlider::PaintSpan(juce::Graphics& g, float /*start*/, float extent, juce::Colour colour,
                           juce::Colour base, bool symmetric)
{
    g.setColour(Over(base, colour));
    FillSpanBar(g, mSpanHeight, extent);
    if (symmetric)
        FillSpanBar(g, mBipolarSpanEqualThickness ? mSpanHeight : mSpanHeight * 0.5f, -extent);
}

void TextSlider::PaintMarker(juce::Graphics& g, float /*value*/, juce::Colour colour, juce::Colour base,
                             int paramId)
{
    if (!mValueMarker)
        return;
    g.setFont(GetTextPart().GetScaledFont());
    g.setColour(Over(base, colour));
    const int half = getHeight() / 2;
    g.drawText(GetValueText(paramId, mDisplayMapping, mDisplayUnit, static_cast<int>(mPrecisionDisplayed)),
               juce::Rectangle<int>(0, half, getWidth(), half),
               juce::Justification(GetTextPart().GetJustification()), true);
}

void TextSlider::PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour,
                                 juce::Colour /*base*/, int paramId)
{
    if (!mFuzzyMarkerSpan)
    {
        PaintMarker(g, record.mValue, colour, colour, paramId);
        return;
    }
    if (record.mFrom > record.mTo)
        return;
    auto faded = [&colour](float factor) { return ScaleAlpha(colour, factor, AlphaHalves::ToEven); };
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float t = h * mSpanHeight;
    const float r = mRoundedSpan ? t * 0.5f : 0.0f;
    const float y = h - t - 1.0f;
    const float usable = w - 2.0f * r;
    const float f = std::min(record.mFrom * usable, usable);
    const float x = f + r;
    const float rest = usable - f;
    const float length = rest - std::min((1.0f - record.mTo) * usable, rest);
    g.setGradientFill(juce::ColourGradient(faded(record.mStartAlphaFactor), x, y,
                                           faded(record.mEndAlphaFactor), x + length, y, false));
    g.fillRoundedRectangle(juce::Rectangle<float>(x, y, length, t), r);
}

// ---- After loading ---------------------------------------------------------------------------------------

void TextSlider::enablementChanged()
{
    setMouseCursor(isEnabled() || GetReactToMouseWhenDisabled() ? juce::MouseCursor::UpDownResizeCursor
                                                                : juce::MouseCursor::NormalCursor);
    SmartComponent::enablementChanged();
}

void TextSlider::SetUpEditor()
{
    SetEditing(false);
    mTextEditor->setInputFilter(
        new juce::TextEditor::LengthAndCharacterRestriction(kMaxTypedCharacters, kNumberCharacters), true);
    const juce::Colour text = GetTextPart().GetColour();
    mTextEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(kUnsetColour));
    mTextEditor->setColour(juce::TextEditor::textColourId, text);
    mTextEditor->setColour(juce::TextEditor::highlightColourId, text);
    mTextEditor->setColour(juce::TextEditor::highlightedTextColourId, GetBackground().GetColour());
    mTextEditor->setColour(juce::CaretComponent::caretColourId, text);
    mTextEditor->setColour(juce::TextEditor::outlineColourId, text);
    mTextEditor->setColour(juce::TextEditor::shadowColourId, juce::Colour(kUnsetColour));
    const juce::Justification justification(GetTextPart().GetJustification());
    if (mTextEditor->getJustificationType() != justification)
        mTextEditor->setJustification(justification);
    mTextEditor->applyFontToAllText(GetTextPart().GetScaledFont());
}

void TextSlider::UpdateAfterChildrenLoading()
{
    AddTextSlot("SetArrowsColor", [this](const std::string& text) { SetArrowsColor(text); });
    AddIntSlot("DisplayMapping",
               [this](int on)
               {
                   mDisplayMapping = on > 0;
                   RebuildText(GetMainParamId());
               });
    enablementChanged();
    SetUpEditor();
    AnalyseValueStrings();
    mReferenceHeight = getHeight();
    if (mValueMarker)
    {
        juce::Rectangle<float> bounds = GetTextPart().GetBounds();
        bounds.setHeight(std::max(static_cast<float>(getHeight() + 1) * 0.5f, 0.0f));
        GetTextPart().SetBounds(bounds);
    }
    LayoutTextForArrows();
}

} // namespace Quenmar::JuceQuenmarLib
