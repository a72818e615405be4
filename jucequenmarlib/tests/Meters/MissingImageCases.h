#pragma once

// The image meters share one image loader, so a missing image reads the same
// in each of them: these are its cases, for every meter that loads images.

namespace Quenmar::JuceQuenmarLib::Testing
{

struct MissingImageCase
{
    /// The meter's image attributes.
    const char* attributes;
    /// What the failed build says.
    const char* message;
};

inline constexpr MissingImageCase kMissingImageCases[] = {
    {R"(fg-image="none.png")", "Can't find image none.png for vumeter "},
    {R"(fg-image="none.png" image-nb="3")", "Can't find image strip none.png for vumeter "},
    {R"(fg-image="bar.png" peak-image="nopeak.png")", "Can't find image nopeak.png for vumeter "},
};

} // namespace Quenmar::JuceQuenmarLib::Testing
