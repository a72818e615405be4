#include "loader/MultiThreadLoader.h"

#include "error/CException.h"
#include "xml/XMLReader.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace Quenmar;
using namespace std::chrono_literals;

namespace
{

// Reads a description file with the XML reader and hands the root's "name" attribute to the caller.
class DescriptionLoader : public MultiThreadLoader
{
public:
    explicit DescriptionLoader(std::atomic<int>& reads, std::chrono::milliseconds hold = 0ms)
        : mReads(reads), mHold(hold)
    {
    }

    std::promise<void> mStarted;

protected:
    int32_t ReadContent(void* argument) override
    {
        ++mReads;
        mStarted.set_value();
        std::this_thread::sleep_for(mHold); // lets a second thread arrive while this one reads
        XMLReader reader(mFilePath);
        if (!reader.IsLoaded())
        {
            return kStatusFailed;
        }
        const auto* name = reader.GetRoot()->first_attribute("name");
        *static_cast<std::string*>(argument) = name ? name->value() : "";
        return 1;
    }

private:
    std::atomic<int>& mReads;
    std::chrono::milliseconds mHold;
};

// Two loaders of one path, the second started while the first is reading.
std::pair<int32_t, int32_t> LoadFromTwoThreads(const std::string& path, std::atomic<int>& reads,
                                               std::string& firstOut, std::string& secondOut)
{
    DescriptionLoader first(reads, 150ms);
    DescriptionLoader second(reads);
    std::future<void> started = first.mStarted.get_future();
    auto firstResult = std::async(std::launch::async, [&] { return first.Load(path, &firstOut); });
    started.wait();
    auto secondResult = std::async(std::launch::async, [&] { return second.Load(path, &secondOut); });
    return {firstResult.get(), secondResult.get()};
}

TEST(MultiThreadLoaderTest, TwoThreadsAskingForOneFileParseItOnce)
{
    Testing::TempFolder folder;
    const std::string path =
        folder.Write("Tarvex.xml", "<rootnode name=\"Tarvex\"><param id=\"1\"/></rootnode>");
    std::atomic<int> reads{0};
    std::string firstOut;
    std::string secondOut;
    const auto [first, second] = LoadFromTwoThreads(path, reads, firstOut, secondOut);
    EXPECT_EQ(1, reads.load());
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
    EXPECT_EQ("Tarvex", firstOut);
    EXPECT_EQ("", secondOut); // its reader never ran

    DescriptionLoader later(reads);
    EXPECT_EQ(1, later.Load(path, &secondOut));
    EXPECT_EQ(1, reads.load());
}

TEST(MultiThreadLoaderTest, ParseErrorReachesBothThreadsAndIsLoggedOnce)
{
    Testing::SingletonLogCapture log;
    Testing::TempFolder folder;
    const std::string path = folder.Write("Broken.xml", "<rootnode name=\"x\"><param></rootnode>");
    std::string parseError;
    try
    {
        XMLReader reader(path);
    }
    catch (const std::exception& e)
    {
        parseError = e.what();
    }
    ASSERT_FALSE(parseError.empty());

    std::atomic<int> reads{0};
    std::string out;
    const auto [first, second] = LoadFromTwoThreads(path, reads, out, out);
    EXPECT_EQ(1, reads.load());
    EXPECT_EQ(MultiThreadLoader::kStatusFailed, first);
    EXPECT_EQ(MultiThreadLoader::kStatusFailed, second);
    EXPECT_EQ(1, log.Count("description", "error", "[XML] Error on parse file " + path + " : " + parseError));

    DescriptionLoader later(reads);
    EXPECT_EQ(MultiThreadLoader::kStatusFailed, later.Load(path, &out));
    EXPECT_EQ(1, reads.load());
}

// A loader whose reading is scripted by the test.
class ScriptedLoader : public MultiThreadLoader
{
public:
    using Script = std::function<int32_t(const std::string&)>;
    explicit ScriptedLoader(Script script) : mScript(std::move(script)) {}

    int mCalls = 0;

protected:
    int32_t ReadContent(void*) override
    {
        ++mCalls;
        return mScript(mFilePath);
    }

private:
    Script mScript;
};

TEST(MultiThreadLoaderTest, StatusZeroLeavesThePathToBeReadAgain)
{
    const std::string path = Testing::TempFolder().String() + "/again.xml";
    ScriptedLoader notYet([](const std::string&) { return 0; });
    EXPECT_EQ(0, notYet.Load(path, nullptr));
    ScriptedLoader reader([](const std::string&) { return 1; });
    EXPECT_EQ(1, reader.Load(path, nullptr));
    EXPECT_EQ(1, reader.mCalls);
    EXPECT_EQ(1, notYet.Load(path, nullptr));
    EXPECT_EQ(1, notYet.mCalls);
}

TEST(MultiThreadLoaderTest, PathsAreComparedAsBytes)
{
    const std::string base = Testing::TempFolder().String();
    std::vector<std::string> seen;
    ScriptedLoader loader(
        [&](const std::string& path)
        {
            seen.push_back(path);
            return 1;
        });
    for (const std::string& path :
         {base + "/Desc.xml", base + "/desc.xml", base + "\\Desc.xml", base + "//Desc.xml"})
    {
        EXPECT_EQ(1, loader.Load(path, nullptr));
    }
    EXPECT_EQ(4u, seen.size());
}

TEST(MultiThreadLoaderTest, ExceptionsOfAnyKindBecomeAFailedStatus)
{
    Testing::SingletonLogCapture log;
    const std::string base = Testing::TempFolder().String();
    ScriptedLoader standard([](const std::string&) -> int32_t { throw std::runtime_error("bad attribute"); });
    EXPECT_EQ(MultiThreadLoader::kStatusFailed, standard.Load(base + "/a.xml", nullptr));
    ScriptedLoader other([](const std::string&) -> int32_t { throw 7; });
    EXPECT_EQ(MultiThreadLoader::kStatusFailed, other.Load(base + "/b.xml", nullptr));
    EXPECT_EQ(
        1, log.Count("description", "error", "[XML] Error on parse file " + base + "/a.xml : bad attribute"));
    EXPECT_EQ(1, log.Count("description", "error", "[XML] Error on parse file " + base + "/b.xml"));
}

TEST(MultiThreadLoaderTest, DifferentPathsAreReadInParallel)
{
    const std::string base = Testing::TempFolder().String();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> blockingStarted;
    ScriptedLoader blocking(
        [&](const std::string&)
        {
            blockingStarted.set_value();
            released.wait();
            return 1;
        });
    auto blocked = std::async(std::launch::async, [&] { return blocking.Load(base + "/slow.xml", nullptr); });
    blockingStarted.get_future().wait();

    ScriptedLoader quick([](const std::string&) { return 1; });
    auto other = std::async(std::launch::async, [&] { return quick.Load(base + "/quick.xml", nullptr); });
    const bool finished = other.wait_for(10s) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(finished) << "a second path waited for the first one's reading";
    EXPECT_EQ(1, blocked.get());
    EXPECT_EQ(1, other.get());
}

} // namespace
