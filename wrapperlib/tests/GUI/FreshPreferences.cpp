// Every case of these programs starts without stored preferences: an editor
// keeps the zoom it is left at, and the next case's editor would open at it
// instead of at the size fitted to the screen. (Each process has per-user
// folders of its own, scripts/with-own-user-folders; this keeps the cases of
// one process, as a whole-program run has them, apart as well.)
#include "wrapperlib/tests/GUI/FreshPreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "KnownFolders.h"
#include "resources/Resources.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

namespace Quenmar::WrapperLib::Testing
{

std::string PreferenceFilePath()
{
    std::string working;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, working))
        return {};
    return working + "/" + Resources::kMakerFolder + "/" + ProductInfo::kProductName +
           Preferences::kFileSuffix;
}

namespace
{

class ForgetStoredPreferences : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        std::filesystem::remove(PreferenceFilePath(), ignored);
    }
};

// Registered before the program's main runs the cases (GoogleTest owns it).
[[maybe_unused]] const bool kRegistered = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetStoredPreferences);
    return true;
}();

} // namespace
} // namespace Quenmar::WrapperLib::Testing
