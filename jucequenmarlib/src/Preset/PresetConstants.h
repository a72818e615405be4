#pragma once

#include <array>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Names shared by the preset code: folders of the preset tree, metadata keys
/// of the preset identity and the separators of the characteristics text.
namespace PresetConstants
{

extern const std::string& kFactoryFolder;              // "Factory"
extern const std::string& kUserFolder;                 // "User"
extern const std::array<std::string, 2>& kRootFolders; // "Factory", "User" (file browser order)
extern const std::string& kFactoryEditFolder;          // "FactoryEdit"
extern const std::string& kSharedFolder;               // "Shared"
extern const std::string& kTagsFolder;                 // "Tags"
extern const std::string& kPlaylistsFolder;            // "Playlists"
extern const std::string& kTmpFolder;                  // "tmp"

// Metadata keys.
extern const std::string& kSampleDuration;
extern const std::string& kPlaylistPreset;
extern const std::string& kOriginalPackName;
extern const std::string& kOriginalPresetName;
extern const std::string& kOriginalFactory;
extern const std::string& kInstrumentPart1;
extern const std::string& kInstrumentPart2;
extern const std::string& kInstrumentPart1VariationIdx;
extern const std::string& kInstrumentPart2VariationIdx;
extern const std::string& kInstVersionPart1;
extern const std::string& kInstVersionPart2;
extern const std::string& kCVVersionFirst;
extern const std::string& kCVVersionLast;
extern const std::string& kArtist;
extern const std::string& kType;
extern const std::string& kSubtype;
extern const std::string& kCharacteristics;
extern const std::string& kHardwareVersion;
extern const std::string& kIsInitPreset;
extern const std::string& kTags;

// Separators of the characteristics text ("Genre,Techno|House;Mood,;").
extern const std::string& kGroupSeparator; // ";"
extern const std::string& kNameSeparator;  // ","
extern const std::string& kValueSeparator; // "|"

} // namespace PresetConstants

} // namespace Quenmar::JuceQuenmarLib
