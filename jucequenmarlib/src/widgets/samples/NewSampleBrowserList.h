#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/samples/SampleBrowserRow.h"
#include "widgets/samples/SampleRowListOf.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look a list of the sample browser panel gives every row.
struct NewSampleBrowserItemStyle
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
};

/// One row of the panel's lists: the label, icon glyphs, and the remove
/// button. Its component name is the bank name or the full path ("/"
/// separated) it stands for.
class NewSampleBrowserItem : public SampleBrowserRow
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
    };

    NewSampleBrowserItem(const std::string& name, const Kind& kind, const NewSampleBrowserItemStyle& style);

    void ApplyStyle(const NewSampleBrowserItemStyle& style);
    void SetTextColour(juce::Colour colour);
    void ApplyColours(juce::Colour text, juce::Colour border, juce::Colour background,
                      std::optional<juce::Colour> overlay);
    void SetBorderColour(juce::Colour colour);
    /// The folder icon's glyph (open or closed), in folder mode.
    void SetFolderGlyph(const char* glyph);

    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;

    bool IsFactory() const { return mKind.mIsFactory; }
    bool IsDefault() const { return mKind.mIsDefault; }
    bool IsFolder() const { return mKind.mIsFolder; }
    SmartComponent* GetFolderIcon() const { return mFolderIcon; }
    SmartComponent* GetExplorerIcon() const { return mExplorerIcon; }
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
    NewSampleBrowserItemStyle mStyle;
    juce::Colour mText;
    juce::Colour mBorder;
    juce::Colour mBackground;
    std::optional<juce::Colour> mOverlay;
};

/// What the panel's bank list, sample list and folder explorer share: rows
/// from a folder, one selected row, the rows' look from the list's own
/// drawable and attributes. Message thread only.
class NewSampleBrowserList : public SampleRowListOf<NewSampleBrowserItem>
{
public:
    explicit NewSampleBrowserList(const std::string& name);

    /// The row attributes shared by every list (node, then its style).
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow);
    virtual void SelectByName(const std::string& name);
    void ShowSelected(NewSampleBrowserItem& row, bool selected) override;
    void SelectRelative(std::int64_t step, bool confirm, bool which);

    virtual void Populate(bool isFactory, bool addNoneRow) = 0;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void PropagateVisibility(bool showing) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    void SetSoundDesignMode(bool on) { mSoundDesignMode = on; }
    const std::string& GetRootFolder() const { return mRootFolder; }
    NewSampleBrowserItemStyle& GetStyle() { return mStyle; }
    const NewSampleBrowserItemStyle& GetStyle() const { return mStyle; }

protected:
    NewSampleBrowserItem& InsertItem(const std::string& name, const NewSampleBrowserItem::Kind& kind,
                                     std::size_t index, bool removable);
    void ApplyNormal(NewSampleBrowserItem& row) const;
    void ApplySelected(NewSampleBrowserItem& row) const;
    bool SoundDesignMode() const { return mSoundDesignMode; }

private:
    void ReadStyle();

    std::string mRootFolder;
    NewSampleBrowserItemStyle mStyle;
    bool mSoundDesignMode = false;
};

/// Calls what a click, a key, a slot or a confirmation asks for; what it
/// throws is logged and never passed back into the toolkit's event loop.
bool NewSampleBrowserGuarded(const char* what, const std::function<void()>& body) noexcept;

} // namespace Quenmar::JuceQuenmarLib
