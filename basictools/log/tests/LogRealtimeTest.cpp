// The audio thread may log freely while the log is silent: a message that
// does not pass must not allocate. This program counts the allocations of the
// calling thread through a replaced global allocator.

#include "basictools/error/Assert.h"
#include "basictools/log/CLog.h"
#include "basictools/log/LogHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace
{

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* CountedAllocate(std::size_t size)
{
    if (tCounting)
    {
        ++tAllocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

/// Counts the allocations made by the calling thread inside the scope.
class AllocationCounter
{
public:
    AllocationCounter()
    {
        tAllocations = 0;
        tCounting = true;
    }
    ~AllocationCounter() { tCounting = false; }
    long Count() const { return tAllocations; }
};

} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

using namespace Quenmar;

TEST(LogRealtimeTest, SilentLogAllocatesNothing)
{
    CLog& log = CLog::GetInstance(); // created before the measure, as at library start
    const std::string name = "Osc 1";
    const float value = 0.25f;
    long count = -1;
    {
        AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
        {
            log.Log("dsp", LogLevel::Error, "Voice ", i, " param ", name, " = ", value);
            QUENMAR_LOG_LOCATED("process", LogLevel::Assert, "state ", i);
            QUENMAR_CHECK(i < 0, "process");
            QUENMAR_ASSERT_NOTHROW(i < 0);
            (void)log.IsEnabled("internal", LogLevel::Assert);
        }
        count = counter.Count();
    }
    EXPECT_EQ(0, count);
}

TEST(LogRealtimeTest, CounterSeesAllocations)
{
    long count = 0;
    {
        AllocationCounter counter;
        std::string text(100, 'x');
        count = counter.Count();
    }
    EXPECT_EQ(1, count);
}

} // namespace
