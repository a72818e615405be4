#pragma once

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Quenmar::WrapperLib::Testing
{

/// Switches the C and C++ global locales to German (decimal comma) while it
/// lives, as a host may do. When the machine has no compiled German locale,
/// one is built from the system's locale sources into the test's working
/// folder. Active() is false when neither works (the test then skips).
class ScopedGermanLocale
{
public:
    ScopedGermanLocale()
    {
        // The C library keeps (and never frees) a copy of LOCPATH once it loaded
        // a locale from there: not a leak of the code under test.
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler disabler;
#endif
        if (std::setlocale(LC_ALL, kName) == nullptr)
            BuildLocally();
        if (std::setlocale(LC_ALL, kName) == nullptr)
            return;
        try
        {
            mPreviousCpp = std::locale::global(std::locale(kName));
        }
        catch (const std::exception&)
        {
        }
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", 0.5);
        mActive = std::string(text) == "0,5";
    }
    ~ScopedGermanLocale()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler disabler;
#endif
        std::setlocale(LC_ALL, "C");
        std::locale::global(mPreviousCpp);
    }
    ScopedGermanLocale(const ScopedGermanLocale&) = delete;
    ScopedGermanLocale& operator=(const ScopedGermanLocale&) = delete;

    bool Active() const { return mActive; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    static void BuildLocally()
    {
        const std::filesystem::path folder = std::filesystem::current_path() / "locales";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::exists(folder / kName, error))
        {
            const std::string command = "localedef -c -i de_DE -f UTF-8 '" + (folder / kName).string() +
                                        "' > /dev/null 2>&1";
            if (std::system(command.c_str()) == -1)
                return;
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
    }

    std::locale mPreviousCpp = std::locale::classic();
    bool mActive = false;
};

} // namespace Quenmar::WrapperLib::Testing
