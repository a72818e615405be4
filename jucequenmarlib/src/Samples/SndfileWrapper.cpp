#include "Samples/SndfileWrapper.h"

#include "Samples/SamplesLog.h"

namespace Quenmar::JuceQuenmarLib::SndfileWrapper
{

namespace
{
const char* const kCategory = "audio_engine";
} // namespace

SoundFile::~SoundFile()
{
    Close(*this);
}

bool Open(SoundFile& file, const std::string& path)
{
    Close(file);
    if (path.empty())
        return true;
    SF_INFO info{};
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (handle == nullptr)
    {
        file.mInfo = SF_INFO{};
        SamplesLog::LogLocated(kCategory, LogLevel::Error, __FILE__, __LINE__, __func__,
                               "libsndfile error: ", LastErrorText());
        return false;
    }
    file.mHandle = handle;
    file.mInfo = info;
    SamplesLog::Log(kCategory, LogLevel::Notice, "libsndfile: Opened sample file ", path);
    return true;
}

int Close(SoundFile& file)
{
    if (file.mHandle != nullptr && sf_close(file.mHandle) != 0)
        SamplesLog::Log(kCategory, LogLevel::Error, "libsndfile: error while closing sample file");
    file.mHandle = nullptr;
    return 0;
}

std::int64_t ReadFramesFloat(SoundFile& file, float* buffer, std::int64_t frames)
{
    if (file.mHandle == nullptr || buffer == nullptr || frames <= 0)
        return 0;
    return sf_readf_float(file.mHandle, buffer, frames);
}

std::string LastErrorText()
{
    return sf_strerror(nullptr);
}

} // namespace Quenmar::JuceQuenmarLib::SndfileWrapper
