#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Which parameters of an instrument hold sample references, and how its
/// samples are exported, as the developer file "SamplesParameters.xml" of the
/// source checkout describes them.
struct SampleDescription
{
    struct Sample
    {
        std::string mParam;
        std::int32_t mPreview = 0; ///< 1 marks a preview slot
    };

    std::vector<Sample> mSamples;
    std::int32_t mReserved = 0;
    std::string mFolder; ///< the instrument's slug
    std::vector<std::string> mExportSubfolders;
    bool mExportAll = false;
};

/// The instruments whose presets refer to samples.
bool IsSampleUsingInstrument(std::int32_t instrumentId);

/// The source checkout a plug-in library was built in: the library's folder,
/// three levels up.
std::string GetCheckoutRoot(const std::string& modulePath);

/// The description file beside a plug-in library in the checkout: the
/// checkout root, then the samples folder of the UI framework's data.
std::string GetSamplesParametersPath(const std::string& modulePath);

/// Reads the description of one instrument from the file beside this
/// library; true when one with at least one sample was found. A missing
/// file is logged ("sample", error); a file that does not parse or has no
/// "rootnode" raises CException.
bool GetSampleHelper(std::int32_t instrumentId, SampleDescription& description);
/// The same from a given description file.
bool GetSampleHelper(std::int32_t instrumentId, SampleDescription& description, const std::string& path);

} // namespace Quenmar::JuceQuenmarLib
