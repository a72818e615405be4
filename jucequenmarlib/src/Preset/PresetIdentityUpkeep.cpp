#include "Preset/PresetIdentityUpkeep.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#ifndef TARVEX_PRODUCT_VERSION
#define TARVEX_PRODUCT_VERSION "0.0.0.0"
#endif

namespace Quenmar::JuceQuenmarLib
{

std::string GetProductVersionText()
{
    return TARVEX_PRODUCT_VERSION;
}

void StampCorvaneVersions(std::int32_t productId, PresetDataId& id, bool setLast)
{
    if (productId != kMultiHostInstrumentId)
    {
        return;
    }
    const std::string version = GetProductVersionText();
    if (id.mIsFactory && id.mCVVersionFirst.empty())
    {
        id.mCVVersionFirst = version;
    }
    if (setLast)
    {
        id.mCVVersionLast = version;
    }
}

} // namespace Quenmar::JuceQuenmarLib
