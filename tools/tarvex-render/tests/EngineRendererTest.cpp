// The renderer drives the engine library as its host does.

#include "EngineRenderer.h"
#include "WavFile.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quenmar::Render
{
namespace
{

float Peak(const std::vector<float>& samples, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(EngineRenderer, MissingLibraryIsReported)
{
    EngineRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Load("/nonexistent/tarvexProcessor.so", error));
    EXPECT_NE(error.find("/nonexistent/tarvexProcessor.so"), std::string::npos);
    RenderResult result;
    EXPECT_FALSE(renderer.Render(RenderJob{}, result, error));
}

#ifdef TARVEX_PROCESSOR_LIBRARY
TEST(EngineRenderer, A440ToneAndAHeldNoteToWav)
{
    EngineRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Load(TARVEX_PROCESSOR_LIBRARY, error)) << error;

    RenderJob tone;
    tone.mParameters = {{"SELECT_A440", 1.0f}, {"VOLUME_GENERAL", 0.7f}, {"AMOUNT_AUDIO2_MIXER", 0.0f}};
    tone.mLength = 1.0;
    RenderResult result;
    ASSERT_TRUE(renderer.Render(tone, result, error)) << error;
    EXPECT_EQ(result.mName, "Tarvex");
    EXPECT_EQ(result.mBlockSize, 44);
    ASSERT_EQ(result.mLeft.size(), 44100u);
    EXPECT_NEAR(Peak(result.mLeft, 22050), 0.125f, 0.002f);

    const Testing::TempFolder folder;
    const std::string path = (folder.Path() / "tone.wav").string();
    ASSERT_TRUE(WriteStereoWav(path, result.mLeft, result.mRight, result.mSampleRate, error)) << error;
    std::vector<std::vector<float>> channels;
    int rate = 0;
    ASSERT_TRUE(ReadWav(path, channels, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(channels.size(), 2u);
    ASSERT_EQ(channels[0].size(), 44100u);
    EXPECT_NEAR(channels[1][30000], result.mRight[30000], 1e-6f);

    // A held note sounds while held and an unknown parameter is refused.
    RenderJob held;
    held.mParameters = {{"CHOIX_TRIGG_ENVELOPPES", 1.0f}, {"VOLUME_GENERAL", 0.7f}};
    held.mNotes = {NoteEvent{0.1, 57, 100, 1.0}};
    ASSERT_TRUE(renderer.Render(held, result, error)) << error;
    EXPECT_EQ(result.mLeft.size(), static_cast<size_t>(44100 * 2.1 + 0.5));
    held.mParameters.emplace_back("NO_SUCH_PARAMETER", 1.0f);
    EXPECT_FALSE(renderer.Render(held, result, error));
    EXPECT_NE(error.find("NO_SUCH_PARAMETER"), std::string::npos);
}
#endif

} // namespace
} // namespace Quenmar::Render
