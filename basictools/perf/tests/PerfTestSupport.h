#pragma once

// Shared set-up of the performance logger's tests: a private application data root (so that no
// "log.conf" of the machine is read), no "PERF_" variable from the environment, and a report stream
// that the report thread and the test may use at the same time.

#include "perf/PerfLogger.h"
#include "resources/Resources.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace Quenmar::Testing
{

/// Every key the performance logger reads.
inline const char* const kPerfKeys[] = {"PERF_LOGGER",       "PERF_LOGGER_COLOR",  "PERF_HISTO",
                                        "PERF_HISTO_HEIGHT", "PERF_HISTO_NB_BARS", "PERF_HISTO_CHARSET",
                                        "PERF_HISTO_MIN",    "PERF_HISTO_MAX"};

/// A stream buffer whose text can be read while another thread writes to it.
class SharedTextBuffer : public std::streambuf
{
public:
    std::string Text() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mText.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText.append(text, static_cast<size_t>(count));
        return count;
    }

private:
    mutable std::mutex mMutex;
    std::string mText;
};

/// Each test starts without a logger, without "PERF_" variables and with an empty application data
/// root of its own; the product name of this program is the name of its file.
class PerfLoggerTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* key : kPerfKeys)
        {
            mNoEnv.push_back(std::make_unique<ScopedNoEnv>(key));
        }
        mAppData = std::make_unique<ScopedEnv>("TARVEX_APPDATA_ROOT", mRoot.String());
        Resources::Destroy(); // found again from the root above
        ASSERT_EQ(0, CRefCountedSingleton<PerfLogger>::GetRefCount());
    }

    void TearDown() override
    {
        EXPECT_EQ(0, CRefCountedSingleton<PerfLogger>::GetRefCount())
            << "a logger reference outlived its test";
        Resources::Destroy();
        mAppData.reset();
        mNoEnv.clear();
    }

    /// Writes the product's own "log.conf" under the private application data root.
    void WriteLogConf(const std::string& text)
    {
        const std::string product = Resources::GetInstance().GetProductName();
        mRoot.Write(std::string(Resources::kMakerFolder) + "/" + product + "/log.conf", text);
    }

    TempFolder mRoot;
    std::vector<std::unique_ptr<ScopedNoEnv>> mNoEnv;
    std::unique_ptr<ScopedEnv> mAppData;
};

/// Names of the threads of this process, as the system knows them.
inline std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::string name = ReadWholeFile(task.path().string() + "/comm");
        while (!name.empty() && name.back() == '\n')
        {
            name.pop_back();
        }
        names.push_back(name);
    }
    return names;
}

inline int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    for (const std::string& thread : ThreadNames())
    {
        count += thread == name ? 1 : 0;
    }
    return count;
}

} // namespace Quenmar::Testing
