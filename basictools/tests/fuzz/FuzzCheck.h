#pragma once
// Checks of the fuzz drivers: a broken promise of a reader (a round trip that
// changes the data, a result that breaks the reader's contract) ends the
// program, as a crash does, so that libFuzzer and the replay test report it.

#include <cstdio>
#include <cstdlib>

#define TARVEX_FUZZ_CHECK(condition, what)                                                                   \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s\n  (%s) at %s:%d\n", (what), #condition, __FILE__,   \
                         __LINE__);                                                                          \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
