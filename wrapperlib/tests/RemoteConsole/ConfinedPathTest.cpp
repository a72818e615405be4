#include "wrapperlib/src/Remote/Console/ConfinedPath.h"

#include "ipc/tests/SocketFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Quenmar::WrapperLib
{
namespace
{
namespace fs = std::filesystem;

TEST(ConfinedPath, KeepsClientPathsInsideTheDataFolders)
{
    SocketFolder scratch;
    const std::string data = scratch.File("data");
    const std::string other = scratch.File("other");
    fs::create_directories(data + "/presets");
    fs::create_directories(other);
    std::ofstream(other + "/secret.txt") << "x";
    fs::create_symlink(other, data + "/escape");
    fs::create_symlink(other + "/secret.txt", data + "/secret-link.txt");
    const std::string canonicalData = fs::canonical(data).string();

    struct Case
    {
        std::string mPath;
        std::optional<std::string> mExpected;
    };
    const Case cases[] = {
        {data + "/presets/bank.cvnx", canonicalData + "/presets/bank.cvnx"},
        {data + "/new.json", canonicalData + "/new.json"},
        {"perflog.json", canonicalData + "/perflog.json"},
        {data + "/presets/../new.json", canonicalData + "/new.json"},
        {data + "/../other/secret.txt", std::nullopt},
        {"../other/secret.txt", std::nullopt},
        {other + "/secret.txt", std::nullopt},
        {data + "/escape/secret.txt", std::nullopt},
        {data + "/secret-link.txt", std::nullopt},
        {data + "/missing/deeper/file", canonicalData + "/missing/deeper/file"},
        {data, std::nullopt},
        {data + "x/file", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        EXPECT_EQ(ConfinedPath(c.mPath, {data}), c.mExpected);
    }
    EXPECT_EQ(ConfinedPath(other + "/secret.txt", {data, other}),
              fs::canonical(other).string() + "/secret.txt");
    EXPECT_EQ(ConfinedPath(data + "/a", {}), std::nullopt);
}

} // namespace
} // namespace Quenmar::WrapperLib
