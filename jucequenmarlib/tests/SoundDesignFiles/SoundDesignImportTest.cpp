#include "SoundDesignExportsSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/Export/PresetExportFiles.h"
#include "Preset/PresetArchive.h"
#include "Samples/SamplesLog.h"
#include "ZipFile.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace SoundDesignTest;
constexpr std::int32_t kHostInstrumentId = 60;

const std::vector<PackPreset> kInstalled = {{"Voltage Garden", "Amber Bass"}};

class BankImportTest : public ExportFixture
{
protected:
    void SetUp() override { Fill(kInstalled); }

    /// A designer's export file holding presets of the named bank.
    std::string WriteExportFile(const std::vector<std::string>& names)
    {
        std::vector<PresetData> presets;
        for (const std::string& name : names)
        {
            PresetData preset = RecordOf({"Delivery", name, false});
            preset.mId.mIsFavorite = true;
            preset.mId.mCharacteristics["Styles"] = {"Warm"};
            presets.push_back(preset);
        }
        const fs::path file = Root() / "incoming" / "delivery.tvxpack";
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(Export(file, presets, nullptr, {}).mSuccess);
        return file.string();
    }

    void Import(const std::string& file, void (SoundDesignerModeController::*operation)())
    {
        mController->SetImportFilePath(file);
        mController->SetImportBankName("Factory Bank");
        Run(operation);
    }

    bool InDatabase(const std::string& name) { return mBrowser->PresetNameExists(name); }
};

TEST_F(BankImportTest, DefaultBankNeedsExactlyOnePreset)
{
    Import(WriteExportFile({"Glass One", "Glass Two"}), &SoundDesignerModeController::ImportAsDefaultBank);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Should have only one preset");
    EXPECT_TRUE(InDatabase("Glass One"));
    EXPECT_TRUE(InDatabase("Glass Two"));
}

TEST_F(BankImportTest, SinglePresetBecomesTheDefaultTemplate)
{
    Import(WriteExportFile({"Glass One"}), &SoundDesignerModeController::ImportAsDefaultBank);
    EXPECT_EQ(Status().mText, "Successfully imported as Default preset");
    const PresetData written = ReadBack(FileOf("Factory", "Default"));
    EXPECT_EQ(written.mId.mName, "Default");
    EXPECT_EQ(written.mId.mPack, "Factory");
    EXPECT_EQ(written.mId.mType, "Template");
    EXPECT_TRUE(written.mId.mSubtype.empty());
    EXPECT_TRUE(written.mId.mCharacteristics.empty());
    EXPECT_TRUE(written.mId.mIsFactory);
    EXPECT_FALSE(written.mId.mIsFavorite);
}

struct SampleErrorCounter : Quenmar::ILogObserver
{
    void OnMessage(std::string_view, int level, const std::string&) override
    {
        mErrors += level >= Quenmar::LogLevel::Error ? 1 : 0;
    }
    std::atomic<int> mErrors{0};
};

TEST_F(BankImportTest, FactoryBankIsWrittenUnderTheBankName)
{
    // Without the checkout nothing about samples is checked or reported.
    SampleErrorCounter sampleLog;
    Quenmar::JuceQuenmarLib::SamplesLog::SetObserver(&sampleLog);
    Import(WriteExportFile({"Glass One", "Glass Two"}), &SoundDesignerModeController::ImportAsFactoryBank);
    // Without the checkout no sample is checked: the import succeeds.
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);
    EXPECT_EQ(Status().mText, "Successfully imported as Factory");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    for (const std::string name : {"Glass One", "Glass Two"})
    {
        const PresetData written = ReadBack(FileOf("Factory Bank", name));
        EXPECT_EQ(written.mId.mPack, "Factory Bank");
        EXPECT_TRUE(written.mId.mIsFactory);
        EXPECT_FALSE(written.mId.mIsFavorite);
        EXPECT_TRUE(InDatabase(name));
    }
    Quenmar::JuceQuenmarLib::SamplesLog::SetObserver(nullptr);
    EXPECT_EQ(sampleLog.mErrors.load(), 0);
}

TEST_F(BankImportTest, AnImportKeepsItsBankWhenTheNextImportIsChosenMeanwhile)
{
    const std::string file = WriteExportFile({"Glass One", "Glass Two"});
    mController->SetImportFilePath(file);
    mController->SetImportBankName("Factory Bank");
    mController->RunTask([this] { mController->ImportAsFactoryBank(); });
    // The import waits for the message thread before it reads the file; meanwhile the page
    // stores the choice of another import, which the controller then refuses.
    const std::string started = "Importing as factory bank Factory Bank";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTaskWaitMs);
    while (Status().mText != started && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Status().mText, started);
    mController->SetImportBankName("Vintage Factory");
    mController->RunTask([this] { mController->ImportAsFactoryBank(); });
    EXPECT_EQ(Status().mText, SoundDesignerModeController::kTaskRunningText);

    ASSERT_TRUE(PumpUntil(
        [this] { return mController->GetTaskState() == SoundDesignerModeController::eTaskFinished; }));
    EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    EXPECT_EQ(Status().mText, "Successfully imported as Factory");
    for (const std::string name : {"Glass One", "Glass Two"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBack(FileOf("Factory Bank", name)).mId.mPack, "Factory Bank");
        EXPECT_FALSE(fs::exists(FileOf("Vintage Factory", name)));
    }
    EXPECT_EQ(mController->GetImportBankName(), "Vintage Factory");
}

TEST_F(BankImportTest, UnwritableFactoryPresetIsReportedAsAFailure)
{
    // A file where the bank's folder must go: no preset of the bank can be written.
    fs::create_directories(FileOf("Factory Bank", "x").parent_path().parent_path());
    std::ofstream(FileOf("Factory Bank", "x").parent_path().string()) << "in the way";
    Import(WriteExportFile({"Glass One", "Glass Two"}), &SoundDesignerModeController::ImportAsFactoryBank);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Cannot write 2 of 2 factory presets, please check the logs");
}

TEST_F(BankImportTest, HostPresetPartsAreCheckedOneByOne)
{
    PresetData host = RecordOf({"Delivery", "Layered", false});
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(1, 1));
    ASSERT_TRUE(host.ReplaceCorvaneSlotWithPluginSingle(RecordOf({"Delivery", "Second Layer", false}), 2));
    std::vector<PresetData> presets = {host};
    const fs::path file = Root() / "incoming" / "host.tvxpack";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(Export(file, presets, nullptr, {}).mSuccess);

    Import(file.string(), &SoundDesignerModeController::ImportAsFactoryBank);
    EXPECT_EQ(Status().mText, "Successfully imported as Factory");
    const PresetData written =
        ReadBack(FileOf("Factory Bank", "Layered", true, GetInstrumentName(kHostInstrumentId, true)));
    EXPECT_EQ(written.mId.mInstrumentId, kHostInstrumentId);
    EXPECT_TRUE(written.mId.mIsFactory);

    // A host preset whose second part cannot become a single ends the import there.
    PresetData halfHost = RecordOf({"Delivery", "Half", false});
    ASSERT_TRUE(halfHost.ConvertPresetToCorvaneSlot(1, 1));
    halfHost.mChildren.resize(1);
    presets = {halfHost};
    ASSERT_TRUE(Export(file, presets, nullptr, {}).mSuccess);
    Import(file.string(), &SoundDesignerModeController::ImportAsFactoryBank);
    EXPECT_EQ(Status().mText, "Invalid Slot 2  for preset Half");
}

TEST_F(BankImportTest, UnreadableFileEndsEitherImport)
{
    const std::string file = (Root() / "not-an-export.tvxpack").string();
    std::ofstream(file) << "plain text";
    for (const auto operation : {&SoundDesignerModeController::ImportAsDefaultBank,
                                 &SoundDesignerModeController::ImportAsFactoryBank})
    {
        Import(file, operation);
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
        EXPECT_EQ(Status().mText, "Error when trying to open file");
        Import((Root() / "missing.tvxpack").string(), operation);
        EXPECT_EQ(Status().mText, "Error when trying to open file");
    }
    EXPECT_FALSE(fs::exists(FileOf("Factory", "Default")));
}

TEST_F(BankImportTest, DamagedExportFileEndsEitherImportBeforeAnythingIsStored)
{
    // The second preset's list of sample files is cut short: the presets of
    // such a file would become factory content without their samples.
    PresetData whole = RecordOf({"Delivery", "Glass One", false});
    PresetData cut = RecordOf({"Delivery", "Glass Two", false});
    Quenmar::zip::ZipFile zip;
    std::istringstream first(WritePresetArchiveText(whole));
    const std::string files = WriteFileListArchive({{"Delivery/glass.wav", "RIFF sample bytes"}});
    std::istringstream second(WritePresetArchiveText(cut) + files.substr(0, files.size() - 8));
    ASSERT_TRUE(zip.AddFile(GetExportEntryName(whole.mId), first));
    ASSERT_TRUE(zip.AddFile(GetExportEntryName(cut.mId), second));
    const fs::path file = Root() / "incoming" / "damaged.tvxpack";
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file.string(), std::ios::binary);
        out << zip;
    }
    for (const auto operation : {&SoundDesignerModeController::ImportAsDefaultBank,
                                 &SoundDesignerModeController::ImportAsFactoryBank})
    {
        Import(file.string(), operation);
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
        EXPECT_EQ(Status().mText, "Error when trying to open file");
    }
    EXPECT_FALSE(InDatabase("Glass One"));
    EXPECT_FALSE(InDatabase("Glass Two"));
    EXPECT_FALSE(fs::exists(FileOf("Factory Bank", "Glass One")));
    EXPECT_FALSE(fs::exists(FileOf("Factory", "Default")));
}

} // namespace
