#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/MessageThreadRefresh.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManagerListener.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetBrowserController;
class PresetManager;
class SmartSearchBarPresetBrowser;

/// The container of the preset browser ("presetbrowser", by convention
/// "Smart_preset_browser"): around the result list ("PRL Body", required),
/// the search bar ("searchbar") and the filter lists. While it shows, it is
/// bound to the browser controller: the controller finds the filter lists in
/// it by name, fills the result list after every refresh and selects the
/// current preset's row there; a search typed in the bar filters the list,
/// and a click on a row loads that preset. Hidden, it lets the controller
/// forget it. Message thread only.
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public IPresetBrowserPanel,
                      public PresetBrowserResultList::IListener,
                      private IPresetManagerListener
{
public:
    static constexpr const char* kResultListName = "PRL Body";
    static constexpr const char* kSearchBarName = "searchbar";
    /// Optional: a label that shows how many presets are listed (and selected).
    static constexpr const char* kCountLabelName = "PRL Count";

    /// "1 preset", "2 presets", "2 presets ( 2 selected )": the selection only from two rows on.
    static std::string CountText(std::size_t selected, std::size_t total);

    /// Throws std::runtime_error "The preset Browser Controller hasn't been
    /// created yet" when the manager has no browser controller.
    PresetBrowser(const std::string& name, PresetManager& manager);
    ~PresetBrowser() override;

    /// The panel of the description, or null (logged) when the build has no
    /// preset manager with a browser controller: the plug-in then shows no
    /// browser rather than no GUI.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void visibilityChanged() override;

    // ---- IPresetBrowserPanel ----------------------------------------------------------------
    ISmartFilledView* FindFilterView(const std::string& name) override;
    int GetSelectedRowCount() const override;
    void SelectRow(int row, bool scroll) override;
    void OnResultSelectionChanged() override { OnSelectionChanged(); }
    void ClearSearchAndActiveFilters() override;
    void ShowBanksPanel(bool show) override { (void)show; }
    void CloseFilterPanelsAfterChoice() override {}
    void ShowHideResultButton(bool show) override { (void)show; }
    void FillResultRows() override;
    WidgetState GetWidgetState(const std::string& name) const override;
    bool IsWidgetShowing(const std::string& name) const override;
    void PressWidget(const std::string& name) override;
    void HoverWidget(const std::string& name, bool hovered) override;

    // ---- PresetBrowserResultList::IListener -----------------------------------------------------
    void OnRowActivated(int row, int kind) override;
    void OnSelectionChanged() override;

    /// The search bar's text: the controller filters with it and refreshes.
    void UpdateSearchBar(const std::string& text);
    /// Selects the current preset's row (none when it is not listed).
    void SyncToCurrentPreset();
    bool IsBound() const { return mBound; }
    PresetBrowserResultList* GetResultList() const { return mResultList; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }

private:
    void OnCurrentPresetChanged() override;
    void Bind();
    void Unbind();
    void ShowCount();
    /// The panel's component of that name (a button the controller keyboard drives), or null.
    DeclarativeUI::SmartComponent* FindWidget(const std::string& name) const;
    /// While the panel shows, the siblings behind it that it overlaps are
    /// hidden, and shown again when it hides: layers drawn over the window
    /// (the OpenGL widgets) would otherwise show through it, and hidden
    /// widgets cost no painting.
    void CoverSiblingsBehind();
    void UncoverSiblings();

    PresetManager& mPresetManager;
    PresetBrowserController& mController;
    PresetBrowserResultList* mResultList = nullptr;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCountLabel;
    std::vector<juce::Component::SafePointer<juce::Component>> mCovered;
    bool mBound = false;
    /// A host's parameter edit marks the preset edited on the host's thread.
    DeclarativeUI::MessageThreadRefresh mPresetRefresh{[this] { SyncToCurrentPreset(); }};
};

} // namespace Quenmar::JuceQuenmarLib
