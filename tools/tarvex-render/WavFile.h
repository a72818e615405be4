#pragma once
// Stereo WAV files of 24-bit samples (clipped at full scale), through libsndfile.

#include <string>
#include <vector>

namespace Quenmar::Render
{

/// Writes left/right (same length) at the rate. False with the library's reason.
bool WriteStereoWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                    float sampleRate, std::string& error);

/// Reads a WAV file's channels de-interleaved and its rate. False with the reason.
bool ReadWav(const std::string& path, std::vector<std::vector<float>>& channels, int& sampleRate,
             std::string& error);

} // namespace Quenmar::Render
