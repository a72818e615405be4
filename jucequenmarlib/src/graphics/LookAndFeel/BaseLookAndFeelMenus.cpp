// Pop-up menus, combo boxes and scroll bars.

#include "graphics/LookAndFeel/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>

#include "graphics/LookAndFeel/LookAndFeelTables.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Tables = LookAndFeelTables;

const juce::Colour kMenuBarBackground(0xFF1C1C1C);
constexpr float kSeparatorInsetRatio = 0.1f;
constexpr float kSeparatorHeightRatio = 0.1f;
constexpr float kHighlightInsetRatio = 0.015f;
constexpr float kInactiveOpacity = 0.3f;
constexpr float kItemHeightToFontHeight = 1.4f;
// The pop-up gives a header row one and a half times an item row's height.
constexpr float kHeaderToItemHeight = 1.5f;
constexpr int kHeaderTextLeft = 12;
constexpr int kHeaderTextMargins = 16;
constexpr float kHeaderTextHeightRatio = 0.8f;
constexpr float kMinFontHeight = 0.1f;
constexpr float kMaxFontHeight = 10000.0f;
constexpr int kIconColumnNumerator = 5;
constexpr int kIconColumnDenominator = 4;
constexpr int kIconInsetDivisor = 4;
constexpr float kSubmenuArrowRatio = 0.6f;
constexpr float kSubmenuIconWidthRatio = 0.97f;
constexpr int kTextRightMargin = 3;
constexpr float kShortcutHeightRatio = 0.75f;
constexpr float kShortcutHorizontalScale = 0.95f;

constexpr float kComboMaxFontHeight = 17.0f;
constexpr float kComboFontHeightRatio = 0.85f;
constexpr int kComboTextLeft = 15;

constexpr float kTenth = 0.1f;
constexpr int kScrollbarWidth = 5;
constexpr float kScrollbarButtonContrast = 0.2f;
constexpr float kScrollbarButtonOutline = 0.5f;
const juce::Colour kScrollbarButtonOutlineColour(0x80000000);

juce::Font LimitedHeight(juce::Font font, float height)
{
    font.setHeight(juce::jlimit(kMinFontHeight, kMaxFontHeight, height));
    return font;
}

void FillTriangle(juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path triangle;
    triangle.addTriangle(a, b, c);
    g.fillPath(triangle);
}

} // namespace

// ---- Pop-up menus ---------------------------------------------------------------------------------

void BaseLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int /*width*/, int /*height*/)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font BaseLookAndFeel::getPopupMenuFont()
{
    return mSettings.mPopupMenuFont;
}

void BaseLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    const float itemHeight = static_cast<float>(area.getHeight()) / kHeaderToItemHeight;
    g.setFont(LimitedHeight(getPopupMenuFont(), itemHeight / kItemHeightToFontHeight).boldened());
    g.setColour(findColour(juce::PopupMenu::headerTextColourId));
    g.drawFittedText(sectionName, area.getX() + kHeaderTextLeft, area.getY(),
                     area.getWidth() - kHeaderTextMargins,
                     static_cast<int>(static_cast<float>(area.getHeight()) * kHeaderTextHeightRatio),
                     juce::Justification::bottomLeft, 1);
}

void BaseLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int /*width*/, int /*height*/,
                                            bool /*isMouseOverBar*/, juce::MenuBarComponent& /*bar*/)
{
    g.fillAll(kMenuBarBackground);
}

void BaseLookAndFeel::DrawPopupMenuSeparator(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    const int inset = static_cast<int>(kSeparatorInsetRatio * static_cast<float>(area.getWidth()));
    const int height =
        std::max(1, static_cast<int>(kSeparatorHeightRatio * static_cast<float>(area.getHeight())));
    g.setColour(findColour(Tables::kSeparatorColourId));
    g.fillRect(area.getX() + inset, area.getY() + area.getHeight() / 2,
               std::max(0, area.getWidth() - 2 * inset), height);
}

void BaseLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        DrawPopupMenuSeparator(g, area);
        return;
    }

    juce::Colour colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    juce::Rectangle<int> r = area.reduced(1);
    const int itemHeight = r.getHeight();

    if (isHighlighted)
    {
        const int inset = static_cast<int>(kHighlightInsetRatio * static_cast<float>(area.getWidth()));
        const juce::Rectangle<float> highlight = r.reduced(inset, 0).toFloat();
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        const float corner = GetNumber(Tables::kPopupMenuRoundedCornerSize);
        if (corner > 0.0f)
            g.fillRoundedRectangle(highlight, static_cast<float>(itemHeight) * corner);
        else
            g.fillRect(highlight);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    if (!isActive)
        colour = colour.withMultipliedAlpha(kInactiveOpacity);
    g.setColour(colour);

    const juce::Font font =
        LimitedHeight(getPopupMenuFont(), static_cast<float>(area.getHeight()) / kItemHeightToFontHeight);
    g.setFont(font);

    const int iconColumn = std::min(r.getWidth(), itemHeight * kIconColumnNumerator / kIconColumnDenominator);
    const int iconInset = itemHeight / kIconInsetDivisor;
    const juce::Rectangle<int> iconBox(r.getX() + iconInset, r.getY() + iconInset,
                                       std::max(0, iconColumn - 2 * iconInset),
                                       std::max(0, itemHeight - 2 * iconInset));
    r.removeFromLeft(iconColumn);

    if (icon != nullptr)
    {
        if (auto* iconText = dynamic_cast<const juce::DrawableText*>(icon))
        {
            std::unique_ptr<juce::Drawable> copy = iconText->createCopy();
            auto* glyph = static_cast<juce::DrawableText*>(copy.get());
            const float side = static_cast<float>(iconBox.getWidth());
            const juce::Rectangle<float> square =
                juce::Rectangle<float>(side, side).withCentre(iconBox.toFloat().getCentre());
            glyph->setColour(colour);
            glyph->setFontHeight(side);
            glyph->setJustification(juce::Justification::centred);
            glyph->setBoundingBox(juce::Parallelogram<float>(square));
            glyph->draw(g, 1.0f);
        }
        else
        {
            std::unique_ptr<juce::Drawable> copy = icon->createCopy();
            copy->replaceColour(juce::Colours::black, colour);
            copy->drawWithin(g, iconBox.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                             isActive ? 1.0f : kInactiveOpacity);
        }
    }
    else if (isTicked)
    {
        const std::string& tickIcon = GetText(Tables::kPopupMenuTickIcon);
        if (!tickIcon.empty())
        {
            g.setFont(GetSymbolFont().withHeight(font.getHeight()));
            g.drawFittedText(juce::String::fromUTF8(tickIcon.c_str()), iconBox,
                             juce::Justification::centredLeft, 1);
            g.setFont(font);
        }
        else
        {
            const juce::Path tick = getTickShape(1.0f);
            g.fillPath(tick, tick.getTransformToScaleToFit(iconBox.toFloat(), true));
        }
    }

    if (hasSubMenu)
    {
        const std::string& submenuIcon = GetText(Tables::kPopupMenuSubmenuIcon);
        if (!submenuIcon.empty())
        {
            g.setFont(GetSymbolFont().withHeight(font.getHeight()));
            const int width =
                static_cast<int>(std::lround(kSubmenuIconWidthRatio * static_cast<float>(r.getWidth())));
            g.drawFittedText(juce::String::fromUTF8(submenuIcon.c_str()), r.withWidth(width),
                             juce::Justification::centredRight, 1);
            g.setFont(font);
        }
        else
        {
            const float arrowHeight = kSubmenuArrowRatio * font.getAscent();
            const float arrowWidth = kSubmenuArrowRatio * arrowHeight;
            const juce::Rectangle<float> arrow =
                r.removeFromRight(std::min(r.getWidth(), static_cast<int>(arrowHeight))).toFloat();
            const float x = arrow.getCentreX() - arrowWidth * 0.5f;
            const float y = arrow.getCentreY() - arrowHeight * 0.5f;
            FillTriangle(g, {x, y}, {x, y + arrowHeight}, {x + arrowWidth, arrow.getCentreY()});
        }
    }

    const juce::Rectangle<int> textArea = r.withTrimmedRight(kTextRightMargin);
    g.drawFittedText(text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont = font;
        shortcutFont.setHeight(font.getHeight() * kShortcutHeightRatio);
        shortcutFont.setHorizontalScale(kShortcutHorizontalScale);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

// ---- Combo boxes ----------------------------------------------------------------------------------

void BaseLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool /*isButtonDown*/,
                                   int /*buttonX*/, int buttonY, int /*buttonW*/, int buttonH,
                                   juce::ComboBox& box)
{
    const float padding = GetNumber(Tables::kComboTextPadding);
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(padding, padding, static_cast<float>(width) - 2.0f * padding,
                           static_cast<float>(height) - 2.0f * padding,
                           GetNumber(Tables::kComboRoundedCorner));
    if (!box.isEnabled())
        return;

    const float h = static_cast<float>(buttonH);
    const float y = static_cast<float>(buttonY);
    juce::Path arrow;
    if (GetNumber(Tables::kComboTwoTriangles) != 0.0f)
        arrow.addTriangle(0.5f * h, y + 0.25f * h, 0.7f * h, y + 0.45f * h, 0.3f * h, y + 0.45f * h);
    arrow.addTriangle(0.5f * h, y + 0.75f * h, 0.7f * h, y + 0.55f * h, 0.3f * h, y + 0.55f * h);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrow);
}

juce::Font BaseLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return juce::Font(
        std::min(kComboMaxFontHeight, kComboFontHeightRatio * static_cast<float>(box.getHeight())));
}

void BaseLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    label.setBounds(kComboTextLeft, 1, box.getWidth() - kComboTextLeft, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

// ---- Scroll bars ----------------------------------------------------------------------------------

void BaseLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                    int height, bool isScrollbarVertical, int thumbStartPosition,
                                    int thumbSize, bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    if (thumbSize <= 0)
        return;
    const float thickness = static_cast<float>(isScrollbarVertical ? width : height);
    const float indent = thickness * GetNumber(Tables::kScrollbarThumbIndent) * kTenth;
    const float corner = GetNumber(Tables::kScrollbarRoundedCorner) * kTenth;

    const juce::Colour track = bar.findColour(juce::ScrollBar::backgroundColourId);
    if (track.getAlpha() != 0)
    {
        g.setColour(track);
        g.fillRoundedRectangle(juce::Rectangle<int>(x, y, width, height).toFloat(), thickness * corner);
    }

    const juce::Rectangle<float> thumb =
        isScrollbarVertical ? juce::Rectangle<float>(static_cast<float>(x) + indent,
                                                     static_cast<float>(thumbStartPosition) + indent,
                                                     static_cast<float>(width) - 2.0f * indent,
                                                     static_cast<float>(thumbSize) - 2.0f * indent)
                            : juce::Rectangle<float>(static_cast<float>(thumbStartPosition) + indent,
                                                     static_cast<float>(y) + indent,
                                                     static_cast<float>(thumbSize) - 2.0f * indent,
                                                     static_cast<float>(height) - 2.0f * indent);
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(thumb, (thickness - 2.0f * indent) * corner);
}

void BaseLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int buttonDirection, bool /*isScrollbarVertical*/,
                                          bool /*isMouseOverButton*/, bool isButtonDown)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    juce::Path triangle;
    switch (buttonDirection)
    {
    case 0:
        triangle.addTriangle(0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h);
        break;
    case 1:
        triangle.addTriangle(0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h);
        break;
    case 2:
        triangle.addTriangle(0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h);
        break;
    default:
        triangle.addTriangle(0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h);
        break;
    }
    const juce::Colour thumb = bar.findColour(juce::ScrollBar::thumbColourId);
    g.setColour(isButtonDown ? thumb.contrasting(kScrollbarButtonContrast) : thumb);
    g.fillPath(triangle);
    g.setColour(kScrollbarButtonOutlineColour);
    g.strokePath(triangle, juce::PathStrokeType(kScrollbarButtonOutline));
}

int BaseLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    return std::min(bar.getHeight(), 2 * bar.getWidth());
}

int BaseLookAndFeel::getDefaultScrollbarWidth()
{
    return kScrollbarWidth;
}

} // namespace Quenmar::JuceQuenmarLib
