#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"

#include <stdexcept>

#include "wrapperlib/src/Params/UnitText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "log/CLog.h"
#include "math/mapping/IPotardMapping.h"
#include "DeclarativeCore/IViewControlled.h"
#include "Midi/MidiAssignmentNotice.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "math/ValueText.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/IMappingQueries.h"
#include "wrapperlib/src/Params/IParamManager.h"

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::MidiAssignable;

namespace
{

/// Decimals of a continuous value's text.
constexpr int kValueTextDecimals = 2;
/// Reserved internal parameter that is on while the hardware shows its filter display.
constexpr uint32_t kReservedFilterDisplay = 12;
// The host's flags from the descriptor's: the bits from 2048 up, moved down
// by three bits, and the automatable bit unless the parameter only marks no
// edit while it is saved nowhere.
constexpr uint32_t kHostFlagsDivisor = 2048;
constexpr uint32_t kHostFlagsStep = 256;
constexpr uint32_t kHostNotSetModifiedFlag = 8;
constexpr uint32_t kHostSavedFlags = 3;
/// Reserved internal parameters of MIDI learn: the mode ("MIDI Assign"), the
/// parameter selected for learning, and the notice of a changed assignment.
constexpr uint32_t kReservedLearnMode = 2;
constexpr uint32_t kReservedLearnSelection = 3;
constexpr uint32_t kReservedAssignmentNotice = 4;
/// Reserved parameters of the macro mappings and part transfers: mapping mode,
/// the target being assigned, the macro panel's notice of an assigned target
/// (8 bytes: the id, then a flag) and the part-transfer assign mode.
constexpr uint32_t kReservedMapAssignMode = 12;
constexpr uint32_t kReservedMapAssignTarget = 15;
constexpr uint32_t kReservedMacroAssignedNotice = 16;
constexpr uint32_t kReservedTransferAssignMode = 43;
constexpr std::size_t kMacroAssignedNoticeSize = 2 * sizeof(std::int32_t);

/// The notice's bytes as they came; a notice of another length is read as far as it goes.
JuceQuenmarLib::MidiAssignmentNotice DecodeNotice(const std::uint8_t* bytes, std::size_t length)
{
    JuceQuenmarLib::MidiAssignmentNotice::Bytes buffer;
    buffer.fill(0xFF);
    if (bytes != nullptr)
        std::memcpy(buffer.data(), bytes, std::min(length, buffer.size()));
    return JuceQuenmarLib::MidiAssignmentNotice::Decode(buffer);
}

/// Size of a float value's byte block.
constexpr int kFloatDataSize = static_cast<int>(sizeof(float));

/// The views carry ids as int: an internal parameter's id (bit 31 set) is a
/// negative int, and only the views' kNoParam means "no parameter".
ParamId ToParamId(int paramId)
{
    return paramId == JuceQuenmarLib::DeclarativeUI::IViewControlled::kNoParam
               ? kInvalidParamId
               : static_cast<ParamId>(paramId);
}

} // namespace

JucedGuiParamController::JucedGuiParamController(IParamManager& manager, int paramId, IViewOwner* owner,
                                                 IViewControlled* view)
    : GuiParamController(manager, ToParamId(paramId), nullptr), IParameterController(paramId, view),
      mOwner(owner)
{
    WatchLearnParams();
}

JucedGuiParamController::~JucedGuiParamController()
{
    StopWatchingLearnParams();
}

void JucedGuiParamController::Retarget(int paramId, IViewControlled* view)
{
    SetView(view);
    if (paramId == GetParamId())
        return;
    StopWatchingLearnParams();
    mManager.UnregisterController(mId, this);
    mId = ToParamId(paramId);
    mOrigin = mManager.RegisterController(mId, this);
    SetParamId(paramId);
    WatchLearnParams();
}

void JucedGuiParamController::WatchLearnParams()
{
    if (!IsValid())
        return;
    auto watch = [this](std::optional<ParamId> id, ParamId& watched)
    {
        if (!id || *id == mId)
            return;
        mManager.AddParamListener(*id, this, false);
        watched = *id;
    };
    if (IsMidiAssignable())
    {
        watch(mManager.GetReservedInternalParamId(kReservedLearnMode, 0), mLearnModeId);
        watch(mManager.GetReservedInternalParamId(kReservedAssignmentNotice, 0), mAssignmentNoticeId);
    }
    // In macro mapping mode the learn selection names a macro, which lights up
    // the mappable parameters it drives.
    if (IsMidiAssignable() || IsMacroMappable())
        watch(mManager.GetReservedInternalParamId(kReservedLearnSelection, 0), mLearnSelectionId);
    if (IsMacroMappable())
    {
        watch(mManager.GetReservedParamId(kReservedMapAssignMode, 0), mMapModeId);
        watch(mManager.GetReservedParamId(kReservedMapAssignTarget, 0), mMapTargetId);
        watch(mManager.GetReservedParamId(kReservedMacroAssignedNotice, 0), mMacroAssignedId);
    }
    if (IsParamTransferTarget())
        watch(mManager.GetReservedParamId(kReservedTransferAssignMode, 0), mTransferModeId);
}

void JucedGuiParamController::StopWatchingLearnParams()
{
    for (ParamId* watched : {&mLearnModeId, &mLearnSelectionId, &mAssignmentNoticeId, &mMapModeId,
                             &mMapTargetId, &mMacroAssignedId, &mTransferModeId})
    {
        if (*watched != kInvalidParamId)
            mManager.UnregisterController(*watched, this);
        *watched = kInvalidParamId;
    }
}

void JucedGuiParamController::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    // The views repaint: a host thread's change waits for the message thread.
    if (!mNotices.KeepIfOffMessageThread(id, value, origin))
        DeliverNotification(id, value, origin);
}

void JucedGuiParamController::DeliverNotification(ParamId id, const ParamValue& value, int origin)
{
    const bool learnParam =
        id != mId && (id == mLearnModeId || id == mLearnSelectionId || id == mAssignmentNoticeId);
    const bool mappingParam = id != mId && (id == mMapModeId || id == mMapTargetId ||
                                            id == mMacroAssignedId || id == mTransferModeId);
    if (!learnParam && !mappingParam)
    {
        GuiParamController::ParamChangedNotification(id, value, origin);
        return;
    }
    // A notice that stores no value says nothing of the assignment state.
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly))
        return;
    if (learnParam)
        OnLearnParamChanged(id, value);
    else
        OnMappingParamChanged(id, value);
}

bool JucedGuiParamController::DrivesMacro() const
{
    const IMappingQueries* mappings = mManager.GetMappingQueries();
    int32_t target = -1;
    return mappings != nullptr && mappings->GetParamMapping(mId, target) &&
           mappings->IsParamMappedToMacro(mId);
}

void JucedGuiParamController::OnMappingParamChanged(ParamId id, const ParamValue& value)
{
    MidiAssignable* handle = GetMidiAssignable();
    if (handle == nullptr)
        return;
    if (id == mMacroAssignedId)
    {
        OnMacroAssignedNotice(value);
        return;
    }
    if (!value.IsFloat())
        return;
    const float state = value.GetFloat();
    if (id == mTransferModeId)
    {
        if (!handle->IsParamTransferTarget())
            return;
        const IMappingQueries* mappings = mManager.GetMappingQueries();
        handle->SetModeActive(MidiAssignable::Mode::B, state > 0.0f);
        handle->SetBSelected(mappings != nullptr && mappings->GetCurrentTransferTarget() == GetParamId());
    }
    else if (!handle->IsMacroMappable())
    {
        return;
    }
    else if (id == mMapTargetId)
    {
        handle->SetCSelected(static_cast<int>(state) == GetParamId());
    }
    else
    {
        // A control that drives a macro is the macro's source, never its target.
        handle->SetModeActive(MidiAssignable::Mode::C, state > 0.0f && !DrivesMacro());
    }
    handle->RepaintParent();
}

void JucedGuiParamController::OnMacroAssignedNotice(const ParamValue& value)
{
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    if (length != kMacroAssignedNoticeSize)
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                "MacroAssignedParamIdChanged data value size is wrong for param :" +
                                    std::to_string(GetParamId()) + ", is " + std::to_string(length) +
                                    " should be :" + std::to_string(kMacroAssignedNoticeSize));
    // A short notice is read as far as it goes: the id first, then the flag.
    std::int32_t words[2] = {-1, 0};
    if (bytes != nullptr)
        std::memcpy(words, bytes, std::min(length, sizeof(words)));
    MidiAssignable* handle = GetMidiAssignable();
    if (!handle->IsMacroMappable())
        return;
    if (words[0] == GetParamId())
        handle->SetCMarked(words[1] != 0);
    else if (words[0] == -1)
        handle->SetCMarked(false);
    else
        return;
    handle->RepaintParent();
}

void JucedGuiParamController::OnLearnParamChanged(ParamId id, const ParamValue& value)
{
    MidiAssignable* handle = GetMidiAssignable();
    if (handle == nullptr)
        return;
    if (id == mAssignmentNoticeId)
    {
        OnAssignmentNotice(value);
        return;
    }
    if (!value.IsFloat())
        return;
    if (id == mLearnModeId)
    {
        if (!handle->IsAssignable())
            return;
        handle->SetLearnActive(value.GetFloat() > 0.0f);
    }
    else
    {
        if (!handle->IsAssignable() && !handle->IsMacroMappable())
            return;
        handle->SetLearnSelected(IsSelectedForLearning(static_cast<int>(value.GetFloat())));
    }
    handle->RepaintParent();
}

bool JucedGuiParamController::IsMappedToMacroNumber(int number) const
{
    // A mapped control answers for the macro it drives, which notices name by its number.
    const IMappingQueries* mappings = mManager.GetMappingQueries();
    int32_t target = -1;
    int macro = 0;
    return IsMacroMappable() && mappings != nullptr && mappings->GetParamMapping(mId, target) &&
           mappings->GetMacroNumber(mId, macro) && macro == number;
}

bool JucedGuiParamController::IsSelectedForLearning(int selected) const
{
    const std::optional<ParamId> mapMode = mManager.GetReservedParamId(kReservedMapAssignMode, 0);
    const IMappingQueries* mappings = mManager.GetMappingQueries();
    const bool mapModeOn = mapMode && mappings != nullptr && mManager.GetParamFloatValue(*mapMode) > 0.0f;
    if (!mapModeOn)
        return selected == GetAssignableParamId();
    // While controls are mapped to macros the selection names a macro: the
    // parameters that macro drives light up. A parameter a hardware control
    // drives only does so while it is the one being assigned.
    int macro = 0;
    if (!mappings->GetMacroNumber(mId, macro) || macro != selected)
        return false;
    return !mappings->IsParamMappedToHardware(mId) ||
           mappings->GetCurrentMapAssignTarget() == static_cast<int32_t>(mId);
}

void JucedGuiParamController::OnAssignmentNotice(const ParamValue& value)
{
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    if (length != JuceQuenmarLib::MidiAssignmentNotice::kSize)
        CLog::GetInstance().Log(
            "gui", LogLevel::Error,
            "ParamIdMidiAssignmentChanged data value size is wrong for param :" +
                std::to_string(GetParamId()) + ", is " + std::to_string(length) +
                " should be :" + std::to_string(JuceQuenmarLib::MidiAssignmentNotice::kSize));
    const JuceQuenmarLib::MidiAssignmentNotice notice = DecodeNotice(bytes, length);
    if (notice.mParamId != -1 && notice.mParamId != GetParamId() &&
        notice.mParamId != GetAssignableParamId() && !IsMappedToMacroNumber(notice.mParamId))
        return;
    MidiAssignable* handle = GetMidiAssignable();
    if (handle->IsAssignable())
    {
        handle->SetAssignedSlot({notice.mController, notice.mChannel});
        handle->RepaintParent();
    }
    TellView("OnParamValueNotice",
             [this](IViewControlled& view) { view.OnParamValueNotice(GetParamId(), -1.0f); });
}

template <class Function> void JucedGuiParamController::TellView(const char* what, Function function)
{
    if (GetView() == nullptr)
        return;
    try
    {
        function(*GetView());
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                std::string(what) + " failed for parameter id:" +
                                    std::to_string(GetParamId()) + ": " + error.what());
    }
    catch (...)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                std::string(what) +
                                    " failed for parameter id:" + std::to_string(GetParamId()));
    }
}

void JucedGuiParamController::OnParamChanged(const ParamValue&)
{
    TellView("UpdateViewFromModel",
             [this](IViewControlled& view) { view.UpdateViewFromModel(GetParamId()); });
}

void JucedGuiParamController::OnParamChangedKind6(const ParamValue& value)
{
    if (!value.IsFloat())
    {
        OnParamChanged(value);
        return;
    }
    const float notice = value.GetFloat();
    TellView("OnParamValueNotice",
             [this, notice](IViewControlled& view) { view.OnParamValueNotice(GetParamId(), notice); });
}

bool JucedGuiParamController::IsViewMacroController() const
{
    return GetView() != nullptr && GetView()->GetMacroController() == this;
}

void JucedGuiParamController::OnMacroParamChanged(const ParamValue& value)
{
    if (!IsViewMacroController() || !value.IsFloat())
    {
        OnParamChanged(value);
        return;
    }
    const float macroValue = value.GetFloat();
    TellView("SetSelectedValue",
             [macroValue](IViewControlled& view) { view.SetSelectedValue(macroValue, true); });
}

const ParamDescriptor& JucedGuiParamController::Descriptor() const
{
    return mManager.GetDescriptor(mId);
}

float JucedGuiParamController::GetValue() const
{
    return std::max(mManager.GetParamFloatValue(mId), 0.0f);
}

std::pair<const std::uint8_t*, std::size_t> JucedGuiParamController::GetDataValue() const
{
    return mManager.GetParamData(mId);
}

bool JucedGuiParamController::IsValid() const
{
    return mId != kInvalidParamId && !Descriptor().mName.empty();
}

bool JucedGuiParamController::IsDiscrete() const
{
    return Descriptor().mIsDiscrete != 0 || Descriptor().GetItemList().Size() != 0;
}

int JucedGuiParamController::GetNbValues() const
{
    return static_cast<int>(Descriptor().GetItemList().Size());
}

float JucedGuiParamController::GetDisplayValue() const
{
    if (IsDiscrete())
        return static_cast<float>(GetDiscreteIndex());
    // The whole ranged mapping: reversed when it says so, then shaped and scaled to its range.
    return Descriptor().mMapping.NormalizedToValue(GetValue());
}

float JucedGuiParamController::GetDefaultValue() const
{
    return Descriptor().GetDefaultFloat();
}

const std::string& JucedGuiParamController::GetName() const
{
    return Descriptor().mName;
}

const std::string& JucedGuiParamController::GetTitle() const
{
    // The parameter's own title: a renamed macro or a mapped control shows its current name in the
    // tooltips and cable menus, as the host does.
    try
    {
        const std::string& title = mManager.GetParamInterface(mId).GetTitle();
        if (!title.empty())
            return title;
    }
    catch (const std::out_of_range&)
    {
        // A parameter the manager does not hold (yet) shows its described name.
    }
    const ParamDescriptor& descriptor = Descriptor();
    return descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}

std::string JucedGuiParamController::GetValueText() const
{
    const ParamDescriptor& descriptor = Descriptor();
    if (GetNbValues() > 0)
    {
        std::string text = descriptor.GetItemList().mItems[static_cast<std::size_t>(GetDiscreteIndex())];
        if (!descriptor.mUnit.empty())
            text += " " + descriptor.mUnit;
        return text;
    }
    // An action's controller has no view to show a number.
    if (GetView() == nullptr)
        return {};
    std::string number = GetView()->GetParamNumberText(GetParamId());
    if (number.empty())
        number = FormatValueAutoPrecision(GetDisplayValue(), kValueTextDecimals);
    return ApplyUnit(number, descriptor.mUnit);
}

bool JucedGuiParamController::HasName() const
{
    return !Descriptor().mName.empty();
}

std::string JucedGuiParamController::GetNameCopy() const
{
    return Descriptor().mName;
}

int JucedGuiParamController::GetFlagsForHost() const
{
    const uint32_t flags = Descriptor().mFlags;
    const bool automatable = (flags & kHostNotSetModifiedFlag) == 0 || (flags & kHostSavedFlags) != 0;
    return static_cast<int>((flags / kHostFlagsDivisor) * kHostFlagsStep) + (automatable ? 1 : 0);
}

bool JucedGuiParamController::IsAssignModeOn() const
{
    const auto on = [this](std::optional<ParamId> id)
    { return id && mManager.GetParamFloatValue(*id) > 0.0f; };
    return on(mManager.GetReservedInternalParamId(kReservedLearnMode, 0)) ||
           on(mManager.GetReservedParamId(kReservedMapAssignMode, 0));
}

bool JucedGuiParamController::NotifyClick(bool rightButton, bool /*second*/)
{
    // A left click in MIDI learn or macro mapping picks the control for the assignment.
    if (rightButton || !IsAssignModeOn())
        return false;
    return SelectForAssignment(false, false);
}

bool JucedGuiParamController::IsCurrentSelection() const
{
    if (!IsAssignModeOn())
        return false;
    const std::optional<ParamId> selection = mManager.GetReservedInternalParamId(kReservedLearnSelection, 0);
    return selection && static_cast<int>(mManager.GetParamFloatValue(*selection)) == GetAssignableParamId();
}

const std::string& JucedGuiParamController::GetDescription() const
{
    return Descriptor().mTextDesc;
}

const std::vector<std::string>& JucedGuiParamController::GetTextArray() const
{
    return Descriptor().GetItemList().mItems;
}

const MappingTools::IPotardMapping* JucedGuiParamController::GetMapping() const
{
    return &Descriptor().mMapping.GetActiveMapping();
}

const MappingTools::RangedPotardMapping* JucedGuiParamController::GetRangedMapping() const
{
    return &Descriptor().mMapping;
}

std::string JucedGuiParamController::GetUnit() const
{
    return Descriptor().mUnit;
}

std::string JucedGuiParamController::WithUnit(const std::string& numberText) const
{
    return ApplyUnit(numberText, GetUnit());
}

std::string JucedGuiParamController::GetPrefix() const
{
    return Descriptor().mMidiPrefixName;
}

bool JucedGuiParamController::IsData() const
{
    return !Descriptor().mDefaultValue.IsFloat();
}

bool JucedGuiParamController::IsWritable() const
{
    return (Descriptor().mVstFlags & (VstFlags::kReadOnly | VstFlags::kMeterValue)) == 0;
}

bool JucedGuiParamController::IsLoadInProgress() const
{
    const FrontEndState state = mManager.GetFrontEndState();
    return state.applyingPreset || state.restoringState || state.buildingUserInterface;
}

bool JucedGuiParamController::IsApplyingState() const
{
    return mManager.GetFrontEndState().restoringState;
}

bool JucedGuiParamController::IsLoadingPreset() const
{
    return mManager.GetFrontEndState().applyingPreset;
}

bool JucedGuiParamController::IsAudioSamplePath() const
{
    return IsData() && Descriptor().HasFlag(ParamFlags::kAudioSamplePath);
}

int JucedGuiParamController::GetDataSize() const
{
    if (!IsData())
        return kFloatDataSize;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    Descriptor().mDefaultValue.GetData(bytes, length);
    return static_cast<int>(length);
}

bool JucedGuiParamController::BeginEdit()
{
    mManager.BeginEdit(mOrigin, mId);
    return true;
}

bool JucedGuiParamController::EndEdit()
{
    mManager.EndEdit(mOrigin, mId);
    return true;
}

bool JucedGuiParamController::SelectForAssignment(bool release, bool notify)
{
    const IParameterController* macro = GetView() != nullptr ? GetView()->GetMacroController() : nullptr;
    if (macro != nullptr)
    {
        // While the hardware shows its filter display, a widget driven by a
        // macro does not take the MIDI-learn selection.
        const auto filterDisplay = mManager.GetReservedInternalParamId(kReservedFilterDisplay, 0);
        if (filterDisplay && mManager.GetParamFloatValue(*filterDisplay) > 0.0f)
            return false;
    }
    const int target = macro != nullptr ? macro->GetParamId() : GetParamId();
    mManager.SetLastSelectedParameterId(target, release, notify, mOwner);
    return true;
}

bool JucedGuiParamController::IsMidiAssignable() const
{
    return Descriptor().HasFlag(ParamFlags::kMidiAssignable);
}

bool JucedGuiParamController::IsRealTimeMidi() const
{
    return Descriptor().HasFlag(ParamFlags::kRealTimeMidi);
}

bool JucedGuiParamController::IsParamTransferTarget() const
{
    return Descriptor().HasFlag(ParamFlags::kParamTransferTarget);
}

bool JucedGuiParamController::IsMacroMappable() const
{
    return (Descriptor().mMappingFlags & MappingFlags::kMappable) != 0;
}

void JucedGuiParamController::SetValue(float value, bool refresh)
{
    // A drag sends many steps: the line is made only when the log wants it. It names the parameter
    // as described, so a renamed macro still reads under its own name.
    if (CLog::GetInstance().IsEnabled("gui", LogLevel::Info))
        CLog::GetInstance().Log("gui", LogLevel::Info, "Gui change to ", value,
                                " - update value for parameter ", GetName(), " id:", GetParamId());
    mManager.SetParamValue(mOrigin, mId, ParamValue(value));
    if (refresh)
        TellView("UpdateViewFromModel",
                 [this](IViewControlled& view) { view.UpdateViewFromModel(GetParamId()); });
}

void JucedGuiParamController::SetDataValue(const std::vector<std::uint8_t>& block, bool refresh)
{
    mManager.SetParamValue(mOrigin, mId, ParamValue(block.data(), block.size()));
    if (refresh)
        TellView("UpdateViewFromModel",
                 [this](IViewControlled& view) { view.UpdateViewFromModel(GetParamId()); });
}

} // namespace Quenmar::WrapperLib
