#include "widgets/midi/MidiAssignmentCells.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/IParameterController.h"
#include "Midi/IMidiAssignmentManager.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kDigits = "0123456789";

TextBoxSettings ControllerCellSettings()
{
    TextBoxSettings settings;
    settings.editable = true;
    settings.maxLength = MidiAssignementCC::kMaxDigits;
    // Idle, the box shows its own text; the editor only while the number is typed.
    settings.hideEditorIfNotFocused = true;
    return settings;
}

/// The parameter id that the slot holds, -1 for none.
int32_t OccupantOf(const MidiAssignmentInfo& info)
{
    return info.mFound ? info.mParamId : -1;
}

/// The channel cell finds a target slot's holder through the lookup with the cell's fallback flag.
int32_t LookedUpOccupant(const IMidiAssignmentManager& manager, int32_t controller, int32_t channel,
                         bool fallback)
{
    return OccupantOf(manager.GetAssignmentWithFallback(controller, channel, fallback));
}

/// The controller cell reads it as the cells read their own slot.
int32_t ReadOccupant(const IMidiAssignmentManager& manager, int32_t controller, int32_t channel,
                     bool fallback)
{
    return ReadSlotAssignment(manager, controller, channel, fallback).mParamId;
}

} // namespace

MidiSlotAssignment ReadSlotAssignment(const IMidiAssignmentManager& manager, int32_t controller,
                                      int32_t channel, bool fallback)
{
    MidiSlotAssignment slot;
    if (fallback)
    {
        const MidiAssignmentConfig& config = manager.GetCurrentMIDIConfig(true);
        slot.mParamId = config.GetParamId(controller, channel);
        slot.mMin = config.GetMin(controller, channel);
        slot.mMax = config.GetMax(controller, channel);
        return slot;
    }
    const MidiAssignmentInfo info = manager.GetAssignmentWithFallback(controller, channel, false);
    slot.mParamId = OccupantOf(info);
    slot.mMin = info.mMin;
    slot.mMax = info.mMax;
    return slot;
}

void SendSyntheticMouseExit(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent exit(juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, {}, now, 0, false);
    component.mouseExit(exit);
}

// ---- Both cells ---------------------------------------------------------------------------------------

void MidiCellSlotHolder::SetSlot(int32_t controller, int32_t channel)
{
    mSlot.mController = controller;
    mSlot.mChannel = channel;
}

void MidiCellSlotHolder::MoveAssignment(juce::Component& cell, int32_t controller, int32_t channel,
                                        OccupantLookup occupantOf, bool notifyRemovals)
{
    if ((controller == mSlot.mController && channel == mSlot.mChannel) || mSlot.mManager == nullptr ||
        mSlot.mController < 0)
        return;
    IMidiAssignmentManager& manager = *mSlot.mManager;
    const bool fallback = mSlot.mFallback;
    const MidiSlotAssignment moved = ReadSlotAssignment(manager, mSlot.mController, mSlot.mChannel, fallback);
    // A slot without a parameter has nothing to move.
    if (moved.mParamId == -1)
        return;
    const int32_t occupant = occupantOf(manager, controller, channel, fallback);
    const juce::Component::SafePointer<juce::Component> alive(&cell);
    mBusy = true;
    if (occupant != -1 && occupant != moved.mParamId)
        manager.SetMIDICCAssigned(occupant, -1, -1, fallback, notifyRemovals);
    manager.SetMIDICCAssigned(moved.mParamId, -1, -1, fallback, notifyRemovals);
    manager.SetMIDICCAssigned(moved.mParamId, controller, channel, fallback, true);
    manager.SetMinMax(moved.mMin, moved.mMax, controller, channel, fallback);
    // The change may have removed this cell's own row.
    if (alive == nullptr)
        return;
    SetSlot(controller, channel);
    mBusy = false;
}

// ---- Channel -----------------------------------------------------------------------------------------

MidiAssignementChannel::MidiAssignementChannel(const std::string& name, const MidiCellSlot& slot)
    : SmartComponent(name), MidiCellSlotHolder(slot)
{
}

void MidiAssignementChannel::mouseUp(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<MidiAssignementChannel> self(this);
    SmartComponent::mouseUp(event);
    if (self == nullptr || IsDisabled() || mMenuOpen)
        return;
    juce::PopupMenu menu;
    for (int channel = 0; channel < kNbChannels; ++channel)
        menu.addItem(channel + 1, juce::String(channel + 1), true, channel == mSlot.mChannel);
    mMenuOpen = true;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [self](int chosen)
                       {
                           if (self == nullptr)
                               return;
                           self->mMenuOpen = false;
                           if (chosen > 0)
                               self->ChangeChannel(chosen - 1);
                       });
}

void MidiAssignementChannel::ChangeChannel(int32_t channel)
{
    // Quietly freed: only the final assignment is told to the host.
    MoveAssignment(*this, mSlot.mController, channel, LookedUpOccupant, false);
}

// ---- Controller number -----------------------------------------------------------------------------------

MidiAssignementCC::MidiAssignementCC(const std::string& name, const MidiCellSlot& slot)
    : TextBox(name, ControllerCellSettings()), MidiCellSlotHolder(slot)
{
    SetInputRestriction(kMaxDigits, kDigits);
    // The box keeps the background it has while enabled; the text box's own default is opaque black.
    mEnabledBackgroundColour = juce::Colour(kMidiCellBackground);
    SetBackgroundColour(mEnabledBackgroundColour);
    mLastCommitted = std::to_string(slot.mController);
    SetText(mLastCommitted);
}

MidiAssignementCC::~MidiAssignementCC()
{
    // A focused editor that goes away loses its focus on the way: that is no commit.
    mDestroying = true;
    GetEditor().removeListener(this);
}

int32_t MidiAssignementCC::ParseControllerText(const std::string& text)
{
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    if (digits.empty())
        return 0;
    // More digits than a controller number has cannot come through the filter; held all the same.
    const long value = std::stol(digits.substr(0, static_cast<std::size_t>(kMaxDigits + 1)));
    return static_cast<int32_t>(std::clamp<long>(value, 0, kMaxControlChange));
}

void MidiAssignementCC::Commit()
{
    if (mDestroying || !IsEditable())
        return;
    mLastCommitted = GetText();
    ChangeController(ParseControllerText(mLastCommitted));
}

void MidiAssignementCC::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    const juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorReturnKeyPressed(editor);
    if (self != nullptr)
        Commit();
}

void MidiAssignementCC::textEditorFocusLost(juce::TextEditor& editor)
{
    const juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorFocusLost(editor);
    if (self != nullptr)
        Commit();
}

void MidiAssignementCC::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    const juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorEscapeKeyPressed(editor);
    if (self == nullptr)
        return;
    SetText(mLastCommitted);
    GetEditor().setText(juce::String::fromUTF8(mLastCommitted.c_str()), false);
}

void MidiAssignementCC::ChangeController(int32_t controller)
{
    MoveAssignment(*this, controller, mSlot.mChannel, ReadOccupant, true);
}

// ---- Range ends -----------------------------------------------------------------------------------------

MidiMinMaxSlider::MidiMinMaxSlider(const std::string& name, const MidiCellSlot& slot,
                                   const DeclarativeUI::IParameterController* controller, int end)
    : IUncontrolledSlider(name), mSlot(slot), mController(controller), mEnd(end)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    Refresh();
}

void MidiMinMaxSlider::Refresh()
{
    if (mSlot.mManager == nullptr)
        return;
    const MidiSlotAssignment slot =
        ReadSlotAssignment(*mSlot.mManager, mSlot.mController, mSlot.mChannel, mSlot.mFallback);
    mValue = mEnd == kMin ? slot.mMin : mEnd == kMax ? slot.mMax : 0.0f;
    UpdateText();
}

void MidiMinMaxSlider::SetValue(float value)
{
    if (mSlot.mManager == nullptr)
        return;
    const MidiSlotAssignment slot =
        ReadSlotAssignment(*mSlot.mManager, mSlot.mController, mSlot.mChannel, mSlot.mFallback);
    const auto steps = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * kRangeSteps));
    const float stored = static_cast<float>(steps) / kRangeSteps;
    if (mEnd == kMin)
        mSlot.mManager->SetMinMax(stored, slot.mMax, mSlot.mController, mSlot.mChannel, mSlot.mFallback);
    else
        mSlot.mManager->SetMinMax(slot.mMin, stored, mSlot.mController, mSlot.mChannel, mSlot.mFallback);
    mValue = stored;
    UpdateText();
}

std::string MidiMinMaxSlider::MakeValueText() const
{
    if (mController == nullptr)
        return {};
    const MappingTools::RangedPotardMapping* mapping = mController->GetRangedMapping();
    if (mapping == nullptr)
        return mController->WithUnit(SliderValueText::FormatValueAutoPrecision(mValue, -1));
    return mController->WithUnit(SliderValueText::FormatValueAutoPrecision(mapping->NormalizedToValue(mValue),
                                                                           mapping->GetPrecision()));
}

void MidiMinMaxSlider::UpdateText()
{
    SetText(MakeValueText());
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
