#include "widgets/pianoroll/FreePianoRoll.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/KeyRowShade.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/pianoroll/FreeNoteMidiImport.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kMessagePopupName = "MessagePopup";
constexpr int kMaxRows = 128;
constexpr int kStepsPerBand = 4;
constexpr float kInScaleTint = 0.25f;
constexpr float kMinDrawnLength = 0.1f;
constexpr float kCursorHalfWidth = 1.5f;
constexpr float kCursorWidth = 3.0f;
constexpr float kEdgeMarkerEngaged = 4.0f;
constexpr float kEdgeMarkerFree = 2.0f;
constexpr float kEdgeZoneRatio = 0.3f;
constexpr float kEdgeZoneMax = 15.0f;
constexpr float kBandOutline = 2.0f;
constexpr float kHighlightHueShift = 0.5f;
constexpr float kSaturationFloor = 0.2f;

/// A whole number of the grid, evaluated with the build's GUI constants.
int IntegerAttribute(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                     const DeclarativeUI::SShared& shared, int fallback)
{
    const double value = FreeRollDrawing::NumberAttribute(name, node, style, shared, fallback);
    return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}

} // namespace

void FreePianoRollColours::Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    FreeRollColours::Read(node, shared);
    FreeRollDrawing::ReadColours(node, shared, {{"cursor-color", &cursor}});
}

template <std::size_t N>
FreePianoRoll<N>::FreePianoRoll(const std::string& name, const Grid& grid, const ParamListArgs& binding,
                                DeclarativeUI::SShared* shared)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(binding.WithLeadingNames(DeclarativeUI::GetPianoRollRoles()), this),
      mShared(shared)
{
    const int dataId = RoleId(kData);
    const int dataSize = dataId != kNoParam ? GetParameterController(dataId).GetDataSize() : 0;
    if (dataSize != static_cast<int>(FreePianoRollModel<N>::kBlockBytes))
        QUENMAR_THROW("data param must be size of " + std::to_string(FreePianoRollModel<N>::kBlockBytes) +
                      " because you have specified " + std::to_string(N) +
                      " notes, you can change it with the attribute 'nb-notes'.");
    this->SetGrid(grid.rows, grid.maxSteps, grid.minNote);
    setWantsKeyboardFocus(true);
    RegisterSignalsAndSlots();
}

template <std::size_t N> FreePianoRoll<N>::~FreePianoRoll()
{
    stopTimer();
}

template <std::size_t N>
std::unique_ptr<DeclarativeUI::SmartComponent> FreePianoRoll<N>::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const int rows = IntegerAttribute("rows-count", node, style, shared, kMaxRows);
    if (rows < 1 || rows > kMaxRows)
        QUENMAR_THROW("Number of rows should be between 1 and 128 to be a valid piano roll");
    const int minNote = IntegerAttribute("min-midi-note", node, style, shared, 0);
    if (rows + minNote > kMaxRows)
        QUENMAR_THROW("Minimum midi note should be smaller than 128 - " + std::to_string(rows));
    if (minNote < 0)
        QUENMAR_THROW("Minimum midi note should positive or null");
    const int maxSteps = IntegerAttribute("track-max-length", node, style, shared, 32);
    if (maxSteps < 0)
        QUENMAR_THROW("Track length note should positive or null");
    // The builder's titles name the roles; the ids come in the same order.
    ParamListArgs args{{}, binding.titles, binding.ids, shared.GetParamControllerGenerator()};
    auto roll = std::make_unique<FreePianoRoll<N>>(name,
                                                   Grid{static_cast<std::uint32_t>(rows),
                                                        static_cast<std::uint32_t>(maxSteps),
                                                        static_cast<std::uint32_t>(minNote)},
                                                   args, &shared);
    roll->mColours.Read(node, shared);
    return roll;
}

template <std::size_t N> void FreePianoRoll<N>::RegisterSignalsAndSlots()
{
    RegisterSignal("HoveredNote", mHoveredNoteSignal.get());
    const auto command = [this](const char* slot, auto action)
    { RegisterSlot<>(slot, std::function<void()>([this, action] { action(*this); })); };
    command("duplicate",
            [](FreePianoRoll& roll)
            {
                roll.CommitWorkingCopy();
                roll.Duplicate();
                roll.ResetKeyboardNudge();
            });
    command("legato",
            [](FreePianoRoll& roll)
            {
                roll.CommitWorkingCopy();
                roll.ApplyLegato();
                roll.ResetKeyboardNudge();
            });
    command("applyscale", [](FreePianoRoll& roll) { roll.ApplyScale(); });
    command("clear", [](FreePianoRoll& roll) { roll.ClearAll(); });
    RegisterSlot<const std::string&>(
        "loadfile",
        std::function<void(const std::string&)>([this](const std::string& path) { ImportMidiFile(path); }));
    RegisterSlot<int>("transpose", std::function<void(int)>(
                                       [this](int semitones)
                                       {
                                           this->Transpose(semitones);
                                           this->WriteData(this->mNotes);
                                       }));
}

template <std::size_t N> void FreePianoRoll<N>::Attach(FreePianoRollListener<N>& listener)
{
    this->AddFollower(listener);
    listener.mRoll = this;
}

template <std::size_t N> int FreePianoRoll<N>::RoleId(Role role) const
{
    const std::vector<int>& roles = GetParamList();
    return role < roles.size() ? roles[role] : -1;
}

template <std::size_t N> int FreePianoRoll<N>::RoleOf(int paramId) const
{
    const std::vector<int>& roles = GetParamList();
    const auto found = std::find(roles.begin(), roles.end(), paramId);
    return found == roles.end() ? -1 : static_cast<int>(found - roles.begin());
}

template <std::size_t N> float FreePianoRoll<N>::PixelsPerStep() const
{
    return this->mMaxSteps == 0 ? 0.0f : static_cast<float>(getWidth()) / static_cast<float>(this->mMaxSteps);
}

template <std::size_t N> float FreePianoRoll<N>::RowHeight() const
{
    return static_cast<float>(getHeight()) / static_cast<float>(this->mRows);
}

template <std::size_t N> float FreePianoRoll<N>::StepAt(float x) const
{
    return getWidth() <= 0 ? 0.0f : static_cast<float>(this->mMaxSteps) * x / static_cast<float>(getWidth());
}

template <std::size_t N> float FreePianoRoll<N>::RowAt(float y) const
{
    const float height = static_cast<float>(getHeight());
    return height <= 0.0f ? 0.0f : static_cast<float>(this->mRows) * (height - y) / height;
}

template <std::size_t N> juce::Colour FreePianoRoll<N>::GetVelocityColour(float v) const
{
    return FreeRollDrawing::VelocityColour(mColours.notes, kSaturationFloor, v);
}

template <std::size_t N> void FreePianoRoll<N>::OnDataWritten(const std::vector<std::uint8_t>& block)
{
    if (const int id = RoleId(kData); id != kNoParam)
        SetParamDataValue(id, block, false);
}

template <std::size_t N> void FreePianoRoll<N>::OnTrackLengthWritten(float normalised)
{
    if (const int id = RoleId(kTrackLengthRole); id != kNoParam)
        EditParamValue(id, normalised, false);
}

template <std::size_t N> void FreePianoRoll<N>::ReadData()
{
    const int id = RoleId(kData);
    if (id == kNoParam)
        return;
    const auto [data, size] = GetParameterController(id).GetDataValue();
    this->ReadBlock(data, size);
}

template <std::size_t N> void FreePianoRoll<N>::UpdateAfterChildrenLoading()
{
    startTimer(kTimerMs);
}

template <std::size_t N> void FreePianoRoll<N>::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mShared == nullptr)
        return;
    const auto found = mShared->GetComponents().find(std::string(DeclarativeUI::kRootComponentName));
    if (found != mShared->GetComponents().end())
        mRootComponent = dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
}

template <std::size_t N> FreeRollDrawing::TransportStrips FreePianoRoll<N>::Strips()
{
    return {*this, PixelsPerStep(), GetRenderScale()};
}

template <std::size_t N> void FreePianoRoll<N>::timerCallback()
{
    if (!isShowing())
        return;
    Strips().Repaint(mMoving ? this->mWorkingRange.start : this->mRange.start);
}

template <std::size_t N> void FreePianoRoll<N>::UpdateViewFromModel(int paramId)
{
    const int role = RoleOf(paramId);
    if (role < 0)
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    switch (role)
    {
    case kIsRunning:
        Strips().Running(mRunning, controller.GetValue(), mPlayPosition);
        break;
    case kCurrentPosition:
        Strips().PlayPosition(mPlayPosition, controller.GetValue(), this->mMaxSteps);
        break;
    case kData:
        ReadData();
        break;
    case kTrackLengthRole:
        Strips().TrackLength(this->mTrackLength, controller.GetDiscreteIndex());
        break;
    case kScaleRole:
        this->SetScale(controller.GetDiscreteIndex());
        this->RequantizeAll();
        break;
    case kScaleModeRole:
        this->SetScaleMode(controller.GetDiscreteIndex());
        this->RequantizeAll();
        break;
    default:
        break;
    }
}

template <std::size_t N> void FreePianoRoll<N>::UpdateHoverMode(const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getPosition();
    const float step = StepAt(static_cast<float>(at.x));
    const float row = RowAt(static_cast<float>(at.y));
    Emit(mHoveredNoteSignal, "HoveredNote", static_cast<int>(row) + static_cast<int>(this->mMinNote));
    const FreeNoteList<N>& notes = this->mNotes;
    this->mHoveredNote = -1;
    for (std::size_t i = 0; i < notes.count && this->mHoveredNote < 0; ++i)
    {
        const FreeNote& note = notes[i];
        if (static_cast<float>(note.pitch) - static_cast<float>(this->mMinNote) == std::floor(row) &&
            note.start <= step && step < note.start + note.length)
            this->mHoveredNote = static_cast<int>(i);
    }
    if (this->mHoveredNote < 0)
    {
        if (mMode != kModeRubberBand)
            mMode = kModeNone;
        return;
    }
    const FreeNote& note = notes[static_cast<std::size_t>(this->mHoveredNote)];
    if (note.length == 0.0f)
        return;
    if (event.mods.isAltDown())
        mMode = kModeVelocity;
    else if (event.mods.isShiftDown())
        mMode = kModeShiftOnNote;
    else
    {
        const float noteWidth = note.length * PixelsPerStep();
        const float dx = static_cast<float>(at.x) - note.start * PixelsPerStep();
        const float zone = std::min(kEdgeZoneRatio * noteWidth, kEdgeZoneMax * GetRenderScale());
        mMode = dx < zone ? kModeLeftEdge : dx < noteWidth - zone ? kModeMove : kModeRightEdge;
    }
}

template <std::size_t N> void FreePianoRoll<N>::UpdateMouseCursor()
{
    switch (mMode)
    {
    case kModeLeftEdge:
        setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor);
        break;
    case kModeRightEdge:
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
        break;
    case kModeMove:
        setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
        break;
    case kModeVelocity:
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::NormalCursor);
        break;
    }
}

template <std::size_t N> void FreePianoRoll<N>::mouseMove(const juce::MouseEvent& event)
{
    const int previous = this->mHoveredNote;
    UpdateHoverMode(event);
    UpdateMouseCursor();
    if (previous == this->mHoveredNote)
        return;
    FreeNoteList<N>& list = this->ActiveList();
    const auto setHover = [&list](int index, bool on)
    {
        if (index < 0 || static_cast<std::uint32_t>(index) >= list.count)
            return;
        FreeNote& note = list[static_cast<std::size_t>(index)];
        note.flags = static_cast<std::uint8_t>(on ? note.flags | FreeNoteFlags::kHovered
                                                  : note.flags & ~FreeNoteFlags::kHovered);
    };
    setHover(previous, false);
    setHover(this->mHoveredNote, true);
    this->NotifyNotes(list);
}

template <std::size_t N> void FreePianoRoll<N>::mouseExit(const juce::MouseEvent&)
{
    Emit(mHoveredNoteSignal, "HoveredNote", -1);
}

template <std::size_t N> void FreePianoRoll<N>::PressOnNote(int hovered, bool shift)
{
    FreeNote& note = this->mNotes[static_cast<std::size_t>(hovered)];
    if ((note.flags & FreeNoteFlags::kSelected) != 0)
    {
        if (shift && mMode == kModeShiftOnNote)
        {
            note.flags = static_cast<std::uint8_t>(note.flags & ~FreeNoteFlags::kSelected);
            this->mHoveredNote = -1;
            this->FitRangeToSelection(this->mRange, true);
        }
        return;
    }
    const FreeRange extent{note.start, note.start + note.length};
    if (!shift)
    {
        this->SetCursor(0.0f);
        this->mRange = extent;
    }
    else if (this->mRange.IsEmpty())
        this->mRange = extent;
    this->mNotes[static_cast<std::size_t>(hovered)].flags |= FreeNoteFlags::kSelected;
    this->NotifyRange(this->mRange);
}

template <std::size_t N> void FreePianoRoll<N>::PressOnEmpty(bool shift)
{
    const float d = std::round(this->mDownStep);
    if (!shift)
    {
        this->SetCursor(d);
        return;
    }
    FreeRange& range = this->mRange;
    if (!range.IsEmpty())
    {
        if (std::fabs(d - range.start) < std::fabs(d - range.end))
            range.start = d;
        else
            range.end = d;
    }
    else if (d >= range.start)
        range.end = d;
    else
        range.start = d;
    this->FitRangeToSelection(range, false);
}

template <std::size_t N> void FreePianoRoll<N>::mouseDown(const juce::MouseEvent& event)
{
    this->CommitWorkingCopy();
    UpdateHoverMode(event);
    this->mDownStep = StepAt(event.position.x);
    this->mDownRow = RowAt(event.position.y);
    for (std::size_t i = 0; i < this->mNotes.count; ++i)
        this->mNotes[i].flags = static_cast<std::uint8_t>(
            this->mNotes[i].flags & ~(FreeNoteFlags::kHighlighted | FreeNoteFlags::kHovered));
    const bool shift = event.mods.isShiftDown();
    if (mMode != kModeNone && this->mHoveredNote >= 0)
        PressOnNote(this->mHoveredNote, shift);
    else if (mMode == kModeNone)
        PressOnEmpty(shift);
    this->mWorkingNotes = this->mNotes;
    this->mWorkingRange = this->mRange;
    this->mEditingWorkingCopy = true;
    mMoving = mMode == kModeMove;
    this->NotifyNotes(this->mNotes);
    repaint();
}

template <std::size_t N> void FreePianoRoll<N>::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    this->mFreeMove = event.mods.isAltDown();
    this->mWorkingNotes = this->mNotes;
    const float step = StepAt(event.position.x);
    const float row = RowAt(event.position.y);
    const float dStep = step - this->mDownStep;
    switch (mMode)
    {
    case kModeLeftEdge:
        this->MoveSelectionStart(dStep);
        break;
    case kModeRightEdge:
        this->ResizeSelectionEnd(dStep, true);
        break;
    case kModeMove:
        if (event.mods.isCommandDown())
        {
            FreeNoteList<N>& working = this->mWorkingNotes;
            const std::uint32_t committed = this->mNotes.count;
            for (std::size_t i = 0; i < committed && !working.IsFull(); ++i)
                if ((working[i].flags & FreeNoteFlags::kSelected) != 0)
                {
                    working[working.count++] = working[i];
                    working[i].flags =
                        static_cast<std::uint8_t>(working[i].flags & ~FreeNoteFlags::kSelected);
                }
        }
        this->MoveSelection(dStep, static_cast<int>(row - this->mDownRow));
        break;
    case kModeVelocity:
        this->DragVelocity(event.position.y - event.mouseDownPosition.y, static_cast<float>(getHeight()));
        break;
    default:
    {
        mMode = kModeRubberBand;
        const float x = std::min(step, this->mDownStep);
        const float y = std::min(row, this->mDownRow);
        mBandRect = {x, y, std::fabs(step - this->mDownStep), std::fabs(row - this->mDownRow)};
        this->SelectInRect({mBandRect.getX(), mBandRect.getY(), mBandRect.getWidth(), mBandRect.getHeight()});
        break;
    }
    }
    this->NotifyNotes(this->mWorkingNotes);
    const int hovered = this->mHoveredNote;
    Emit(mHoveredNoteSignal, "HoveredNote",
         hovered >= 0 ? static_cast<int>(this->mWorkingNotes[static_cast<std::size_t>(hovered)].pitch)
                      : static_cast<int>(row) + static_cast<int>(this->mMinNote));
    repaint();
}

template <std::size_t N> bool FreePianoRoll<N>::ReleaseGesture(float dStep, float dRow)
{
    bool committed = false;
    const auto commit = [this, &committed]
    {
        this->mNotes = this->mWorkingNotes;
        this->SweepNotes(0);
        this->WriteData(this->mNotes);
        committed = true;
    };
    switch (mMode)
    {
    case kModeLeftEdge:
    case kModeRightEdge:
        if (dStep != 0.0f)
            commit();
        break;
    case kModeMove:
        // A pointer that strayed less than the snap leaves the notes where
        // they were: committing that "move" would only let the clicked note
        // (or its Ctrl copy) erase the notes it already overlapped.
        if (!(this->mWorkingRange == this->mRange) || static_cast<int>(dRow) != 0)
        {
            commit();
            this->mRange = {std::max(this->mWorkingRange.start, 0.0f),
                            std::min(this->mWorkingRange.end, static_cast<float>(this->mMaxSteps))};
            this->NotifyRange(this->mRange);
        }
        break;
    case kModeRubberBand:
        this->mRange = this->mWorkingRange;
        this->mNotes = this->mWorkingNotes;
        this->WriteData(this->mNotes);
        mMode = kModeNone;
        return true;
    case kModeVelocity:
        if (dRow != 0.0f)
        {
            this->mNotes = this->mWorkingNotes;
            this->WriteData(this->mNotes);
            return true;
        }
        break;
    default:
        break;
    }
    return committed;
}

template <std::size_t N> void FreePianoRoll<N>::mouseUp(const juce::MouseEvent& event)
{
    this->mDragEngaged = false;
    this->mEditingWorkingCopy = false;
    mMoving = false;
    this->mFreeMove = false;
    const float dStep = StepAt(event.position.x) - this->mDownStep;
    const float dRow = RowAt(event.position.y) - this->mDownRow;
    // The followers were shown the working copy while dragging; when it is
    // dropped they go back to the stored notes, or the velocity lane would
    // show it and store it at its next release.
    if (!ReleaseGesture(dStep, dRow))
        this->NotifyNotes(this->mNotes);
    mBandRect = {};
    repaint();
    this->ResetKeyboardNudge();
}

template <std::size_t N> void FreePianoRoll<N>::mouseDoubleClick(const juce::MouseEvent& event)
{
    UpdateHoverMode(event);
    if (this->mHoveredNote < 0)
    {
        this->AddNoteAt(StepAt(event.position.x), RowAt(event.position.y));
        this->SweepNotes(0);
    }
    else
    {
        this->MarkForRemoval(this->mNotes[static_cast<std::size_t>(this->mHoveredNote)]);
        this->SweepNotes(1);
    }
    this->ResetKeyboardNudge();
    this->WriteData(this->mNotes);
    repaint();
}

template <std::size_t N> bool FreePianoRoll<N>::keyPressed(const juce::KeyPress& key)
{
    using NudgeKey = typename FreePianoRollEditing<N>::NudgeKey;
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = key.getKeyCode();
    const bool command = mods.isCommandDown();
    const auto letter = [code](char c) { return code == c || code == c - 'A' + 'a'; };
    const auto deleteSelection = [this]
    {
        this->DeleteSelection();
        this->ResetKeyboardNudge();
        repaint();
        return true;
    };
    if (command && letter('A'))
    {
        this->SelectAll();
        return true;
    }
    if (command && letter('C'))
    {
        this->CopySelection();
        repaint();
        return true;
    }
    if (command && letter('D'))
    {
        this->CommitWorkingCopy();
        this->Duplicate();
        this->ResetKeyboardNudge();
        repaint();
        return true;
    }
    if (command && letter('V'))
    {
        this->PasteClipboard(false);
        this->ResetKeyboardNudge();
        repaint();
        return true;
    }
    if (command && letter('X'))
    {
        this->CopySelection();
        return deleteSelection();
    }
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        return deleteSelection();
    const std::pair<int, NudgeKey> arrows[] = {{juce::KeyPress::upKey, NudgeKey::kUp},
                                               {juce::KeyPress::downKey, NudgeKey::kDown},
                                               {juce::KeyPress::leftKey, NudgeKey::kLeft},
                                               {juce::KeyPress::rightKey, NudgeKey::kRight}};
    for (const auto& [arrow, nudge] : arrows)
        if (code == arrow)
            return this->Nudge(nudge, {mods.isShiftDown(), mods.isAltDown()});
    repaint();
    return false;
}

template <std::size_t N> void FreePianoRoll<N>::ImportMidiFile(const std::string& utf8Path)
{
    FreeNoteList<N> imported;
    const FreeNoteMidiImport::Error error = FreeNoteMidiImport::Read(utf8Path, this->mMaxSteps, imported);
    if (error != FreeNoteMidiImport::Error::kNone)
    {
        ShowImportError(FreeNoteMidiImport::Message(utf8Path, error));
        return;
    }
    mMoving = false;
    this->ApplyImportedNotes(imported);
}

template <std::size_t N> void FreePianoRoll<N>::ShowImportError(const std::string& message)
{
    if (mMessagePopup == nullptr && mRootComponent != nullptr)
        mMessagePopup = dynamic_cast<IMessagePopup*>(mRootComponent->FindChild(kMessagePopupName, true));
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(IMessagePopup::kError);
    mMessagePopup->SetMessage(message);
    mMessagePopup->GetPopupComponent().Show();
}

template <std::size_t N> void FreePianoRoll<N>::PaintBands(juce::Graphics& g)
{
    const int groups = static_cast<int>(this->mMaxSteps) / kStepsPerBand;
    if (groups <= 0)
        return;
    const float groupWidth = static_cast<float>(getWidth()) / static_cast<float>(groups);
    const float rowHeight = RowHeight();
    for (int i = 0; i < groups; ++i)
        for (std::uint32_t j = 0; j < this->mRows; ++j)
        {
            const int pitch = static_cast<int>(this->mMinNote + this->mRows - 1 - j);
            juce::Colour colour = i % 2 == 0 ? mColours.bgDark : mColours.bgLight;
            if (this->mScale != 0 && FreeScale::Contains(this->mScale, pitch))
                colour = colour.interpolatedWith(mColours.notes, kInScaleTint);
            if (DeclarativeUI::IsBlackKeyNote(pitch))
                colour = BlackKeyRowColour(colour);
            g.setColour(colour);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(i) * groupWidth,
                                              static_cast<float>(j) * rowHeight, groupWidth, rowHeight));
        }
}

template <std::size_t N> void FreePianoRoll<N>::PaintGrid(juce::Graphics& g)
{
    g.setColour(mColours.lines);
    const float pxPerStep = PixelsPerStep();
    if (getHeight() > 0)
        for (std::uint32_t i = 0; i < this->mMaxSteps; ++i)
            g.fillRect(static_cast<int>(static_cast<float>(i) * pxPerStep + 0.5f), 0, 1, getHeight());
    if (getWidth() > 0)
        for (std::uint32_t j = 0; j < this->mRows; ++j)
            g.fillRect(0, static_cast<int>(static_cast<float>(j) * RowHeight() + 0.5f), getWidth(), 1);
}

template <std::size_t N> void FreePianoRoll<N>::PaintNotes(juce::Graphics& g)
{
    const FreeNoteList<N>& list = this->ActiveList();
    const float pxPerStep = PixelsPerStep();
    const float rowHeight = RowHeight();
    for (std::size_t i = 0; i < list.count; ++i)
    {
        const FreeNote& note = list[i];
        juce::Colour colour = GetVelocityColour(static_cast<float>(note.velocity) / 127.0f);
        if ((note.flags & FreeNoteFlags::kHighlighted) != 0)
            colour = FreeRollDrawing::ShiftHue(colour, kHighlightHueShift);
        const juce::Rectangle<float> box(
            note.start * pxPerStep,
            (static_cast<float>(this->mMinNote + this->mRows) - static_cast<float>(note.pitch) - 1.0f) *
                rowHeight,
            std::max(note.length, kMinDrawnLength) * pxPerStep, rowHeight);
        g.setColour(colour);
        g.fillRect(box);
        g.setColour((note.flags & FreeNoteFlags::kSelected) != 0 ? mColours.editedNote
                                                                 : juce::Colours::black);
        g.drawRect(box, 1.0f);
    }
}

template <std::size_t N> void FreePianoRoll<N>::PaintBackground(juce::Graphics& g)
{
    const float scale = GetRenderScale();
    const float pxPerStep = PixelsPerStep();
    const float height = static_cast<float>(getHeight());
    PaintBands(g);
    PaintGrid(g);
    const FreeRange shown = mMoving ? this->mWorkingRange : this->mRange;
    if (shown.IsEmpty())
    {
        g.setColour(mColours.cursor);
        g.fillRect(juce::Rectangle<float>(shown.start * pxPerStep - kCursorHalfWidth * scale, 0.0f,
                                          kCursorWidth * scale, height));
    }
    if (this->mEditingWorkingCopy && this->mHoveredNote >= 0)
    {
        const FreeNote& note = this->mWorkingNotes[static_cast<std::size_t>(this->mHoveredNote)];
        const float edge = note.start + (mMode == kModeRightEdge ? note.length : 0.0f);
        const float width = this->mDragEngaged && !this->mFreeMove ? kEdgeMarkerEngaged : kEdgeMarkerFree;
        g.setColour(juce::Colours::black);
        g.fillRect(juce::Rectangle<float>(pxPerStep * edge, 0.0f, width * scale, height));
    }
    PaintNotes(g);
    FreeRollDrawing::PaintTrackEnd(g, static_cast<float>(this->mTrackLength) * pxPerStep, getWidth(),
                                   getHeight(), scale, mColours.trackLength, mColours.inactive);
    if (mRunning)
        FreeRollDrawing::PaintPlaybackLine(g, pxPerStep * mPlayPosition, getHeight(), mColours.playbackLine);
    if (mMode == kModeRubberBand)
    {
        const float rowHeight = RowHeight();
        g.setColour(juce::Colours::white);
        g.drawRect(
            juce::Rectangle<float>(
                mBandRect.getX() * pxPerStep,
                (static_cast<float>(this->mRows) - mBandRect.getY() - mBandRect.getHeight()) * rowHeight,
                mBandRect.getWidth() * pxPerStep, mBandRect.getHeight() * rowHeight),
            kBandOutline);
    }
}

template <std::size_t N> void FreePianoRollListener<N>::SetNotes(const FreeNoteList<N>& list)
{
    if (mRoll != nullptr)
        mRoll->ReceiveNotes(list, this);
}

template <std::size_t N> void FreePianoRollListener<N>::SetRange(FreeRange range)
{
    if (mRoll != nullptr)
        mRoll->ReceiveRange(range, this);
}

template <std::size_t N>
void FreePianoRollListener<N>::AttachToRoll(const DeclarativeUI::SShared* shared, const std::string& rollName)
{
    if (shared == nullptr || mRoll != nullptr)
        return;
    const auto found = shared->GetComponents().find(rollName);
    if (found == shared->GetComponents().end())
        return;
    if (auto* roll = dynamic_cast<FreePianoRoll<N>*>(found->second))
        roll->Attach(*this);
}

template class FreePianoRoll<1024>;
template class FreePianoRollListener<1024>;

} // namespace Quenmar::JuceQuenmarLib
