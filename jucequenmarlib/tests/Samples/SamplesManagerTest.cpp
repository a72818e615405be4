#include "Samples/FilePathIndexer.h"
#include "Samples/SamplePaths.h"
#include "Samples/SamplesLog.h"
#include "Samples/SamplesManager.h"
#include "error/CException.h"

#include "PresetTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace PresetTest;
using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;
using SamplesLogCapture = Quenmar::Testing::ObservedLogCapture<SamplesLog>;

constexpr std::int32_t kSampleId = 10;
constexpr std::int32_t kProcessorId = 11;
constexpr std::int32_t kSamplesInstrument = 15;

/// The plug-in side: data parameters in a map; every write is recorded and
/// reaches the manager like a parameter notification would.
class FakeHost : public ISamplesParamHost
{
public:
    struct Write
    {
        std::int32_t mOrigin;
        std::int32_t mId;
        std::string mBytes;
    };

    std::string GetParamBytes(std::int32_t paramId) const override
    {
        const auto found = mValues.find(paramId);
        return found == mValues.end() ? std::string() : found->second;
    }
    void SetParamBytes(std::int32_t origin, std::int32_t paramId, const std::string& bytes) override
    {
        mValues[paramId] = bytes;
        mWrites.push_back({origin, paramId, bytes});
        if (mManager != nullptr)
            mManager->ParamChanged(paramId);
    }
    std::string GetParamName(std::int32_t paramId) const override { return "P" + std::to_string(paramId); }
    std::int32_t NewChangeSource() override { return ++mSources; }
    bool HasPresetManager() const override { return mPresetManager; }
    bool HasPresetBrowserController() const override { return mBrowser; }

    /// A change from outside the manager (the GUI, the host, a preset).
    void SetFromOutside(std::int32_t paramId, const std::string& bytes)
    {
        mValues[paramId] = bytes;
        if (mManager != nullptr)
            mManager->ParamChanged(paramId);
    }

    std::map<std::int32_t, std::string> mValues;
    std::vector<Write> mWrites;
    std::int32_t mSources = 100;
    bool mPresetManager = true;
    bool mBrowser = true;
    SamplesManager* mManager = nullptr;
};

class RecordingListener : public ISamplesManager::IListener
{
public:
    void SampleStatusChanged(std::int32_t paramId, std::int32_t result, const std::string& path) override
    {
        mStatuses.push_back({paramId, result, path});
    }
    void SamplesManagerDestroyed(ISamplesManager* manager) override { mDestroyed = manager; }
    void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) override
    {
        mReplaced = {oldManager, newManager};
    }

    struct Status
    {
        std::int32_t mId;
        std::int32_t mResult;
        std::string mPath;
    };
    std::vector<Status> mStatuses;
    ISamplesManager* mDestroyed = nullptr;
    std::pair<ISamplesManager*, ISamplesManager*> mReplaced{nullptr, nullptr};
};

class SamplesManagerTest : public ::testing::Test
{
protected:
    SamplesManagerTest()
    {
        mSamples = fs::canonical(mTemp.Path()).generic_string() + "/Samples/Piano";
        fs::create_directories(mSamples);
        mManager = std::make_unique<SamplesManager>(std::vector<std::int32_t>{kSampleId},
                                                    std::vector<std::int32_t>{kProcessorId}, mSamples, &mHost,
                                                    kSamplesInstrument);
        mHost.mManager = mManager.get();
    }

    std::string MakeFile(const std::string& relative)
    {
        const std::string path = fs::canonical(mTemp.Path()).generic_string() + "/" + relative;
        WriteFile(path, "RIFF");
        return path;
    }

    AudioSample Record(const std::string& path, std::int32_t folder)
    {
        AudioSample sample(path, 0);
        sample.mFolderIndex = folder;
        return sample;
    }

    TempFolder mTemp;
    std::string mSamples;
    FakeHost mHost;
    std::unique_ptr<SamplesManager> mManager;
};

TEST(SamplePaths, NormalisesLexically)
{
    const struct
    {
        const char* mIn;
        const char* mOut;
    } cases[] = {
        {"/a/./b/../c", "/a/c"},         {"../../x/y/..", "../../x"}, {"a/b/../../..", ".."}, {"/..", "/"},
        {"C:\\Data\\.\\x", "C:/Data/x"}, {"/a//b/", "/a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamplePaths::NormalizePathLexically(c.mIn), c.mOut) << c.mIn;
}

TEST(FilePathIndexer, AddsFindsAndRefusesPaths)
{
    FilePathIndexer indexer;
    std::int32_t index = 99;
    EXPECT_TRUE(indexer.AddPath("/a/b/../Samples", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(indexer.AddPath("/a/Samples/.", index)) << "the same folder written differently";
    EXPECT_EQ(index, 0);
    EXPECT_EQ(indexer.GetCount(), 1);
    EXPECT_FALSE(indexer.AddPath("/" + std::string(258, 'x'), index));
    EXPECT_EQ(index, -1);
    for (int i = 1; i < FilePathIndexer::kCapacity; ++i)
        EXPECT_TRUE(indexer.AddPath("/root" + std::to_string(i), index));
    EXPECT_FALSE(indexer.AddPath("/seventeenth", index));
    EXPECT_EQ(index, -1);

    // A slot cleared and set again stays counted and searchable.
    EXPECT_TRUE(indexer.SetPath(3, ""));
    EXPECT_TRUE(indexer.SetPath(3, ""));
    EXPECT_EQ(indexer.GetCount(), FilePathIndexer::kCapacity - 1);
    EXPECT_TRUE(indexer.SetPath(3, "/again"));
    EXPECT_EQ(indexer.GetCount(), FilePathIndexer::kCapacity);
    std::string text;
    EXPECT_TRUE(indexer.GetPath(3, text));
    EXPECT_EQ(text, "/again");
    EXPECT_FALSE(indexer.SetPath(FilePathIndexer::kCapacity, "/x"));
    EXPECT_FALSE(indexer.SetPath(-1, "/x"));
    EXPECT_FALSE(indexer.SetPath(0, "/" + std::string(260, 'x')));
}

TEST(SamplesManagerResults, TextsOfTheCodes)
{
    EXPECT_EQ(GetSampleResultText(0), "Success");
    EXPECT_EQ(GetSampleResultText(7), "Invalid filename format");
    EXPECT_EQ(GetSampleResultText(10), "Path to sample file is too long");
    EXPECT_EQ(GetSampleResultText(11), "");
    EXPECT_EQ(GetSampleResultText(-1), "");
}

TEST_F(SamplesManagerTest, TheHardwareMayBeSentTheSamplesOfEveryRootButNoOtherFile)
{
    const std::string user = fs::canonical(mTemp.Path()).generic_string() + "/User samples";
    fs::create_directories(user);
    mManager->SetUserSamplesFolder(user);
    const SampleExportInfo info = mManager->GetExportInfo();
    EXPECT_EQ(info.mOtherSampleFolders, std::vector<std::string>{user})
        << "the samples folder is not repeated";

    const struct
    {
        std::string mPath;
        std::size_t mSent;
    } cases[] = {{MakeFile("User samples/snare.wav"), 1}, {MakeFile("Private/secret.wav"), 0}};
    for (const auto& c : cases)
    {
        PresetData preset;
        preset.mId.mPack = "Pads";
        preset.mData["P" + std::to_string(kSampleId)] = AudioSample::Serialize(AudioSample(c.mPath, 0));
        std::vector<SampleFileEntry> files;
        CollectSamplesForHardware(preset, files, info, "");
        EXPECT_EQ(files.size(), c.mSent) << c.mPath;
    }
}

TEST_F(SamplesManagerTest, ResolvesRecords)
{
    const std::string outside = MakeFile("Elsewhere/loop.wav");
    MakeFile("Samples/Piano/kick.WAV");
    MakeFile("Samples/Piano/notes.txt");
    const std::string missingRoot = fs::canonical(mTemp.Path()).generic_string() + "/NoSuchRoot";
    std::int32_t index = -1;
    ASSERT_TRUE(mManager->AddSamplesFolder(missingRoot, index));

    const struct
    {
        AudioSample mRecord;
        std::int32_t mResult;
        std::string mPath;
    } cases[] = {
        {Record(outside, -1), 0, outside},
        {Record("kick.WAV", 0), 0, mSamples + "/kick.WAV"},
        {Record("kick.WAV", -1), 0, mSamples + "/kick.WAV"},
        // The outcome is the one of the last root tried (the missing one).
        {Record("notes.txt", 0), 4, missingRoot + "/notes.txt"},
        {Record("absent.wav", 0), 4, missingRoot + "/absent.wav"},
        {Record("", 0), 9, ""},
    };
    for (const auto& c : cases)
    {
        std::string path;
        EXPECT_EQ(mManager->ResolveSamplePath(c.mRecord, path), c.mResult) << c.mRecord.GetPathText();
        EXPECT_EQ(path, c.mPath) << c.mRecord.GetPathText();
    }
}

TEST_F(SamplesManagerTest, AcceptedExtensionsAreComparedAsWritten)
{
    MakeFile("Samples/Piano/kick.WAV");
    SampleExportHelper::Description description;
    description.mExtensions = {".WAV"};
    mManager->SetExportConfiguration(description);
    std::string path;
    EXPECT_EQ(mManager->ResolveSamplePath(Record("kick.WAV", 0), path), 7);
}

TEST_F(SamplesManagerTest, ExtensionsInCapitalsResolveInASingleByteLocale)
{
    // A host may set a Turkish locale, where the locale's lower case of 'I' is the dotless i.
    const Quenmar::Testing::ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    MakeFile("Samples/Piano/kick.AIF");
    SampleExportHelper::Description description;
    description.mExtensions = {".aif"};
    mManager->SetExportConfiguration(description);
    std::string path;
    EXPECT_EQ(mManager->ResolveSamplePath(Record("kick.AIF", 0), path), 0);
    EXPECT_EQ(path, mSamples + "/kick.AIF");
}

TEST_F(SamplesManagerTest, RecordsFromPaths)
{
    const std::string inside = MakeFile("Samples/Piano/sub/a.wav");
    const std::string sibling = MakeFile("Samples/Piano 2/b.wav");
    const struct
    {
        std::string mPath;
        std::string mRecordPath;
        std::int32_t mFolder;
    } cases[] = {
        {inside, "sub/a.wav", 0},
        {sibling, sibling, -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(mManager->SetSampleFromPath(c.mPath, kSampleId, false), 0);
        const AudioSample stored = mManager->GetAudioSample(kSampleId);
        EXPECT_EQ(stored.GetPathText(), c.mRecordPath);
        EXPECT_EQ(stored.mFolderIndex, c.mFolder);
        EXPECT_EQ(stored.mState, 0);
    }
}

TEST_F(SamplesManagerTest, ProcessorPathLengthLimits)
{
    const struct
    {
        std::size_t mLength;
        std::int32_t mResult;
        std::size_t mWritten;
    } cases[] = {{259, 0, 260}, {260, 10, 0}, {0, 9, 0}};
    for (const auto& c : cases)
    {
        const std::string path = c.mLength == 0 ? std::string() : "/" + std::string(c.mLength - 1, 'p');
        EXPECT_EQ(mManager->SetSampleFromPath(path, kSampleId, true), c.mResult) << c.mLength;
        EXPECT_EQ(mHost.GetParamBytes(kProcessorId).size(), c.mWritten) << c.mLength;
    }
    EXPECT_EQ(mManager->SetSampleFromPath("/x.wav", 999, true), 1);
    EXPECT_EQ(mManager->SetProcessorPath("", kProcessorId), 0);
    EXPECT_EQ(mHost.GetParamBytes(kProcessorId), std::string(1, '\0'));
}

TEST_F(SamplesManagerTest, ApplyWritesTheResolvedPathWithoutZero)
{
    // Resolved paths of 255 and 256 bytes: the first fits, the second does not.
    const std::string prefix = mSamples + "/";
    for (const std::size_t length : {std::size_t{255}, std::size_t{256}})
    {
        const std::size_t nameLength = length - prefix.size() - 4;
        const std::string name = std::string(nameLength, 'n') + ".wav";
        MakeFile("Samples/Piano/" + name);
        std::string path;
        const std::int32_t result = mManager->ApplyAudioSample(Record(name, 0), kSampleId, true, path);
        if (length == 255)
        {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(mHost.GetParamBytes(kProcessorId), prefix + name);
            EXPECT_EQ(mManager->GetAudioSample(kSampleId), Record(name, 0)) << "the record was stored";
        }
        else
        {
            EXPECT_EQ(result, 10);
            EXPECT_TRUE(mHost.GetParamBytes(kProcessorId).empty());
        }
    }
    std::string path;
    EXPECT_EQ(mManager->ApplyAudioSample(Record("a.wav", 0), 999, true, path), 1);
}

TEST_F(SamplesManagerTest, SampleParameterChangeUpdatesProcessorPathAndListeners)
{
    RecordingListener listener;
    mManager->AddListener(&listener);
    MakeFile("Samples/Piano/kick.wav");
    SamplesLogCapture log;

    mHost.SetFromOutside(kSampleId, AudioSample::Serialize(Record("kick.wav", 0)));
    EXPECT_EQ(mHost.GetParamBytes(kProcessorId), mSamples + "/kick.wav");
    ASSERT_EQ(listener.mStatuses.size(), 1u);
    EXPECT_EQ(listener.mStatuses[0].mResult, 0);

    mHost.SetFromOutside(kSampleId, AudioSample::Serialize(Record("gone.wav", 0)));
    EXPECT_TRUE(mHost.GetParamBytes(kProcessorId).empty());
    EXPECT_EQ(listener.mStatuses.back().mResult, 6);
    EXPECT_TRUE(log.Contains("Missing sample: " + mSamples + "/gone.wav: File not found on filesystem"));
    for (const auto& write : mHost.mWrites)
        EXPECT_EQ(write.mOrigin, mManager->GetChangeSource());
    mManager->RemoveListener(&listener);
}

TEST_F(SamplesManagerTest, ProcessorPathChangeFollowsOrRebuildsTheRecord)
{
    MakeFile("Samples/Piano/kick.wav");
    const std::string other = MakeFile("Samples/Piano/snare.wav");
    mHost.SetFromOutside(kSampleId, AudioSample::Serialize(Record("kick.wav", 0)));

    // The same file, relative: rewritten to the absolute path with the host's source.
    mHost.mWrites.clear();
    mHost.SetFromOutside(kProcessorId, std::string("kick.wav") + '\0');
    ASSERT_EQ(mHost.mWrites.size(), 1u);
    EXPECT_EQ(mHost.mWrites[0].mOrigin, SamplesManager::kHostChangeSource);
    EXPECT_EQ(mHost.GetParamBytes(kProcessorId), mSamples + "/kick.wav" + '\0');

    // Another file, relative: the record is rebuilt and the path made absolute.
    mHost.SetFromOutside(kProcessorId, std::string("snare.wav") + '\0');
    EXPECT_EQ(mManager->GetAudioSample(kSampleId).GetPathText(), "snare.wav");
    EXPECT_EQ(mHost.GetParamBytes(kProcessorId), other + '\0');

    // Emptied: the record is cleared, the path stays empty.
    mHost.SetFromOutside(kProcessorId, std::string());
    const AudioSample cleared = mManager->GetAudioSample(kSampleId);
    EXPECT_EQ(cleared.GetPathText(), "");
    EXPECT_EQ(cleared.mFolderIndex, -1);
    EXPECT_TRUE(mHost.GetParamBytes(kProcessorId).empty());
}

TEST_F(SamplesManagerTest, UserFolderIsAddedOnceThenReplacedInPlace)
{
    const std::string first = fs::canonical(mTemp.Path()).generic_string() + "/UserA";
    const std::string second = fs::canonical(mTemp.Path()).generic_string() + "/UserB";
    MakeFile("UserB/mine.wav");
    mManager->SetUserSamplesFolder(first);
    mManager->SetUserSamplesFolder(second);
    std::int32_t index = -1;
    EXPECT_TRUE(mManager->AddSamplesFolder(second, index));
    EXPECT_EQ(index, 1) << "the user folder kept its slot";
    std::string path;
    EXPECT_EQ(mManager->ResolveSamplePath(Record("mine.wav", 1), path), 0);
    EXPECT_EQ(path, second + "/mine.wav");
}

TEST_F(SamplesManagerTest, RefreshTellsEveryListenerAndExportInfoNamesParameters)
{
    RecordingListener listener;
    mManager->AddListener(&listener);
    mHost.mValues[kSampleId] = AudioSample::Serialize(AudioSample());
    mManager->RefreshSamples();
    ASSERT_EQ(listener.mStatuses.size(), 1u);
    EXPECT_EQ(listener.mStatuses[0].mResult, 9);
    EXPECT_TRUE(mHost.GetParamBytes(kProcessorId).empty());

    const SampleExportInfo info = mManager->GetExportInfo();
    EXPECT_EQ(info.mSampleParams, std::vector<std::string>{"P10"});
    EXPECT_EQ(info.mProcessorParams, std::vector<std::string>{"P11"});
    EXPECT_EQ(info.mSamplesFolder, mSamples);

    SamplesManager* gone = mManager.get();
    mManager.reset();
    EXPECT_EQ(listener.mDestroyed, gone);
}

/// A listener whose handling of any notice destroys another listener, which
/// then leaves its manager as every listener does in its destructor.
class DestroyingListener : public RecordingListener
{
public:
    void SampleStatusChanged(std::int32_t paramId, std::int32_t result, const std::string& path) override
    {
        RecordingListener::SampleStatusChanged(paramId, result, path);
        DestroyOther();
    }
    void SamplesManagerDestroyed(ISamplesManager* manager) override
    {
        RecordingListener::SamplesManagerDestroyed(manager);
        DestroyOther();
    }
    void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) override
    {
        RecordingListener::SamplesManagerReplaced(oldManager, newManager);
        DestroyOther();
    }

    int Notices() const
    {
        return static_cast<int>(mStatuses.size()) + (mDestroyed != nullptr ? 1 : 0) +
               (mReplaced.second != nullptr ? 1 : 0);
    }

    std::vector<ISamplesManager*> mManagers;
    DestroyingListener* mOther = nullptr;

private:
    void DestroyOther()
    {
        for (ISamplesManager* manager : mManagers)
            manager->RemoveListener(mOther);
        mOther = nullptr;
    }
};

TEST_F(SamplesManagerTest, AListenerDestroyedWhileListenersAreToldIsNotTold)
{
    enum class Walk
    {
        Status,
        Destruction,
        Handover
    };
    for (const Walk walk : {Walk::Status, Walk::Destruction, Walk::Handover})
    {
        SCOPED_TRACE(static_cast<int>(walk));
        auto manager = std::make_unique<SamplesManager>(std::vector<std::int32_t>{kSampleId},
                                                        std::vector<std::int32_t>{kProcessorId}, mSamples,
                                                        &mHost, kSamplesInstrument);
        SamplesManager next({kSampleId}, {kProcessorId}, mSamples, &mHost, kSamplesInstrument);
        DestroyingListener first;
        DestroyingListener second;
        first.mOther = &second;
        second.mOther = &first;
        for (DestroyingListener* listener : {&first, &second})
        {
            listener->mManagers = {manager.get(), &next};
            manager->AddListener(listener);
        }

        if (walk == Walk::Status)
            manager->RefreshSamples();
        else if (walk == Walk::Destruction)
            manager.reset();
        else
            manager->HandListenersTo(next);

        // Whichever was told first destroyed the other before its turn.
        EXPECT_EQ(first.Notices() + second.Notices(), 1);
        for (DestroyingListener* listener : {&first, &second})
        {
            if (manager)
                manager->RemoveListener(listener);
            next.RemoveListener(listener);
        }
    }
}

TEST(SamplesManagerCreation, RefusesWhatItCannotServe)
{
    FakeHost host;
    auto make = [&host](std::int32_t instrument)
    { SamplesManager manager({1}, {2}, "/nowhere", &host, instrument); };
    EXPECT_THROW(make(5), Quenmar::CException);
    // A manager made for a GUI's sample views serves any instrument.
    EXPECT_NO_THROW(
        SamplesManager({1}, {2}, "/nowhere", &host, 5, SamplesManager::InstrumentRule::AnyInstrument));
    host.mPresetManager = false;
    EXPECT_THROW(make(kSamplesInstrument), Quenmar::CException);
    host.mPresetManager = true;
    host.mBrowser = false;
    EXPECT_THROW(make(kSamplesInstrument), std::runtime_error);
    EXPECT_THROW(SamplesManager({1}, {2}, "/nowhere", nullptr, kSamplesInstrument), Quenmar::CException);
}

TEST(SamplesManagerCreation, ReadsTheElement)
{
    FakeHost host;
    std::string text =
        R"(<samplesmanager extension=".wav;.$EXT" ignore-export-ext=".txt" full-inapp-export="1">
        <sample param="Sample1" processor_param="Sample1_Path" export-subfolder="drums"/>
        <sample param="Sample2" processor_param="Sample2_Path"/>
      </samplesmanager>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    auto substitute = [](const std::string& value)
    {
        std::string out = value;
        const auto at = out.find("$EXT");
        if (at != std::string::npos)
            out.replace(at, 4, "aif");
        return out;
    };
    const std::map<std::string, std::int32_t> ids = {
        {"Sample1", 1}, {"Sample1_Path", 2}, {"Sample2", 3}, {"Sample2_Path", 4}};
    auto resolver = [&ids](const std::string& name)
    {
        const auto found = ids.find(name);
        return found == ids.end() ? -1 : found->second;
    };
    auto manager = SamplesManager::Create(*document.first_node(), substitute, resolver, &host,
                                          kSamplesInstrument, "Piano", std::string("/nowhere"));
    EXPECT_EQ(manager->GetSampleParamIds(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(manager->GetProcessorParamIds(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(manager->GetSampleExtensions(), (std::vector<std::string>{".wav", ".aif"}));
    const SampleExportInfo info = manager->GetExportInfo();
    EXPECT_EQ(info.mExportSubfolders, (std::vector<std::string>{"drums", ""}));
    EXPECT_EQ(info.mIgnoredExtensions, std::vector<std::string>{".txt"});
    EXPECT_TRUE(info.mFullInAppExport);

    const struct
    {
        const char* mXml;
        const char* mMessage;
    } failures[] = {
        {R"(<samplesmanager><sample param="Nope" processor_param="Sample1_Path"/></samplesmanager>)",
         "[SAMPLES MANAGER] unknown parameter Nope"},
        {R"(<samplesmanager><other/></samplesmanager>)", "[SAMPLES MANAGER] unknown tag name other"},
        {R"(<samplesmanager><sample param="Sample1"/></samplesmanager>)",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
    };
    for (const auto& failure : failures)
    {
        std::string xml = failure.mXml;
        rapidxml::xml_document<char> bad;
        bad.parse<0>(xml.data());
        try
        {
            SamplesManager::Create(*bad.first_node(), substitute, resolver, &host, kSamplesInstrument,
                                   "Piano", std::string("/nowhere"));
            ADD_FAILURE() << failure.mXml;
        }
        catch (const Quenmar::CException& error)
        {
            EXPECT_NE(std::string(error.what()).find(failure.mMessage), std::string::npos) << error.what();
        }
    }
}

} // namespace
