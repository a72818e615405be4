// In sanitizer builds, allocations are traced with the slow unwinder in this
// program: the X and Mesa libraries have no frame pointers, and the fast one
// stops inside them, so a leak of theirs would not show the caller that a
// suppression names (JUCE's OpenGL context, see scripts/sanitizers/lsan.supp).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
