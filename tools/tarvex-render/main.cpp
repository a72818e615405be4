// tarvex-render: renders a note list through the sound engine library to a WAV file.
//
//   tarvex-render --output a440.wav --a440 --length 2
//   tarvex-render --output held.wav --param CHOIX_TRIGG_ENVELOPPES=1 --note 0:60:100:2

#include "EngineRenderer.h"
#include "RenderJob.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

bool Finite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); });
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Quenmar::Render;
    RenderJob job;
    std::string error;
    if (!ParseRenderArguments(std::vector<std::string>(argv + 1, argv + argc), job, error))
    {
        std::fputs(RenderUsage().c_str(), error.empty() ? stdout : stderr);
        if (error.empty())
            return 0;
        std::fprintf(stderr, "tarvex-render: %s\n", error.c_str());
        return 2;
    }
    if (job.mLibraryPath.empty())
        job.mLibraryPath = DefaultLibraryPath();

    EngineRenderer renderer;
    RenderResult result;
    if (!renderer.Load(job.mLibraryPath, error) || !renderer.Render(job, result, error))
    {
        std::fprintf(stderr, "tarvex-render: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& line : result.mEngineMessages)
        std::fprintf(stderr, "engine %s\n", line.c_str());
    if (!Finite(result.mLeft) || !Finite(result.mRight))
    {
        std::fprintf(stderr, "tarvex-render: the engine produced samples that are not numbers\n");
        return 1;
    }
    if (!WriteStereoWav(job.mOutputPath, result.mLeft, result.mRight, result.mSampleRate, error))
    {
        std::fprintf(stderr, "tarvex-render: %s\n", error.c_str());
        return 1;
    }
    if (!job.mQuiet)
    {
        std::printf(" -- Version : %s\n -- Vendor  : %s\n -- Name    : %s\n", result.mVersion.c_str(),
                    result.mVendor.c_str(), result.mName.c_str());
        std::printf("%s: %zu frames at %.0f Hz (blocks of %d), %zu notes, peak left %.4f right %.4f\n",
                    job.mOutputPath.c_str(), result.mLeft.size(), static_cast<double>(result.mSampleRate),
                    result.mBlockSize, job.mNotes.size(), static_cast<double>(Peak(result.mLeft)),
                    static_cast<double>(Peak(result.mRight)));
    }
    return 0;
}
