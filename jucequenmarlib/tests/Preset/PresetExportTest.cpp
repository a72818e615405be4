#include "PresetTestSupport.h"

#include "Preset/Export/PresetExport.h"
#include "Preset/PresetArchive.h"

#include "ZipFile.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using namespace PresetTest;
namespace fs = boost::filesystem;

/// The archive library's view of a file record, as an independent check of the layout.
struct BoostFileRecord
{
    std::string mPath;
    std::string mContents;
    template <class Archive> void serialize(Archive& archive, unsigned version)
    {
        EXPECT_EQ(version, 1u);
        archive& mPath& mContents;
    }
};
} // namespace

BOOST_CLASS_VERSION(BoostFileRecord, 1)

namespace
{

PresetData MakePreset(const std::string& pack, const std::string& name, bool factory = false)
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mId.mPack = pack;
    preset.mId.mName = name;
    preset.mId.mIsFactory = factory;
    preset.mParams["Cutoff"] = 0.25f;
    return preset;
}

class PresetExportTest : public ::testing::Test
{
protected:
    fs::path Archive() const { return mFolder.Path() / "export.zip"; }
    ImportFolders Folders() const
    {
        return {mFolder.Path() / "in" / "Samples", mFolder.Path() / "in" / "Packs"};
    }

    /// An archive written by hand: one preset entry followed by the given file list.
    void WriteCraftedArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Quenmar::zip::ZipFile zip;
        for (const auto& [name, content] : entries)
        {
            std::istringstream in(content);
            ASSERT_TRUE(zip.AddFile(name, in)) << name;
        }
        fs::ofstream out(Archive(), std::ios::binary);
        out << zip;
    }
    static std::string PresetEntry(PresetData preset, const std::vector<FileToImport>& files)
    {
        return WritePresetArchiveText(preset) + (files.empty() ? std::string() : WriteFileListArchive(files));
    }

    TempFolder mFolder;
};

TEST_F(PresetExportTest, RoundTripCarriesPresetsSamplesAndFactoryOrigin)
{
    const fs::path sample = mFolder.Path() / "src" / "kick.wav";
    WriteFile(sample, std::string("RIFF\0\x01\x02", 7));
    std::vector<PresetData> presets = {MakePreset("Drums", "Kick", true), MakePreset("Drums", "Snare"),
                                       MakePreset("Drums", "Kick")};
    const ExportCollector collector = [&](const PresetData& preset, std::vector<FileToExport>& files)
    {
        if (preset.mId.mName == "Kick")
            files.push_back({sample, "Drums/kick.wav", {}});
    };
    const ExportResult result = Export(Archive(), presets, collector, mFolder.Path() / "noimages");
    ASSERT_TRUE(result.mSuccess) << result.mMessage;
    EXPECT_FALSE(presets[0].mId.mIsFactory);
    EXPECT_TRUE(presets[0].mId.mOriginalFactory);
    EXPECT_EQ(presets[0].mId.mOriginalPackName, "Drums");

    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(Archive(), imported, failed, nullptr, Folders()));
    ASSERT_EQ(imported.size(), 2u); // the second "Kick" was left out
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(imported[0].mId.mName, "Kick");
    EXPECT_TRUE(imported[0].mId.mOriginalFactory);
    EXPECT_FLOAT_EQ(imported[1].mParams["Cutoff"], 0.25f);
    EXPECT_EQ(ReadFile(Folders().mSamples / "Drums" / "kick.wav"), std::string("RIFF\0\x01\x02", 7));
}

TEST_F(PresetExportTest, EntryNamesAndFailures)
{
    PresetData none = MakePreset("P", "N");
    none.mId.mInstrumentId = 0;
    EXPECT_EQ(GetExportEntryName(none.mId), "User/P/N");
    EXPECT_EQ(GetExportEntryName(MakePreset("P", "N").mId), "Tarvex/User/P/N");

    std::vector<PresetData> empty;
    EXPECT_EQ(Export(Archive(), empty, nullptr, {}).mMessage, "Cannot export an empty preset list");

    // A target that cannot be written is a failure, not a success.
    std::vector<PresetData> presets = {MakePreset("P", "N")};
    const ExportResult unwritable = Export(mFolder.Path() / "missing" / "x.zip", presets, nullptr, {});
    EXPECT_FALSE(unwritable.mSuccess);
    EXPECT_FALSE(fs::exists(mFolder.Path() / "missing" / "x.zip"));

    std::vector<PresetData> badName = {MakePreset("P", "a/b")};
    EXPECT_FALSE(Export(Archive(), badName, nullptr, {}).mSuccess);
}

TEST_F(PresetExportTest, ImportedNamesAreTrimmedCutAndChecked)
{
    const struct
    {
        const char* mPack;
        const char* mName;
        bool mImported;
        bool mResult;
        const char* mExpectedPack;
    } cases[] = {
        {"  Abcdefghijklmnopqrstuvwxyz1234  ", " Lead ", true, true, "Abcdefghijklmnopqrstuvwx"},
        {"Pack", "   ", false, true, ""},
        // Refused: listed as failed by the entry's name, the archive's other entries imported.
        {"Pack", "..", false, true, ""},
        {"Pack", "Line\nBreak", false, true, ""},
        {"Pa/ck", "Name", false, true, ""},
        {"Pack", "con", false, true, ""},
    };
    for (const auto& c : cases)
    {
        WriteCraftedArchive({{"Tarvex/User/x/y", PresetEntry(MakePreset(c.mPack, c.mName), {})}});
        std::vector<PresetData> imported;
        std::vector<PresetDataId> failed;
        EXPECT_EQ(Import(Archive(), imported, failed, nullptr, Folders()), c.mResult) << c.mName;
        ASSERT_EQ(imported.size(), c.mImported ? 1u : 0u) << c.mName;
        const bool refused = !c.mImported && std::string(c.mName).find_first_not_of(' ') != std::string::npos;
        ASSERT_EQ(failed.size(), refused ? 1u : 0u) << c.mName;
        if (refused)
            EXPECT_EQ(failed[0].mName, "Tarvex/User/x/y");
        if (c.mImported)
        {
            EXPECT_EQ(imported[0].mId.mPack, c.mExpectedPack);
            EXPECT_EQ(imported[0].mId.mName, "Lead");
        }
    }
}

// Files of an archive go below the samples folder only: relative plain names.
TEST_F(PresetExportTest, AForeignEntryIsNamedAsFailedAndTheGoodPresetsAreImported)
{
    WriteCraftedArchive({{"Tarvex/User/Bank/One", PresetEntry(MakePreset("Bank", "One"), {})},
                         {"Tarvex/User/Bank/Readme", "not a preset at all"},
                         {"Tarvex/User/Bank/Two", PresetEntry(MakePreset("Bank", "Two"), {})}});
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(Archive(), imported, failed, nullptr, Folders()));
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[0].mId.mName, "One");
    EXPECT_EQ(imported[1].mId.mName, "Two");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].mName, "Tarvex/User/Bank/Readme");
}

TEST_F(PresetExportTest, FilesOutsideTheSamplesFolderAreRefused)
{
    fs::create_directories(Folders().mSamples);
    fs::create_directories(mFolder.Path() / "outside");
    fs::create_symlink(mFolder.Path() / "outside", Folders().mSamples / "link");
    const std::vector<std::string> refused = {
        "../evil.wav",     "a/../../evil.wav", "/tmp/evil.wav", "C:/evil.wav",
        "a\\..\\evil.wav", "link/evil.wav",    "a//b.wav",      "",
        "con/x.wav",       "bad\x01name.wav"};
    for (const std::string& path : refused)
    {
        WriteCraftedArchive(
            {{"Tarvex/User/P/N", PresetEntry(MakePreset("P", "N"), {{path, "x"}, {"Kit/ok.wav", "ok"}})}});
        std::vector<PresetData> imported;
        std::vector<PresetDataId> failed;
        EXPECT_TRUE(Import(Archive(), imported, failed, nullptr, Folders())) << path;
        EXPECT_TRUE(imported.empty()) << path;
        ASSERT_EQ(failed.size(), 1u) << path;
        EXPECT_EQ(ReadFile(Folders().mSamples / "Kit" / "ok.wav"), "ok");
    }
    EXPECT_FALSE(fs::exists(mFolder.Path() / "evil.wav"));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "in" / "evil.wav"));
    EXPECT_TRUE(fs::is_empty(mFolder.Path() / "outside"));
}

TEST_F(PresetExportTest, OversizedArchivesAreRefused)
{
    WriteCraftedArchive(
        {{"Tarvex/User/P/N", PresetEntry(MakePreset("P", "N"), {{"a.wav", "1"}, {"b.wav", "2"}})},
         {"Tarvex/User/P/M", PresetEntry(MakePreset("P", "M"), {})}});
    const struct
    {
        const char* mLabel;
        ImportLimits mLimits;
        bool mResult;
        std::size_t mPresets;
    } cases[] = {
        {"archive bytes", {100, 10, 10, 10}, false, 0},
        {"entries", {1u << 20, 1, 10, 10}, false, 0},
        {"files of a preset", {1u << 20, 10, 1, 10}, false, 2},
        {"within limits", {1u << 20, 10, 10, 10}, true, 2},
    };
    for (const auto& c : cases)
    {
        std::vector<PresetData> imported;
        std::vector<PresetDataId> failed;
        EXPECT_EQ(Import(Archive(), imported, failed, nullptr, Folders(), c.mLimits), c.mResult) << c.mLabel;
        EXPECT_EQ(imported.size(), c.mPresets) << c.mLabel;
    }
}

TEST_F(PresetExportTest, MalformedArchivesFailWithoutThrowing)
{
    // A zip entry name that climbs out is refused by the zip reader.
    Quenmar::zip::ZipFile zip;
    std::istringstream in(PresetEntry(MakePreset("P", "N"), {}));
    ASSERT_TRUE(zip.AddFile("../../escape", in));
    {
        fs::ofstream out(Archive(), std::ios::binary);
        out << zip;
    }
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(Archive(), imported, failed, nullptr, Folders()));
    EXPECT_FALSE(Import(mFolder.Path(), imported, failed, nullptr, Folders()));
    EXPECT_TRUE(imported.empty());
}

TEST_F(PresetExportTest, PackImageIsImportedUnderItsFixedName)
{
    WriteCraftedArchive({{"Drums.png", WriteFileListArchive({{"Drums.png", "PNGDATA"}})}});
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(Archive(), imported, failed, nullptr, Folders()));
    EXPECT_TRUE(imported.empty());
    EXPECT_EQ(ReadFile(Folders().mPackImages / "__Bank_Image"), "PNGDATA");
}

TEST(PresetExportFiles, FileListReadsWithTheArchiveLibrary)
{
    const std::string text =
        WriteFileListArchive({{"a/b.wav", "bytes with spaces"}, {"c.wav", std::string("\0z", 2)}});
    std::istringstream in(text);
    boost::archive::text_iarchive archive(in);
    std::vector<BoostFileRecord> records;
    archive >> records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mPath, "a/b.wav");
    EXPECT_EQ(records[0].mContents, "bytes with spaces");
    EXPECT_EQ(records[1].mContents, std::string("\0z", 2));
    EXPECT_EQ(ReadFileListArchive(text, 2).size(), 2u);
    EXPECT_THROW(ReadFileListArchive(text, 1), std::length_error);
}

} // namespace
