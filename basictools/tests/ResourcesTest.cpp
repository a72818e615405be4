#include "log/CLog.h"
#include "log/LogInstance.h"
#include "resources/Resources.h"
#include "SingletonLogCapture.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using namespace Quenmar;
using Quenmar::Testing::ScopedEnv;
using Quenmar::Testing::SingletonLogCapture;
using Quenmar::Testing::TempFolder;
using Strings = std::vector<std::string>;

/// Runs a piece of code in another working folder.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const std::string& folder)
    {
        char buffer[4096];
        if (::getcwd(buffer, sizeof(buffer)) != nullptr)
        {
            mOld = buffer;
        }
        EXPECT_EQ(0, ::chdir(folder.c_str()));
    }
    ~ScopedWorkingFolder() { EXPECT_EQ(0, ::chdir(mOld.c_str())); }

private:
    std::string mOld;
};

class ResourcesTest : public ::testing::Test
{
protected:
    std::string Root() const { return mRoot.String(); }
    std::string AppData() const { return Root() + "/appdata"; }

    TempFolder mRoot;
};

TEST_F(ResourcesTest, DiscoveryOrderBesideALibrary)
{
    Resources resources(AppData() + "//", Root() + "/build/bin/prod.so");
    resources.EnsureInitialized();
    EXPECT_EQ(AppData(), resources.GetProgramDataPath());
    EXPECT_EQ("prod", resources.GetProductName());
    const Strings expected = {
        Root() + "/build/bin/",      Root() + "/build/bin/resources/", Root() + "/build/resources/",
        Root() + "/data/resources/", AppData() + "/Quenmar/prod/",     AppData() + "/Quenmar/prod/resources/",
    };
    EXPECT_EQ(expected, resources.GetSearchPaths());
}

TEST_F(ResourcesTest, DiscoveryInsideAVst3BundleAndInDeveloperMode)
{
    mRoot.Write("appdata/Quenmar/debugmode.txt", "");
    Resources resources(AppData(), Root() + "/Tarvex.vst3/Contents/x86_64-linux/Tarvex.so");
    resources.EnsureInitialized();
    const Strings expected = {
        Root() + "/Tarvex.vst3/Contents/x86_64-linux/",
        Root() + "/Tarvex.vst3/Contents/x86_64-linux/resources/",
        Root() + "/Tarvex.vst3/Contents/Resources/",
        Root() + "/Tarvex.vst3/Contents/resources/",
        "", // the working folder, in developer mode only
        Root() + "/Tarvex.vst3/data/resources/",
        AppData() + "/Quenmar/Tarvex/",
        AppData() + "/Quenmar/Tarvex/resources/",
    };
    EXPECT_EQ(expected, resources.GetSearchPaths());
}

TEST_F(ResourcesTest, RenamedProductAndMissingFacts)
{
    Resources renamed(AppData(), Root() + "/bin/Corvane 3.so");
    renamed.EnsureInitialized();
    EXPECT_EQ("Corvane 4", renamed.GetProductName());
    EXPECT_EQ(AppData() + "/Quenmar/Corvane 4/", renamed.GetSearchPaths().at(4));

    SingletonLogCapture capture("LogInRelease 1\ndescription debug\n");
    Resources nothing("", "");
    nothing.EnsureInitialized();
    EXPECT_TRUE(capture.HasMessage("[CONF] ProgramData not found - Path : "));
    EXPECT_TRUE(capture.HasMessage("[CONF] DyLibFullPath not found - Path : "));
    EXPECT_EQ("", nothing.GetProductName());
    EXPECT_EQ((Strings{"/Quenmar//", "/Quenmar//resources/"}), nothing.GetSearchPaths());
}

TEST_F(ResourcesTest, FindFileTriesResourcesFolderThenSearchFoldersInOrder)
{
    Resources resources(AppData(), Root() + "/build/bin/prod.so");
    resources.EnsureInitialized();
    const Strings folders = resources.GetSearchPaths();
    resources.SetResourcesFolder(Root() + "/res");
    std::vector<std::string> placed = {Root() + "/res/"};
    placed.insert(placed.end(), folders.begin(), folders.end());
    for (const std::string& folder : placed)
    {
        mRoot.Write(folder.substr(Root().size() + 1) + "gui_xml/a.xml", folder);
    }
    // Remove the winner each time: the next folder in order answers.
    for (const std::string& expected : placed)
    {
        std::string found;
        ASSERT_TRUE(resources.FindFile("gui_xml/a.xml", found)) << expected;
        EXPECT_EQ(expected, found);
        std::filesystem::remove(expected + "gui_xml/a.xml");
    }
    std::string found = "unchanged";
    EXPECT_FALSE(resources.FindFile("gui_xml/a.xml", found));
    EXPECT_EQ("unchanged", found);
}

TEST_F(ResourcesTest, AbsoluteAndSlashLeadingNames)
{
    Resources resources(AppData(), Root() + "/bin/prod.so");
    resources.SetResourcesFolder(Root() + "/res/");
    const std::string absolute = mRoot.Write("elsewhere/file.xml", "x");
    mRoot.Write("res/controllers/controllers.prefmidi.xml", "x");

    std::string folder = "before";
    EXPECT_TRUE(resources.FindFile(absolute, folder));
    EXPECT_EQ("", folder);

    // A name that begins with '/' but is no existing file is relative.
    EXPECT_TRUE(resources.FindFile("/controllers/controllers.prefmidi.xml", folder));
    EXPECT_EQ(Root() + "/res/", folder);

    SingletonLogCapture capture("LogInRelease 1\ndescription debug\n");
    folder = "before";
    EXPECT_FALSE(resources.FindFile("C:\\x\\file.xml", folder));
    EXPECT_EQ("", folder);
    EXPECT_FALSE(resources.FindFile("\\\\server\\share\\f.xml", folder));
    EXPECT_TRUE(capture.HasMessage("[CONF] File not found: C:\\x\\file.xml"));
    EXPECT_TRUE(capture.HasMessage("[CONF] File not found: \\\\server\\share\\f.xml"));
}

TEST_F(ResourcesTest, NotFoundListsOnlySearchCandidatesAtTheAskedLevel)
{
    Resources resources(AppData(), Root() + "/bin/prod.so");
    resources.SetResourcesFolder(Root() + "/res");
    const Strings search = {Root() + "/one/", Root() + "/two/"};
    SingletonLogCapture capture("LogInRelease 1\ndescription warning\n");
    std::string folder;
    EXPECT_FALSE(resources.FindFile("x.xml", folder, false, resources.GetResourcesFolder(), search));
    EXPECT_TRUE(capture.Lines().empty()); // "info" is below "warning"
    EXPECT_FALSE(resources.FindFile("x.xml", folder, true, resources.GetResourcesFolder(), search));
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_NE(std::string::npos, capture.Lines()[0].find("| warning |"));
    EXPECT_EQ("[CONF] File not found on " + Root() + "/one/x.xml\n" + Root() + "/two/x.xml\n",
              capture.Messages()[0]);
}

TEST_F(ResourcesTest, WorkingFolderIsSearchedOnlyInDeveloperMode)
{
    const std::string work = mRoot.MakeFolder("work");
    mRoot.Write("work/log.conf", "x");
    ScopedWorkingFolder cd(work);
    std::string folder;
    {
        Resources resources(AppData(), Root() + "/bin/prod.so");
        EXPECT_FALSE(resources.FindFile("log.conf", folder));
    }
    mRoot.Write("appdata/Quenmar/debugmode.txt", "");
    {
        Resources resources(AppData(), Root() + "/bin/prod.so");
        folder = "before";
        EXPECT_TRUE(
            resources.FindFile("log.conf", folder)); // an empty resources folder is the working folder
        EXPECT_EQ("", folder);
    }
}

TEST_F(ResourcesTest, ResourcesFolderSettingAndAddedPaths)
{
    Resources resources(AppData(), Root() + "/bin/prod.so");
    {
        SingletonLogCapture capture;
        EXPECT_EQ("", resources.GetResourcesFolder());
        EXPECT_TRUE(capture.HasMessage("Resources Folder not yet defined"));
    }
    const std::vector<std::pair<std::string, std::string>> cases = {{"/r", "/r/"}, {"/r/", "/r/"}, {"", ""}};
    for (const auto& [given, stored] : cases)
    {
        resources.SetResourcesFolder(given);
        EXPECT_EQ(stored, resources.GetResourcesFolderIfSet());
    }

    const std::string extra = Root() + "/extra";
    resources.AddNewResourcesPath(extra);
    resources.AddNewResourcesPath(extra + "/");
    const Strings paths = resources.GetSearchPaths();
    EXPECT_EQ(extra + "/", resources.GetResourcesFolderIfSet());
    EXPECT_EQ(extra + "/", paths.front());
    EXPECT_EQ(1, std::count(paths.begin(), paths.end(), extra + "/"));
    const std::size_t before = paths.size();
    resources.AddNewResourcesPath("");
    EXPECT_EQ(before, resources.GetSearchPaths().size());
}

TEST_F(ResourcesTest, SharedFolderPrefersTheWorkingCopy)
{
    Resources resources(AppData(), Root() + "/build/bin/lib/prod.so");
    try
    {
        resources.GetSharedFolder();
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("ERROR : unable to find Shared folder", e.what());
    }
    mRoot.MakeFolder("appdata/Quenmar/Shared");
    EXPECT_EQ(AppData() + "/Quenmar/Shared/", resources.GetSharedFolder());
    mRoot.MakeFolder("build/data/Shared");
    EXPECT_EQ(Root() + "/build/data/Shared/", resources.GetSharedFolder());
}

TEST(ResourcesHelpersTest, ParentSkippingData)
{
    struct Case
    {
        std::string path, folder;
        bool skipped;
    };
    const std::vector<Case> cases = {
        {"/p/data/file.xml", "/p", true},
        {"/p/other/file.xml", "/p/other", false},
        {"/p/database/file.xml", "/p/database", false},
        {"C:\\p\\data\\f.xml", "C:/p", true},
    };
    for (const Case& c : cases)
    {
        std::string folder;
        EXPECT_EQ(c.skipped, GetParentSkippingData(c.path, folder)) << c.path;
        EXPECT_EQ(c.folder, folder) << c.path;
    }
}

TEST(ResourcesHelpersTest, TestProgramsAreRecognisedByName)
{
    EXPECT_FALSE(WrapperLib::IsTestModule());
    EXPECT_FALSE(JuceQuenmarLib::IsTestModule());
}

// The log of plug-in instances: read at the first instance, dropped with the last.
class LogInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Resources::Destroy();
        CLog::Destroy();
        mSavedCout = std::cout.rdbuf(mOut.rdbuf());
    }
    void TearDown() override
    {
        while (GetLogInstanceCount() > 0)
        {
            ReleaseLogForInstance();
        }
        Resources::Destroy();
        CLog::Destroy();
        std::cout.rdbuf(mSavedCout);
    }

    TempFolder mRoot;
    std::ostringstream mOut;
    std::streambuf* mSavedCout = nullptr;
};

TEST_F(LogInstanceTest, FirstInstanceReadsTheProductConfigurationAndLastDropsTheLog)
{
    ScopedEnv root("TARVEX_APPDATA_ROOT", mRoot.String());
    const std::string product = Resources::GetInstance().GetProductName();
    Resources::Destroy();
    const std::string logFile = mRoot.String() + "/out.log";
    mRoot.Write("Quenmar/" + product + "/log.conf",
                "OutputFile " + logFile + "\nExtendedFilename 0\ngui info\n");

    InitLogForInstance();
    EXPECT_EQ(1, GetLogInstanceCount());
    ASSERT_TRUE(CLog::GetInstance().IsRedirected());
    CLog::GetInstance().Log("gui", LogLevel::Info, "first");

    // A second instance neither reads the file again nor replaces the log.
    CLog::GetInstance().SetCategoryLevel("gui", LogLevel::Error);
    InitLogForInstance();
    EXPECT_EQ(2, GetLogInstanceCount());
    EXPECT_EQ(LogLevel::Error, CLog::GetInstance().GetCategoryLevel("gui"));

    ReleaseLogForInstance();
    EXPECT_TRUE(CLog::Exists());
    ReleaseLogForInstance();
    EXPECT_FALSE(CLog::Exists());
    EXPECT_EQ(0, GetLogInstanceCount());
    ReleaseLogForInstance(); // an unbalanced release changes nothing
    EXPECT_EQ(0, GetLogInstanceCount());

    const std::string content = Quenmar::Testing::ReadWholeFile(logFile);
    EXPECT_EQ(0u, content.rfind("#### Stdout redirected to file " + logFile + "\n", 0));
    EXPECT_NE(std::string::npos, content.find("| gui         | info    | first\n"));

    // The next first instance starts a new log from the file.
    InitLogForInstance();
    EXPECT_EQ(LogLevel::Info, CLog::GetInstance().GetCategoryLevel("gui"));
}

TEST_F(LogInstanceTest, ConfigurationInTheWorkingFolderIsIgnoredOutsideDeveloperMode)
{
    ScopedEnv root("TARVEX_APPDATA_ROOT", mRoot.String() + "/appdata");
    const std::string work = mRoot.MakeFolder("work");
    mRoot.Write("work/log.conf", "LogInRelease 1\nOutputFile victim.txt\n");
    ScopedWorkingFolder cd(work);
    InitLogForInstance();
    EXPECT_FALSE(CLog::GetInstance().IsConsoleOutputOn());
    EXPECT_FALSE(CLog::GetInstance().IsRedirected());
}

} // namespace
