#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/Flex.h"
#include "widgets/mcb/IMCBBrowserItem.h"
#include "widgets/mcb/MCBSeparator.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class IMCBBrowser;

/// One column of a multi-column browser ("MCBBrowserlistcontainer"): a
/// scrolling list with one row per child of the folder it shows. The content
/// is sized for every row, but rows (copies of the row template) and the
/// separators between them are made only around the part in view. It keeps a
/// selected and a pre-selected row and emits their texts. Message thread only.
class MCBBrowserListContainer : public ZoomableComponent, public IMCBBrowserItem::Owner
{
public:
    static constexpr const char* kContentSuffix = "_viewport";
    static constexpr int kInitialContentHeight = 100;
    static constexpr std::uint32_t kContentColour = 0xFF008000;

    MCBBrowserListContainer(const std::string& name, int itemsPerLine);
    ~MCBBrowserListContainer() override;

    /// The creator of "MCBBrowserlistcontainer".
    static std::unique_ptr<MCBBrowserListContainer>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// A copy of this list's size, looks and bounds, one row per line.
    virtual std::unique_ptr<MCBBrowserListContainer> CloneList(const std::string& name) const;

    void SetOwnerBrowser(IMCBBrowser* browser) { mOwnerBrowser = browser; }
    void SetListIndex(long index) { mListIndex = index; }
    long GetListIndexValue() const { return mListIndex; }
    void SetRowTemplate(std::unique_ptr<IMCBBrowserItem> rowTemplate);
    IMCBBrowserItem* GetRowTemplate() const { return mRowTemplate.get(); }
    void SetRowSeparator(std::unique_ptr<MCBSeparator> separator) { mRowSeparator = std::move(separator); }
    void SetColumnSeparator(std::unique_ptr<MCBSeparator> separator)
    {
        mColumnSeparator = std::move(separator);
    }

    /// Throws every row away and sizes the content for `count` rows.
    void SetRowCount(long count);
    long GetRowCount() const { return static_cast<long>(mRows.size()); }
    void SelectRow(long row, bool alsoPreSelect);
    void PreSelectRow(long row);
    long GetSelectedRow() const { return mSelectedRow; }
    long GetPreSelectedRow() const { return mPreSelectedRow; }
    void ScrollToPreSelected(bool centre, bool upward);
    void RefreshRows();
    /// The selected and pre-selected rows, where made, take the looks of their states again.
    void ApplyRowStates();
    int GetRowHeight() const;
    int GetSeparatorHeight() const;
    /// The row widget if it has been made.
    IMCBBrowserItem* GetRow(long row) const;
    /// Makes the rows around `item` (its first visible one) that are missing.
    void EnsureRows(long item);
    void SetItemsBGActiveColor(const std::string& text);
    /// The scrolling content, "<list name>_viewport": the rows and separators are its children.
    DeclarativeUI::Flex& GetContent() { return *mContent; }

    // ---- Row owner --------------------------------------------------------------------------
    std::size_t GetListIndex() const override { return static_cast<std::size_t>(mListIndex); }
    int GetItemsPerLine() const override { return mItemsPerLine; }
    bool IsSoundDesignMode() const override;
    void OnItemClicked(std::size_t listIndex, long row) override;
    void OnItemDoubleClicked(bool close) override;
    void RequestRemove(std::size_t listIndex, long row) override;
    void OnRowMouseEnter(const juce::MouseEvent& event) override;

    // ---- Overrides --------------------------------------------------------------------------
    void mouseEnter(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void Hide() override;
    void AutoScrollAt(int x, int y, int border, int speed) override;
    void VisibleAreaChanged(const juce::Rectangle<int>& area) override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

private:
    void AddContent();
    void ClearRows();
    /// Sizes the content for `rows` rows at the present zoom.
    void SizeContent(long rows);
    /// Rows made at another zoom are made again at this one, keeping the selection and the view.
    void RemakeRowsAtZoom();
    long FirstVisibleItem() const;
    /// The visual state of the row by the list's selection and pre-selection.
    int StateOf(long row) const;
    int RowPitch() const;
    void CreateRow(long index);
    void CreateSeparator(long after);
    void Emit(boost::signals2::signal<void(const std::string&)>* signal, long row);

    DeclarativeUI::Flex* mContent = nullptr;
    IMCBBrowser* mOwnerBrowser = nullptr;
    std::unique_ptr<IMCBBrowserItem> mRowTemplate;
    std::unique_ptr<MCBSeparator> mRowSeparator;
    std::unique_ptr<MCBSeparator> mColumnSeparator;
    int mItemsPerLine = 1;
    long mSelectedRow = -1;
    long mPreSelectedRow = -1;
    long mListIndex = -1;
    std::vector<IMCBBrowserItem*> mRows;
    std::vector<MCBSeparator*> mSeparators;
    /// The zoom the content and its rows were last sized at.
    float mRowsScale = 0.0f;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mPreSelectedItemText;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSelectedItemText;
};

} // namespace Quenmar::JuceQuenmarLib
