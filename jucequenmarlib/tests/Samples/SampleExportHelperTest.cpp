#include "Samples/SampleExportHelper.h"
#include "Samples/SamplesFolder.h"
#include "Samples/SamplesLog.h"
#include "error/CException.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

namespace
{
using namespace PresetTest;
using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;
using SamplesLogCapture = Quenmar::Testing::ObservedLogCapture<SamplesLog>;

/// The reader over a description whose included files lie in one folder.
std::optional<SampleExportInfo> ReadDescription(const std::string& xml, const fs::path& folder,
                                                std::vector<std::string>* constantsRead = nullptr)
{
    std::string text = xml;
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    SampleExportHelper::ReaderContext context;
    context.mInstrumentName = "Piano";
    context.mSamplesFolder = "/samples";
    context.mFindFile = [folder](const std::string& name) -> std::optional<std::string>
    {
        const fs::path path = folder / name;
        return fs::exists(path) ? std::optional<std::string>(path.generic_string()) : std::nullopt;
    };
    context.mReadConstants = [constantsRead](const SampleExportHelper::Node&, const std::string& fileFolder)
    {
        if (constantsRead != nullptr)
            constantsRead->push_back(fileFolder);
    };
    return SampleExportHelper::ReadExportInfo(*document.first_node("rootnode"), context);
}

TEST(SampleExportHelper, FindsTheDescriptionDirectlyOrInIncludedFiles)
{
    TempFolder temp;
    WriteFile(temp.Path() / "inner.xml", R"(<rootnode><samplesmanager ignore-export-folders="Factory/Old">
            <sample param="S" processor_param="S_Path" export-subfolder="keys"/></samplesmanager></rootnode>)");
    WriteFile(temp.Path() / "self.xml", R"(<rootnode><xmlfile_actions filename="self.xml"/></rootnode>)");

    std::vector<std::string> constants;
    const auto included = ReadDescription(R"(<rootnode><xmlfile_actions filename="inner.xml"/></rootnode>)",
                                          temp.Path(), &constants);
    ASSERT_TRUE(included);
    EXPECT_EQ(included->mSampleParams, std::vector<std::string>{"S"});
    EXPECT_EQ(included->mProcessorParams, std::vector<std::string>{"S_Path"});
    EXPECT_EQ(included->mExportSubfolders, std::vector<std::string>{"keys"});
    EXPECT_EQ(included->mIgnoredFolders, std::vector<std::string>{"Factory/Old"});
    EXPECT_EQ(included->mSamplesFolder, "/samples");
    EXPECT_EQ(constants, std::vector<std::string>{temp.Path().generic_string()});

    // A later element replaces an earlier one.
    const auto direct = ReadDescription(R"(<rootnode><samplesmanager><sample param="A" processor_param="B"/>
        </samplesmanager><samplesmanager/></rootnode>)",
                                        temp.Path());
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->mSampleParams.empty());

    EXPECT_FALSE(ReadDescription(R"(<rootnode><param_forcer/></rootnode>)", temp.Path()));

    SamplesLogCapture log;
    EXPECT_FALSE(
        ReadDescription(R"(<rootnode><xmlfile_actions filename="missing.xml"/></rootnode>)", temp.Path()));
    EXPECT_TRUE(log.Contains("[XML] Could not get file: missing.xml"));

    EXPECT_THROW(ReadDescription(R"(<rootnode><xmlfile_actions/></rootnode>)", temp.Path()),
                 Quenmar::CException);
    EXPECT_THROW(
        ReadDescription(R"(<rootnode><xmlfile_actions filename="self.xml"/></rootnode>)", temp.Path()),
        Quenmar::CException)
        << "a file that includes itself";
}

TEST(SamplesFolder, PrefersTheSharedFolderUnlessItIsEmpty)
{
    TempFolder temp;
    const std::string data = (temp.Path() / "data-root").generic_string();
    // <bundle>/Contents/x86_64-linux/Plugin.so: the module's own data lies in the bundle.
    const fs::path base = temp.Path() / "Plugin.vst3";
    const std::string module = (base / "Contents/x86_64-linux/Plugin.so").generic_string();
    const fs::path shared = fs::path(data) / "Quenmar/Samples/Piano";
    const fs::path own = base / "data/sample/Piano";
    fs::create_directories(base / "Contents/x86_64-linux");

    SamplesLogCapture log;
    EXPECT_EQ(FindSamplesFolder("Piano", data, module), shared.generic_string()) << "nothing exists";
    EXPECT_TRUE(log.Contains("[CONF] No samples folder defined."));

    fs::create_directories(own);
    fs::create_directories(shared);
    EXPECT_EQ(FindSamplesFolder("Piano", data, module), own.generic_string()) << "the shared folder is empty";

    WriteFile(shared / "kick.wav", "RIFF");
    EXPECT_EQ(FindSamplesFolder("Piano", data, module), shared.generic_string());
    EXPECT_TRUE(log.Contains("[CONF] Samples located on " + shared.generic_string()));
}

} // namespace
