// This program drives Mesa's software OpenGL (llvmpipe). Its compiled shader
// code allocates memory that lives as long as the process and that
// LeakSanitizer cannot trace to any caller (the generated code has no unwind
// information), so no suppression can name it. Leak checking is off for this
// program only; AddressSanitizer's other checks stay on. The sanitizer
// runtime is a shared library, so the hook is exported (CMakeLists.txt).
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    return 1;
}
