// Conversions of the selected presets into host presets and effect variations.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
namespace fs = boost::filesystem;

const std::string kLoadError = "Error when loading preset ";
/// The effect-bus parameters of a host preset begin with this.
const std::string kEffectBusPrefix = "FXBus";
} // namespace

std::string SoundDesignerModeController::FormatConversionCounts(std::size_t created, std::size_t replaced,
                                                                std::size_t total)
{
    const long long left =
        static_cast<long long>(total) - static_cast<long long>(replaced) - static_cast<long long>(created);
    return "(Presets :" + std::to_string(created) + " created, " + std::to_string(replaced) + " replaced, " +
           std::to_string(left) + " left)";
}

void SoundDesignerModeController::ConvertToMulti()
{
    SelectionPass pass;
    pass.mProgress = "Converting to Multi";
    pass.mUnreadableError = NamedError(kLoadError);
    pass.mCancellable = true;
    std::size_t notRewritten = 0;
    const auto step = [&](const PresetDataId&, PresetData& record, const std::string& path)
    {
        if (record.mId.mInstrumentId == kMultiHostInstrumentId)
            return PassStep::kPassed;
        record.ConvertPresetToCorvaneSlot(PresetData::kFirstPart, PresetDataId::eMode_Multi);
        if (!RewritePreset(path, record))
            ++notRewritten;
        return PassStep::kDone;
    };
    if (RunSelectionPass(pass, step) == PassEnd::kFinished)
        EndRewritePass(notRewritten, "Conversion Done");
}

void SoundDesignerModeController::DuplicateFx(const std::string& baseName)
{
    const std::vector<PresetDataId> selection = GetSelectedPresets();
    PresetData base;
    for (const PresetDataId& id : selection)
    {
        if (id.mName != baseName)
            continue;
        PresetData read;
        std::string path;
        if (ReadSelectedPreset(id, read, path))
            base = std::move(read);
    }
    if (base.mId.mName.empty() || base.mId.mPack.empty())
    {
        SetStatus(eStatusError, "Base Preset " + baseName + " not initialized");
        return;
    }
    SetStatus(eStatusProgress, "Duplicate FX from " + baseName);
    SelectionPass pass;
    pass.mUnreadableError = [](const PresetDataId& id, const PresetData&, const std::string&)
    { return kLoadError + id.mName; };
    pass.mPassOver = [&](const PresetDataId& id) { return id.mName == baseName; };
    pass.mCancellable = true;
    std::size_t notRewritten = 0;
    const auto step = [&](const PresetDataId&, PresetData& record, const std::string& path)
    {
        if (record.mId.mInstrumentId != kMultiHostInstrumentId)
        {
            SetStatus(eStatusError, "Preset " + record.mId.mName + " must be an Corvane preset");
            return PassStep::kPassed;
        }
        for (const auto& [name, value] : base.mParams)
            if (name.compare(0, kEffectBusPrefix.size(), kEffectBusPrefix) == 0)
                record.mParams[name] = value;
        if (!RewritePreset(path, record))
            ++notRewritten;
        return PassStep::kDone;
    };
    if (RunPassOver(selection, pass, step) == PassEnd::kFinished)
        EndRewritePass(notRewritten, "Duplicate FX from " + baseName + ": OK");
}

void SoundDesignerModeController::ConvertToVariation(const std::string& variation)
{
    ConvertToVariationOf(kProductInstrumentId, variation);
}

void SoundDesignerModeController::ConvertToVariationOf(std::int32_t productId, const std::string& variation)
{
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    if (variation.empty())
    {
        SetStatus(eStatusError, "Variation is empty.");
        return;
    }
    if (!tables.IsEffect(static_cast<unsigned>(productId)))
    {
        SetStatus(eStatusError, "This instrument is not an FX.");
        return;
    }
    const InstrumentVariation* entry = tables.GetVariation(productId);
    if (entry == nullptr || entry->mListed)
    {
        SetStatus(eStatusError,
                  "This instrument doesn't have variations or they are visible in the browser.");
        return;
    }
    const auto found = std::find(entry->mNames.begin(), entry->mNames.end(), variation);
    if (found == entry->mNames.end())
    {
        SetStatus(eStatusError, "Variation " + variation + " is not a valid variation.");
        return;
    }
    const auto index = static_cast<std::int32_t>(found - entry->mNames.begin());
    const std::size_t count = entry->mNames.size();
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;

    std::size_t created = 0;
    std::size_t replaced = 0;
    std::size_t notWritten = 0;
    std::size_t selected = 0;
    const auto counts = [&] { return FormatConversionCounts(created, replaced, selected); };
    const fs::path root = fs::path(mPresetsRoot) / GetInstrumentName(static_cast<unsigned>(productId), true);
    SelectionPass pass;
    pass.mProgress = "Converting to variation " + variation;
    pass.mUnreadableError = [&](const PresetDataId&, const PresetData&, const std::string& path)
    { return kLoadError + path + ". " + counts(); };
    pass.mCancellable = true;
    const auto step = [&](const PresetDataId&, PresetData& record, const std::string&)
    {
        record.mId.mVariationIdx = index;
        record.mId.mPack = variation;
        record.mParams[entry->mParamName] = value;
        std::string target = record.mId.GetPresetFilePath(root, record.mId.mIsFactory).string();
        boost::system::error_code error;
        // A copy not written counts among those left.
        if (!fs::exists(target, error))
        {
            if (SavePresetLocked(record))
                ++created;
            else
                ++notWritten;
            return PassStep::kDone;
        }
        // The database keeps paths with slashes; the old copy is kept aside until the save is done.
        std::replace(target.begin(), target.end(), '\\', '/');
        if (RewritePreset(target, record))
            ++replaced;
        else
            ++notWritten;
        return PassStep::kDone;
    };
    const PassEnd end = RunSelectionPass(pass, step, &selected);
    if (end == PassEnd::kCancelled)
        SetStatus(eStatusProgress, "Convertion cancelled " + counts());
    else if (end == PassEnd::kFinished)
        EndRewritePass(notWritten, "Convert to Variation" + variation + ": OK " + counts());
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
