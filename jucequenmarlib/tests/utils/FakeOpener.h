#pragma once

#include "basictools/tests/TestFolders.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// While it lives, the PATH names only a folder holding a fake xdg-open that
/// writes its argument count and each argument in brackets, one a line, to a
/// file (through a rename, so that the file is whole once it exists).
class FakeOpener
{
public:
    FakeOpener()
    {
        const std::string script = "#!/bin/sh\n"
                                   "out='" +
                                   Recorded() +
                                   "'\n"
                                   "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                   "/bin/mv \"$out.tmp\" \"$out\"\n";
        const std::string opener = mFolder.Write("bin/xdg-open", script);
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    /// Where the fake opener writes what it was given.
    std::string Recorded() const { return mFolder.String() + "/argv.txt"; }
    /// A file that only a command smuggled into an address would make.
    std::string Trap() const { return mFolder.String() + "/ran"; }
    std::string Folder() const { return mFolder.String(); }

    /// What the fake opener recorded, once it has (empty after the wait).
    std::string WaitForRecord() const
    {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!std::filesystem::exists(Recorded()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(Recorded());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// "Started with url as its one argument", as the record shows it.
    static std::string OneArgument(const std::string& url) { return "1\n[" + url + "]\n"; }

private:
    static constexpr auto kWait = std::chrono::seconds(10);

    Quenmar::Testing::TempFolder mFolder;
    Quenmar::Testing::ScopedEnv mPath{"PATH", mFolder.String() + "/bin"};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
