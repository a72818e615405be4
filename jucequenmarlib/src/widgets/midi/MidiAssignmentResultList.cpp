#include "widgets/midi/MidiAssignmentResultList.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using DeclarativeUI::IParameterController;

struct ColumnRow
{
    const char* mTitle;
    float mWidth;
    int mRowJustification;
    int mHeaderJustification;
};

constexpr int kCentred = juce::Justification::centred;
constexpr int kLeft = juce::Justification::centredLeft;

/// The one table behind the list's and the header's columns.
constexpr ColumnRow kColumnTable[MidiAssignmentColumns::kCount] = {
    {"Ch", 0.1f, kCentred, kCentred}, {"CC", 0.15f, kCentred, kCentred}, {"Control", 0.35f, kLeft, kLeft},
    {"Min", 0.2f, kCentred, kLeft},   {"Max", 0.2f, kCentred, kLeft},
};

constexpr juce::uint32 kCellBackground = kMidiCellBackground;

std::vector<ColumnDescription> MakeColumns(bool header)
{
    std::vector<ColumnDescription> columns(MidiAssignmentColumns::kCount);
    for (int i = 0; i < MidiAssignmentColumns::kCount; ++i)
    {
        ColumnDescription& column = columns[static_cast<std::size_t>(i)];
        column.widthRatio = kColumnTable[i].mWidth;
        column.justification =
            header ? kColumnTable[i].mHeaderJustification : kColumnTable[i].mRowJustification;
        if (header)
            column.SetTitles({kColumnTable[i].mTitle});
    }
    return columns;
}

std::string WidgetName(const char* prefix, uint32_t paramId, const char* suffix)
{
    return prefix + std::to_string(paramId) + suffix;
}

} // namespace

std::string MidiAssignmentCellText(const MidiAssignmentRow& row, int column)
{
    switch (column)
    {
    case MidiAssignmentColumns::kChannel:
        return row.mChannel == -1 ? "-" : std::to_string(row.mChannel + 1);
    case MidiAssignmentColumns::kController:
        return row.mCC == -1 ? "-" : "";
    case MidiAssignmentColumns::kControl:
        // The name the panel shows the parameter under, not its internal one.
        return row.mController != nullptr ? row.mController->GetTitle() : "";
    case MidiAssignmentColumns::kMin:
    case MidiAssignmentColumns::kMax:
        return "";
    default:
        QUENMAR_THROW("Out of bound column index in MidiAssignmentResultList");
    }
}

MidiSliderStyle MidiSliderStyle::FromXML(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                         const std::string& componentName)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    constexpr float kLargestFloat = std::numeric_limits<float>::max();
    auto colour = [&](const char* name)
    { return AColour::GetRequiredColourAttribute(name, &node, style, shared, componentName); };
    MidiSliderStyle result;
    result.mMargin = XMLUtils::GetRequiredAttributeWithMax<int>(
        "slider-margin", &node, style, constants, componentName, std::numeric_limits<int>::max());
    result.mEmptyColour = colour("slider-empty-color");
    result.mFillColour = colour("slider-fill-color");
    result.mBorderColour = colour("slider-border-color");
    result.mBorderThickness = XMLUtils::GetFloatAttributeWithMaxFor("slider-border-thickness", &node, style,
                                                                    constants, componentName, kLargestFloat);
    result.mTextColour = colour("slider-text-color");
    result.mBackgroundTransparency = XMLUtils::GetFloatAttributeWithMaxFor(
        "slider-background-transparency", &node, style, constants, componentName, kLargestFloat);
    return result;
}

// ---- Header ------------------------------------------------------------------------------------------

MidiAssignmentResultListHeader::MidiAssignmentResultListHeader(const std::string& name,
                                                               const ResultListParams& params)
    : ResultListHeader(name, params)
{
    mColumns = MakeColumns(true);
}

std::unique_ptr<MidiAssignmentResultListHeader>
MidiAssignmentResultListHeader::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    return std::make_unique<MidiAssignmentResultListHeader>(name,
                                                            ResultListParams::FromXML(node, shared, name));
}

// ---- Construction -----------------------------------------------------------------------------------------

std::unique_ptr<MidiAssignmentResultList> MidiAssignmentResultList::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    Args args;
    args.mParams = ResultListParams::FromXML(node, shared, name);
    args.mStyle = MidiSliderStyle::FromXML(node, shared, name);
    args.mControllerEditMode =
        XMLUtils::GetBoolAttribute("controller-edit-mode", &node, shared.GetPredefinedStyleNode(&node), false,
                                   shared.GetDoubleConstants());
    args.mManager = shared.GetMidiAssignmentManager();
    if (args.mManager == nullptr)
        args.mManager = &BasicMidiAssignmentManager::GetInstance();
    args.mPresetManager = shared.GetPresetManager();
    args.mGenerator = shared.GetParamControllerGenerator();
    args.mShared = &shared;
    return std::make_unique<MidiAssignmentResultList>(name, args);
}

namespace
{
std::vector<int> NotificationBinding(const MidiAssignmentResultList::Args& args)
{
    const int id = args.mManager != nullptr ? args.mManager->GetAssignmentNotificationParamId() : -1;
    if (id == -1 || args.mGenerator == nullptr)
        return {};
    return {id};
}
} // namespace

MidiAssignmentResultList::MidiAssignmentResultList(const std::string& name, const Args& args)
    : ResultList(name, args.mParams, mRowSource), DeclarativeUI::SmartViewOwner(
                                                      static_cast<SmartComponent&>(*this)),
      DeclarativeUI::IViewControlled(args.mGenerator, NotificationBinding(args), this),
      DeclarativeUI::ISmartComponentListener(name + "_Listener"), mRowSource(MidiAssignmentCellText),
      mManager(args.mManager), mPresetManager(args.mPresetManager), mGenerator(args.mGenerator),
      mShared(args.mShared), mStyle(args.mStyle), mControllerEditMode(args.mControllerEditMode),
      mDeletionAllowed(!args.mControllerEditMode)
{
    mRowSource.SetChangedHandler([this] { repaint(); });
    if (mManager != nullptr)
        mManager->AddListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
    mColumns = MakeColumns(false);
    startTimer(kRebuildTimer, kRebuildPeriodMs);
}

MidiAssignmentResultList::~MidiAssignmentResultList()
{
    if (mAssignButton != nullptr)
        mAssignButton->RemoveListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    if (mManager != nullptr)
        mManager->RemoveListener(this);
    stopTimer(kRebuildTimer);
    mPending.reset();
    Rows().clear();
}

// ---- Rows
// ---------------------------------------------------------------------------------------------------

MidiCellSlot MidiAssignmentResultList::CellSlot(int32_t controller, int32_t channel) const
{
    return MidiCellSlot{mManager, controller, channel, mControllerEditMode};
}

std::unique_ptr<IParameterController> MidiAssignmentResultList::MakeController(int32_t paramId)
{
    if (mGenerator == nullptr)
        return nullptr;
    return mGenerator->CreateParamController(paramId, this, this);
}

MidiAssignmentRow MidiAssignmentResultList::BuildRow(std::unique_ptr<IParameterController> controller,
                                                     int32_t channel, int32_t cc)
{
    MidiAssignmentRow row;
    const int32_t paramId = controller != nullptr ? controller->GetParamId() : -1;
    const auto id = static_cast<uint32_t>(paramId);
    const MidiCellSlot slot = CellSlot(cc, channel);
    row.mMinSlider = std::make_unique<MidiMinMaxSlider>(WidgetName("Param_", id, "_Min_Slider"), slot,
                                                        controller.get(), MidiMinMaxSlider::kMin);
    row.mMaxSlider = std::make_unique<MidiMinMaxSlider>(WidgetName("Param_", id, "_Max_Slider"), slot,
                                                        controller.get(), MidiMinMaxSlider::kMax);
    row.mChannelCell =
        std::make_unique<MidiAssignementChannel>(WidgetName("Channel_Selector_", id, ""), slot);
    row.mCCCell = std::make_unique<MidiAssignementCC>(WidgetName("CC_Selector_", id, ""), slot);
    for (MidiMinMaxSlider* slider : {row.mMinSlider.get(), row.mMaxSlider.get()})
    {
        slider->GetTextPart().SetJustification(juce::Justification::centredLeft);
        slider->SetTextColour(mStyle.mTextColour);
        slider->mBarColour = mStyle.mFillColour;
    }
    const MidiAssignmentConfig& config = mManager->GetCurrentMIDIConfig(mControllerEditMode);
    row.mController = std::move(controller);
    row.mParamId = id;
    row.mChannel = channel;
    row.mCC = cc;
    row.mMin = config.GetMin(cc, channel);
    row.mMax = config.GetMax(cc, channel);
    return row;
}

MidiAssignmentRow MidiAssignmentResultList::MakePlaceholder(int32_t paramId)
{
    MidiAssignmentRow row;
    row.mController = MakeController(paramId);
    row.mParamId = static_cast<uint32_t>(paramId);
    return row;
}

void MidiAssignmentResultList::RebuildAllRows()
{
    mPending.reset();
    std::vector<MidiAssignmentRow> rows;
    const MidiAssignmentConfig& config = mManager->GetCurrentMIDIConfig(mControllerEditMode);
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        {
            const CCAssignment* entry = config.FindCC(cc, channel);
            if (entry == nullptr || (mControllerEditMode && !entry->mEditable))
                continue;
            rows.push_back(BuildRow(MakeController(entry->mParamId), channel, cc));
        }
    mSelectedRows.clear();
    Rows() = std::move(rows);
    mRowSource.Changed();
    LayoutChildren();
}

void MidiAssignmentResultList::EraseRow(std::size_t index)
{
    if (index >= Rows().size())
        return;
    Rows().erase(Rows().begin() + static_cast<std::ptrdiff_t>(index));
    if (mPending)
    {
        if (mPending->mIndex == index)
            mPending.reset();
        else if (mPending->mIndex > index)
            --mPending->mIndex;
    }
}

void MidiAssignmentResultList::ErasePlaceholders()
{
    for (std::size_t i = Rows().size(); i-- > 0;)
        if (Rows()[i].IsPlaceholder())
            EraseRow(i);
}

int MidiAssignmentResultList::FindRowOfParam(int32_t paramId) const
{
    const auto& rows = GetRowRecords();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<int32_t>(rows[i].mParamId) == paramId)
            return static_cast<int>(i);
    return -1;
}

int MidiAssignmentResultList::FindRowAt(int32_t controller, int32_t channel) const
{
    const auto& rows = GetRowRecords();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mCC == controller && rows[i].mChannel == channel)
            return static_cast<int>(i);
    return -1;
}

void MidiAssignmentResultList::SelectAndShow(int row)
{
    AddToSelection(row);
    if (!mRowClickInProgress)
        ScrollToRow(row);
}

void MidiAssignmentResultList::DeleteSelectedRows()
{
    if (!mDeletionAllowed)
        return;
    std::vector<int> selected = mSelectedRows;
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (const int index : selected)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= Rows().size())
            continue;
        const MidiAssignmentRow& row = Rows()[static_cast<std::size_t>(index)];
        const auto paramId = static_cast<int32_t>(row.mParamId);
        const int32_t channel = row.mChannel;
        // The notification may already have emptied the row; it is erased all the same.
        mManager->SetMIDICCAssigned(paramId, -1, channel, false, true);
        EraseRow(static_cast<std::size_t>(index));
    }
    mSelectedRows.clear();
    NotifySelectionChanged(mSelectedRows);
    LayoutChildren();
}

// ---- Layout ----------------------------------------------------------------------------------------------

void MidiAssignmentResultList::LayoutWithoutScrolling()
{
    mNoScrollLayout = true;
    LayoutChildren();
    mNoScrollLayout = false;
}

void MidiAssignmentResultList::LayoutChildren()
{
    mKeepScrollOnLayout = mNoScrollLayout;
    ResultList::LayoutChildren();
    mKeepScrollOnLayout = false;
    for (std::size_t i = 0; i < Rows().size(); ++i)
        PlaceRowCells(i);
    repaint();
}

void MidiAssignmentResultList::PlaceRowCells(std::size_t index)
{
    MidiAssignmentRow& row = Rows()[index];
    const int h = GetRowHeight();
    const int y = static_cast<int>(index) * h;
    const auto& columns = GetColumns();
    auto column = [&](int i) -> const ColumnDescription& { return columns[static_cast<std::size_t>(i)]; };
    const int margin = mStyle.mMargin;
    // A cell takes its font size in pixels on the screen and keeps it in the units of the GUI
    // scale it reads at that moment: it reads the list's only once it is the list's child, so it
    // is adopted before its sizes are set, at its first layout as at every later one.
    int sliderColumn = MidiAssignmentColumns::kMin;
    for (MidiMinMaxSlider* slider : {row.mMinSlider.get(), row.mMaxSlider.get()})
    {
        const ColumnDescription& c = column(sliderColumn++);
        if (slider == nullptr)
            continue;
        if (slider->getParentComponent() != this)
            addAndMakeVisible(slider);
        slider->GetTextPart().SetFontSize(static_cast<float>(h / 2));
        slider->setBounds(c.x + margin, y, std::max(0, c.width - 2 * margin), h - 1);
    }
    if (MidiAssignementChannel* cell = row.mChannelCell.get())
    {
        const ColumnDescription& c = column(MidiAssignmentColumns::kChannel);
        cell->SetBackgroundColour(juce::Colour(kCellBackground));
        cell->setBounds(c.x, y, c.width, h - 1);
        cell->setEnabled(!mControllerEditMode);
        if (cell->getParentComponent() != this)
            addAndMakeVisible(cell);
    }
    if (MidiAssignementCC* cell = row.mCCCell.get())
    {
        const ColumnDescription& c = column(MidiAssignmentColumns::kController);
        if (cell->getParentComponent() != this)
            addAndMakeVisible(cell);
        cell->setBounds(c.x, y, c.width, h);
        // The size in pixels, as the rows' own texts take it (not turned into points).
        cell->GetTextPart().SetFontSize(GetTextSize());
        cell->SetFont(GetRowFont(), false);
        cell->SetTextColour(GetTextPart().GetColour());
        cell->GetEditor().setColour(juce::TextEditor::backgroundColourId, juce::Colour(kCellBackground));
        cell->GetEditor().setJustification(juce::Justification::centred);
        cell->SetEditable(!mControllerEditMode);
        cell->setMouseCursor(mControllerEditMode ? juce::MouseCursor::NormalCursor
                                                 : juce::MouseCursor::IBeamCursor);
        cell->setInterceptsMouseClicks(!mControllerEditMode, !mControllerEditMode);
    }
}

// ---- Overrides -------------------------------------------------------------------------------------------

void MidiAssignmentResultList::mouseUp(const juce::MouseEvent& event)
{
    const bool right = event.mods.isRightButtonDown() || event.mods.isPopupMenu();
    const int row = GetRowIndexAt(event.y);
    if (right && row >= 0 && IsRowSelected(row))
        KeepSelectionForNextRelease();
    ResultList::mouseUp(event);
}

bool MidiAssignmentResultList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (key.getModifiers().isCtrlDown() && (code == 'A' || code == 'a'))
    {
        const bool all = !Rows().empty() && mSelectedRows.size() == Rows().size();
        mSelectedRows.clear();
        if (!all)
            for (int i = 0; i < static_cast<int>(Rows().size()); ++i)
                mSelectedRows.push_back(i);
        NotifySelectionChanged(mSelectedRows);
        repaint();
        return true;
    }
    if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
    {
        if (!mDeletionAllowed)
            return true;
        if (Rows().empty())
            return false;
        DeleteSelectedRows();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        mSelectedRows.clear();
        repaint();
    }
    return ResultList::keyPressed(key);
}

void MidiAssignmentResultList::InitAfterAllGUILoaded()
{
    ResultList::InitAfterAllGUILoaded();
    if (mShared != nullptr)
    {
        mAssignButton = mShared->GetRequiredComponentAs<Button>(kAssignFromListButton, GetTitle(), "");
        mAssignButton->AddListener(this);
    }
    // The configuration was announced before this editor was built (an instance starts with its
    // factory assignments, a host restores its own): the list reads it once itself.
    if (mManager != nullptr)
        RebuildAllRows();
    mHoveredRow = -1;
    LayoutWithoutScrolling();
    repaint();
    EmitListChanged();
    mPending.reset();
}

void MidiAssignmentResultList::PropagateVisibility(bool showing)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    ResultList::PropagateVisibility(showing);
    if (alive == nullptr || showing || mControllerEditMode)
        return;
    mManager->SetMidiLearnActive(false);
    mManager->SetMidiLearnParamId(-1, false);
    if (alive == nullptr)
        return;
    mHighlightedRow = -1;
    mSelectedRows.clear();
    NotifySelectionChanged(mSelectedRows);
    repaint();
    for (std::size_t i = Rows().size(); i-- > 0;)
        if (Rows()[i].mCC == -1)
            EraseRow(i);
    LayoutChildren();
}

void MidiAssignmentResultList::RowClicked(int kind, int row, int x, const juce::ModifierKeys& mods)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    mRowClickInProgress = true;
    ResultList::RowClicked(kind, row, x, mods);
    if (alive == nullptr)
        return;
    if (kind == kRightClick && row >= 0 && static_cast<std::size_t>(row) < Rows().size())
        OpenContextMenu(row, getMouseXYRelative());
    mRowClickInProgress = false;
}

void MidiAssignmentResultList::timerCallback(int timerId)
{
    if (timerId == kRebuildTimer)
    {
        PerformPendingRebuild();
        return;
    }
    ResultList::timerCallback(timerId);
}

void MidiAssignmentResultList::PerformPendingRebuild()
{
    if (!mPending)
        return;
    PendingRebuild pending = std::move(*mPending);
    mPending.reset();
    if (pending.mIndex >= Rows().size())
        return;
    Rows()[pending.mIndex] = BuildRow(std::move(pending.mController), pending.mChannel, pending.mCC);
    if (mSelectedRows.empty())
        AddToSelection(static_cast<int>(pending.mIndex));
    LayoutChildren();
}

// ---- Notifications
// ------------------------------------------------------------------------------------------

void MidiAssignmentResultList::OnMIDIConfigChanged()
{
    RebuildAllRows();
}

void MidiAssignmentResultList::OnFallbackConfigChanged()
{
    if (mControllerEditMode)
        RebuildAllRows();
}

void MidiAssignmentResultList::OnLearnParamChanged(int32_t paramId, bool fallback)
{
    if (fallback != mControllerEditMode)
        return;
    const std::vector<int> previous = mSelectedRows;
    mSelectedRows.clear();
    mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
    ErasePlaceholders();
    if (paramId != -1)
    {
        if (previous.size() > 1)
            for (const int index : previous)
                if (index >= 0 && static_cast<std::size_t>(index) < Rows().size() &&
                    static_cast<int32_t>(Rows()[static_cast<std::size_t>(index)].mParamId) != paramId)
                    AddToSelection(index);
        const int row = FindRowOfParam(paramId);
        if (row >= 0)
            SelectAndShow(row);
        else
        {
            Rows().push_back(MakePlaceholder(paramId));
            AddToSelection(static_cast<int>(Rows().size()) - 1);
        }
        NotifySelectionChanged(mSelectedRows);
    }
    LayoutChildren();
}

void MidiAssignmentResultList::OnAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel,
                                                   float, float, bool fallback)
{
    if (fallback != mControllerEditMode)
        return;
    if (paramId == -1)
    {
        const int index = FindRowAt(controller, channel);
        if (index >= 0)
        {
            MidiAssignmentRow& row = Rows()[static_cast<std::size_t>(index)];
            if (IsRowSelected(index))
                mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), index),
                                    mSelectedRows.end());
            row.mChannel = -1;
            row.mCC = -1;
            row.mMinSlider.reset();
            row.mMaxSlider.reset();
            const bool busy = row.mChannelCell != nullptr && row.mCCCell != nullptr &&
                              (row.mChannelCell->IsBusy() || row.mCCCell->IsBusy());
            if (busy)
            {
                row.mChannelCell->SetSlot(-1, -1);
                row.mCCCell->SetSlot(-1, -1);
            }
            else
            {
                row.mChannelCell.reset();
                row.mCCCell.reset();
            }
            row.mEmptied = true;
            if (mPending && mPending->mIndex == static_cast<std::size_t>(index))
                mPending.reset();
        }
    }
    else
    {
        int index = FindRowOfParam(paramId);
        if (index < 0)
            index = FindRowAt(controller, channel);
        std::unique_ptr<IParameterController> parameter = MakeController(paramId);
        if (index < 0)
        {
            Rows().push_back(BuildRow(std::move(parameter), channel, controller));
            SelectAndShow(static_cast<int>(Rows().size()) - 1);
        }
        else
            mPending =
                PendingRebuild{static_cast<std::size_t>(index), std::move(parameter), channel, controller};
    }
    LayoutChildren();
}

void MidiAssignmentResultList::OnMinMaxChanged(int32_t controller, int32_t channel, float min, float max,
                                               bool fallback)
{
    if (fallback != mControllerEditMode)
        return;
    constexpr float kRefreshThreshold = 0.01f;
    const int index = FindRowAt(controller, channel);
    if (index < 0)
        return;
    MidiAssignmentRow& row = Rows()[static_cast<std::size_t>(index)];
    row.mMin = min;
    row.mMax = max;
    if (row.mMinSlider != nullptr && std::abs(row.mMinSlider->GetValue() - min) > kRefreshThreshold)
        row.mMinSlider->Refresh();
    if (row.mMaxSlider != nullptr && std::abs(row.mMaxSlider->GetValue() - max) > kRefreshThreshold)
        row.mMaxSlider->Refresh();
    mRowSource.Changed();
}

void MidiAssignmentResultList::CurrentPresetChanged()
{
    mHoveredRow = -1;
    LayoutWithoutScrolling();
    repaint();
    EmitListChanged();
}

void MidiAssignmentResultList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent&)
{
    if (component == nullptr || component != mAssignButton)
        return;
    const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    OpenParameterChooser(
        [self](int32_t chosen)
        {
            if (self != nullptr && chosen != -1)
                self->mManager->SetMidiLearnParamId(chosen, self->mControllerEditMode);
        });
    // The button keeps its hover look until it sees the mouse leave.
    if (mAssignButton != nullptr)
        SendSyntheticMouseExit(*mAssignButton);
}

void MidiAssignmentResultList::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mAssignButton)
        mAssignButton = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
