// Fuzz driver of the preset archive reader (preset files, exports and host
// projects carry these archives). Every text either reads or is refused with
// the reader's documented exceptions (ArchiveError, std::runtime_error for a
// class version that is too high, std::invalid_argument / out_of_range for a
// metadata number); a read record goes through what reading a preset file
// does next, and writes to an archive that reads back to the same text.

#include "basictools/tests/fuzz/FuzzCheck.h"
#include "Preset/PresetArchive.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

using namespace Quenmar::JuceQuenmarLib;

/// Runs read; false when it refused the text with a documented exception.
template <class F> bool Refusable(F&& read)
{
    try
    {
        read();
        return true;
    }
    catch (const std::runtime_error&) // ArchiveError is one
    {
    }
    catch (const std::invalid_argument&)
    {
    }
    catch (const std::out_of_range&)
    {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    PresetDataParseHelper identity;
    Refusable(
        [&]
        {
            std::istringstream stream(text);
            ReadPresetArchive(identity, stream);
        });
    PresetDataFactoryModified sideRecord;
    Refusable(
        [&]
        {
            std::istringstream stream(text);
            ReadFactoryModifiedArchive(sideRecord, stream);
        });

    PresetData preset;
    const bool read = Refusable(
        [&]
        {
            std::istringstream stream(text);
            ReadPresetArchive(preset, stream);
        });
    if (!read)
        return 0;
    // What reading a preset file does with the record.
    if (preset.mId.mVariationIdx == -1)
        preset.UpdateVariationIndex();
    preset.UpdatePartFields();
    preset.ApplyLegacyConversions();

    const std::string written = WritePresetArchiveText(preset);
    PresetData again;
    const bool readAgain = Refusable([&] { ReadPresetArchiveText(again, written); });
    TARVEX_FUZZ_CHECK(readAgain, "a written archive reads again");
    const std::string rewritten = WritePresetArchiveText(again);
    if (rewritten != written)
        std::fprintf(stderr, "--- written:\n%s\n--- read and written again:\n%s\n", written.c_str(),
                     rewritten.c_str());
    TARVEX_FUZZ_CHECK(rewritten == written, "a written archive reads back to the same text");
    return 0;
}
