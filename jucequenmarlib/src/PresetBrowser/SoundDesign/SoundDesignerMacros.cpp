// The macro tools: assignments rebuilt through the running instrument, default names, name case.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetManager.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
const std::string kLoadError = "Error when loading preset ";
const std::string kSaveError = "Error when saving preset ";
constexpr int kMainPart = 0;
constexpr int kPartCount = 3;
} // namespace

void SoundDesignerModeController::RunMacroPass(const std::string& progress, const std::string& done,
                                               const PassBody& body, const std::size_t* notRewritten)
{
    SelectionPass pass;
    pass.mProgress = progress;
    pass.mUnreadableError = NamedError(kLoadError);
    if (RunSelectionPass(pass, body) == PassEnd::kFinished)
        EndRewritePass(notRewritten != nullptr ? *notRewritten : 0, done);
}

SoundDesignerModeController::PassStep SoundDesignerModeController::WriteMacroNames(PresetData& record,
                                                                                   const std::string& path)
{
    // The record writer replaces the file through a temporary one: a failed write keeps the old file.
    if (PresetData::WritePresetFile(path, record))
        return PassStep::kDone;
    SetStatus(eStatusError, kSaveError + record.mId.mName);
    return PassStep::kStop;
}

void SoundDesignerModeController::ResetMacros(std::optional<std::uint64_t> macro)
{
    std::size_t notRewritten = 0;
    RunMacroPass(
        "Reseting Macros", "Reset Macros Done",
        [&](const PresetDataId&, PresetData& record, const std::string& path)
        {
            ResetPresetMacros(record, macro);
            if (!RewritePreset(path, record))
                ++notRewritten;
            return PassStep::kDone;
        },
        &notRewritten);
}

void SoundDesignerModeController::ResetPresetMacros(PresetData& record, std::optional<std::uint64_t> macro)
{
    bool converted = false;
    if (record.mId.mInstrumentId != kMultiHostInstrumentId && macro.has_value())
    {
        record.ConvertPresetToCorvaneSlot(PresetData::kFirstPart, PresetDataId::eMode_Single);
        converted = true;
    }
    const bool twoParts = record.mId.IsTwoPartMulti();
    record.RemoveMacrosParameters(kMainPart, macro);
    if (!(twoParts && macro.has_value()))
        for (int part = 1; part < kPartCount; ++part)
            record.RemoveMacrosParameters(part, macro);
    if (!twoParts && !macro.has_value())
        return;
    if (mPresetManager == nullptr || !mPresetManager->ApplyPresetDataToController(record, false))
    {
        SetStatus(eStatusError, kLoadError + record.mId.mName);
        return;
    }
    if (twoParts)
    {
        for (int part = 1; part < kPartCount; ++part)
            mPresetManager->GenerateMacros(part, macro ? std::optional<int>(static_cast<int>(*macro))
                                                       : std::nullopt);
    }
    else
    {
        for (int part = 0; part < kPartCount; ++part)
            mPresetManager->LoadCurrentMappingSlot(part, macro ? std::optional<int>(static_cast<int>(*macro))
                                                               : std::nullopt);
    }
    // The current preset is the record as it was loaded; only the instrument's
    // values hold the macros just regenerated.
    PresetData state = mPresetManager->CollectCurrentPresetData(kCollectAll);
    if (twoParts && !macro.has_value())
        for (int part = 1; part < kPartCount; ++part)
            state.RemoveMacrosParameters(part);
    if (converted)
        state.ConvertCorvaneSlotToPluginSingle(PresetData::kFirstPart, false);
    record = std::move(state);
}

void SoundDesignerModeController::RenameMacros(std::optional<std::uint64_t> macro)
{
    RunMacroPass("Renaming Macros " + (macro ? std::to_string(*macro + 1) : std::string("All")),
                 "Rename Macros Done",
                 [&](const PresetDataId&, PresetData& record, const std::string& path)
                 {
                     record.SetDefaultMacroNames(macro);
                     return WriteMacroNames(record, path);
                 });
}

void SoundDesignerModeController::ReformatMacroNames()
{
    RunMacroPass("Reformat Macros Name", "Reformat Macros Done",
                 [&](const PresetDataId&, PresetData& record, const std::string& path)
                 {
                     record.NormalizeMacroNames();
                     return WriteMacroNames(record, path);
                 });
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
