#include "Preset/PresetData.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

PresetData PresetData::MakeSaveInfo(const PresetDataId& newId, const PresetData& source, unsigned partIndex,
                                    std::int32_t instrumentId)
{
    PresetData info;
    info.mId = source.mId;
    info.mChildren = source.mChildren;
    info.mChildGroups = source.mChildGroups;

    if (partIndex == 0)
    {
        info.mId = newId;
        info.mId.mInstrumentId = instrumentId;
        if (instrumentId == 26)
        {
            info.mId.mMode = PresetDataId::eMode_Multi;
        }
        const unsigned slots = GetSlotCount(static_cast<unsigned>(instrumentId));
        if (slots > 0 && info.mId.mMode == PresetDataId::eMode_Multi)
        {
            info.mChildren.resize(slots);
            if (instrumentId != kMultiHostInstrumentId)
            {
                for (PresetDataId& child : info.mChildren)
                {
                    child.mMode = PresetDataId::eMode_Single;
                    child.mInstrumentId = info.mId.mInstrumentId;
                }
            }
        }
    }
    else
    {
        if (source.mId.mMode == PresetDataId::eMode_Single)
        {
            // The single becomes a host single holding it in its first part.
            PresetDataId& id = info.mId;
            id = newId;
            id.mInstrumentPart1 = id.mInstrumentId;
            id.mInstVersionPart1 = id.mInstrumentVersion;
            id.mInstrumentId = kMultiHostInstrumentId;
            id.mInstrumentVersion = id.mCVVersionLast;
            id.mMode = PresetDataId::eMode_Single;
            // A single has no parts yet: give the host single its parts, as
            // wrapping a single into a host preset does, instead of failing.
            const unsigned hostSlots = GetSlotCount(kMultiHostInstrumentId);
            if (partIndex <= hostSlots && info.mChildren.size() < hostSlots)
            {
                info.mChildren.resize(hostSlots);
            }
        }
        if (partIndex > info.mChildren.size())
        {
            throw std::out_of_range("the preset has no part " + std::to_string(partIndex) + " to save into");
        }
        info.mChildren[partIndex - 1] = newId;
    }

    info.mId.mConvertedToMulti = false;
    info.mId.mPartsFlag = false;
    return info;
}

} // namespace Quenmar::JuceQuenmarLib
