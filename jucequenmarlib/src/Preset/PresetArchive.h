#pragma once

#include "Preset/Archive/ArchiveError.h"
#include "Preset/Archive/TextArchiveReader.h"
#include "Preset/Archive/TextArchiveWriter.h"
#include "Preset/PresetData.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// Class version written for PresetData, PresetDataId and
/// PresetDataFactoryModified; every version up to kMaxPresetClassVersion is
/// read.
inline constexpr unsigned kPresetClassVersion = 7;
inline constexpr unsigned kMaxPresetClassVersion = 9;

// ---- Whole archives on streams --------------------------------------------
//
// Failures: ArchiveError for a damaged or foreign archive ("invalid
// signature", "unsupported version", "input stream error", "output stream
// error"); std::runtime_error "PresetData version N is too high. Can't read
// preset." (or "PresetDataId version ...") for a class version above 9;
// std::invalid_argument / std::out_of_range for a metadata number that is no
// number or does not fit. The reader never allocates more than the archive's
// own size.

/// Writes the preset as one archive (header, record, final line feed). The
/// record is refreshed as the archive holds it: mirrored metadata keys
/// rewritten, "Tags" removed, parameters that are not finite set to 0.
std::ostream& WritePresetArchive(std::ostream& stream, PresetData& preset);
/// Reads one archive from the stream's current position into `preset` and
/// leaves the stream just after the archive's last token (where further
/// data, such as an export's file list, may follow). On failure `preset`
/// holds what was read before the failure.
PresetData& ReadPresetArchive(PresetData& preset, std::istream& stream);
/// The same, stopping after the identity.
PresetDataParseHelper& ReadPresetArchive(PresetDataParseHelper& preset, std::istream& stream);

/// The archive as text, and reading from text (returns the bytes consumed).
std::string WritePresetArchiveText(PresetData& preset);
std::size_t ReadPresetArchiveText(PresetData& preset, std::string_view text);

/// The highest class version of the preset record and its identity in an
/// archive text (the writer writes kPresetClassVersion); throws as reading does.
unsigned ReadPresetClassVersion(std::string_view text);

/// The side-file record of a factory preset.
std::ostream& WriteFactoryModifiedArchive(std::ostream& stream, const PresetDataFactoryModified& record);
PresetDataFactoryModified& ReadFactoryModifiedArchive(PresetDataFactoryModified& record,
                                                      std::istream& stream);

// ---- Pieces, for archives that carry these records among other values -----

void SavePresetData(TextArchiveWriter& writer, PresetData& preset);
void LoadPresetData(TextArchiveReader& reader, PresetData& preset, bool identityOnly = false);
void SavePresetDataId(TextArchiveWriter& writer, PresetDataId& id);
void LoadPresetDataId(TextArchiveReader& reader, PresetDataId& id);

/// Rewrites the metadata map of an identity from its mirrored members (what
/// writing does before the map is written).
void RefreshPresetMetadata(PresetDataId& id);

} // namespace Quenmar::JuceQuenmarLib
