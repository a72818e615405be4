#include "widgets/combobox/ComboboxView.h"

#include <cmath>
#include <limits>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

bool IsContinuationByte(unsigned char byte)
{
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuationBits = 0x80;
    return (byte & kContinuationMask) == kContinuationBits;
}

} // namespace

ComboboxView::ComboboxView(const std::string& name) : SmartComponent(name) {}

std::string ComboboxView::CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that
    // the cut would split, and leave that whole character out.
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

void ComboboxView::InitFromXML(const Node& node, DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &node, style); };
    auto text = [&](const char* name, const std::string& fallback)
    {
        const XMLUtils::Attribute* attribute = find(name);
        return attribute == nullptr
                   ? fallback
                   : shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
    };
    auto boolean = [&](const char* name, bool fallback)
    { return XMLUtils::GetBoolAttribute(name, &node, style, fallback, constants); };
    auto colour = [&](const char* name)
    {
        const XMLUtils::Attribute* attribute = find(name);
        return attribute == nullptr ? juce::Colour(kUnsetColour)
                                    : AColour::ColourFromXmlAttribute(attribute, shared);
    };
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr float kFloatMax = std::numeric_limits<float>::max();

    mMaxTextLength = XMLUtils::GetIntAttributeWithMax("nb-char-max", &node, style, -1, constants, kIntMax);
    mDefaultText = text("default-text", {});
    mTextDisplayed = boolean("text-displayed", true);
    if (find("display-drop-down") == nullptr)
        return;
    const std::string icon = text("custom-dropdown-icon", kDefaultIcon);
    const int offsetX =
        XMLUtils::GetIntAttributeWithMax("dropdown-icon-offset-x", &node, style, 0, constants, kIntMax);
    const int offsetY =
        XMLUtils::GetIntAttributeWithMax("dropdown-icon-offset-y", &node, style, 0, constants, kIntMax);
    const float size =
        XMLUtils::GetFloatAttributeWithMax("drop-down-size", &node, style, -1.0f, constants, kFloatMax);
    const juce::Font font = AFont::GetInstance().GetFont(text("drop-down-font", kDefaultIconFont));
    const bool responsive = boolean("responsive-drop-down", false);
    const juce::Colour dropDownColour = colour("drop-down-color");
    const bool onLeft = boolean("drop-down-on-left", false);
    const juce::Colour hoverColour = colour("drop-down-hover-color");
    if (hoverColour.getARGB() != kUnsetColour)
        SetRepaintsOnMouseActivity(true);
    const bool display = boolean("display-drop-down", false);
    SetUpDropDown(display, dropDownColour, hoverColour, font, icon, size, responsive, offsetX, offsetY,
                  onLeft);
}

void ComboboxView::SetUpDropDown(bool display, juce::Colour colour, juce::Colour hoverColour,
                                 const juce::Font& font, const std::string& iconText, float size,
                                 bool responsive, int offsetX, int offsetY, bool onLeft)
{
    mDisplayDropDown = display;
    mDropDownColour = colour;
    mDropDownHoverColour = hoverColour;
    mDropDownFont = font;
    mIconText = iconText;
    mDropDownSize = size;
    mResponsive = responsive;
    mIconOffsetX = offsetX;
    mIconOffsetY = offsetY;
    mDropDownOnLeft = onLeft;
    if (display && !GetTextPart().GetEllipsize())
        GetTextPart().SetEllipsize(true);
    if (responsive && offsetX != 0)
        throw CException(
            "Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component " +
                GetTitle(),
            "Quenmar::JuceQuenmarLib::ComboboxView::SetUpDropDown", 0);
}

void ComboboxView::SetDisplayedText(const std::string& text)
{
    const std::string cut = mMaxTextLength != -1 && mMaxTextLength >= 0
                                ? CutUtf8(text, static_cast<std::size_t>(mMaxTextLength))
                                : text;
    if (mTextDisplayed)
        ADrawable::SetText(mDefaultText.empty() ? cut : mDefaultText);
    LayoutDropDown();
    EmitTextChanged(cut);
    repaint();
}

void ComboboxView::LayoutDropDown()
{
    if (!mDisplayDropDown)
        return;
    const float scale = GetComponentScale();
    const float reserved = mDropDownSize < 0.0f
                               ? static_cast<float>(getHeight()) + scale * static_cast<float>(mIconOffsetX)
                               : scale * (static_cast<float>(mIconOffsetX) + mDropDownSize);
    TextDrawable& part = GetTextPart();
    const juce::Rectangle<float> current = part.GetBounds();
    const juce::Rectangle<float> base =
        (mTextLaidOutBounds && *mTextLaidOutBounds == current && mTextBaseBounds) ? *mTextBaseBounds
                                                                                  : current;
    const int reservedPixels = static_cast<int>(reserved);
    juce::Rectangle<float> laidOut =
        base.withWidth(std::max(0.0f, static_cast<float>(getWidth() - reservedPixels) - base.getX()));
    if (mDropDownOnLeft)
        laidOut.setX(base.getX() + static_cast<float>(reservedPixels));
    mTextBaseBounds = base;
    mTextLaidOutBounds = part.SetBounds(laidOut);
}

juce::Rectangle<int> ComboboxView::GetIconArea() const
{
    if (!mDisplayDropDown)
        return {};
    const float scale = GetComponentScale();
    const float size = mDropDownSize < 0.0f ? static_cast<float>(getHeight()) : scale * mDropDownSize;
    juce::Font font = mDropDownFont;
    font.setHeight(size / font.getTypefacePtr()->getHeightToPointsFactor());
    const float width = std::max(size, font.getStringWidthFloat(juce::String::fromUTF8(mIconText.c_str())));
    int x = mDropDownOnLeft ? static_cast<int>(scale * static_cast<float>(mIconOffsetX))
                            : getWidth() - static_cast<int>(scale * static_cast<float>(mIconOffsetX) + width);
    if (mResponsive)
    {
        const TextDrawable& part = GetTextPart();
        const juce::Rectangle<float> measured = part.MeasureText(part.GetDisplayText(), part.GetEllipsize());
        if (mDropDownOnLeft)
            x = std::max(x, static_cast<int>(measured.getX() - 1.5f * width));
        else
            x = std::min(x, static_cast<int>(measured.getX() + measured.getWidth() + 0.5f * width));
    }
    return {x, static_cast<int>(scale * static_cast<float>(mIconOffsetY)), static_cast<int>(width),
            getHeight()};
}

void ComboboxView::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (mDisplayDropDown)
    {
        const float scale = GetComponentScale();
        const float size = mDropDownSize < 0.0f ? static_cast<float>(getHeight()) : scale * mDropDownSize;
        juce::Font font = mDropDownFont;
        font.setHeight(size / font.getTypefacePtr()->getHeightToPointsFactor());
        juce::Colour colour = GetTextPart().GetColour();
        if (IsHighlighted() && mDropDownHoverColour.getARGB() != kUnsetColour)
            colour = mDropDownHoverColour;
        else if (mDropDownColour.getARGB() != kUnsetColour)
            colour = mDropDownColour;
        g.setFont(font);
        g.setColour(colour);
        g.drawText(juce::String::fromUTF8(mIconText.c_str()), GetIconArea(), juce::Justification::left,
                   false);
    }
    PaintMidiLearnOverlay(g);
    PaintDisabledOverlay(g);
}

void ComboboxView::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    if (mDropDownHoverColour.getARGB() != kUnsetColour)
        repaint();
}

void ComboboxView::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    if (ReactsToMouse() && mDropDownHoverColour.getARGB() != kUnsetColour)
        repaint();
}

void ComboboxView::UpdateAfterChildrenLoading()
{
    LayoutDropDown();
}

void ComboboxView::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    LayoutDropDown();
}

void ComboboxView::ReadCustomAttributes(const Node* node, const Node* style,
                                        const DeclarativeUI::SShared& shared)
{
    if (GetHoverDrawable().GetTextPart().GetColour() != GetTextPart().GetColour())
        return;
    const XMLUtils::Attribute* attribute = XMLUtils::FindAttribute("text-color-hover", node, style);
    if (attribute == nullptr)
        return;
    const juce::Colour colour = AColour::ColourFromXmlAttribute(attribute, shared);
    if (colour.getARGB() == kUnsetColour)
        return;
    GetHoverDrawable().GetTextPart().SetColour(colour);
    SetRepaintsOnMouseActivity(true);
}

} // namespace Quenmar::JuceQuenmarLib
