#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// One row of the preset result list as it is drawn.
struct SBrowserRow
{
    std::string mName;
    std::string mType;
    std::string mThird;
    bool mFavorite = false;
    bool mFeatured = false;
};

/// The list of the presets that match the browser's search and filters
/// ("presetbrowserresultlist"): one row per preset, its name and its type,
/// the selected rows in the active colour. A click on a row asks its
/// listener to load it; the listener also hears selection changes made by
/// the user (never those made through SetSelectedRow). Message thread only.
class PresetBrowserResultList : public DeclarativeUI::SmartComponent, private juce::ListBoxModel
{
public:
    /// Row notices: kinds as the list reports them.
    enum RowKind : int
    {
        kDoubleClick = 0,
        kClick = 1,
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnRowActivated(int row, int kind) = 0;
        virtual void OnSelectionChanged() = 0;
    };

    struct Style
    {
        int mRowHeight = 22;
        juce::Colour mBackground{0xFF18181C};
        juce::Colour mRowColour{0xFF202026};
        juce::Colour mAlternateColour{0xFF1C1C22};
        juce::Colour mSelectedColour{0xFF3A7BD5};
        juce::Colour mTextColour{0xFFE0E0E0};
        juce::Colour mTypeColour{0xFFA0A0A8};
        std::string mFont;
        float mFontSize = 13.0f;
    };

    PresetBrowserResultList(const std::string& name, Style style);
    ~PresetBrowserResultList() override;

    /// Reads the list's look from its node (and its predefined style).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetListener(IListener* listener) { mListener = listener; }
    /// Replaces every row; the selection is cleared.
    void SetRows(std::vector<SBrowserRow> rows);
    const std::vector<SBrowserRow>& GetRows() const { return mRows; }
    /// Selects one row (-1: none) without telling the listener; with scroll
    /// the row is brought into view.
    void SetSelectedRow(int row, bool scroll);
    std::vector<int> GetSelectedRows() const;
    /// The declared row height and text size at the editor's zoom.
    int GetRowHeight() const;
    juce::Font GetRowFont() const;
    /// The row's place in this component (empty when out of range or scrolled away).
    juce::Rectangle<int> GetRowBounds(int row) const;
    /// Makes the list visible and gives it the keyboard focus.
    void FocusList();

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& event) override;
    void selectedRowsChanged(int lastRowSelected) override;

    Style mStyle;
    juce::ListBox mList;
    std::vector<SBrowserRow> mRows;
    IListener* mListener = nullptr;
    bool mSelectingQuietly = false;
};

} // namespace Quenmar::JuceQuenmarLib
