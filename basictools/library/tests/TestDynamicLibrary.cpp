// Loaded at run time by the loader's tests.

#define TEST_DYLIB_EXPORT extern "C" __attribute__((visibility("default")))

TEST_DYLIB_EXPORT int TestDylibAnswer()
{
    return 42;
}

TEST_DYLIB_EXPORT int TestDylibAdd(int a, int b)
{
    return a + b;
}
