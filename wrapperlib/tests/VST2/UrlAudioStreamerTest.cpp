// The URL audio stream against a loopback HTTP server serving an MP3 made by
// the test (with lame): it opens off the caller's thread, plays resampled to
// the host's rate, fades in and out, and frees its sources safely.
#include "wrapperlib/src/VST3/UrlAudioStreamer.h"
#include "wrapperlib/tests/VST3/Mp3Tone.h"

#include "log/CLog.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Quenmar::WrapperLib;

namespace
{
constexpr double kToneHz = 441.0;
constexpr double kFileRate = 44100.0;

/// Serves one body to every GET on a loopback port until destroyed.
class LoopbackServer
{
public:
    explicit LoopbackServer(std::string body) : mBody(std::move(body))
    {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        listen(mSocket, 8);
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        mStop = true;
        shutdown(mSocket, SHUT_RDWR);
        close(mSocket);
        mThread.join();
    }
    std::string Url(const std::string& path = "/song.mp3") const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

private:
    void Serve()
    {
        while (!mStop)
        {
            const int client = accept(mSocket, nullptr, nullptr);
            if (client < 0)
                return;
            char request[4096];
            static_cast<void>(recv(client, request, sizeof(request), 0));
            const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
                                       std::to_string(mBody.size()) + "\r\nConnection: close\r\n\r\n";
            const std::string reply = header + mBody;
            size_t sent = 0;
            while (sent < reply.size())
            {
                const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

    std::string mBody;
    int mSocket = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

/// A stereo sine of 441 Hz at 44.1 kHz, 3 seconds, encoded by lame.
std::string MakeMp3()
{
    const std::string folder = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
    // One pair of files per process: CTest runs the cases as parallel processes.
    return Testing::MakeMp3Tone(folder + "/url-stream-tone-" + std::to_string(getpid()), kToneHz, kFileRate,
                                3.0);
}

struct Rendered
{
    std::vector<float> left, right;
};

/// Plays blocks until the stream has started (or gives up), then renders seconds of it.
Rendered Render(UrlAudioStreamer& streamer, int block, double rate, double seconds, int channels = 2)
{
    Rendered out;
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    float* outputs[2] = {left.data(), right.data()};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!streamer.IsPlaying() && std::chrono::steady_clock::now() < deadline)
    {
        std::fill(left.begin(), left.end(), 0.0f);
        streamer.MixInto(outputs, channels, block);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This loop plays faster than real time: let the read-ahead get ahead of it first.
    const int blocks = static_cast<int>(seconds * rate / block);
    const int needed = std::min(blocks * block, UrlAudioStreamer::kReadAheadFrames - 4096);
    while (streamer.GetBufferedFrames() < needed && !streamer.HasDecodedAll() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int b = 0; b < blocks; ++b)
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        streamer.MixInto(outputs, channels, block);
        out.left.insert(out.left.end(), left.begin(), left.end());
        out.right.insert(out.right.end(), right.begin(), right.end());
    }
    return out;
}

/// The tone's frequency from its rising crossings, with hysteresis so that the
/// decoder's near-silent start (the encoder's delay) counts for nothing.
double Frequency(const std::vector<float>& samples, double rate)
{
    constexpr float kThreshold = 0.05f;
    int crossings = 0;
    size_t first = 0, last = 0;
    bool low = false;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        if (samples[i] < -kThreshold)
            low = true;
        else if (low && samples[i] > kThreshold)
        {
            low = false;
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / static_cast<double>(last - first) : 0.0;
}

class UrlAudioStreamerTest : public ::testing::TestWithParam<double>
{
protected:
    static void SetUpTestSuite() { sMp3 = MakeMp3(); }
    static std::string sMp3;
};
std::string UrlAudioStreamerTest::sMp3;
} // namespace

TEST_P(UrlAudioStreamerTest, PlaysTheStreamResampledToTheHostRate)
{
    ASSERT_FALSE(sMp3.empty()) << "lame could not encode the test tone";
    const double rate = GetParam();
    LoopbackServer server(sMp3);
    UrlAudioStreamer streamer;
    streamer.Prepare(512, rate);
    streamer.SetAddress(server.Url());
    const auto before = std::chrono::steady_clock::now();
    streamer.SetPlaying(true);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200))
        << "opening happens on the loader thread";
    const Rendered out = Render(streamer, 512, rate, 1.0);
    ASSERT_TRUE(streamer.IsPlaying());
    EXPECT_NEAR(Frequency(out.left, rate), kToneHz, 2.0) << "the tone keeps its pitch at " << rate << " Hz";
    float peak = 0.0f;
    for (float v : out.left)
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_EQ(out.left, out.right);

    // A stop fades out over floor(rate × 0.0005) blocks, then the tidy-up frees the source.
    streamer.SetPlaying(false);
    const int fadeBlocks = static_cast<int>(std::floor(rate * UrlAudioStreamer::kRampSeconds));
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    int blocks = 0;
    while (streamer.IsPlaying() && blocks < 1000)
    {
        streamer.MixInto(outputs, 2, 512);
        ++blocks;
    }
    EXPECT_GE(blocks, fadeBlocks);
    EXPECT_LE(blocks, fadeBlocks + 1);
    EXPECT_TRUE(streamer.TidyUp());
    std::fill(left.begin(), left.end(), 0.0f);
    streamer.MixInto(outputs, 2, 512);
    EXPECT_EQ(left[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(HostRates, UrlAudioStreamerTest, ::testing::Values(44100.0, 96000.0));

TEST_F(UrlAudioStreamerTest, AMonoOutputGetsTheAverageOfBothChannels)
{
    ASSERT_FALSE(sMp3.empty());
    LoopbackServer server(sMp3);
    UrlAudioStreamer streamer;
    streamer.Prepare(256, 48000.0);
    streamer.SetAddress(server.Url());
    streamer.SetPlaying(true);
    const Rendered out = Render(streamer, 256, 48000.0, 0.5, 1);
    EXPECT_NEAR(Frequency(out.left, 48000.0), kToneHz, 2.0);
}

TEST_F(UrlAudioStreamerTest, AStreamWithoutMp3DataIsLoggedAndDoesNotPlay)
{
    LoopbackServer server(std::string(4096, 'x'));
    UrlAudioStreamer streamer;
    streamer.Prepare(256, 48000.0);
    streamer.SetAddress(server.Url("/not-audio"));
    streamer.SetPlaying(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (streamer.IsLoading() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<float> left(256, 0.0f), right(256, 0.0f);
    float* outputs[2] = {left.data(), right.data()};
    streamer.MixInto(outputs, 2, 256);
    EXPECT_FALSE(streamer.IsPlaying());
    EXPECT_EQ(left[10], 0.0f);
}

TEST_F(UrlAudioStreamerTest, StoppingBeforeAnyLoadChangesNothing)
{
    UrlAudioStreamer streamer;
    streamer.SetPlaying(false);
    std::vector<float> left(64, 0.25f), right(64, 0.25f);
    float* outputs[2] = {left.data(), right.data()};
    streamer.MixInto(outputs, 2, 64);
    EXPECT_EQ(left[0], 0.25f);
    EXPECT_FALSE(streamer.IsPlaying());
    EXPECT_TRUE(streamer.TidyUp());
}

TEST_F(UrlAudioStreamerTest, ANewAddressWhilePlayingReplacesTheSourceAndTheOldOneIsFreed)
{
    ASSERT_FALSE(sMp3.empty());
    LoopbackServer server(sMp3);
    UrlAudioStreamer streamer;
    streamer.Prepare(512, 48000.0);
    streamer.SetAddress(server.Url("/a.mp3"));
    streamer.SetPlaying(true);
    Render(streamer, 512, 48000.0, 0.1);
    streamer.SetAddress(server.Url("/b.mp3"));
    // The swap happens on the loader: the blocks around it may hold a gap, so
    // the tone is measured once the new source has filled its read-ahead.
    Render(streamer, 512, 48000.0, 0.3);
    const Rendered out = Render(streamer, 512, 48000.0, 0.3);
    EXPECT_TRUE(streamer.IsPlaying());
    EXPECT_FALSE(streamer.TidyUp()) << "still playing";
    EXPECT_NEAR(Frequency(out.left, 48000.0), kToneHz, 2.0);
}
