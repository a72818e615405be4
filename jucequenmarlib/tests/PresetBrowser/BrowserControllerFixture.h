#pragma once

// The browser controller's test fixture: a temporary presets folder holding a
// small table of preset files, filled synchronously into a fresh database.
#include "PresetDatabaseTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace PresetDatabaseTest
{

/// One preset file of the fixture.
struct FixturePreset
{
    std::string mBank;
    std::string mName;
    std::string mType;
    std::string mSubtype;
    std::string mDesigner;
    bool mFactory;
    std::vector<std::string> mStyles;
    std::string mComment;
};

inline const std::vector<FixturePreset> kPresets = {
    {"Voltage Garden", "Amber Bass", "Bass", "Synth Bass", "Orvine Kessal", true, {"Dark", "Warm"}, ""},
    {"Voltage Garden", "Basalt Pad", "Pad", "Warm Pad", "Orvine Kessal", true, {"Warm"}, "slow swell"},
    {"Voltage Garden", "Cobalt Lead", "Lead", "Mono Lead", "Pell Ashwyne", true, {"Dark"}, ""},
    {"Patch Stories", "Drift Bass", "Bass", "Synth Bass", "Pell Ashwyne", true, {"Warm"}, "bass with a tail"},
    {"My Bank", "Ember Keys", "Keys", "Other", "Me", false, {}, ""},
    {"My Bank", "Flux's Pad", "Pad", "Warm Pad", "Me", false, {"Dark", "Warm"}, ""},
};

/// Writes the preset file of the entry under the presets folder `root`.
inline boost::filesystem::path WriteFixturePreset(const boost::filesystem::path& root,
                                                  const FixturePreset& entry)
{
    PresetData preset;
    PresetDataId& id = preset.mId;
    id.mName = entry.mName;
    id.mPack = entry.mBank;
    id.mType = entry.mType;
    id.mSubtype = entry.mSubtype;
    id.mSoundDesigner = entry.mDesigner;
    id.mIsFactory = entry.mFactory;
    id.mInstrumentId = kProductInstrumentId;
    id.mComment = entry.mComment;
    if (!entry.mStyles.empty())
        id.mCharacteristics["Styles"] = entry.mStyles;
    preset.mParams["Filter_Cutoff"] = 0.5f;
    const boost::filesystem::path path =
        root / "Tarvex3" / (entry.mFactory ? "Factory" : "User") / entry.mBank / entry.mName;
    boost::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
    return path;
}

class BrowserControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const FixturePreset& entry : kPresets)
            WritePreset(entry);
        // The synchronous start-up population scans the presets folder and sets up the filters.
        mController.Init(false);
        mController.ActivateList();
        mManager.SetPresetDatabase(&mController);
        mController.SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.push_back(request);
                return true;
            });
    }

    boost::filesystem::path Root() const { return mController.GetModel().GetPresetsFolder(); }
    boost::filesystem::path FileOf(const std::string& bank, const std::string& name, bool factory) const
    {
        return Root() / "Tarvex3" / (factory ? "Factory" : "User") / bank / name;
    }

    boost::filesystem::path WritePreset(const FixturePreset& entry)
    {
        return WriteFixturePreset(Root(), entry);
    }

    bool Scan()
    {
        PresetPathsAndStamps stamps;
        mController.FillPathsAndStamps(stamps, PresetBrowserController::kAllInstruments);
        return mController.processPresetsFiles((Root() / "Tarvex3").generic_string(), true, stamps, "",
                                               false);
    }

    std::vector<std::string> ListedNames()
    {
        mController.RefreshPresetList(true, true);
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController.GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        std::sort(names.begin(), names.end());
        return names;
    }

    int RowOf(const std::string& name)
    {
        const auto& rows = mController.GetModel().GetResultRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].mId.mName == name)
                return static_cast<int>(i);
        return -1;
    }

    std::string KeyOf(const std::string& name)
    {
        return std::to_string(mController.GetModel().GetDatabase().QueryInt(
            SqlStatement{"SELECT key_id FROM Preset_Id WHERE name = ?", {name}}));
    }

    int Count(const std::string& sql) { return mController.GetModel().GetDatabase().QueryInt(sql); }

    TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    std::vector<PresetLoadRequest> mRequests;
};

} // namespace PresetDatabaseTest
