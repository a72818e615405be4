#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/samples/KeyFocusLoan.h"
#include "widgets/samples/SampleBrowserRow.h"

namespace Quenmar::JuceQuenmarLib
{

/// The look a sample browser list gives every row. The pop-up's lists draw
/// the label as high as their glyphs, the remove glyph alone, and logos
/// that take the clicks themselves.
struct SampleBrowserItemStyle
{
    juce::Font mFont{14.0f};
    juce::Colour mTextColour{0xFFFFFFFFu};
    juce::Colour mSelectedTextColour{0xFFFFFFFFu};
    int mJustification = juce::Justification::left;
    int mTextInset = 0;
    std::optional<juce::Colour> mOverlayColour;
    float mBorderThickness = 0.0f;
    juce::Colour mBorderColour{0x00FFFFFFu};
    juce::Colour mSelectedBorderColour{0x00FFFFFFu};
    juce::Colour mBackgroundColour{0x00FFFFFFu};
    juce::Colour mSelectedBackgroundColour{0x00FFFFFFu};
    float mCornerSize = 0.0f;
    bool mShowExtension = true;
    bool mDisplayIcon = true;
    float mItemHeight = 0.0f;
    float mFontSize = 14.0f;
    float mScale = 1.0f;
    float mPaddingX = -1.0f;
    float mPaddingY = -1.0f;
    std::string mSampleIcon = "\xEE\xA8\x96"; // U+EA16
    std::string mFolderIcon = "\xEE\xA7\xB2"; // U+E9F2
    /// The label as high as the glyphs (a share of the row), not at the font size.
    bool mGlyphSizedText = false;
    /// The remove glyph drawn faded on the row, not lit on a shaded square.
    bool mPlainRemoveGlyph = false;
    /// A click on the logo stays with the logo instead of reaching the row.
    bool mIconsTakeClicks = false;
    /// The row under the pointer takes the keys, and gives them back when it loses them.
    bool mFocusOnHover = false;
};

/// One row of a sample browser list: the label, icon glyphs, and the remove
/// button. Its component name is the bank name or the full path ("/"
/// separated) it stands for.
class SampleBrowserItem : public SampleBrowserRow
{
public:
    static constexpr const char* kFactoryGlyph = "\xEE\xA4\x80";      // U+E900
    static constexpr const char* kUserGlyph = "\xEE\xAA\x82";         // U+EA82
    static constexpr const char* kFolderOpenGlyph = "\xEE\xA9\x86";   // U+EA46
    static constexpr const char* kFolderClosedGlyph = "\xEE\xA9\x88"; // U+EA48

    struct Kind
    {
        bool mIsFactory = false;
        bool mIsBank = false;
        bool mIsDefault = false;
        bool mIsFolder = false;
        bool mFolderMode = false;
        bool mSoundDesignMode = false;
        /// Never removed (the pop-up's default user bank).
        bool mIsProtected = false;
        /// With the icon its kind has (when the style displays icons).
        bool mWithIcon = true;
    };

    SampleBrowserItem(const std::string& name, const Kind& kind, const SampleBrowserItemStyle& style);

    void ApplyStyle(const SampleBrowserItemStyle& style);
    void SetTextColour(juce::Colour colour);
    void ApplyColours(juce::Colour text, juce::Colour border, juce::Colour background,
                      std::optional<juce::Colour> overlay);
    void SetBorderColour(juce::Colour colour);
    /// The folder icon's glyph (open or closed), in folder mode.
    void SetFolderGlyph(const char* glyph);

    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void focusLost(juce::Component::FocusChangeType cause) override;

    bool IsFactory() const { return mKind.mIsFactory; }
    bool IsDefault() const { return mKind.mIsDefault; }
    bool IsFolder() const { return mKind.mIsFolder; }
    SmartComponent* GetFolderIcon() const { return mFolderIcon; }
    juce::Colour GetTextColour() const { return mText; }
    juce::Colour GetBorderColour() const { return mBorder; }
    juce::Colour GetBackgroundColour() const { return mBackground; }

    std::uint64_t mDepth = 0;
    bool mCollapseRequested = false;
    bool mExpandRequested = false;
    bool mExpanded = false;

private:
    int IconIndent() const;

    Kind mKind;
    SmartComponent* mFolderIcon = nullptr;
    SmartComponent* mExplorerIcon = nullptr;
    std::string mFolderGlyph;
    std::string mLogoGlyph;
    std::string mExplorerGlyph;
    SampleBrowserItemStyle mStyle;
    juce::Colour mText;
    juce::Colour mBorder;
    juce::Colour mBackground;
    std::optional<juce::Colour> mOverlay;
    /// Alpha of the remove button's backdrop in the text colour: faint from
    /// the style, strong once the row's colours are set (normal or selected).
    std::uint8_t mRemoveBackdropAlpha;
    KeyFocusLoan mFocusLoan{*this};
};

} // namespace Quenmar::JuceQuenmarLib
