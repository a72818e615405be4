#include "Samples/AudioSample.h"
#include "Samples/PresetSampleAdapter.h"
#include "Samples/SndfileWrapper.h"

#include "PresetTestSupport.h"
#include "SampleTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace PresetTest;
using namespace SampleTest;
namespace fs = boost::filesystem;

PresetData SamplePreset(const std::string& pack, const std::string& samplePath, bool factory = false)
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mId.mPack = pack;
    preset.mId.mName = "Hit";
    preset.mId.mIsFactory = factory;
    AudioSample sample(samplePath, 0);
    preset.mData["Sample1"] = AudioSample::Serialize(sample);
    return preset;
}

AudioSample RecordOf(const PresetData& preset)
{
    return AudioSample::Deserialize(preset.mData.at("Sample1"));
}

SampleExportInfo Info(const fs::path& samples)
{
    SampleExportInfo info;
    info.mSampleParams = {"Sample1"};
    info.mProcessorParams = {"Sample1_Path"};
    info.mExportSubfolders = {"drums"};
    info.mSamplesFolder = samples.generic_string();
    return info;
}

class FakeInfoSource : public ISampleExportInfoSource
{
public:
    explicit FakeInfoSource(SampleExportInfo info) : mInfo(std::move(info)) {}
    bool GetSampleExportInfo(std::int32_t instrumentId, SampleExportInfo& info) override
    {
        if (instrumentId != 5)
            return false;
        info = mInfo;
        return true;
    }
    SampleExportInfo mInfo;
};

/// The presets sent through an export archive written in `folder` with the
/// samples as `from` finds them, and imported on another machine whose
/// samples are as `to` says: what the import gives back.
std::vector<PresetData> ExportedAndImported(const fs::path& folder, std::vector<PresetData> presets,
                                            const SampleExportInfo& from, const SampleExportInfo& to)
{
    FakeInfoSource source(from);
    const fs::path archive = folder / "out.zip";
    const PresetFilesCollector collect = MakeSampleExportCollector(source);
    const ExportCollector plain = [&collect](PresetData& preset, std::vector<FileToExport>& files)
    { collect(preset, files, false); };
    EXPECT_TRUE(Export(archive, presets, plain, {}).mSuccess);

    FakeInfoSource target(to);
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(archive, imported, failed, MakeSampleImportAdjuster(target),
                       {fs::path(to.mSamplesFolder), {}}));
    EXPECT_TRUE(failed.empty());
    return imported;
}

TEST(SampleExport, CollectRewritesRecordsToTheirDestination)
{
    const struct
    {
        const char* mLabel;
        std::string mPath;
        bool mIgnoreWav;
        bool mInApp;
        std::size_t mFiles;
        std::string mDestination;
        std::string mBase;
    } cases[] = {
        {"absolute user sample", "/home/u/kick.wav", false, false, 1, "User/drums/Pads/kick.wav", ""},
        {"relative sample", "Mine/snare.wav", false, false, 1, "User/drums/Pads/snare.wav", "/s"},
        {"factory sample ignored", "Factory/Pads/x.wav", true, false, 0, "Factory/Pads/x.wav", ""},
        {"factory sample in app", "Factory/Pads/x.wav", true, true, 1, "Factory/Pads/x.wav", "/s"},
    };
    for (const auto& c : cases)
    {
        PresetData preset = SamplePreset("Pads", c.mPath);
        SampleExportInfo info = Info("/s");
        if (c.mIgnoreWav)
            info.mIgnoredExtensions = {".wav"};
        std::vector<SampleFileEntry> files;
        CollectSamplesForExport(preset, files, info, "", c.mInApp);
        ASSERT_EQ(files.size(), c.mFiles) << c.mLabel;
        EXPECT_EQ(RecordOf(preset).GetPath(), c.mDestination) << c.mLabel;
        if (c.mFiles == 1)
        {
            EXPECT_EQ(files[0].mDestination.generic_string(), c.mDestination) << c.mLabel;
            EXPECT_EQ(files[0].mBase.generic_string(), c.mBase) << c.mLabel;
            EXPECT_EQ(RecordOf(preset).mFolderIndex, 0) << c.mLabel;
        }
    }
}

TEST(SampleExport, HardwareSendListsEachFileOnce)
{
    std::vector<SampleFileEntry> files;
    SampleExportInfo info = Info("/s");
    info.mOtherSampleFolders = {"/home/u"};
    for (int i = 0; i < 2; ++i)
    {
        PresetData preset = SamplePreset("Pads", "/home/u/kick.wav");
        CollectSamplesForHardware(preset, files, info, "");
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].mDestination.generic_string(), "User/Pads/kick.wav");
    EXPECT_EQ(MakeNumberedFileName("a/kick.wav", 2).generic_string(), "a/kick_2.wav");
    EXPECT_EQ(MakeNumberedFileName("a/kick", 2).generic_string(), "a/kick_2");
}

TEST(SampleExport, HardwareSendTakesOnlyFilesInsideTheSampleFolders)
{
    TempFolder folder;
    const fs::path samples = folder.Path() / "Samples";
    const fs::path mine = folder.Path() / "MySamples";
    const fs::path outside = folder.Path() / "Private";
    WriteFile(samples / "User" / "kick.wav", "k");
    WriteFile(mine / "snare.wav", "s");
    WriteFile(outside / "secret.wav", "x");
    fs::create_symlink(outside / "secret.wav", samples / "User" / "link.wav");
    fs::create_directories(folder.Path() / "SamplesEvil");
    WriteFile(folder.Path() / "SamplesEvil" / "near.wav", "n");
    SampleExportInfo info = Info(samples);
    info.mOtherSampleFolders = {mine.generic_string()};

    const struct
    {
        const char* mLabel;
        std::string mPath;
        bool mSent;
    } cases[] = {
        {"relative inside the samples folder", "User/kick.wav", true},
        {"absolute inside another sample folder", (mine / "snare.wav").generic_string(), true},
        {"absolute elsewhere", (outside / "secret.wav").generic_string(), false},
        {"relative climbing out", "User/../../Private/secret.wav", false},
        {"a link inside pointing out", "User/link.wav", false},
        {"a sibling folder sharing the prefix", (folder.Path() / "SamplesEvil" / "near.wav").generic_string(),
         false},
        {"absolute through the samples folder and out",
         (samples / ".." / "Private" / "secret.wav").generic_string(), false},
    };
    for (const auto& c : cases)
    {
        std::vector<SampleFileEntry> files;
        PresetData preset = SamplePreset("Pads", c.mPath);
        CollectSamplesForHardware(preset, files, info, "");
        EXPECT_EQ(files.size(), c.mSent ? 1u : 0u) << c.mLabel;
        if (!c.mSent)
            EXPECT_EQ(RecordOf(preset).GetPath(), c.mPath) << c.mLabel << ": the record is left as it was";
    }
}

TEST(SampleExport, ImportReusesOrRenamesConflictingFiles)
{
    TempFolder folder;
    const fs::path samples = folder.Path() / "Samples";
    WriteFile(samples / "User" / "drums" / "Pads" / "kick.wav", "existing");
    WriteFile(samples / "User" / "drums" / "Pads" / "notes.txt", "other");
    const struct
    {
        const char* mLabel;
        std::string mCarried;
        std::size_t mKept;
        std::string mRecord;
    } cases[] = {
        {"existing wav is used", "User/drums/Pads/kick.wav", 0, "User/drums/Pads/kick.wav"},
        {"conflicting text is numbered", "User/drums/Pads/notes.txt", 1, "User/drums/Pads/notes_1.txt"},
        {"new file keeps its place", "User/drums/Pads/new.wav", 1, "User/drums/Pads/new.wav"},
        {"other place moves into the pack", "Elsewhere/new.wav", 1, "User/drums/Pads/new.wav"},
    };
    for (const auto& c : cases)
    {
        PresetData preset = SamplePreset("Pads", c.mCarried);
        std::vector<FileToImport> files = {{c.mCarried, "carried"}, {"Unused/x.wav", "x"}};
        ImportPresetSamples(preset, files, Info(samples), "");
        ASSERT_EQ(files.size(), c.mKept) << c.mLabel;
        EXPECT_EQ(RecordOf(preset).GetPath(), c.mRecord) << c.mLabel;
        if (c.mKept == 1)
            EXPECT_EQ(files[0].mPath, c.mRecord) << c.mLabel;
    }
}

TEST(SampleExport, ImportMatchesPathsWrittenWithBackslashes)
{
    TempFolder folder;
    const struct
    {
        const char* mRecord;
        const char* mCarried;
    } cases[] = {
        {"User\\drums\\Pads\\new.wav", "User/drums/Pads/new.wav"},
        {"User/drums/Pads/new.wav", "User\\drums\\Pads\\.\\new.wav"},
    };
    for (const auto& c : cases)
    {
        PresetData preset = SamplePreset("Pads", c.mRecord);
        std::vector<FileToImport> files = {{c.mCarried, "carried"}};
        ImportPresetSamples(preset, files, Info(folder.Path() / "Samples"), "");
        ASSERT_EQ(files.size(), 1u) << c.mRecord << " is the carried " << c.mCarried;
        EXPECT_EQ(files[0].mPath, "User/drums/Pads/new.wav") << c.mCarried;
    }
}

// A preset with a user sample goes out through an export archive and comes
// back on "another machine": the WAV arrives in that machine's samples folder
// and reads back through libsndfile, and the record points at it.
TEST(SampleExport, WavTravelsThroughAnExportArchive)
{
    TempFolder folder;
    const fs::path userWav = folder.Path() / "home" / "kick.wav";
    fs::create_directories(userWav.parent_path());
    const std::vector<float> written = WriteTestWav(userWav.string());

    const fs::path samplesB = folder.Path() / "SamplesB";
    const std::vector<PresetData> imported =
        ExportedAndImported(folder.Path(), {SamplePreset("Pads", userWav.string())},
                            Info(folder.Path() / "SamplesA"), Info(samplesB));
    ASSERT_EQ(imported.size(), 1u);
    const std::string relative = RecordOf(imported[0]).GetPath();
    EXPECT_EQ(relative, "User/drums/Pads/kick.wav");

    SndfileWrapper::SoundFile file;
    ASSERT_TRUE(SndfileWrapper::Open(file, (samplesB / relative).string()));
    ASSERT_EQ(file.GetInfo().frames, kFrames);
    std::vector<float> read(written.size());
    ASSERT_EQ(SndfileWrapper::ReadFramesFloat(file, read.data(), kFrames), kFrames);
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_NEAR(read[i], written[i], 1.0 / 32768.0) << i;
}

// Two sample slots holding different files of the same name, from two
// folders: each slot gets its own file back on the other machine, and a slot
// that reuses one of them shares that file.
TEST(SampleExport, SamplesSharingAFileNameTravelAsSeparateFiles)
{
    TempFolder folder;
    const fs::path first = folder.Path() / "home" / "a" / "kick.wav";
    const fs::path second = folder.Path() / "home" / "b" / "kick.wav";
    WriteFile(first, "first kick");
    WriteFile(second, "second kick");
    const fs::path samplesA = folder.Path() / "SamplesA";
    WriteFile(samplesA / "Drums" / "kick.wav", "bank kick");

    SampleExportInfo info = Info(samplesA);
    info.mSampleParams = {"Sample1", "Sample2", "Sample3", "Sample4"};
    info.mProcessorParams = {"Sample1_Path", "Sample2_Path", "Sample3_Path", "Sample4_Path"};
    info.mExportSubfolders = {};
    const struct
    {
        const char* mKey;
        std::string mPath;
        std::string mContents;
    } slots[] = {
        {"Sample1", first.string(), "first kick"},
        {"Sample2", second.string(), "second kick"},
        {"Sample3", "Drums/kick.wav", "bank kick"},
        {"Sample4", first.string(), "first kick"},
    };
    PresetData preset = SamplePreset("Pads", first.string());
    for (const auto& slot : slots)
        preset.mData[slot.mKey] = AudioSample::Serialize(AudioSample(slot.mPath, 0));

    const fs::path samplesB = folder.Path() / "SamplesB";
    SampleExportInfo other = info;
    other.mSamplesFolder = samplesB.generic_string();
    const std::vector<PresetData> imported = ExportedAndImported(folder.Path(), {preset}, info, other);
    ASSERT_EQ(imported.size(), 1u);
    for (const auto& slot : slots)
    {
        const std::string path = AudioSample::Deserialize(imported[0].mData.at(slot.mKey)).GetPath();
        EXPECT_EQ(ReadFile(samplesB / path), slot.mContents) << slot.mKey << " reads " << path;
    }
}

// Presets of one pack exported together, each with its own "kick.wav" from
// another folder: back on the other machine each preset plays its own kick
// (the second file was not taken for the first), and a preset using the
// first file again shares it.
TEST(SampleExport, PresetsOfOneExportKeepSameNamedSamplesApart)
{
    TempFolder folder;
    const fs::path first = folder.Path() / "home" / "a" / "kick.wav";
    const fs::path second = folder.Path() / "home" / "b" / "kick.wav";
    WriteFile(first, "first kick");
    WriteFile(second, "second kick");
    const struct
    {
        const char* mName;
        fs::path mSample;
        const char* mContents;
    } cases[] = {
        {"Hit", first, "first kick"}, {"Other Hit", second, "second kick"}, {"Again", first, "first kick"}};
    std::vector<PresetData> presets;
    for (const auto& c : cases)
    {
        presets.push_back(SamplePreset("Pads", c.mSample.string()));
        presets.back().mId.mName = c.mName;
    }
    const fs::path samplesB = folder.Path() / "SamplesB";
    const std::vector<PresetData> imported =
        ExportedAndImported(folder.Path(), presets, Info(folder.Path() / "SamplesA"), Info(samplesB));
    ASSERT_EQ(imported.size(), 3u);
    std::map<std::string, std::string> paths; // by preset name: the archive holds them in its own order
    for (const PresetData& preset : imported)
        paths[preset.mId.mName] = RecordOf(preset).GetPath();
    for (const auto& c : cases)
        EXPECT_EQ(ReadFile(samplesB / paths[c.mName]), c.mContents) << c.mName << " reads " << paths[c.mName];
    EXPECT_EQ(paths["Again"], paths["Hit"]);
}

// Sent to hardware, files of the same name from two sample folders keep
// apart there, and sending a preset again adds nothing.
TEST(SampleExport, HardwareSendGivesEachFileItsOwnDestination)
{
    std::vector<SampleFileEntry> files;
    SampleExportInfo info = Info("/s");
    info.mOtherSampleFolders = {"/home/a", "/home/b"};
    std::vector<std::string> records;
    for (const char* path :
         {"/home/a/kick.wav", "/home/b/kick.wav", "User/Pads/kick.wav", "/home/a/kick.wav"})
    {
        PresetData preset = SamplePreset("Pads", path);
        CollectSamplesForHardware(preset, files, info, "");
        records.push_back(RecordOf(preset).GetPath());
    }
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(records, (std::vector<std::string>{"User/Pads/kick.wav", "User/Pads/kick_1.wav",
                                                 "User/Pads/kick_2.wav", "User/Pads/kick.wav"}));
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].mDestination.generic_string(), records[i]) << files[i].mSource;
}

TEST(SampleExport, InstrumentsWithoutSamplesCarryNoFiles)
{
    FakeInfoSource source(Info("/s"));
    PresetData preset = SamplePreset("Pads", "/home/u/kick.wav");
    preset.mId.mInstrumentId = 7;
    std::vector<FileToExport> out;
    AdaptPresetSamplesForExport(source, preset, out, false);
    EXPECT_TRUE(out.empty());
    std::vector<FileToImport> in = {{"User/x.wav", "x"}};
    AdaptPresetSamplesForImport(source, preset, in);
    EXPECT_TRUE(in.empty());
}

TEST(SampleExport, OnlyTheInAppExportCarriesSamplesOfIgnoredExtensions)
{
    SampleExportInfo info = Info("/s");
    info.mIgnoredExtensions = {".aif"};
    info.mFullInAppExport = true;
    FakeInfoSource source(info);
    const PresetFilesCollector collect = MakeSampleExportCollector(source);
    for (const bool inApp : {false, true})
    {
        PresetData preset = SamplePreset("Pads", "Loops/hit.aif");
        std::vector<FileToExport> files;
        collect(preset, files, inApp);
        EXPECT_EQ(files.size(), inApp ? 1u : 0u) << "in-app " << inApp;
    }
}

} // namespace
