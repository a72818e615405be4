#pragma once

// The sound-designer fixture with an export folder of its own: the desktop
// of the test (XDG_DESKTOP_DIR) is a folder inside the case's temporary tree.
#include "SoundDesignTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace SoundDesignTest
{

inline std::vector<std::string> FileLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path.string());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string FileText(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportFixture : public SoundDesignFixture
{
protected:
    ExportFixture()
    {
        const char* previous = std::getenv("XDG_DESKTOP_DIR");
        if (previous != nullptr)
            mPreviousDesktop = previous;
        fs::create_directories(Desktop());
        setenv("XDG_DESKTOP_DIR", Desktop().c_str(), 1);
    }
    ~ExportFixture() override
    {
        if (mPreviousDesktop)
            setenv("XDG_DESKTOP_DIR", mPreviousDesktop->c_str(), 1);
        else
            unsetenv("XDG_DESKTOP_DIR");
    }

    fs::path Desktop() const { return Root() / "desktop"; }

    /// Runs the operation as the views do, on the worker, and waits for its end.
    template <class Operation> void Run(Operation operation)
    {
        RunAndWait([this, operation] { (mController.get()->*operation)(); });
    }

    std::optional<std::string> mPreviousDesktop;
};

} // namespace SoundDesignTest
