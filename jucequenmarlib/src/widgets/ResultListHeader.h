#pragma once

// The column header drawn above a result list: an optional title and
// subtitle, one title per column, a separator between columns and a thin bar
// along the bottom. Each column may have a sort button, a selection button
// (a menu of the titles the column can show) and a header component that
// replaces the painted title; clicking them changes the sorted column and
// tells the listeners, which re-sort their data. It has no link to its list.
// No tag makes a plain header: derived headers set the columns. Message
// thread only.

#include <set>
#include <string>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/ResultListParams.h"

namespace Quenmar::JuceQuenmarLib
{

class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using ColumnDescription = JuceQuenmarLib::ColumnDescription;

    /// The icon font's caret glyphs of the sort direction.
    static constexpr juce::juce_wchar kAscendingGlyph = 0xF0D8;
    static constexpr juce::juce_wchar kDescendingGlyph = 0xF0D7;

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnColumnTitleChosen(int column, int titleIndex, bool refresh) = 0;
        virtual void OnSortRequested(int column, int titleIndex, bool ascending) = 0;
    };

    ResultListHeader(const std::string& name, const ResultListParams& params);
    ~ResultListHeader() override;

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    void NotifyColumnTitleChosen(int column, int titleIndex, bool refresh);
    void NotifySortRequested(int column, int titleIndex, bool ascending);

    const std::vector<ColumnDescription>& GetColumns() const { return mColumns; }
    int GetSortedColumn() const { return mSortedColumn; }
    /// Colours the sorted column's children; nothing out of range.
    void SetSortedColumn(int column);
    /// Makes the column the sorted one again in ascending order, its sort
    /// button showing the ascending marker, without telling the listeners
    /// (for a list that resets its own order); nothing out of range.
    void ResetSort(int column);
    /// Makes the column the sorted one in that order, its sort button showing
    /// it, without telling the listeners (for a list sorted before the header
    /// was built); nothing out of range.
    void ShowSort(int column, bool ascending);
    /// The menu result of a column's selection button (0: dismissed).
    void OnTitleChosenFromMenu(int column, int itemId);
    /// The text colour of the sorted column (the header's own text colour).
    juce::Colour GetSortedColour() const { return GetTextPart().GetColour(); }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;

protected:
    std::set<IListener*> mListeners;
    bool mInitialised = false;
    std::string mTitle;
    std::string mSubtitle;
    ResultListParams mParams;
    int mSortedColumn = 0;
    std::vector<ColumnDescription> mColumns;

private:
    void ClickSortButton(int column);
    void ClickSelectionButton(int column);
    void ClickHeaderComponent(int column);
    void ShowDirection(int column);
    /// A size of the node as a share of the width it declared.
    float SizeShare(float size) const;
    /// That share of the present width.
    float ScaledSize(float size) const;

    /// The width the node declared: sizes scale with the width from there.
    int mDeclaredWidth = 0;
};

} // namespace Quenmar::JuceQuenmarLib
