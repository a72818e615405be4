#pragma once

// The message of a CException without the place it was thrown from, and the
// message a call throws.

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace Quenmar::Testing
{

/// The message of a CException without the "(file:line)" that it appends.
inline std::string MessageOf(const std::exception& error)
{
    const std::string text = error.what();
    const std::size_t place = text.rfind(std::string("(") + TARVEX_SOURCE_DIR);
    return place == std::string::npos ? text : text.substr(0, place);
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
