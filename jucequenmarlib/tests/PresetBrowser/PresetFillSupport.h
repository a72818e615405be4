#pragma once

// A small filler of the preset database, as the start-up population does it:
// the update lock, the catalogue rows in one statement per table, then the
// presets in transactions cut every kCutSize records, with the lock's
// heartbeat at each cut. The tests and the benchmark share it.

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "PresetBrowser/ScopedTransaction.h"

#include <boost/filesystem.hpp>

#include <functional>
#include <string>
#include <vector>

namespace PresetDatabaseTest
{

using namespace Quenmar::JuceQuenmarLib;

inline constexpr std::size_t kCutSize = 33;

struct GeneratedPreset
{
    PresetDataId mId;
    std::string mPath;
};

/// `count` presets of this instrument under root/Tarvex3/Factory/<bank>/<name>,
/// their metadata drawn in turn from the taxonomy tables. With `writeFiles`
/// each is written as a preset file.
inline std::vector<GeneratedPreset> MakePresetTree(const std::string& root, std::size_t count,
                                                   bool writeFiles)
{
    static const char* const kBanks[] = {"Factory", "Patch Cable Stories", "Voltage Garden",
                                         "Sequencer Tales"};
    static const char* const kDesigners[] = {"Tarvex Sound Team", "Orvine Kessal", "Pell Ashwyne"};
    static const char* const kWords[] = {"Amber", "Basalt", "Cobalt", "Drift",
                                         "Ember", "Flux",   "Glass",  "Harbour"};
    const auto& types = PresetTaxonomy::InstrumentTypeSubtypes();
    const auto& styles = PresetTaxonomy::InstrumentCharacteristics().at("Styles");
    const auto& genres = PresetTaxonomy::InstrumentCharacteristics().at("Genres");
    std::vector<GeneratedPreset> presets;
    presets.reserve(count);
    auto type = types.begin();
    for (std::size_t i = 0; i < count; ++i, ++type)
    {
        while (type == types.end() || type->second.empty())
        {
            type = type == types.end() ? types.begin() : std::next(type);
        }
        PresetDataId id;
        id.mPack = kBanks[i % std::size(kBanks)];
        id.mName = std::string(kWords[i % std::size(kWords)]) + " " + kWords[(i / 8) % std::size(kWords)] +
                   " " + std::to_string(i);
        id.mInstrumentId = kProductInstrumentId;
        id.mInstrumentVersion = "3.0.0";
        id.mSoundDesigner = kDesigners[i % std::size(kDesigners)];
        id.mType = type->first;
        id.mSubtype = type->second[i % type->second.size()];
        id.mIsFactory = true;
        id.mComment = "Generated preset number " + std::to_string(i) + " for the measurements.";
        id.mCharacteristics = {{"Styles", {styles[i % styles.size()], styles[(i + 7) % styles.size()]}},
                               {"Genres", {genres[i % genres.size()]}}};
        id.mMetadata = {{"seed", std::to_string(i)}};
        id.mProductIds = {static_cast<std::int32_t>(i % 5)};
        const boost::filesystem::path path = boost::filesystem::path(root) /
                                             GetInstrumentName(kProductInstrumentId, true) / "Factory" /
                                             id.mPack / id.mName;
        if (writeFiles)
        {
            boost::filesystem::create_directories(path.parent_path());
            PresetData preset;
            preset.mId = id;
            PresetData::WritePresetFile(path, preset);
        }
        presets.push_back({id, path.string()});
    }
    return presets;
}

/// Fills the model's database; false when the update lock is held by a
/// live filler or was lost on the way. `afterCut` is told the number of
/// presets committed so far.
inline bool FillDatabase(PresetBrowserModel& model, const std::vector<GeneratedPreset>& presets,
                         const std::string& owner, const std::function<void(std::size_t)>& afterCut = {})
{
    if (!model.TryTakeUpdateLock(owner))
    {
        return false;
    }
    {
        std::set<std::string> types;
        std::map<std::string, std::string> subtypes;
        std::set<std::string> designers;
        std::set<std::pair<std::string, bool>> packs;
        std::map<std::string, std::set<std::string>> characteristics;
        for (const GeneratedPreset& preset : presets)
        {
            types.insert(preset.mId.mType);
            subtypes[preset.mId.mSubtype] = preset.mId.mType;
            designers.insert(preset.mId.mSoundDesigner);
            packs.insert({preset.mId.mPack, preset.mId.mIsFactory});
            for (const auto& [group, names] : preset.mId.mCharacteristics)
            {
                characteristics[group].insert(names.begin(), names.end());
            }
        }
        std::map<std::string, std::vector<std::string>> characteristicLists;
        for (const auto& [group, names] : characteristics)
        {
            characteristicLists[group].assign(names.begin(), names.end());
        }
        ScopedTransaction transaction(model.GetDatabase());
        model.AddInstrumentSet({static_cast<unsigned>(kProductInstrumentId)});
        model.AddTypes(types);
        model.AddSubtypes(subtypes);
        model.AddSoundDesigners(designers);
        model.AddPacks(packs);
        model.AddCharacteristics(characteristicLists);
        if (!transaction.Commit())
        {
            model.ReleaseUpdateLock(owner);
            return false;
        }
    }
    CharacteristicKeys keys;
    model.LoadCharacteristicKeys(keys);
    bool ok = true;
    {
        ScopedTransaction transaction(model.GetDatabase());
        std::size_t written = 0;
        for (const GeneratedPreset& preset : presets)
        {
            const std::int64_t key = model.AddOrUpdatePreset(preset.mId, preset.mPath, preset.mId.mSaveTime);
            model.LinkPresetToCharacteristics(preset.mId.mCharacteristics, key, keys);
            if (++written % kCutSize == 0)
            {
                ok = model.RefreshUpdateLock(owner);
                if (!ok)
                {
                    break;
                }
                transaction.CommitAndBegin();
                if (afterCut)
                {
                    afterCut(written);
                }
            }
        }
        ok = ok && transaction.Commit();
    }
    model.ReleaseUpdateLock(owner);
    return ok;
}

} // namespace PresetDatabaseTest
