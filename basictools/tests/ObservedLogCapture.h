#pragma once

// Collects every message of one observed log (basictools/log/ObservedLog.h)
// while it lives, whatever the library log's filter says.

#include "log/ObservedLog.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::Testing
{

/// Channel: the ObservedLog<Tag> of the code under test.
template <class Channel> class ObservedLogCapture : public ILogObserver
{
public:
    struct Line
    {
        std::string mCategory;
        int mLevel;
        std::string mText;
    };

    ObservedLogCapture() { Channel::SetObserver(this); }
    ~ObservedLogCapture() override { Channel::SetObserver(nullptr); }
    ObservedLogCapture(const ObservedLogCapture&) = delete;
    ObservedLogCapture& operator=(const ObservedLogCapture&) = delete;

    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back({std::string(category), level, message});
    }

    std::vector<Line> Lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

    /// How many messages there were.
    std::size_t Count() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines.size();
    }

    /// How many messages hold the text.
    std::size_t Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::size_t count = 0;
        for (const Line& line : mLines)
        {
            count += line.mText.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    bool Contains(const std::string& text) const { return Count(text) != 0; }

    /// The first message holding the text, or an empty line (level -1).
    Line Find(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const Line& line : mLines)
        {
            if (line.mText.find(text) != std::string::npos)
            {
                return line;
            }
        }
        return {"", -1, ""};
    }

    /// Every message, one a line: category, level, text (for failure output).
    std::string All() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::string all;
        for (const Line& line : mLines)
        {
            all += line.mCategory + " " + std::to_string(line.mLevel) + " " + line.mText + "\n";
        }
        return all;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
};

} // namespace Quenmar::Testing
