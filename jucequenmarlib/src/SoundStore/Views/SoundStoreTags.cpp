#include "SoundStore/Views/SoundStoreTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "SoundStore/Views/PackInfoViewer.h"
#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/SoundStore.h"
#include "SoundStore/Views/StoreResultList.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"pack-info-viewer", "PackInfoViewer", FromRegistry<PackInfoViewer>, 0},
    {"purchasablepacksfilter", "PurchasablePacksFilter", FromRegistry<PurchasablePacksFilter>, 0},
    {"soundstore", "SoundStore", FromRegistry<SoundStore>, 0},
    {"storeresultlist", "StoreResultList", FromRegistry<StoreResultList>, 0},
    {"storeresultlistheader", "StoreResultListHeader", FromRegistry<StoreResultListHeader>, 0},
};

} // namespace

TagSpans SoundStoreTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
