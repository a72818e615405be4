#include "Utils/Guarded.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using Quenmar::JuceQuenmarLib::Guarded;
using Quenmar::Testing::SingletonLogCapture;

namespace
{

// A slot or paint body that throws must not unwind into the caller (a
// signal's connection, JUCE's paint or mouse dispatch), whatever it throws.
TEST(GuardedTest, WhatABodyThrowsStopsThereAndIsLogged)
{
    struct Case
    {
        const char* where;
        std::function<void()> body;
        const char* logged;
    };
    const Case cases[] = {
        {"Knob SetMode", [] { throw std::runtime_error("no such mode"); }, "Knob SetMode: no such mode"},
        {"Knob paint", [] { throw 42; }, "Knob paint"},
    };
    for (const Case& c : cases)
    {
        SingletonLogCapture log;
        EXPECT_NO_THROW(Guarded(c.where, c.body)) << c.where;
        EXPECT_TRUE(log.HasMessage(c.logged)) << c.where;
    }
}

TEST(GuardedTest, ABodyThatReturnsRunsOnceAndLogsNothing)
{
    SingletonLogCapture log;
    int runs = 0;
    Guarded("Knob SetMode", [&] { ++runs; });
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
