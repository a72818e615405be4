// The NKS host notifier: its requests to the host and its answers to the host's questions.
#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quenmar;

namespace
{
struct Vst2Host
{
    VstIntPtr mCanDo = 1;
    int32_t mLastCode = 0;
    VstIntPtr mLastSize = 0;
    std::vector<unsigned char> mLastData;
    static Vst2Host* sCurrent;
    static VstIntPtr Callback(AEffect*, int opcode, int index, VstIntPtr value, void* ptr, float)
    {
        if (opcode == NKSHostNotifier::kAudioMasterCanDo)
            return std::strcmp(static_cast<char*>(ptr), "NIMKPIVendorSpecificCallbacks") == 0
                       ? sCurrent->mCanDo
                       : 0;
        if (opcode == NKSHostNotifier::kAudioMasterVendorSpecific)
        {
            sCurrent->mLastCode = index;
            sCurrent->mLastSize = value;
            const auto* bytes = static_cast<unsigned char*>(ptr);
            sCurrent->mLastData.assign(bytes, bytes + value);
            return 1;
        }
        return 0;
    }
};
Vst2Host* Vst2Host::sCurrent = nullptr;

constexpr int32_t Code(uint32_t prefix, int32_t number)
{
    return static_cast<int32_t>((prefix << 16) | static_cast<uint32_t>(number));
}
} // namespace

TEST(NKSHostNotifier, WithoutARouteNothingIsSent)
{
    NKSHostNotifier notifier;
    EXPECT_FALSE(notifier.IsNKSHost());
    EXPECT_FALSE(notifier.SetKeyColor(60, 6));
}

TEST(NKSHostNotifier, AVst2HostIsNksOnlyWhenItAnswersTheCapabilityAboveZero)
{
    Vst2Host host;
    Vst2Host::sCurrent = &host;
    AEffect effect{};
    NKSHostNotifier notifier;
    notifier.SetVst2Host(&effect, &Vst2Host::Callback);
    for (const VstIntPtr answer : {0, -1})
    {
        host.mCanDo = answer;
        EXPECT_FALSE(notifier.IsNKSHost());
        EXPECT_FALSE(notifier.SetKeyState(60, 1));
    }
    host.mCanDo = 1;
    EXPECT_TRUE(notifier.IsNKSHost());
    ASSERT_TRUE(notifier.SetKeyColor(60, 6));
    EXPECT_EQ(host.mLastCode, 0x4B490014);
    EXPECT_EQ(host.mLastSize, 2);
    EXPECT_EQ(host.mLastData, (std::vector<unsigned char>{60, 6}));
    ASSERT_TRUE(notifier.SetKeyState(61, 1));
    EXPECT_EQ(host.mLastCode, 0x4B490013);
    ASSERT_TRUE(notifier.SendByteRequest(9));
    EXPECT_EQ(host.mLastCode, 0x4B490016);
    EXPECT_EQ(host.mLastData, (std::vector<unsigned char>{9}));
}

TEST(NKSHostNotifier, AnswersEveryKnownQuestionWithinTheHostsBuffer)
{
    NKSHostNotifier notifier;
    struct Case
    {
        int32_t code;
        int64_t size;
        int64_t answer;
        std::vector<unsigned char> written;
    };
    const uint32_t NI = NKSHostNotifier::kHostPrefixNI;
    const uint32_t Ni = NKSHostNotifier::kHostPrefixNi;
    const Case cases[] = {
        {Code(NI, 12), 4, 1, {3, 0, 0, 0}},
        {Code(NI, 13), 4, 1, {0, 0, 0, 0}},
        {Code(NI, 28), 1, 1, {1}},
        {Code(NI, 32), 8, 1, {2, 0, 0, 0, 0, 0, 0, 0}},
        {Code(NI, 12), 2, 0, {}}, // a buffer too small is not written
        {Code(NI, 32), 4, 0, {}},
        {Code(NI, 99), 8, 0, {}},
        {Code(Ni, 12), 16, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Code(Ni, 13), 16, 1, {4, 0, 0, 0, 0, 0, 0, 0, 1}},
        {Code(Ni, 22), 16, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Code(Ni, 28), 16, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Code(Ni, 32), 16, 1, {8, 0, 0, 0, 0, 0, 0, 0, 1}},
        {Code(Ni, 32), 8, 0, {}},
        {Code(0x4142, 12), 8, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        unsigned char buffer[32];
        std::memset(buffer, 0xEE, sizeof(buffer));
        EXPECT_EQ(notifier.AnswerHostRequest(c.code, c.size, buffer), c.answer);
        if (c.written.empty())
            EXPECT_EQ(buffer[0], 0xEE);
        else
            EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + c.written.size()), c.written);
        EXPECT_EQ(buffer[c.size < 32 ? c.size : 31], 0xEE) << "nothing beyond the host's size";
    }
    EXPECT_EQ(notifier.AnswerHostRequest(Code(NI, 32), 8, nullptr), 0);
    EXPECT_EQ(notifier.AnswerHostRequest(Code(Ni, 12), 0, nullptr), 1);
}

TEST(NKSHostNotifier, ViewModeAndVersionNeedTheirExactSize)
{
    NKSHostNotifier notifier;
    const uint32_t ni = NKSHostNotifier::kHostPrefixni;
    int64_t wide = 2;
    EXPECT_EQ(notifier.AnswerHostRequest(Code(ni, 13), 8, &wide), 0);
    EXPECT_FALSE(notifier.IsViewModeSet());
    int32_t mode = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.AnswerHostRequest(Code(ni, 13), 4, &mode), 1);
    uint64_t version = 1234;
    EXPECT_EQ(notifier.AnswerHostRequest(Code(ni, 32), 8, &version), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Set the plugin to compact view\nCurrent host version is: 1234\n");
    EXPECT_TRUE(notifier.IsViewModeSet());
}
