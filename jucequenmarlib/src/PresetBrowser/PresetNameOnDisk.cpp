#include "PresetBrowser/PresetNameOnDisk.h"

#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

NameOnDisk CheckNameOnDisk(const std::filesystem::path& folder, const std::string& fileName)
{
    std::error_code error;
    // The disk itself says whether the name is taken; only then is it asked
    // whether an entry carries exactly that name.
    if (!std::filesystem::exists(folder / fileName, error))
        return NameOnDisk::eFree;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string() == fileName)
            return NameOnDisk::eSameName;
    return NameOnDisk::eCaseOnly;
}

} // namespace Quenmar::JuceQuenmarLib
