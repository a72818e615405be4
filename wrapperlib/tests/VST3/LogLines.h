#pragma once

// Turns the library's log on for one test and reads its lines as one text
// (messages spread over several lines are matched whole).

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

using Quenmar::Testing::TempFolder;

/// Holds the plug-in's message thread still (when it runs) from its construction until Resume().
class PausedMessageThread
{
protected:
    PausedMessageThread() { Pause(); }
    void Pause() { mAccess = std::make_unique<ScopedMessageThreadAccess>(); }
    void Resume() { mAccess.reset(); }

private:
    std::unique_ptr<ScopedMessageThreadAccess> mAccess;
};

/// The capture replaces the log singleton, which the message thread of a live
/// instance may be using: that thread is held still while the log is replaced,
/// at the start and at the end.
class LogLines : private PausedMessageThread, public Quenmar::Testing::SingletonLogCapture
{
public:
    explicit LogLines(const std::string& configuration = "LogInRelease 1\n")
        : SingletonLogCapture(configuration)
    {
        Resume();
    }
    ~LogLines() override { Pause(); }

    /// The lines logged since the start or the last Clear().
    std::string Text() const
    {
        const std::vector<std::string> lines = Lines();
        std::string text;
        for (std::size_t i = mCleared; i < lines.size(); ++i)
            text += lines[i];
        return text;
    }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    void Clear() { mCleared = Lines().size(); }

private:
    std::size_t mCleared = 0;
};

} // namespace Quenmar::WrapperLib::Testing
