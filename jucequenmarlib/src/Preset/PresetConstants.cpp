#include "Preset/PresetConstants.h"

namespace Quenmar::JuceQuenmarLib::PresetConstants
{

const std::string kFactoryFolder = "Factory";
const std::string kUserFolder = "User";
const std::array<std::string, 2> kRootFolders = {"Factory", "User"};
const std::string kFactoryEditFolder = "FactoryEdit";
const std::string kSharedFolder = "Shared";
const std::string kTagsFolder = "Tags";
const std::string kPlaylistsFolder = "Playlists";
const std::string kTmpFolder = "tmp";

const std::string kSampleDuration = "SampleDuration";
const std::string kPlaylistPreset = "PlaylistPreset";
const std::string kOriginalPackName = "OriginalPackName";
const std::string kOriginalPresetName = "OriginalPresetName";
const std::string kOriginalFactory = "OriginalFactory";
const std::string kInstrumentPart1 = "InstrumentPart1";
const std::string kInstrumentPart2 = "InstrumentPart2";
const std::string kInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
const std::string kInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
const std::string kInstVersionPart1 = "InstVersionPart1";
const std::string kInstVersionPart2 = "InstVersionPart2";
const std::string kCVVersionFirst = "CVVersionFirst";
const std::string kCVVersionLast = "CVVersionLast";
const std::string kArtist = "Artist";
const std::string kType = "Type";
const std::string kSubtype = "Subtype";
const std::string kCharacteristics = "Characteristics";
const std::string kHardwareVersion = "HardwareVersion";
const std::string kIsInitPreset = "IsInitPreset";
const std::string kTags = "Tags";

const std::string kGroupSeparator = ";";
const std::string kNameSeparator = ",";
const std::string kValueSeparator = "|";

} // namespace Quenmar::JuceQuenmarLib::PresetConstants
