#pragma once

// The message of a CException without the place it was thrown from, and the
// message a call throws.

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace Quenmar::Testing
{

/// The message of a CException without the "(file:line)" that it appends.
/// The file is whatever the compiler gave as the source's name: absolute, or
/// relative when a compiler cache rewrites the paths.
inline std::string MessageOf(const std::exception& error)
{
    const std::string text = error.what();
    if (text.empty() || text.back() != ')')
        return text;
    const std::size_t open = text.rfind('(');
    const std::size_t colon = text.rfind(':');
    if (open == std::string::npos || colon == std::string::npos || colon < open || colon + 2 >= text.size())
        return text;
    for (std::size_t i = colon + 1; i + 1 < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return text;
    }
    return text.substr(0, open);
}

/// The message of the exception that action throws; fails the test when it
/// throws nothing.
inline std::string ThrownMessage(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        return MessageOf(error);
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

} // namespace Quenmar::Testing
