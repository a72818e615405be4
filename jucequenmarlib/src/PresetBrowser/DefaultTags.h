#pragma once

#include <array>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// One of the colour tags, the only tags of the system.
struct DefaultTag
{
    int mVersion;
    int mIdx;
    std::string mName;  ///< also the display name until the user renames it
    std::string mColor; ///< six hexadecimal digits, RGB
    bool mShowInMenu;
};

inline constexpr std::size_t kDefaultTagCount = 7;
const std::array<DefaultTag, kDefaultTagCount>& DefaultTags();

} // namespace Quenmar::JuceQuenmarLib
