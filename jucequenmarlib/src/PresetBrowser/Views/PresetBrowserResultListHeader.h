#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "widgets/ResultListHeader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class ButtonBase;

/// The column titles over the preset result list
/// ("presetbrowserresultlistheader"): NAME, TYPE and, in the three-column
/// layout, DESIGNER or BANK; the count of listed (and selected) presets; and
/// its favourites-first and featured-order buttons, children named after the
/// header followed by " Favorites Button" and " Featured Button" (required)
/// and " Random" (optional). Message thread only.
class PresetBrowserResultListHeader : public ResultListHeader
{
public:
    /// The titles the third column can show, by kind.
    static constexpr const char* kDesignerTitle = "DESIGNER";
    static constexpr const char* kBankTitle = "BANK";
    static constexpr int kDefaultFeaturedOffset = 40;

    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void OnFavoritesToggled(bool on, bool refresh) = 0;
        virtual void OnFeaturedToggled(bool on, bool refresh) = 0;
    };

    PresetBrowserResultListHeader(const std::string& name, const ResultListParams& params, bool twoColumns,
                                  int featuredOffset);
    static std::unique_ptr<PresetBrowserResultListHeader>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// "1 preset", "2 presets ( 2 selected )": the selection only from two on.
    static std::string CountText(std::size_t selected, std::size_t total);

    void SetupColumns(bool twoColumns);
    bool IsTwoColumns() const { return mTwoColumns; }
    /// Shows the count texts ("NumSelectedText", "NumSelectedShowResultsText").
    void UpdateCount(std::size_t selected, std::size_t total);
    const std::string& GetCountText() const { return mCountText; }
    /// Columns 0 and 1 back to their first title, sort buttons off; a type
    /// other than -1 becomes the third column's title and is announced
    /// without refresh; column 0 shows as the sorted one.
    void ResetSortDisplay(int type);
    /// The third column's title (nothing out of range or in two columns).
    void SetThirdColumnKind(int kind);
    int GetThirdColumnKind() const;
    void SetFavoritesButton(bool on);
    void SetFeaturedButton(bool on);
    bool HasFeaturedButton() const { return mFeaturedButton != nullptr; }
    /// Switches the random button off (nothing without one).
    void ClearRandomButton();

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;

private:
    void NotifyFavorites(bool on, bool refresh);
    void NotifyFeatured(bool on, bool refresh);

    bool mTwoColumns = false;
    int mFeaturedOffset = kDefaultFeaturedOffset;
    ButtonBase* mFavoritesButton = nullptr;
    ButtonBase* mFeaturedButton = nullptr;
    ButtonBase* mRandomButton = nullptr;
    std::string mCountText;
    StringSignal mNumSelectedText;
    StringSignal mNumSelectedShowResultsText;
};

} // namespace Quenmar::JuceQuenmarLib
