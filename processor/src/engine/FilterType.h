#pragma once
// The filter's response codes, as the processor posts them in the filter
// event and the engine hands them to the filter per voice.

namespace Quenmar::Processor
{

enum FilterType : int
{
    kFilterHighPass = 5,
    kFilterLowPass = 6,
    kFilterBandPass = 7,
    kFilterNotch = 10,
    kFilterLadder = 12
};

} // namespace Quenmar::Processor
