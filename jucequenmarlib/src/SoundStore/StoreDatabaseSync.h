#pragma once

#include "PresetBrowser/Database.h"
#include "SoundStore/PurchasablePack.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What one synchronisation changed (product ids in input order).
struct StoreSyncResult
{
    std::vector<std::int32_t> mAdded;
    std::vector<std::int32_t> mUpdated;
    std::vector<std::int32_t> mDeleted;
    /// The dependent rows (previews, presets, genres, demo songs) were all
    /// written, and with them the new hashes.
    bool mDependentRowsStored = true;
};

/// Brings the store tables of one instrument in line with a converted
/// catalogue: new packs are inserted, packs whose content hash changed are
/// updated, packs no longer listed are deleted; unchanged packs cost one row
/// of the first query.
///
/// The pack rows are committed first, with hash 0; the new hash of a pack is
/// stored only once its dependent rows are committed too. When they fail
/// (the database rolls that transaction back), the pack keeps hash 0 and the
/// next synchronisation rewrites it, so its rows are repaired.
///
/// Every text reaches SQL as a bound value. Threads: the calling thread's
/// connection; the message thread in the store.
StoreSyncResult SyncPurchasablePacks(Database& database, std::int32_t instrumentId,
                                     const std::vector<PurchasablePack>& packs);

/// The key_id of the row of `table` whose `column` equals `value`; when
/// there is none and `row` is not empty, the row is inserted first. Empty
/// text when there is still none. `table` and the column names are the
/// program's own (quoted as identifiers); values are bound.
std::string GetOrInsertKey(Database& database, const std::string& table, const std::string& column,
                           const std::string& value,
                           const std::vector<std::pair<std::string, std::string>>& row);

} // namespace Quenmar::JuceQuenmarLib
