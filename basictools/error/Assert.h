#pragma once

// Assertions (broken internal invariants) and soft checks (unexpected but
// survivable conditions). Both report through the library's log; what an
// assertion does beyond that follows from the level of category "internal":
//   log silent            -> nothing at all
//   "debug" .. "error"    -> report, then std::logic_error
//   "except"              -> std::logic_error without report
//   "assert"              -> nothing beyond the level test
// Code that must not throw (audio thread, noexcept functions, destructors,
// entry points called by a host) uses QUENMAR_ASSERT_NOTHROW, which reports
// the same way but keeps the exception inside.

#include "log/CLog.h"

#include <stdexcept>

namespace Quenmar
{

/// CLog::AssertFailed with the category given: the report goes to that
/// category, and its levels decide whether the failure throws. Defined with
/// the log.
bool AssertFailedIn(CLog& log, std::string_view category, std::string_view condition, int line,
                    const char* file, std::string_view message = {});

/// AssertFailed for callers that cannot throw: the report is logged as usual,
/// a resulting std::logic_error is swallowed. Returns AssertFailed's result
/// (false when it threw).
inline bool AssertFailedNoThrow(std::string_view condition, int line, const char* file,
                                std::string_view message = {}) noexcept
{
    try
    {
        return CLog::GetInstance().AssertFailed(condition, line, file, message);
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Quenmar

/// Reports a false condition as an assertion (may throw std::logic_error).
#define QUENMAR_ASSERT(condition)                                                                            \
    ((condition) ? (void)0                                                                                   \
                 : (void)::Quenmar::CLog::GetInstance().AssertFailed(#condition, __LINE__, __FILE__))

/// The same, with a message appended to the report.
#define QUENMAR_ASSERT_MSG(condition, message)                                                               \
    ((condition)                                                                                             \
         ? (void)0                                                                                           \
         : (void)::Quenmar::CLog::GetInstance().AssertFailed(#condition, __LINE__, __FILE__, (message)))

/// The same, reported in a category of its own instead of "internal".
#define QUENMAR_ASSERT_MSG_IN(category, condition, message)                                                  \
    ((condition) ? (void)0                                                                                   \
                 : (void)::Quenmar::AssertFailedIn(::Quenmar::CLog::GetInstance(), (category), #condition,   \
                                                   __LINE__, __FILE__, (message)))

/// A place that must never be reached ("false" is the condition text).
#define QUENMAR_ASSERT_UNREACHABLE()                                                                         \
    (void)::Quenmar::CLog::GetInstance().AssertFailed("false", __LINE__, __FILE__)

/// Reports a failure whose text is given, e.g. a caught exception's what().
#define QUENMAR_ASSERT_FAILED(text, ...)                                                                     \
    (void)::Quenmar::CLog::GetInstance().AssertFailed((text), __LINE__, __FILE__, ##__VA_ARGS__)

/// Assertion for code that must not throw.
#define QUENMAR_ASSERT_NOTHROW(condition)                                                                    \
    ((condition) ? (void)0 : (void)::Quenmar::AssertFailedNoThrow(#condition, __LINE__, __FILE__))

/// Soft check: logs "Condition failed  => ..." in the category; never throws,
/// never changes the flow.
#define QUENMAR_CHECK(condition, category)                                                                   \
    ((condition)                                                                                             \
         ? (void)0                                                                                           \
         : ::Quenmar::CLog::GetInstance().ConditionFailed(#condition, __LINE__, __FILE__, (category)))
