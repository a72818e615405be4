#include "PresetBrowser/SoundDesign/FolderZip.h"

#include <Poco/Zip/ZipArchive.h>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace
{
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager;
namespace fs = boost::filesystem;

class FolderZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = fs::temp_directory_path() / fs::unique_path("sd-zip-%%%%-%%%%");
        fs::create_directories(mRoot / "20240305_09h07/presets/tarvex-3");
        fs::create_directories(mRoot / "20240305_09h07/recommendation");
        std::ofstream(mRoot / "20240305_09h07/presets/tarvex-3/Lead", std::ios::binary)
            << std::string(5000, 'x');
        std::ofstream(mRoot / "20240305_09h07/recommendation/dataset_mfcc.json") << "null";
    }
    void TearDown() override
    {
        boost::system::error_code error;
        fs::remove_all(mRoot, error);
    }
    fs::path mRoot;
};

TEST_F(FolderZipTest, ArchiveHoldsTheFolderContentAtItsRoot)
{
    const fs::path folder = mRoot / "20240305_09h07";
    const std::string zip = folder.string() + ".zip";
    std::string error;
    ASSERT_TRUE(CompressFolderToZip(folder.string(), zip, error)) << error;

    std::ifstream in(zip, std::ios::binary);
    Poco::Zip::ZipArchive archive(in);
    std::set<std::string> files;
    for (auto it = archive.fileInfoBegin(); it != archive.fileInfoEnd(); ++it)
    {
        if (it->second.isFile())
        {
            files.insert(it->first);
            if (it->first == "presets/tarvex-3/Lead")
            {
                EXPECT_LT(it->second.getCompressedSize(), it->second.getUncompressedSize() / 10);
            }
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"presets/tarvex-3/Lead", "recommendation/dataset_mfcc.json"}));
}

TEST_F(FolderZipTest, UnwritableTargetFailsAndLeavesNothing)
{
    std::string error;
    const std::string zip = (mRoot / "missing-folder/out.zip").string();
    EXPECT_FALSE(CompressFolderToZip((mRoot / "20240305_09h07").string(), zip, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(zip));
}

} // namespace
