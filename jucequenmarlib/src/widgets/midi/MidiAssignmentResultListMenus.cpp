// The menus of the MIDI assignment list: a row's context menu and the
// chooser of learnable parameters. Both are asynchronous: what they act on
// is looked up again when they close, since the model's notifications may
// have rebuilt or erased rows in between.

#include "widgets/midi/MidiAssignmentResultList.h"

#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiLog.h"
#include "error/CException.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

void MidiAssignmentResultList::OpenContextMenu(int row, juce::Point<int> mouse)
{
    const MidiAssignmentRow& record = Rows()[static_cast<std::size_t>(row)];
    const bool hasSlot = record.mCC != -1 && record.mChannel != -1;
    const bool relative =
        record.mCC != -1 &&
        mManager->GetCurrentMIDIConfig(mControllerEditMode).IsRelative(record.mCC, record.mChannel);
    juce::PopupMenu menu;
    menu.addItem(kAbsoluteItem, "Absolute", true, !relative);
    menu.addItem(kRelativeItem, "Relative", true, relative);
    menu.addItem(kDeleteItem, "Delete", !mControllerEditMode, false);
    if (mSelectedRows.size() == 1 && hasSlot)
        menu.addItem(kChangeParameterItem, "Change Parameter");
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withMinimumWidth(kContextMenuMinWidth);
    if (record.mMinSlider != nullptr)
        options = options.withTargetComponent(record.mMinSlider.get());
    else
        options = options.withTargetScreenArea(juce::Rectangle<int>(localPointToGlobal(mouse), {0, 0}));
    const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    const uint32_t paramId = record.mParamId;
    menu.showMenuAsync(options,
                       [self, paramId](int item)
                       {
                           if (self == nullptr || item == 0)
                               return;
                           self->HandleContextMenu(item, self->FindRowOfParam(static_cast<int32_t>(paramId)));
                       });
}

void MidiAssignmentResultList::HandleContextMenu(int item, int row)
{
    switch (item)
    {
    case kAbsoluteItem:
    case kRelativeItem:
    {
        QUENMAR_LOG("gui", LogLevel::Info, "Right-Click - Set Absolute/Relative");
        std::vector<std::pair<int32_t, int32_t>> slots;
        for (const int index : mSelectedRows)
            if (index >= 0 && static_cast<std::size_t>(index) < Rows().size())
                slots.emplace_back(Rows()[static_cast<std::size_t>(index)].mCC,
                                   Rows()[static_cast<std::size_t>(index)].mChannel);
        for (const auto& [cc, channel] : slots)
            if (cc != -1)
                mManager->SetRelative(item == kRelativeItem, cc, channel, mControllerEditMode);
        break;
    }
    case kDeleteItem:
        DeleteSelectedRows();
        break;
    case kChangeParameterItem:
    {
        if (row < 0)
            return;
        const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
        const auto former = static_cast<int32_t>(Rows()[static_cast<std::size_t>(row)].mParamId);
        OpenParameterChooser(
            [self, former](int32_t chosen)
            {
                if (self == nullptr || chosen == -1)
                    return;
                self->ChangeParameterOfRow(self->FindRowOfParam(former), chosen);
            });
        break;
    }
    default:
        break;
    }
}

void MidiAssignmentResultList::ChangeParameterOfRow(int row, int32_t parameter)
{
    if (row < 0 || static_cast<std::size_t>(row) >= Rows().size())
        return;
    const MidiAssignmentRow& record = Rows()[static_cast<std::size_t>(row)];
    const auto former = static_cast<int32_t>(record.mParamId);
    const int32_t cc = record.mCC;
    const int32_t channel = record.mChannel;
    if (cc == -1 || former == parameter)
        return;
    const int other = FindRowOfParam(parameter);
    if (other >= 0 && other != row)
    {
        mManager->SetMIDICCAssigned(parameter, -1, channel, mControllerEditMode, false);
        EraseRow(static_cast<std::size_t>(other));
    }
    else
        Rows()[static_cast<std::size_t>(row)].mParamId = static_cast<uint32_t>(parameter);
    mManager->SetMIDICCAssigned(former, -1, channel, mControllerEditMode, false);
    mManager->SetMIDICCAssigned(parameter, cc, channel, mControllerEditMode, false);
    LayoutChildren();
}

std::vector<std::pair<int, std::string>> MidiAssignmentResultList::GetLearnableParameters() const
{
    std::vector<std::pair<int, std::string>> items;
    if (mPresetManager == nullptr || mGenerator == nullptr)
        return items;
    std::vector<IPresetParamWrapper::ParamId> ids;
    try
    {
        ids = mPresetManager->GetParamIds(0);
    }
    catch (const CException& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, QUENMAR_HERE,
                    "No parameter list for MIDI assignment: ", error.what());
        return items;
    }
    for (const IPresetParamWrapper::ParamId id : ids)
    {
        const auto controller = mGenerator->CreateParamController(static_cast<int>(id), nullptr, nullptr);
        if (controller != nullptr && controller->IsMidiAssignable())
            items.emplace_back(static_cast<int>(id), controller->GetPrefix() + controller->GetTitle());
    }
    return items;
}

void MidiAssignmentResultList::OpenParameterChooser(std::function<void(int32_t)> chosen)
{
    const std::vector<std::pair<int, std::string>> items = GetLearnableParameters();
    juce::PopupMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, juce::String::fromUTF8(items[i].second.c_str()));
    std::vector<int> ids;
    for (const auto& item : items)
        ids.push_back(item.first);
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                       [ids = std::move(ids), chosen = std::move(chosen)](int result)
                       {
                           if (result >= 1 && static_cast<std::size_t>(result) <= ids.size())
                               chosen(ids[static_cast<std::size_t>(result) - 1]);
                       });
}

} // namespace Quenmar::JuceQuenmarLib
