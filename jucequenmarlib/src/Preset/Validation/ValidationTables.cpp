#include "Preset/Validation/ValidationTables.h"

#include "Preset/Validation/PresetContentLists.h"

namespace Quenmar::JuceQuenmarLib::ValidationTables
{

const std::map<int, std::string>& GetTitles()
{
    static const std::map<int, std::string> kTitles = {
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Instrument Variation"},
        {8, "Invalid Factory for file"},
        {9, "Invalid Favorite for file"},
        {10, "Invalid Styles"},
        {11, "Invalid Subtype"},
        {12, "Macro - invalid min or max value"},
        {13, "Macro - corrupted macro on main slot"},
        {14, "Corvane - All parts should be ON in the studio"},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {16, "Preset have custom CVN control panel assignments"},
        {17, "Guideline"},
        {18, "All pack word should start with a capital letter"},
        {19, "Comment must have at least 20 characters"},
        {20, "No comments"},
        {21, "Pack name length should be"},
        {22, "Invalid Type"},
        {23, "Invalid Sound Designer"},
        {24, "Invalid Tribute Artist"},
        {25, "Invalid Pack"},
        {26, "Invalid PackName for file"},
        {27, "Invalid PresetName for file (does not match the filesystem)"},
        {28, "The sample used by the preset cannot be found on the filesystem"},
        {29, "The preset name shouldn't contain the word \"Moog\""},
        {30, "Invalid char in preset name"},
        {31, "Filename Check not passed"},
        {32, "Preset name is too long"},
        {33, "Invalid char in sample name"},
        {34, "Invalid file"},
        {35, "Invalid Mode for Corvane preset file"},
        {36, "Invalid PresetData Version for file"},
        {37, "Invalid PresetDataVersion for file"},
        {38, "Invalid Header Boost for file"},
        {39, "Invalid Metadata PlaylistPreset for file"},
        {40, "Invalid Instrument ID"},
        {42, "Error in algorithm"},
        {43, "Invalid Preset Data for file"},
        {44, "Preset's comment may contain spell errors"},
        {45, "Preset's name may contain spell errors"},
        {46, "Missing or Invalid instrument version"},
        {47, "Preset contains negative parameter values"},
    };
    return kTitles;
}

const std::set<std::string>& GetSmallWords()
{
    static const std::set<std::string> kWords = {
        "and", "to",  "in", "of", "is",  "as",   "at", "a",    "an",  "it", "or",
        "on",  "the", "&",  "n",  "for", "into", "w",  "with", "m7",  "m9", "bpm",
        "la",  "du",  "le", "un", "les", "des",  "ne", "de",   "it)",
    };
    return kWords;
}

const std::set<std::string>& GetTrademarkExemptNames()
{
    static const std::set<std::string> kNames = {"Vevur Izazuv"};
    return kNames;
}

// The accepted designers and artists are the generated lists that the
// database shares (tools/presetdb-content holds their tables).
const std::set<std::string>& GetSoundDesigners()
{
    static const std::set<std::string> kNames(PresetContentLists::KnownSoundDesigners().begin(),
                                              PresetContentLists::KnownSoundDesigners().end());
    return kNames;
}

const std::set<std::string>& GetTributeArtists()
{
    static const std::set<std::string> kNames(PresetContentLists::KnownTributeArtists().begin(),
                                              PresetContentLists::KnownTributeArtists().end());
    return kNames;
}

const std::set<std::string>& GetOwnPacks(std::int32_t instrumentId)
{
    static const std::map<std::int32_t, std::set<std::string>> kPacks = {
        {26, {"Decavox Classics", "Decavox Strings", "Decavox Voices"}},
        {22, {"Lumeris Essentials"}},
        {66, {"Spirel Factory", "Spirel Extended"}},
    };
    static const std::set<std::string> kNone;
    const auto found = kPacks.find(instrumentId);
    return found == kPacks.end() ? kNone : found->second;
}

} // namespace Quenmar::JuceQuenmarLib::ValidationTables
