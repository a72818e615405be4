#pragma once

// A host may switch the process to a locale that writes numbers with a decimal comma and groups
// thousands (setlocale, or std::locale::global). Numbers in files, messages and texts must not
// follow it. ScopedCommaLocale puts the process into such a locale for one test.

#include "TestFolders.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Quenmar::Testing
{

/// The C library keeps (and never frees) a copy of LOCPATH when it loads a locale from there; under
/// AddressSanitizer that would be reported as a leak of the test.
struct LocaleLoadingScope
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler mDisabler;
#endif
};

/// Decimal comma and '.' between groups of three digits.
class CommaNumpunct : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class ScopedCommaLocale
{
public:
    /// Tries a real German locale (C and C++ sides), generated once per process with localedef into a
    /// private folder; where that is not possible, a C++ locale with a decimal comma (C side unchanged).
    ScopedCommaLocale() : mSavedGlobal(std::locale())
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        mSavedC = current ? current : "C";
        try
        {
            const std::string& folder = GeneratedLocaleFolder();
            if (!folder.empty())
            {
                ::setenv("LOCPATH", folder.c_str(), 1);
                [[maybe_unused]] const LocaleLoadingScope loading;
                std::locale::global(std::locale("de_DE.UTF-8")); // also calls setlocale(LC_ALL, ...)
                mCSide = true;
                return;
            }
        }
        catch (const std::exception&)
        {
        }
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    }

    ~ScopedCommaLocale()
    {
        [[maybe_unused]] const LocaleLoadingScope loading;
        std::locale::global(mSavedGlobal);
        std::setlocale(LC_ALL, mSavedC.c_str());
    }

    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    /// True when the C library's functions (printf, strtod, std::to_string) see the comma too.
    bool HasCSide() const { return mCSide; }

private:
    static const std::string& GeneratedLocaleFolder()
    {
        static TempFolder folder;
        static const std::string path = []
        {
            const std::string command =
                "localedef -i de_DE -f UTF-8 " + folder.String() + "/de_DE.UTF-8 > /dev/null 2>&1";
            return std::system(command.c_str()) == 0 ? folder.String() : std::string();
        }();
        return path;
    }

    std::locale mSavedGlobal;
    std::string mSavedC;
    bool mCSide = false;
};

} // namespace Quenmar::Testing
