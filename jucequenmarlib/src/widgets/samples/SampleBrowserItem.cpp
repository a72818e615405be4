#include "widgets/samples/SampleBrowserItem.h"

#include <algorithm>

#include "widgets/buttons/Button.h"
#include "widgets/samples/SampleRowDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kLogPrefix = "SampleBrowserItem : ";
constexpr float kGlyphShare = 0.6f;
constexpr float kFolderGlyphShare = 0.4f;
constexpr float kLogoFolderIndent = 0.9f;
constexpr float kFolderIconFolderIndent = 0.8f;
constexpr float kFileIndent = 0.4f;
constexpr std::uint8_t kRemoveBackgroundAlpha = 26;
constexpr std::uint8_t kRemoveGlyphAlpha = 178;
constexpr std::uint8_t kColouredRemoveBackgroundAlpha = 178;

} // namespace

SampleBrowserItem::SampleBrowserItem(const std::string& name, const Kind& kind,
                                     const SampleBrowserItemStyle& style)
    : SampleBrowserRow(name, style.mShowExtension,
                       ((!kind.mIsFactory && !kind.mIsProtected) || kind.mSoundDesignMode) &&
                           !kind.mFolderMode,
                       kLogPrefix),
      mKind(kind), mStyle(style), mText(style.mTextColour), mBorder(style.mBorderColour),
      mBackground(style.mBackgroundColour), mOverlay(style.mOverlayColour),
      mRemoveBackdropAlpha(kRemoveBackgroundAlpha)
{
    if (!style.mDisplayIcon || !kind.mWithIcon)
        return;
    if (kind.mFolderMode)
    {
        mExplorerGlyph = kind.mIsFolder ? style.mFolderIcon : style.mSampleIcon;
        mExplorerIcon = AddGlyph("_ExplorerIcon", mExplorerGlyph, true);
        if (kind.mIsFolder)
        {
            mFolderGlyph = kFolderClosedGlyph;
            mFolderIcon = AddGlyph("_FolderIcon", mFolderGlyph, true);
        }
        return;
    }
    mLogoGlyph = !kind.mIsFolder ? style.mSampleIcon
                 : kind.mIsBank  ? std::string(kind.mIsFactory ? kFactoryGlyph : kUserGlyph)
                                 : style.mFolderIcon;
    AddLogo(mLogoGlyph, !style.mIconsTakeClicks);
}

int SampleBrowserItem::IconIndent() const
{
    const float h = static_cast<float>(getHeight());
    if (mFolderIcon != nullptr || (mExplorerIcon != nullptr && !mKind.mIsFolder))
        return static_cast<int>(h * (mKind.mIsFolder ? kFolderIconFolderIndent : kFileIndent));
    if (GetLogo() != nullptr)
        return static_cast<int>(h * (mKind.mIsFolder ? kLogoFolderIndent : kFileIndent));
    return 0;
}

void SampleBrowserItem::ApplyStyle(const SampleBrowserItemStyle& style)
{
    mStyle = style;
    mText = style.mTextColour;
    mBorder = style.mBorderColour;
    mBackground = style.mBackgroundColour;
    mOverlay = style.mOverlayColour;
    mRemoveBackdropAlpha = kRemoveBackgroundAlpha;
    repaint();
}

void SampleBrowserItem::SetTextColour(juce::Colour colour)
{
    mText = colour;
    mRemoveBackdropAlpha = kColouredRemoveBackgroundAlpha;
    repaint();
}

void SampleBrowserItem::SetBorderColour(juce::Colour colour)
{
    mBorder = colour;
    repaint();
}

void SampleBrowserItem::ApplyColours(juce::Colour text, juce::Colour border, juce::Colour background,
                                     std::optional<juce::Colour> overlay)
{
    mText = text;
    mBorder = border;
    mBackground = background;
    mOverlay = overlay;
    mRemoveBackdropAlpha = kColouredRemoveBackgroundAlpha;
    repaint();
}

void SampleBrowserItem::SetFolderGlyph(const char* glyph)
{
    mFolderGlyph = glyph;
    repaint();
}

void SampleBrowserItem::LayoutChildren()
{
    SampleBrowserRow::LayoutChildren();
    const int h = getHeight();
    if (mExplorerIcon != nullptr)
        mExplorerIcon->setBounds(mKind.mIsFolder ? h / 2 : 0, 0, h, h);
    if (mFolderIcon != nullptr)
        mFolderIcon->setBounds(0, 0, h, h);
}

void SampleBrowserItem::OnMouseEnterGroup(const juce::MouseEvent& event)
{
    SampleBrowserRow::OnMouseEnterGroup(event);
    if (mStyle.mFocusOnHover)
        mFocusLoan.Take(false);
}

void SampleBrowserItem::focusLost(juce::Component::FocusChangeType cause)
{
    if (mStyle.mFocusOnHover)
        mFocusLoan.Give();
    SampleBrowserRow::focusLost(cause);
}

void SampleBrowserItem::PaintBackground(juce::Graphics& g)
{
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    g.setColour(mBackground);
    g.fillRoundedRectangle(area, mStyle.mCornerSize);
    if (mOverlay && !mOverlay->isTransparent())
    {
        g.setColour(*mOverlay);
        g.fillRoundedRectangle(area, mStyle.mCornerSize);
    }
    if (mStyle.mBorderThickness > 0.0f)
    {
        g.setColour(mBorder);
        g.drawRoundedRectangle(area.reduced(mStyle.mBorderThickness * 0.5f), mStyle.mCornerSize,
                               mStyle.mBorderThickness);
    }
    const int h = getHeight();
    const int indent = IconIndent() + (mExplorerIcon != nullptr && mKind.mIsFolder ? h / 2 : 0);
    const Button* remove = GetRemoveButton();
    const int removeWidth = remove != nullptr ? remove->getWidth() : 0;
    const int x = mStyle.mTextInset + indent;
    const int width = std::max(0, getWidth() - indent - removeWidth - mStyle.mTextInset);
    g.setColour(mText);
    g.setFont(mStyle.mFont.withHeight(mStyle.mGlyphSizedText ? static_cast<float>(h) * kGlyphShare
                                                             : mStyle.mFontSize * mStyle.mScale));
    g.drawText(GetLabel(), x, 0, width, h, juce::Justification(mStyle.mJustification), true);
    const std::optional<juce::Font>& glyphs = SampleGlyphFont(kLogPrefix);
    if (!glyphs)
        return;
    const auto drawGlyph = [&](const SmartComponent* icon, const std::string& glyph, float share)
    {
        if (icon == nullptr || glyph.empty())
            return;
        g.setFont(glyphs->withHeight(static_cast<float>(h) * share));
        g.drawText(juce::String::fromUTF8(glyph.c_str()), icon->getBounds(), juce::Justification::centred,
                   false);
    };
    drawGlyph(GetLogo(), mLogoGlyph, kGlyphShare);
    drawGlyph(mExplorerIcon, mExplorerGlyph, kGlyphShare);
    drawGlyph(mFolderIcon, mFolderGlyph, kFolderGlyphShare);
    if (remove == nullptr || !remove->isVisible())
        return;
    if (mStyle.mPlainRemoveGlyph)
        g.setColour(mText.withAlpha(kRemoveGlyphAlpha));
    else
    {
        g.setColour(mText.withAlpha(mRemoveBackdropAlpha));
        g.fillRect(remove->getBounds());
        g.setColour(mText);
    }
    drawGlyph(remove, kRemoveGlyph, kGlyphShare);
}

} // namespace Quenmar::JuceQuenmarLib
