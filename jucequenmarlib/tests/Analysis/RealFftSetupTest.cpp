// The real forward FFT: the packed output against a direct DFT, a sine's bin
// and magnitude, white noise (Parseval and a flat mean spectrum), and the
// sizes it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <stdexcept>
#include <vector>

#include "Analysis/RealFftSetup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

double BinPower(const std::vector<float>& packed, std::size_t bin)
{
    const double re = packed[2 * bin];
    const double im = packed[2 * bin + 1];
    return re * re + im * im;
}

std::vector<float> Transform(RealFftSetup& fft, const std::vector<float>& input)
{
    std::vector<float> output(fft.OutputSize(), -1.0f);
    fft.Forward(input.data(), output.data());
    return output;
}

TEST(RealFftSetupTest, MatchesDirectTransformInPackedLayout)
{
    constexpr std::size_t kSize = 64;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> input(kSize);
    for (float& x : input)
        x = uniform(random);

    RealFftSetup fft(kSize);
    ASSERT_EQ(fft.Size(), kSize);
    ASSERT_EQ(fft.OutputSize(), kSize + 2);
    const std::vector<float> output = Transform(fft, input);

    for (std::size_t bin = 0; bin <= kSize / 2; ++bin)
    {
        std::complex<double> sum;
        for (std::size_t n = 0; n < kSize; ++n)
            sum += static_cast<double>(input[n]) *
                   std::polar(1.0, -2.0 * kPi * static_cast<double>(bin * n) / kSize);
        EXPECT_NEAR(output[2 * bin], sum.real(), 1e-4) << "bin " << bin;
        EXPECT_NEAR(output[2 * bin + 1], sum.imag(), 1e-4) << "bin " << bin;
    }
    // The same setup gives the same result again: it keeps nothing of a frame.
    EXPECT_EQ(Transform(fft, input), output);
}

TEST(RealFftSetupTest, SineLandsInItsBinWithHalfSizeMagnitude)
{
    struct Case
    {
        std::size_t size;
        std::size_t bin;
        float amplitude;
        double phase;
    };
    const Case cases[] = {
        {1024, 37, 1.0f, 0.0}, {16384, 1000, 0.25f, 1.1}, {256, 1, 0.5f, 2.0}, {512, 255, 1.0f, 0.3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " bin " << c.bin);
        std::vector<float> input(c.size);
        for (std::size_t n = 0; n < c.size; ++n)
            input[n] =
                c.amplitude *
                static_cast<float>(std::sin(2.0 * kPi * static_cast<double>(c.bin * n) / c.size + c.phase));
        RealFftSetup fft(c.size);
        const std::vector<float> output = Transform(fft, input);

        const double expected = c.amplitude * static_cast<double>(c.size) / 2.0;
        EXPECT_NEAR(std::sqrt(BinPower(output, c.bin)), expected, expected * 1e-4);
        for (std::size_t bin = 0; bin <= c.size / 2; ++bin)
        {
            if (bin != c.bin)
            {
                ASSERT_LT(std::sqrt(BinPower(output, bin)), expected * 1e-4) << "leak into bin " << bin;
            }
        }
    }
}

TEST(RealFftSetupTest, DcAndNyquistAreRealAtTheEnds)
{
    constexpr std::size_t kSize = 128;
    std::vector<float> input(kSize);
    for (std::size_t n = 0; n < kSize; ++n)
        input[n] = 0.5f + ((n % 2 == 0) ? 0.25f : -0.25f);
    RealFftSetup fft(kSize);
    const std::vector<float> output = Transform(fft, input);
    EXPECT_NEAR(output[0], 0.5 * kSize, 1e-3);
    EXPECT_NEAR(output[1], 0.0, 1e-3);
    EXPECT_NEAR(output[kSize], 0.25 * kSize, 1e-3);
    EXPECT_NEAR(output[kSize + 1], 0.0, 1e-3);
}

TEST(RealFftSetupTest, WhiteNoiseKeepsEnergyAndHasAFlatMeanSpectrum)
{
    constexpr std::size_t kSize = 4096;
    constexpr int kFrames = 64;
    constexpr std::size_t kBands = 8;
    constexpr double kSigma = 0.3;
    std::mt19937 random(11);
    std::normal_distribution<float> normal(0.0f, static_cast<float>(kSigma));

    RealFftSetup fft(kSize);
    std::vector<float> input(kSize);
    std::vector<double> bandPower(kBands, 0.0);
    const std::size_t binsPerBand = (kSize / 2 - 1) / kBands;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        double timeEnergy = 0.0;
        for (float& x : input)
        {
            x = normal(random);
            timeEnergy += static_cast<double>(x) * x;
        }
        const std::vector<float> output = Transform(fft, input);

        // Parseval for a real signal: the inner bins stand for two each.
        double binEnergy = BinPower(output, 0) + BinPower(output, kSize / 2);
        for (std::size_t bin = 1; bin < kSize / 2; ++bin)
            binEnergy += 2.0 * BinPower(output, bin);
        ASSERT_NEAR(binEnergy / kSize, timeEnergy, timeEnergy * 1e-4) << "frame " << frame;

        for (std::size_t band = 0; band < kBands; ++band)
            for (std::size_t i = 0; i < binsPerBand; ++i)
                bandPower[band] += BinPower(output, 1 + band * binsPerBand + i);
    }

    // Each bin's expected power is N·σ²; a band's mean over 64 frames of 255
    // bins is within a few per cent of it.
    const double expected = kSize * kSigma * kSigma;
    for (std::size_t band = 0; band < kBands; ++band)
        EXPECT_NEAR(bandPower[band] / (binsPerBand * kFrames), expected, expected * 0.05) << "band " << band;
}

TEST(RealFftSetupTest, RefusesSizesThatAreNotPowersOfTwo)
{
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1000}, std::size_t{16385}})
        EXPECT_THROW(RealFftSetup{size}, std::invalid_argument) << "size " << size;
    EXPECT_NO_THROW(RealFftSetup{2});
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
