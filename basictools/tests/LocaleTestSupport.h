#pragma once

// A host may switch the process to a locale that writes numbers with a decimal comma and groups
// thousands (setlocale, or std::locale::global). Numbers in files, messages and texts must not
// follow it. ScopedCommaLocale puts the process into such a locale for one test.

#include "TestFolders.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <map>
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

/// The folder (for LOCPATH) that holds the locale "<input>.<charmap>", generated once per process with
/// localedef from the system's locale sources; the empty text where that is not possible.
inline const std::string& GeneratedLocaleFolder(const std::string& input, const std::string& charmap)
{
    static TempFolder folder;
    static std::map<std::string, std::string> made;
    const std::string name = input + "." + charmap;
    auto found = made.find(name);
    if (found == made.end())
    {
        const std::string command = "localedef -i " + input + " -f " + charmap + " " + folder.String() + "/" +
                                    name + " > /dev/null 2>&1";
        found = made.emplace(name, std::system(command.c_str()) == 0 ? folder.String() : std::string()).first;
    }
    return found->second;
}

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
            const std::string& folder = GeneratedLocaleFolder("de_DE", "UTF-8");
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
    std::locale mSavedGlobal;
    std::string mSavedC;
    bool mCSide = false;
};

/// Puts the process (C and C++ sides) into the single-byte Turkish locale tr_TR.ISO-8859-9 for one
/// test, where std::tolower('I') is the dotless i (byte 0xFD), std::toupper('i') the dotted capital I
/// (0xDD) and bytes of UTF-8 sequences are letters of the code page. Available() is false where the
/// locale cannot be generated; the process is then left as it was.
class ScopedTurkishLocale
{
public:
    ScopedTurkishLocale() : mSavedGlobal(std::locale())
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        mSavedC = current ? current : "C";
        try
        {
            const std::string& folder = GeneratedLocaleFolder("tr_TR", "ISO-8859-9");
            if (folder.empty())
                return;
            ::setenv("LOCPATH", folder.c_str(), 1);
            [[maybe_unused]] const LocaleLoadingScope loading;
            std::locale::global(std::locale("tr_TR.ISO-8859-9")); // also calls setlocale(LC_ALL, ...)
            mAvailable = true;
        }
        catch (const std::exception&)
        {
        }
    }

    ~ScopedTurkishLocale()
    {
        [[maybe_unused]] const LocaleLoadingScope loading;
        std::locale::global(mSavedGlobal);
        std::setlocale(LC_ALL, mSavedC.c_str());
    }

    ScopedTurkishLocale(const ScopedTurkishLocale&) = delete;
    ScopedTurkishLocale& operator=(const ScopedTurkishLocale&) = delete;

    bool Available() const { return mAvailable; }

private:
    std::locale mSavedGlobal;
    std::string mSavedC;
    bool mAvailable = false;
};

} // namespace Quenmar::Testing
