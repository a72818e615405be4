#include "WavFile.h"

#include <sndfile.h>

#include <cmath>
#include <memory>

namespace Quenmar::Render
{

namespace
{
struct FileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;
} // namespace

bool WriteStereoWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                    float sampleRate, std::string& error)
{
    if (left.size() != right.size())
    {
        error = "The two channels differ in length";
        return false;
    }
    SF_INFO format{};
    format.samplerate = static_cast<int>(std::lround(sampleRate));
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SoundFile file(sf_open(path.c_str(), SFM_WRITE, &format));
    if (!file)
    {
        error = "Cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Samples beyond full scale are clipped, never wrapped around.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<float> interleaved(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i)
    {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    const sf_count_t frames = static_cast<sf_count_t>(left.size());
    if (sf_writef_float(file.get(), interleaved.data(), frames) != frames)
    {
        error = "Cannot write " + path + ": " + sf_strerror(file.get());
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, std::vector<std::vector<float>>& channels, int& sampleRate,
             std::string& error)
{
    SF_INFO format{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &format));
    if (!file)
    {
        error = "Cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(format.frames) * static_cast<size_t>(format.channels));
    const sf_count_t read = sf_readf_float(file.get(), interleaved.data(), format.frames);
    channels.assign(static_cast<size_t>(format.channels), std::vector<float>(static_cast<size_t>(read)));
    for (sf_count_t i = 0; i < read; ++i)
        for (int c = 0; c < format.channels; ++c)
            channels[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                interleaved[static_cast<size_t>(i) * format.channels + c];
    sampleRate = format.samplerate;
    return true;
}

} // namespace Quenmar::Render
