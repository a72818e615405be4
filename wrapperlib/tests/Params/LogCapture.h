#pragma once

#include "wrapperlib/src/Params/ParamsLog.h"

#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// Records what the parameter model logs while it lives.
class LogCapture
{
public:
    struct Entry
    {
        std::string category;
        int level;
        std::string text;
    };

    LogCapture()
    {
        ParamsLog::SetTestSink(
            [this](const std::string& category, int level, const std::string& text) {
                mEntries.push_back({category, level, text});
            });
    }
    ~LogCapture() { ParamsLog::SetTestSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return mEntries; }
    void Clear() { mEntries.clear(); }

    /// How many messages contain the text.
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& entry : mEntries)
            if (entry.text.find(text) != std::string::npos)
                ++count;
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) != 0; }
    /// Every message, one a line (for failure output).
    std::string All() const
    {
        std::string all;
        for (const auto& entry : mEntries)
            all += entry.category + " " + std::to_string(entry.level) + " " + entry.text + "\n";
        return all;
    }

private:
    std::vector<Entry> mEntries;
};

} // namespace Quenmar::WrapperLib::Testing
