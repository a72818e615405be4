#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleListOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// The samples of one bank folder, filtered by extension and sorted, with an
/// optional first row that stands for no sample. The panel's ("newsamplelist")
/// marks the chosen row (selected) and the cued one (pre-selected); the
/// pop-up's ("samplelist") only chooses, closes the browser on Return and on
/// a double click, and draws its rows and separators its own way.
class SampleList : public SampleBrowserList
{
public:
    static constexpr float kDefaultItemHeight = 30.0f;
    static constexpr std::uint8_t kSeparatorAlpha = 26;

    using Owner = SampleListOwner;

    static std::unique_ptr<SampleList> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    /// The pop-up's list: "item-height" (of the node only), "wildcard", the selected colours, "sample-type".
    static std::unique_ptr<SampleList> CreatePopup(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);
    /// A pop-up's list with rows `itemHeight` high.
    static std::unique_ptr<SampleList> MakePopup(const std::string& name, float itemHeight,
                                                 std::vector<std::string> extensions);
    SampleList(const std::string& name, std::vector<std::string> extensions, SampleListLook look);

    /// The flags, the row attributes and "sample-type" (node, then its style).
    void ReadListAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetNoneRowText(const std::string& text) { mNoneRow = text; }
    void SetFolderMode(bool on) { mFolderMode = on; }
    bool IsFolderMode() const { return mFolderMode; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }

    void SelectByName(const std::string& name) override;
    void SelectByName(const std::string& name, bool preselect);
    std::int64_t GetSelectedIndex(bool which) const override;
    void SetSelectedIndex(std::int64_t index, bool which) override;
    int LayoutItems() override;
    void Populate(bool isFactory, bool addNoneRow) override;
    /// The marks of the rows before stay only on a row of the same path.
    void OnPopulated() override { FindMarkedRows(); }
    void RemoveItem(const std::string& name) override;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;
    std::string GetRemoveConfirmationText(const std::string& name) const override;
    bool keyPressed(const juce::KeyPress& key) override;
    void PaintBackground(juce::Graphics& g) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;

protected:
    Owner* GetOwner() const { return mOwner; }
    /// Row height, right inset and gap for the current width and scale.
    struct Metrics
    {
        int mHeight = 0;
        int mInset = 0;
        int mGap = 0;
    };
    Metrics RowMetrics() const;
    /// Gives a placed row the list's style; the marks its border carries
    /// (chosen, cued, the explorer's cursor) stay, and the chosen row keeps its colours.
    void StyleRow(SampleBrowserItem& row, std::size_t index);
    /// Rows came or went above the marks: the selected and the pre-selected
    /// rows are found again by name (none while their row is gone).
    void FindMarkedRows();
    std::vector<std::string> mExtensions;

private:
    int LayoutPopupRows();
    bool PopupKeyPressed(const juce::KeyPress& key);
    void PaintPopupSeparators(juce::Graphics& g);

    Owner* mOwner = nullptr;
    std::string mNoneRow;
    std::string mPreselectedName;
    std::int64_t mPreselectedIndex = -1;
    bool mUseCueItem = false;
    bool mHighlightLastLine = true;
    bool mFolderMode = false;
    bool mCloseOnDoubleClick = false;
};

} // namespace Quenmar::JuceQuenmarLib
