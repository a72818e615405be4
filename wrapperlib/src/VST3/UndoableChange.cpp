#include "wrapperlib/src/VST3/UndoableChange.h"
#include "stlutils/NumberText.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "Preset/PresetManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Quenmar::WrapperLib
{

namespace
{
/// The text of a value as the history shows it.
std::string ValueText(const IUndoParameters& params, ParamId id, const ParamDescriptor& descriptor,
                      const ParamValue& value)
{
    const float number = value.IsFloat() ? value.GetFloat() : 0.0f;
    const size_t count = descriptor.GetItemList().Size();
    if (count > 0)
    {
        const auto index = static_cast<long long>(static_cast<double>(count) * number);
        const size_t clamped =
            static_cast<size_t>(std::clamp<long long>(index, 0, static_cast<long long>(count) - 1));
        return descriptor.GetItemList().mItems[clamped];
    }
    if (IsInternalParamId(id))
    {
        std::string printed = FormatFixed(static_cast<double>(number), kFixedDecimals);
        printed.resize(printed.size() >= 3 ? printed.size() - 3 : 0);
        return printed;
    }
    const VstParam* parameter = params.FindLiveVstParam(id);
    if (parameter == nullptr)
        return {};
    Steinberg::Vst::String128 wide = {};
    const_cast<VstParam*>(parameter)->toString(static_cast<double>(number), wide);
    std::string text = SdkTextToUtf8(wide);
    if (!parameter->GetUnits().empty())
        text += " " + parameter->GetUnits();
    return text;
}
} // namespace

// ---- ParameterUndoableChange ----------------------------------------------------------------------

ParameterUndoableChange::ParameterUndoableChange(
    ParamId id, ParamValue oldValue, ParamValue newValue, IUndoParameters& params,
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& presetManager)
    : mId(id), mOldValue(std::move(oldValue)), mNewValue(std::move(newValue)), mParams(params),
      mPresetManager(presetManager)
{
}

void ParameterUndoableChange::UpdateName()
{
    UpdateName(mParams.GetDescriptor(mId));
}

void ParameterUndoableChange::UpdateName(const ParamDescriptor& descriptor)
{
    std::string title;
    if (const BaseParameter* parameter = mParams.FindParamInterface(mId))
        title = parameter->GetTitle();
    if (!mOldValue.IsFloat())
    {
        SetName(title + " modified");
        return;
    }
    SetName(title + " : " + ValueText(mParams, mId, descriptor, mOldValue) + " > " +
            ValueText(mParams, mId, descriptor, mNewValue));
}

bool ParameterUndoableChange::TryMerge(const UndoableChange& later)
{
    const auto* other = dynamic_cast<const ParameterUndoableChange*>(&later);
    if (other == nullptr || other->mId != mId)
        return false;
    mNewValue = other->mNewValue;
    UpdateName();
    return true;
}

bool ParameterUndoableChange::Replay(const ParamValue& value)
{
    mParams.BeginEdit(OriginCode(ChangeOrigin::kProgram), mId);
    mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), mId, value);
    mParams.EndEdit(OriginCode(ChangeOrigin::kProgram), mId);
    // A parameter the preset's mark ignores (a controller wheel, a display
    // switch) leaves the mark alone when undone, as its edit did.
    JuceQuenmarLib::PresetManager* manager = mPresetManager.get();
    if (manager != nullptr && mParams.GetDescriptor(mId).CanMarkPresetModified())
        manager->MarkCurrentPresetModified();
    return true;
}

bool ParameterUndoableChange::Redo()
{
    return Replay(mNewValue);
}

bool ParameterUndoableChange::Undo()
{
    return Replay(mOldValue);
}

// ---- PresetUndoableChange ------------------------------------------------------------------------------

PresetUndoableChange::PresetUndoableChange(JuceQuenmarLib::PresetManager& manager,
                                           JuceQuenmarLib::PresetData before,
                                           JuceQuenmarLib::PresetData after, bool beforeModified, int part)
    : mManager(manager), mBefore(std::move(before)), mAfter(std::move(after)),
      mBeforeModified(beforeModified), mPart(part)
{
    if (mPart != 0)
    {
        const size_t index = static_cast<size_t>(mPart - 1);
        const std::string name =
            mPart > 0 && index < mAfter.mChildren.size() ? mAfter.mChildren[index].mName : "";
        SetName("Preset Load (Part " + std::to_string(mPart) + ") : " + name);
    }
    else
    {
        SetName("Preset Load : " + mAfter.mId.mName);
    }
}

bool PresetUndoableChange::Load(JuceQuenmarLib::PresetData& preset)
{
    JuceQuenmarLib::PresetBrowserController& browser = mManager.RequirePresetBrowserController();
    std::string path;
    if (!mManager.WriteTemporaryPresetFile(path, preset))
    {
        Log().Log("preset", LogLevel::Error, "Undo: could not write the temporary preset of ",
                  preset.mId.mName);
        return true;
    }
    browser.LoadPresetFromPath(0, 0, path, 3, true);
    // Only this load's own file and folder go: the load has read it by now,
    // and the files of other instances stay.
    std::error_code error;
    const std::filesystem::path own = std::filesystem::path(path).parent_path().parent_path();
    std::filesystem::remove(path, error);
    std::filesystem::remove_all(own, error);
    return true;
}

bool PresetUndoableChange::Redo()
{
    return Load(mAfter);
}

bool PresetUndoableChange::Undo()
{
    Load(mBefore);
    if (mBeforeModified)
        mManager.MarkCurrentPresetModified();
    return true;
}

// ---- LambdaUndoableChange -------------------------------------------------------------------------------

LambdaUndoableChange::LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo,
                                           const std::string& name)
    : mRedo(std::move(redo)), mUndo(std::move(undo))
{
    SetName(name);
}

} // namespace Quenmar::WrapperLib
