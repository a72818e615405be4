// The shared test runtime is made of whole libraries only (see
// cmake/TarvexTestRuntime.cmake); a shared library still needs a source.
