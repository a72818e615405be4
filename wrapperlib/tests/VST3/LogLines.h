#pragma once

// Turns the library's log on for one test and reads its lines as one text
// (messages spread over several lines are matched whole).

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

using Quenmar::Testing::TempFolder;

class LogLines : public Quenmar::Testing::SingletonLogCapture
{
public:
    using SingletonLogCapture::SingletonLogCapture;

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
