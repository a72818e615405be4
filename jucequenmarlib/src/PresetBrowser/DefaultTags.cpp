#include "PresetBrowser/DefaultTags.h"

namespace Quenmar::JuceQuenmarLib
{

const std::array<DefaultTag, kDefaultTagCount>& DefaultTags()
{
    static const std::array<DefaultTag, kDefaultTagCount> tags = {{
        {1, 0, "Red", "E41D1D", true},
        {1, 1, "Orange", "CE6300", true},
        {1, 2, "Yellow", "FFB628", true},
        {1, 3, "Green", "2C8F06", false},
        {1, 4, "Blue", "0087CC", false},
        {1, 5, "Purple", "A751FF", false},
        {1, 6, "Gray", "888888", false},
    }};
    return tags;
}

} // namespace Quenmar::JuceQuenmarLib
