#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class Button;
class IMessagePopup;
class ZoomableComponent;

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

/// One row: a name, icon glyphs, and a remove button shown while the pointer
/// is over the row. Its component name is the bank name or the full path
/// ("/" separated) it stands for.
class NewSampleBrowserItem : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::MouseEnterGroup
{
public:
    static constexpr const char* kRemoveGlyph = "\xEE\xA8\x8A";       // U+EA0A
    static constexpr const char* kFactoryGlyph = "\xEE\xA4\x80";      // U+E900
    static constexpr const char* kUserGlyph = "\xEE\xAA\x82";         // U+EA82
    static constexpr const char* kFolderOpenGlyph = "\xEE\xA9\x86";   // U+EA46
    static constexpr const char* kFolderClosedGlyph = "\xEE\xA9\x88"; // U+EA48

    /// Where a row asks for its removal.
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual void RequestRemove(NewSampleBrowserItem& row) = 0;
    };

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
    ~NewSampleBrowserItem() override;

    void ApplyStyle(const NewSampleBrowserItemStyle& style);
    void SetTextColour(juce::Colour colour);
    void ApplyColours(juce::Colour text, juce::Colour border, juce::Colour background,
                      std::optional<juce::Colour> overlay);
    void SetBorderColour(juce::Colour colour);
    /// The folder icon's glyph (open or closed), in folder mode.
    void SetFolderGlyph(const char* glyph);

    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void MouseEnteredGroup(const juce::MouseEvent& event) override;
    void MouseLeftGroup(const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::string& GetLabel() const { return mLabel; }
    std::string GetFullName() const { return getName().toStdString(); }
    bool IsFactory() const { return mKind.mIsFactory; }
    bool IsDefault() const { return mKind.mIsDefault; }
    bool IsFolder() const { return mKind.mIsFolder; }
    bool IsHovered() const { return mHovered; }
    Button* GetRemoveButton() const { return mRemoveButton; }
    SmartComponent* GetLogo() const { return mLogo; }
    SmartComponent* GetFolderIcon() const { return mFolderIcon; }
    SmartComponent* GetExplorerIcon() const { return mExplorerIcon; }
    juce::Colour GetTextColour() const { return mText; }
    juce::Colour GetBorderColour() const { return mBorder; }
    juce::Colour GetBackgroundColour() const { return mBackground; }
    void SetContainer(Container* container) { mContainer = container; }

    std::uint64_t mDepth = 0;
    bool mCollapseRequested = false;
    bool mExpandRequested = false;
    bool mExpanded = false;

private:
    SmartComponent* AddIcon(const std::string& suffix, const std::string& glyph);
    int IconIndent() const;

    Kind mKind;
    std::string mLabel;
    Button* mRemoveButton = nullptr; // children, owned through the children
    SmartComponent* mFolderIcon = nullptr;
    SmartComponent* mLogo = nullptr;
    SmartComponent* mExplorerIcon = nullptr;
    std::string mFolderGlyph;
    std::string mLogoGlyph;
    std::string mExplorerGlyph;
    Container* mContainer = nullptr;
    NewSampleBrowserItemStyle mStyle;
    juce::Colour mText;
    juce::Colour mBorder;
    juce::Colour mBackground;
    std::optional<juce::Colour> mOverlay;
    bool mHovered = false;
};

/// What the bank list, the sample list and the folder explorer share: rows
/// from a folder, one selected row, the rows' look from the list's own
/// drawable and attributes, the keyboard focus, and removal after a
/// confirmation in the shared message popup. Message thread only.
class NewSampleBrowserList : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public NewSampleBrowserItem::Container
{
public:
    static constexpr const char* kMessagePopupName = "MessagePopup";

    explicit NewSampleBrowserList(const std::string& name);
    ~NewSampleBrowserList() override;

    /// The row attributes shared by every list (node, then its style).
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow);
    virtual void SelectByName(const std::string& name);
    void ClearSelection();
    virtual std::int64_t GetSelectedIndex(bool which) const;
    virtual void SetSelectedIndex(std::int64_t index, bool which);
    void SelectRelative(std::int64_t step, bool confirm, bool which);

    virtual int LayoutItems() = 0;
    virtual void Populate(bool isFactory, bool addNoneRow) = 0;
    virtual void RemoveItem(const std::string& name) = 0;
    virtual void OnItemSelected(NewSampleBrowserItem* row, bool confirm) = 0;
    virtual std::string GetRemoveConfirmationText(const std::string& name) const = 0;
    virtual void OnItemRemoved(NewSampleBrowserItem& row);

    void RequestRemove(NewSampleBrowserItem& row) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void PropagateVisibility(bool showing) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    void SetMessagePopup(IMessagePopup* popup) { mPopup = popup; }
    void SetSoundDesignMode(bool on) { mSoundDesignMode = on; }
    const std::string& GetRootFolder() const { return mRootFolder; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    const std::vector<NewSampleBrowserItem*>& GetRows() const { return mRows; }
    NewSampleBrowserItem* RowAt(std::int64_t index) const;
    NewSampleBrowserItemStyle& GetStyle() { return mStyle; }
    const NewSampleBrowserItemStyle& GetStyle() const { return mStyle; }
    void SetSampleType(const std::string& type) { mSampleType = type; }
    const std::string& GetSampleType() const { return mSampleType; }

protected:
    NewSampleBrowserItem& InsertItem(const std::string& name, const NewSampleBrowserItem::Kind& kind,
                                     std::size_t index, bool removable);
    void DeleteItemAt(std::size_t index);
    void ScrollToRow(const NewSampleBrowserItem& row);
    void TakeFocus();
    void ApplyNormal(NewSampleBrowserItem& row) const;
    void ApplySelected(NewSampleBrowserItem& row) const;
    /// Lays the rows out and sizes the list to them, without the list's own
    /// resize handling doing the same again.
    void Relayout();
    bool SoundDesignMode() const { return mSoundDesignMode; }

    std::string mSelectedName;
    std::int64_t mSelectedIndex = -1;

private:
    void DeleteRows();
    void ReadStyle();

    bool mSavedWantsFocus = false;
    std::string mRootFolder;
    std::vector<NewSampleBrowserItem*> mRows; // children, deleted by the list
    std::string mSampleType = "sample";
    ZoomableComponent* mZoomable = nullptr;
    NewSampleBrowserItemStyle mStyle;
    bool mLayoutGuard = false;
    IMessagePopup* mPopup = nullptr;
    DeclarativeUI::SShared* mShared = nullptr;
    bool mSoundDesignMode = false;
};

/// Calls what a click, a key, a slot or a confirmation asks for; what it
/// throws is logged and never passed back into the toolkit's event loop.
bool NewSampleBrowserGuarded(const char* what, const std::function<void()>& body) noexcept;

} // namespace Quenmar::JuceQuenmarLib
