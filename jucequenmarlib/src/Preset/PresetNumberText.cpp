#include "Preset/PresetNumberText.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Quenmar::JuceQuenmarLib::PresetNumberText
{

namespace
{
locale_t GetCLocale()
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale;
}
} // namespace

bool StartsWithFloat(std::string_view text, float& value)
{
    const std::string copy(text); // strtof needs a terminated text
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof_l(copy.c_str(), &end, GetCLocale());
    if (end == copy.c_str() || errno == ERANGE)
    {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::PresetNumberText
