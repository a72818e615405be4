#include "wrapperlib/src/VST2/SpeakerArrangements.h"

#include <array>

namespace Quenmar::Vst2
{

using namespace Steinberg::Vst;

namespace
{
// VST2 arrangement types 0 to 28 pair with these VST3 arrangements, in order.
constexpr std::array<SpeakerArrangement, 29> kArrangements = {
    SpeakerArr::kMono,         SpeakerArr::kStereo,     SpeakerArr::kStereoSurround,
    SpeakerArr::kStereoCenter, SpeakerArr::kStereoSide, SpeakerArr::kStereoCLfe,
    SpeakerArr::k30Cine,       SpeakerArr::k30Music,    SpeakerArr::k31Cine,
    SpeakerArr::k31Music,      SpeakerArr::k40Cine,     SpeakerArr::k40Music,
    SpeakerArr::k41Cine,       SpeakerArr::k41Music,    SpeakerArr::k50,
    SpeakerArr::k51,           SpeakerArr::k60Cine,     SpeakerArr::k60Music,
    SpeakerArr::k61Cine,       SpeakerArr::k61Music,    SpeakerArr::k70Cine,
    SpeakerArr::k70Music,      SpeakerArr::k71Cine,     SpeakerArr::k71Music,
    SpeakerArr::k80Cine,       SpeakerArr::k80Music,    SpeakerArr::k81Cine,
    SpeakerArr::k81Music,      SpeakerArr::k102};

constexpr std::array<const char*, 20> kSpeakerNames = {"M",   "L",   "R",   "C",   "Lfe", "Ls",  "Rs",
                                                       "Lc",  "Rc",  "Cs",  "Sl",  "Sr",  "Tm",  "Tfl",
                                                       "Tfc", "Tfr", "Trl", "Trc", "Trr", "Lfe2"};
constexpr int kLastPairedBit = 18;
} // namespace

int32_t Vst2ArrangementType(SpeakerArrangement arrangement)
{
    for (size_t i = 0; i < kArrangements.size(); ++i)
        if (kArrangements[i] == arrangement)
            return static_cast<int32_t>(i);
    return kVst2ArrangementUserDefined;
}

bool Vst3Arrangement(int32_t vst2Type, SpeakerArrangement& arrangement)
{
    if (vst2Type < 0 || vst2Type >= static_cast<int32_t>(kArrangements.size()))
        return false;
    arrangement = kArrangements[static_cast<size_t>(vst2Type)];
    return true;
}

int32_t Vst2SpeakerType(Speaker speaker)
{
    if (speaker == kSpeakerM)
        return 0;
    for (int bit = 0; bit <= kLastPairedBit; ++bit)
        if (speaker == (Speaker{1} << bit))
            return bit + 1;
    return -1;
}

std::string Vst2SpeakerName(int32_t type)
{
    if (type >= 0 && type < static_cast<int32_t>(kSpeakerNames.size()))
        return kSpeakerNames[static_cast<size_t>(type)];
    return std::to_string(type);
}

} // namespace Quenmar::Vst2
