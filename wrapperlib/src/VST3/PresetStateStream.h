#pragma once

#include "Preset/PresetData.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar::WrapperLib::PresetStateStream
{

/// How every state archive begins: the length of "serialization::archive", a blank, the text.
inline constexpr std::string_view kArchiveSignature = "22 serialization::archive";
/// A state larger than this is refused before anything is read into memory.
inline constexpr int64_t kMaxStateBytes = 256 * 1024 * 1024;

/// The bytes from the current position to the end (tell, seek to the end,
/// tell, seek back); throws std::length_error for a stream that cannot be
/// measured or is larger than kMaxStateBytes.
int64_t MeasureRest(Steinberg::IBStream& stream);
/// Reads the rest in one read; a short read logs "error while reading in
/// IBstream" and keeps what came.
std::string ReadRest(Steinberg::IBStream& stream);

/// Writes the record's text archive with one write call; false (after
/// logging "error while writing in IBstream") when the stream took less.
bool WritePresetDataToStream(Steinberg::IBStream& stream, JuceQuenmarLib::PresetData& record);
/// Parses the rest of the stream as the record's archive; parse errors are thrown.
void ReadPresetDataFromStream(Steinberg::IBStream& stream, JuceQuenmarLib::PresetData& record);
/// Whether the next 25 bytes are the signature; the position is kept.
bool StreamStartsWithArchiveSignature(Steinberg::IBStream& stream);
/// Moves to the only signature of the rest of the stream, or the second one
/// when there are several; to position 0 (logging "No VST3 State found in
/// IBstream") when there is none. Returns whether one was found.
bool SeekToArchiveSignature(Steinberg::IBStream& stream);

/// Offset in bytes where the archive to read starts: the only signature, the
/// second of several, or none.
std::string_view::size_type FindArchiveStart(std::string_view bytes);

} // namespace Quenmar::WrapperLib::PresetStateStream
