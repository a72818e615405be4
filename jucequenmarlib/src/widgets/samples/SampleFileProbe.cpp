#include "widgets/samples/SampleFileProbe.h"

#include <filesystem>
#include <system_error>

#include "Samples/SndfileWrapper.h"
#include "widgets/samplememory/SampleFileLoader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kOpenError = "An error happened while opening the sample. ";
constexpr const char* kNotAFile = "The file does not exist or is not a regular file.";
constexpr const char* kTooLarge = "The file is too large.";
constexpr std::uint64_t kBytesPerValue = sizeof(float);

} // namespace

bool SampleFileProbe::IsAllowed(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

SampleFileFacts SampleFileProbe::Probe(const std::string& path) const
{
    SampleFileFacts facts;
    if (!IsAllowed(path))
    {
        facts.mError = std::string(kOpenError) + kNotAFile;
        return facts;
    }
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(std::filesystem::u8path(path), error);
    if (error || bytes > kMaxFileBytes)
    {
        facts.mError = std::string(kOpenError) + kTooLarge;
        return facts;
    }
    SndfileWrapper::SoundFile file;
    if (!SndfileWrapper::Open(file, path) || !file.IsOpen())
    {
        facts.mError = kOpenError + SndfileWrapper::LastErrorText();
        return facts;
    }
    const SF_INFO& info = file.GetInfo();
    facts.mFrames = info.frames;
    facts.mSampleRate = info.samplerate;
    facts.mChannels = info.channels;
    if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0)
    {
        facts.mError = kOpenError + SndfileWrapper::LastErrorText();
        return facts;
    }
    const std::uint64_t maxValues = SampleFileLoader::kMaxDecodedBytes / kBytesPerValue;
    if (static_cast<std::uint64_t>(info.frames) > maxValues / static_cast<std::uint64_t>(info.channels))
    {
        facts.mError = std::string(kOpenError) + kTooLarge;
        return facts;
    }
    facts.mOpened = true;
    return facts;
}

} // namespace Quenmar::JuceQuenmarLib
