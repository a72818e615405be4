#pragma once

#include "Samples/AudioSample.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The outcome of resolving or writing a sample.
enum class SampleResultCode : std::int32_t
{
    kSuccess = 0,
    kInternalError = 1,
    kIndexerNotFound = 2,
    kPathNotInIndexer = 3,
    kFolderMissing = 4,
    kFolderIsFile = 5,
    kFileMissing = 6,
    kBadFileName = 7,
    kInvalidNodeDependency = 8,
    kEmptySample = 9,
    kPathTooLong = 10,
};

/// "Success", "Internal error"...; empty for a value outside the list.
std::string GetSampleResultText(std::int32_t code);

/// What the sample widgets see of the object that ties sample files to
/// parameters: a sample parameter holds an AudioSample record, its paired
/// processor path parameter the full path the sound engine reads.
/// Message thread only.
class ISamplesManager
{
public:
    /// Follows the outcome of each sample parameter. Not owned; a listener
    /// removes itself (RemoveListener) before it goes.
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /// The result code and the full path that was tried (may be empty).
        virtual void SampleStatusChanged(std::int32_t paramId, std::int32_t result,
                                         const std::string& path) = 0;
        /// The manager is going: forget it.
        virtual void SamplesManagerDestroyed(ISamplesManager* manager) = 0;
        /// Move to another manager.
        virtual void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) = 0;
    };

    ISamplesManager() = default;
    /// Tells every listener that the manager is going.
    virtual ~ISamplesManager();
    ISamplesManager(const ISamplesManager&) = delete;
    ISamplesManager& operator=(const ISamplesManager&) = delete;

    virtual bool AddSamplesFolder(const std::string& path, std::int32_t& index) = 0;
    virtual std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) const = 0;
    virtual bool SetSamplesFolder(std::int32_t index, const std::string& path) = 0;
    virtual std::int32_t ApplyAudioSample(const AudioSample& sample, std::int32_t sampleParamId,
                                          bool storeRecord, std::string& fullPath) = 0;
    virtual std::int32_t SetSampleFromPath(const std::string& path, std::int32_t sampleParamId,
                                           bool writeProcessorPath) = 0;
    virtual std::int32_t SetProcessorPath(const std::string& path, std::int32_t paramId) = 0;
    virtual std::string GetSamplesFolder() const = 0;
    virtual AudioSample GetAudioSample(std::int32_t sampleParamId) const = 0;
    virtual const std::vector<std::int32_t>& GetSampleParamIds() const = 0;
    virtual const std::vector<std::string>& GetSampleExtensions() const = 0;

    /// The sample parameters whose last reported outcome left them without a
    /// usable file (every outcome but success, a bad file name and an empty sample).
    std::vector<std::int32_t> GetMissingSampleParamIds() const;
    /// The file patterns a sample parameter accepts ("*.wav"...), for file choosers.
    std::vector<std::string> GetSampleFilePatterns(std::int32_t sampleParamId) const;
    /// Points the sample parameter at a file; the outcome, as listeners learn it.
    std::int32_t SetSamplePath(const std::string& path, std::int32_t sampleParamId)
    {
        return SetSampleFromPath(path, sampleParamId, true);
    }
    /// True for the outcomes that leave nothing for the user to find.
    static bool NeedsNoFile(std::int32_t result);

    /// No effect when already registered.
    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    /// Every listener moves to `replacement` (it learns so first).
    void HandListenersTo(ISamplesManager& replacement);

protected:
    void NotifyStatus(std::int32_t paramId, std::int32_t result, const std::string& path);
    bool IsListening(IListener* listener) const;

    std::set<IListener*> mListeners;
    /// The last outcome reported for each sample parameter.
    std::map<std::int32_t, std::int32_t> mLastResults;
};

} // namespace Quenmar::JuceQuenmarLib
