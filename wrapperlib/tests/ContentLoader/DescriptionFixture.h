#pragma once

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// Reads small description files written by the test into its own folder.
/// Every read fills a fresh instrument id, and the process-wide processor
/// descriptions are emptied before each test.
class DescriptionFixture : public ::testing::Test
{
protected:
    /// The two parameters a file read with processors must declare; they come
    /// first so that a test's non-automatable parameters may follow them.
    static constexpr const char* kMandatoryVst =
        "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>";

    void SetUp() override
    {
        mFolder = std::filesystem::current_path() /
                  ("desc-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        ProcessorDescriptors::GetInstance().Clear();
    }
    void TearDown() override
    {
        ProcessorDescriptors::GetInstance().Clear();
        std::filesystem::remove_all(mFolder);
    }

    static uint32_t NewInstrumentId()
    {
        static uint32_t sNext = 5000;
        return ++sNext;
    }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = mFolder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    /// A whole description: one main processor, the root's extra content, and
    /// the two parameter nodes (the mandatory VST parameters first).
    static std::string Description(const std::string& vst, const std::string& internal = std::string(),
                                   const std::string& rootContent = std::string(),
                                   const std::string& rootAttributes = "version=\"1.0.0\"")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode " + rootAttributes +
               ">\n<processor instance=\"engine\" libname=\"synth\" libpath=\"unused\" "
               "libpath64=\"C:\\Engines\"/>\n" +
               rootContent + "\n<vst>" + kMandatoryVst + vst + "</vst>\n<internal>" + internal +
               "</internal>\n</rootnode>\n";
    }

    /// Reads the file directly (not through the once-per-process registry).
    /// A read with processors is a main file: it starts with no processor described.
    int Read(const std::string& text, bool readProcessors = true, const std::string& hostName = "Test Host")
    {
        if (readProcessors)
            ProcessorDescriptors::GetInstance().Clear();
        mInstrumentId = NewInstrumentId();
        mLoader = std::make_unique<ContentLoader>(mInstrumentId, readProcessors, std::vector<std::string>{});
        mLoader->SetPath(WriteFile("description" + std::to_string(mInstrumentId) + ".xml", text));
        return mLoader->ReadContent(hostName);
    }

    /// Reads and expects the read to fail with a message containing text.
    void ExpectReadError(const std::string& description, const std::string& text, bool readProcessors = true)
    {
        LogCapture log;
        EXPECT_EQ(Read(description, readProcessors), ContentLoader::kFailed) << "expected error: " << text;
        EXPECT_TRUE(log.Contains(text)) << "expected: " << text << "\nlogged:\n" << log.All();
    }

    InstrumentParamDesc& Descriptions() const
    {
        return InstrumentParamDescArray::GetInstance().Find(mInstrumentId);
    }

    /// The descriptor of a parameter read by the last Read.
    const ParamDescriptor& Param(const std::string& name) const
    {
        const auto index = Descriptions().GetParamIdFromName(name);
        if (!index)
            throw std::runtime_error("no parameter " + name);
        return Descriptions().GetDescriptor(*index);
    }

    std::filesystem::path mFolder;
    uint32_t mInstrumentId = 0;
    std::unique_ptr<ContentLoader> mLoader;
};

} // namespace Quenmar::WrapperLib::Testing
