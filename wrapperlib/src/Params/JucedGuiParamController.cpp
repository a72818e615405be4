#include "wrapperlib/src/Params/JucedGuiParamController.h"

#include <algorithm>
#include <exception>

#include "log/CLog.h"
#include "math/mapping/IPotardMapping.h"
#include "DeclarativeUI/IViewControlled.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ValueText.h"
#include "wrapperlib/src/Params/IParamManager.h"

namespace Quenmar::WrapperLib
{

namespace
{

/// Decimals of a continuous value's text.
constexpr int kValueTextDecimals = 2;
/// Reserved internal parameter that is on while the hardware shows its filter display.
constexpr uint32_t kReservedFilterDisplay = 12;
/// Size of a float value's byte block.
constexpr int kFloatDataSize = static_cast<int>(sizeof(float));

/// The views carry ids as int: an internal parameter's id (bit 31 set) is a
/// negative int, and only -1 means "no parameter".
ParamId ToParamId(int paramId)
{
    return paramId == -1 ? kInvalidParamId : static_cast<ParamId>(paramId);
}

} // namespace

JucedGuiParamController::JucedGuiParamController(IParamManager& manager, int paramId, IViewOwner* owner,
                                                 IViewControlled* view)
    : GuiParamController(manager, ToParamId(paramId), nullptr), IParameterController(paramId, view),
      mOwner(owner)
{
}

void JucedGuiParamController::Retarget(int paramId, IViewControlled* view)
{
    SetView(view);
    if (paramId == GetParamId())
        return;
    mManager.UnregisterController(mId, this);
    mId = ToParamId(paramId);
    mOrigin = mManager.RegisterController(mId, this);
    SetParamId(paramId);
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
    return Descriptor().mMapping.GetActiveMapping().Map(GetValue());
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
    const ParamDescriptor& descriptor = Descriptor();
    return descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}

std::string JucedGuiParamController::GetValueText() const
{
    const ParamDescriptor& descriptor = Descriptor();
    const int count = GetNbValues();
    if (count > 0)
        return descriptor.GetItemList().mItems[static_cast<std::size_t>(GetDiscreteIndex())];
    std::string text = FormatValueAutoPrecision(GetDisplayValue(), kValueTextDecimals);
    if (!descriptor.mUnit.empty())
        text += " " + descriptor.mUnit;
    return text;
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
    CLog::GetInstance().Log("gui", LogLevel::Info,
                            "Gui change to " + std::to_string(value) + " - update value for parameter " +
                                GetTitle() + " id:" + std::to_string(GetParamId()));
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
