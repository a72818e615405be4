#pragma once

// The table in which the user sees and edits the MIDI assignments: one row
// per assigned controller slot (channel, controller, parameter, the two ends
// of the range), plus a placeholder row for the parameter waiting for MIDI
// learn. Rows are rebuilt from the assignment manager's notifications; the
// list keeps no copy of an assignment beyond what it shows. In
// controller-edit mode it edits the current fallback configuration instead
// of the current one. Menus are asynchronous and hold safe pointers: a row
// may be gone when its menu closes. Message thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/midi/MidiAssignmentCells.h"
#include "Midi/MidiConfigManager.h"
#include "Preset/IPresetManager.h"
#include "widgets/ResultList.h"
#include "widgets/ResultListHeader.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;
class IMidiAssignmentManager;

namespace DeclarativeUI
{
class SShared;
}

/// The five columns of the list and its header: channel, controller, parameter, range ends.
namespace MidiAssignmentColumns
{
constexpr int kChannel = 0;
constexpr int kController = 1;
constexpr int kControl = 2;
constexpr int kMin = 3;
constexpr int kMax = 4;
constexpr int kCount = 5;
} // namespace MidiAssignmentColumns

/// One row: an assigned slot with its four cells, a placeholder for the
/// parameter waiting for learn (no slot, no cells), or an emptied row whose
/// assignment disappeared after it was built.
struct MidiAssignmentRow
{
    std::unique_ptr<DeclarativeUI::IParameterController> mController;
    uint32_t mParamId = 0;
    int32_t mChannel = -1;
    int32_t mCC = -1;
    float mMin = -1.0f;
    float mMax = -1.0f;
    bool mEmptied = false;
    std::unique_ptr<MidiMinMaxSlider> mMinSlider;
    std::unique_ptr<MidiMinMaxSlider> mMaxSlider;
    std::unique_ptr<MidiAssignementChannel> mChannelCell;
    std::unique_ptr<MidiAssignementCC> mCCCell;

    bool IsPlaceholder() const { return mCC == -1 && !mEmptied; }
};

/// The texts of the cells; a column outside 0..4 throws CException
/// "Out of bound column index in MidiAssignmentResultList".
std::string MidiAssignmentCellText(const MidiAssignmentRow& row, int column);

/// How the cells of the list's rows are drawn (read from the list's node).
struct MidiSliderStyle
{
    int mMargin = 0;
    juce::Colour mEmptyColour;
    juce::Colour mFillColour;
    juce::Colour mBorderColour;
    float mBorderThickness = 0.0f;
    juce::Colour mTextColour;
    float mBackgroundTransparency = 0.0f;

    static MidiSliderStyle FromXML(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                   const std::string& componentName);
};

class MidiAssignmentResultListHeader : public ResultListHeader
{
public:
    MidiAssignmentResultListHeader(const std::string& name, const ResultListParams& params);
    static std::unique_ptr<MidiAssignmentResultListHeader>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
};

class MidiAssignmentResultList : public ResultList,
                                 public DeclarativeUI::SmartViewOwner,
                                 public DeclarativeUI::IViewControlled,
                                 public MidiConfigManager::IListener,
                                 public IPresetManager::IListener,
                                 public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kAssignFromListButton = "Midi Assign From List";
    /// Timer of the deferred row rebuild, and its period.
    static constexpr int kRebuildTimer = kFirstDerivedTimer;
    static constexpr int kRebuildPeriodMs = 50;
    static constexpr int kContextMenuMinWidth = 200;
    /// Context menu items.
    enum MenuItem : int
    {
        kAbsoluteItem = 1,
        kRelativeItem = 2,
        kDeleteItem = 3,
        kChangeParameterItem = 4,
    };

    struct Args
    {
        ResultListParams mParams;
        MidiSliderStyle mStyle;
        bool mControllerEditMode = false;
        IMidiAssignmentManager* mManager = nullptr;
        IPresetManager* mPresetManager = nullptr;
        DeclarativeUI::IParameterControllerGenerator* mGenerator = nullptr;
        /// Where InitAfterAllGUILoaded finds the assign button; may be null.
        DeclarativeUI::SShared* mShared = nullptr;
    };

    MidiAssignmentResultList(const std::string& name, const Args& args);
    ~MidiAssignmentResultList() override;

    /// The creator of "midiassignmentresultlist". Missing required attributes throw.
    static std::unique_ptr<MidiAssignmentResultList>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- Rows ----------------------------------------------------------------------------------------
    const std::vector<MidiAssignmentRow>& GetRowRecords() const { return mRowSource.Rows(); }
    /// Replaces every row with the shown slots of the configuration.
    void RebuildAllRows();
    bool IsControllerEditMode() const { return mControllerEditMode; }
    bool IsDeletionAllowed() const { return mDeletionAllowed; }
    /// The selected rows unassigned and erased (only when deletion is allowed).
    void DeleteSelectedRows();
    bool HasPendingRebuild() const { return mPending.has_value(); }
    const MidiSliderStyle& GetSliderStyle() const { return mStyle; }

    // ---- Overrides -------------------------------------------------------------------------------------
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void PropagateVisibility(bool showing) override;
    void RowClicked(int kind, int row, int x, const juce::ModifierKeys& mods) override;
    void timerCallback(int timerId) override;
    void UpdateViewFromModel(int) override {}

    // MidiConfigManager::IListener
    void OnMIDIConfigChanged() override;
    void OnLearnParamChanged(int32_t paramId, bool fallback) override;
    void OnAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min, float max,
                             bool fallback) override;
    void OnMinMaxChanged(int32_t controller, int32_t channel, float min, float max, bool fallback) override;
    void OnRelativeChanged(int32_t, bool) override {}
    void OnFallbackConfigChanged() override;

    // IPresetManager::IListener
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override;

    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// The learnable parameters offered by the chooser: (id, label), in the
    /// preset manager's order.
    std::vector<std::pair<int, std::string>> GetLearnableParameters() const;

private:
    /// A row rebuild asked for by a notification, done by the timer: the
    /// notification may come from inside one of that row's own cells.
    struct PendingRebuild
    {
        std::size_t mIndex = 0;
        std::unique_ptr<DeclarativeUI::IParameterController> mController;
        int32_t mChannel = -1;
        int32_t mCC = -1;
    };

    std::vector<MidiAssignmentRow>& Rows() { return mRowSource.Rows(); }
    MidiCellSlot CellSlot(int32_t controller, int32_t channel) const;
    std::unique_ptr<DeclarativeUI::IParameterController> MakeController(int32_t paramId);
    MidiAssignmentRow BuildRow(std::unique_ptr<DeclarativeUI::IParameterController> controller,
                               int32_t channel, int32_t cc);
    MidiAssignmentRow MakePlaceholder(int32_t paramId);
    void PlaceRowCells(std::size_t index);
    void LayoutWithoutScrolling();
    void EraseRow(std::size_t index);
    void ErasePlaceholders();
    int FindRowOfParam(int32_t paramId) const;
    int FindRowAt(int32_t controller, int32_t channel) const;
    void SelectAndShow(int row);
    void PerformPendingRebuild();

    // Menus (MidiAssignmentResultListMenus.cpp).
    void OpenContextMenu(int row, juce::Point<int> mouse);
    void HandleContextMenu(int item, int row);
    void ChangeParameterOfRow(int row, int32_t parameter);
    /// The menu of learnable parameters at the mouse; the callback gets the chosen id.
    void OpenParameterChooser(std::function<void(int32_t)> chosen);

    SRows<MidiAssignmentRow> mRowSource;
    IMidiAssignmentManager* mManager;
    IPresetManager* mPresetManager;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    DeclarativeUI::SShared* mShared;
    MidiSliderStyle mStyle;
    bool mControllerEditMode;
    bool mDeletionAllowed;
    Button* mAssignButton = nullptr;
    std::optional<PendingRebuild> mPending;
    bool mRowClickInProgress = false;
    bool mNoScrollLayout = false;
};

} // namespace Quenmar::JuceQuenmarLib
