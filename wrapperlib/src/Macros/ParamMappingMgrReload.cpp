// The reload of every slot's mappings after a preset load or a change of the
// controller: which slots are loaded and which becomes current, the
// conversions an older multi preset's main slot needs, the main slot's macros
// made from the parts' when a part was asked for, and the current slot
// written back for the GUI and the browser.

#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/Params/IParamManager.h"

namespace Quenmar::WrapperLib
{

namespace
{
using MappingParamNames::kControllerTab;
/// "MapControllerTab" holds the current slot in thirds.
constexpr float kTabStep = 0.33333334f;
/// The catalogue rows of the multi-instrument host.
constexpr int32_t kHostRows[] = {1, 60};
constexpr uint32_t kParts = 2;
constexpr uint32_t kMainSlot = 0;

bool IsHostRow(int32_t row)
{
    return row == kHostRows[0] || row == kHostRows[1];
}
} // namespace

ParamMappingMgr::ReloadPreset ParamMappingMgr::ReadReloadPreset(uint32_t requestedPart) const
{
    ReloadPreset preset;
    preset.mInput.mRequestedPart = requestedPart;
    if (mPresetManager == nullptr)
    {
        // Without a preset manager the front end's slots say what is loaded.
        for (uint32_t part = 0; part < kParts; ++part)
        {
            const int32_t row = static_cast<int32_t>(mActiveTables[part + 1].mInstrument);
            preset.mPartInstruments[part] = row;
            preset.mInput.mPartFilled[part] = row != 0;
        }
        preset.mInput.mMulti = preset.mInput.mPartFilled[0] || preset.mInput.mPartFilled[1];
        return preset;
    }
    const JuceQuenmarLib::PresetData& current = mPresetManager->GetCurrentPreset();
    preset.mInput.mMulti = IsHostRow(current.GetInstrumentOfChild(0));
    for (uint32_t part = 0; part < kParts; ++part)
    {
        // A part without an entry in the preset's list holds no preset.
        const int32_t row = part < current.mChildren.size() ? current.GetInstrumentOfChild(part + 1) : 0;
        preset.mPartInstruments[part] = row;
        preset.mInput.mPartFilled[part] = row != 0;
    }
    if (preset.mInput.mMulti && !current.mId.mConvertedToMulti)
        preset.mLegacyVersion = current.mId.mInstrumentVersion;
    return preset;
}

void ParamMappingMgr::LoadSlotMappings(uint32_t requestedPart, const std::function<void()>& afterEachSlot)
{
    const PublishScope publish(*this);
    if (!mEnabled || mRestoringState)
        return;
    struct ReloadFlag
    {
        bool& flag;
        explicit ReloadFlag(bool& f) : flag(f) { flag = true; }
        ~ReloadFlag() { flag = false; }
    } reload(mReloadRunning);

    const ReloadPreset preset = ReadReloadPreset(requestedPart);
    const SlotReloadPlan plan = PlanSlotReload(preset.mInput);
    if (plan.mCurrentSlot)
        mCurrentSlot = *plan.mCurrentSlot;
    if (mCurrentSlot > 2)
        mCurrentSlot = kMainSlot;
    // The macros count as the user's own (and are saved with a preset) when a
    // loaded slot kept mappings of its own: the preset's, or a restored state's.
    bool keptMacros = false;
    for (const uint32_t slot : plan.mSlots)
    {
        mLoadingSlot = slot;
        SlotLoadOptions options;
        options.mLoadMacroDefaults = NeedsMacroDefaults(slot);
        options.mLoadHardwareDefaults = NeedsHardwareDefaults(slot);
        if (slot == kMainSlot && preset.mLegacyVersion)
        {
            options.mPresetVersion = preset.mLegacyVersion;
            options.mPartInstruments = preset.mPartInstruments;
        }
        keptMacros = keptMacros || !options.mLoadMacroDefaults;
        LoadCurrentSlot(OriginCode(ChangeOrigin::kPreset), slot, options);
        if (afterEachSlot)
            afterEachSlot();
    }
    if (plan.mGenerateMacros)
        GenerateMacros(static_cast<int>(requestedPart), std::nullopt);

    mLoadingSlot = mCurrentSlot;
    if (plan.mSlots.size() >= 2 && plan.mGenerateMacros)
    {
        // The generated macros changed slot 0's tables: the current slot is read again.
        LoadCurrentSlot(OriginCode(ChangeOrigin::kPreset), mCurrentSlot, SlotLoadOptions{});
    }
    else if (!plan.mPartEmpty && !plan.mSlots.empty())
    {
        mCurrentSlot = plan.mSlots.back();
        mLoadingSlot = mCurrentSlot;
    }
    // A part the front end has not built cannot be edited.
    if (mCurrentSlot != kMainSlot && mActiveTables[mCurrentSlot].mInstrument == 0)
        mCurrentSlot = mLoadingSlot = kMainSlot;
    PublishCurrentSlot();
    mMacrosModified = keptMacros;
    if (mMacroPanelView != nullptr)
        mMacroPanelView->UpdateMacroKnobs();
}

void ParamMappingMgr::PublishCurrentSlot()
{
    const std::optional<ParamId> tab = SlotZeroParam(kControllerTab);
    if (!tab || mHardwareSelectPending)
        return;
    Write(OriginCode(ChangeOrigin::kMapping), *tab, static_cast<float>(mCurrentSlot) * kTabStep);
    // A missing browser must not break a preset load: it is logged.
    if (mPresetManager == nullptr)
    {
        Log().Log("gui", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
        return;
    }
    // Only recorded: the browser shows the part, the reload already switched the mappings to it.
    mPresetManager->RecordCurrentPart(static_cast<int>(mCurrentSlot));
}

void ParamMappingMgr::ConvertLegacyPartMacros(const LegacyMappingFlags& flags,
                                              const std::array<int32_t, 2>& partInstruments)
{
    for (auto& [name, family] : mActiveTables[kMainSlot].mFamilies)
    {
        const int32_t familySlot =
            family.mDestSlot == -1 ? static_cast<int32_t>(kMainSlot) : family.mDestSlot;
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            const int32_t target = GetMappedParamId(family.mMappingParams[entry], familySlot);
            if (target == -1)
                continue;
            const uint32_t part = SlotOfParamId(static_cast<ParamId>(target));
            if (part < 1 || part > kParts)
                continue;
            const std::optional<uint32_t> offset =
                LegacyPartMacroOffset(flags, partInstruments[part - 1], static_cast<ParamId>(target));
            if (!offset)
                continue;
            // A part without "__Macro1" keeps the target it had.
            const std::optional<ParamId> first = SlotParam(part, "__Macro1");
            if (!first)
                continue;
            SetMapping(family.mMappingParams[entry], familySlot, static_cast<int32_t>(*first + *offset), name,
                       entry);
        }
    }
}

} // namespace Quenmar::WrapperLib
