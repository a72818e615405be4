#pragma once

#include "Samples/FilePathIndexer.h"
#include "Samples/ISamplesManager.h"
#include "Samples/SampleExport.h"
#include "Samples/SampleExportHelper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Whether the instrument plays sample files (only those get a samples manager).
bool UsesSamples(std::int32_t instrumentId);

/// What the samples manager needs of the plug-in: the data values of its
/// parameters and the state of the preset side. Message thread only.
class ISamplesParamHost
{
public:
    virtual ~ISamplesParamHost() = default;
    /// The parameter's current bytes (empty for none).
    virtual std::string GetParamBytes(std::int32_t paramId) const = 0;
    /// Writes a byte block into a data parameter; its listeners hear it at once.
    virtual void SetParamBytes(std::int32_t origin, std::int32_t paramId, const std::string& bytes) = 0;
    /// The parameter's name in its description.
    virtual std::string GetParamName(std::int32_t paramId) const = 0;
    /// A fresh change source for the manager's writes.
    virtual std::int32_t NewChangeSource() = 0;
    virtual bool HasPresetManager() const = 0;
    virtual bool HasPresetBrowserController() const = 0;
};

/// Ties sample files to parameters for one processor slot: up to sixteen
/// root folders (the instrument's samples folder first, the user's next),
/// records made relative to a root, records resolved back to a full path
/// that exists and has an accepted extension, and the processor path
/// parameter kept in step with its sample parameter. The plug-in forwards the
/// notifications of every sample and processor path parameter to
/// ParamChanged. Message thread only.
class SamplesManager : public ISamplesManager
{
public:
    /// The change source the host's own writes carry (used when a processor
    /// path is only rewritten to its absolute form).
    static constexpr std::int32_t kHostChangeSource = 3;
    /// Longest processor path text, without its terminating zero.
    static constexpr std::size_t kMaxProcessorPathBytes = 259;
    /// A resolved path must be shorter than this.
    static constexpr std::size_t kMaxResolvedPathBytes = 256;

    /// Reads a "samplesmanager" element and builds the manager; throws
    /// CException (see the constructor and SampleExportHelper) on bad input.
    /// `samplesFolder` overrides the instrument's samples folder (tests);
    /// `walk` is the actions reader's child walk.
    static std::unique_ptr<SamplesManager>
    Create(const SampleExportHelper::Node& node, const SampleExportHelper::Substitution& substitute,
           const SampleExportHelper::Resolver& resolver, ISamplesParamHost* host, std::int32_t instrumentId,
           const std::string& instrumentName, const std::optional<std::string>& samplesFolder = {},
           const SampleExportHelper::ChildWalk& walk = {});

    /// Which instruments a manager may serve: one an actions file declares
    /// ties sample parameters and only sample-playing instruments have them;
    /// one made for a GUI's sample views and memories may serve any.
    enum class InstrumentRule
    {
        SampleInstrumentsOnly,
        AnyInstrument,
    };

    /// Throws CException for an instrument that plays no samples (under
    /// SampleInstrumentsOnly), no host or a host without a preset manager,
    /// std::runtime_error without a preset browser controller.
    SamplesManager(std::vector<std::int32_t> sampleParamIds, std::vector<std::int32_t> processorParamIds,
                   std::string samplesFolder, ISamplesParamHost* host, std::int32_t instrumentId,
                   InstrumentRule rule = InstrumentRule::SampleInstrumentsOnly);
    ~SamplesManager() override;

    bool AddSamplesFolder(const std::string& path, std::int32_t& index) override;
    std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) const override;
    bool SetSamplesFolder(std::int32_t index, const std::string& path) override;
    std::int32_t ApplyAudioSample(const AudioSample& sample, std::int32_t sampleParamId, bool storeRecord,
                                  std::string& fullPath) override;
    std::int32_t SetSampleFromPath(const std::string& path, std::int32_t sampleParamId,
                                   bool writeProcessorPath) override;
    std::int32_t SetProcessorPath(const std::string& path, std::int32_t paramId) override;
    std::string GetSamplesFolder() const override { return mSamplesFolder; }
    AudioSample GetAudioSample(std::int32_t sampleParamId) const override;
    const std::vector<std::int32_t>& GetSampleParamIds() const override { return mSampleParamIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

    const std::vector<std::int32_t>& GetProcessorParamIds() const { return mProcessorParamIds; }
    std::int32_t GetChangeSource() const { return mChangeSource; }

    /// After a preset's values were applied: every processor path follows its
    /// record and every listener learns the outcome.
    void RefreshSamples();
    /// The user's samples folder: added on the first call, replaced in place later.
    void SetUserSamplesFolder(const std::string& folder);
    SampleExportInfo GetExportInfo() const;
    /// A sample or processor path parameter changed (ignored while the manager writes).
    void ParamChanged(std::int32_t paramId);

    /// The configuration Create reads besides the parameters.
    void SetExportConfiguration(const SampleExportHelper::Description& description);

private:
    int IndexOf(const std::vector<std::int32_t>& ids, std::int32_t id) const;
    bool FindRootFolder(const std::string& path, std::string& root, std::string& relative,
                        std::int32_t& index) const;
    void WriteDataParam(std::int32_t paramId, const std::string& bytes);
    void WriteProcessorText(std::int32_t origin, std::int32_t paramId, const std::string& path);
    void ApplyStoredSample(std::int32_t sampleParamId);
    void OnProcessorPathChanged(std::size_t sampleIndex);
    bool IsAcceptedExtension(const std::string& path) const;

    ISamplesParamHost* mHost;
    std::int32_t mChangeSource = 0;
    FilePathIndexer mIndexer;
    std::vector<std::int32_t> mSampleParamIds;
    std::vector<std::int32_t> mProcessorParamIds;
    std::vector<std::string> mExtensions{".wav"};
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoredExportExtensions;
    std::vector<std::string> mIgnoredExportFolders;
    bool mFullInAppExport = false;
    std::string mSamplesFolder;
    std::int32_t mUserFolderIndex = -1;
    std::int32_t mInstrumentId;
    bool mWriting = false;
};

} // namespace Quenmar::JuceQuenmarLib
