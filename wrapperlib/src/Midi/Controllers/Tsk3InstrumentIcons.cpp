// The third-generation keyboard's icon for each instrument of the preset
// records. The keyboard draws its own pictures; this table only says which
// picture number stands for which instrument. Instruments that share a
// picture (the multi presets of two instruments) share a row's icon.

#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include <map>

namespace Quenmar::WrapperLib::Tsk3Format
{

namespace
{
/// The icon of an instrument the table does not list.
constexpr uint8_t kOtherInstrumentIcon = 59;

const std::map<int32_t, uint8_t>& InstrumentIcons()
{
    static const std::map<int32_t, uint8_t> table{
        // The two instrument ids of a multi preset share its picture.
        {1, 18}, {2, 42}, {60, 18}, {96, 87}, {97, 88},
    };
    return table;
}
} // namespace

std::optional<uint8_t> InstrumentIcon(int32_t instrumentId)
{
    if (instrumentId == 0)
        return std::nullopt;
    const auto found = InstrumentIcons().find(instrumentId);
    return found != InstrumentIcons().end() ? found->second : kOtherInstrumentIcon;
}

} // namespace Quenmar::WrapperLib::Tsk3Format
