// The compatibility class: the text that tells hosts which identifier the
// plug-in replaces, and its failures.
#include "wrapperlib/src/VST3/PluginCompatibility.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Quenmar::WrapperLib;
using namespace Steinberg;

namespace
{
/// A stream whose writes fail with a chosen code.
class FailingStream : public IBStream
{
public:
    explicit FailingStream(tresult code) : mCode(code) {}
    tresult PLUGIN_API read(void*, int32, int32*) override { return kResultFalse; }
    tresult PLUGIN_API write(void*, int32, int32*) override
    {
        ++mWrites;
        return mCode;
    }
    tresult PLUGIN_API seek(int64, int32, int64*) override { return kResultFalse; }
    tresult PLUGIN_API tell(int64*) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult mCode;
    int mWrites = 0;
};
} // namespace

TEST(PluginCompatibility, NamesTheAudioModuleAndTheWrappedVst2Identifier)
{
    // "QnmrTrv3ProcVst3" printed with little-endian head fields; "VST", "Trv3"
    // and "tarvex3" padded to nine bytes for the wrapped VST2 build.
    EXPECT_EQ(PluginCompatibility::BuildCompatibilityJSON(),
              "[{\"New\": \"726D6E5172543376"
              "50726F6356737433\","
              "\"Old\": [\"56535454727633746172766578330000\"],},]");
}

TEST(PluginCompatibility, WritesTheTextWithoutATerminatingZero)
{
    PluginCompatibility* compatibility = new PluginCompatibility();
    MemoryStream stream;
    ASSERT_EQ(compatibility->getCompatibilityJSON(&stream), kResultOk);
    const std::string written(stream.getData(), static_cast<size_t>(stream.getSize()));
    EXPECT_EQ(written, PluginCompatibility::BuildCompatibilityJSON());
    const std::regex shape(R"(\[\{"New": "[0-9A-F]{32}","Old": \["[0-9A-F]{32}"\],\},\])");
    EXPECT_TRUE(std::regex_match(written, shape)) << written;
    compatibility->release();
}

TEST(PluginCompatibility, ReportsANullStreamAndAFailedWrite)
{
    PluginCompatibility* compatibility = new PluginCompatibility();
    EXPECT_EQ(compatibility->getCompatibilityJSON(nullptr), kResultFalse);

    FailingStream failing(kOutOfMemory);
    EXPECT_EQ(compatibility->getCompatibilityJSON(&failing), kOutOfMemory);
    EXPECT_EQ(failing.mWrites, 1);
    compatibility->release();
}

TEST(PluginCompatibility, AnswersOnlyItsOwnInterfaces)
{
    PluginCompatibility* compatibility = new PluginCompatibility();
    struct Row
    {
        const TUID& iid;
        tresult expected;
    };
    const Row rows[] = {
        {FUnknown::iid.toTUID(), kResultOk},
        {IPluginCompatibility::iid.toTUID(), kResultOk},
        {FObject::iid.toTUID(), kNoInterface},
        {IBStream::iid.toTUID(), kNoInterface},
    };
    for (const Row& row : rows)
    {
        void* object = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(compatibility->queryInterface(row.iid, &object), row.expected);
        if (row.expected == kResultOk)
        {
            EXPECT_EQ(object, static_cast<IPluginCompatibility*>(compatibility));
            compatibility->release();
        }
        else
        {
            EXPECT_EQ(object, nullptr);
        }
    }
    compatibility->release();
}

TEST(ClassIdentifierText, PrintsTheHeadFieldsLittleEndian)
{
    const uint8_t raw[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                             0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    TUID bytes = {};
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<char>(raw[i]);
    EXPECT_EQ(PrintClassIdentifier(bytes), "0123456789ABCDEF0011223344556677");
}
