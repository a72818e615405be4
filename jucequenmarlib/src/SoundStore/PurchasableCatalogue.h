#pragma once

#include "SoundStore/InstallerService.h"
#include "SoundStore/PurchasablePack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The front end's copy of the installer service's catalogue and of the
/// products the account owns, and their conversion into the store's pack
/// records.
///
/// A failed catalogue request keeps the catalogue held before, and until a
/// first request succeeded there is no catalogue at all: the store then
/// leaves its tables as they are instead of reading an empty list as "every
/// pack was withdrawn" (which would delete every pack row and the cart).
///
/// Threads: the reply handler may run on a thread of the service; the
/// catalogue and the owned products each have their own lock.
class PurchasableCatalogue
{
public:
    /// Runs work on the message thread.
    using Poster = std::function<void(std::function<void()>)>;
    /// The instrument name of a service product code; empty when unknown.
    using InstrumentNameOfCode = std::function<std::string(std::int32_t)>;

    PurchasableCatalogue(std::string productText, InstrumentNameOfCode instrumentNames);

    /// Asks the service for the catalogue; once the reply is in, `ready` runs
    /// on the message thread (through `post`) with whether a catalogue is held.
    void RequestUpdate(IInstallerService& service, Poster post, std::function<void(bool hasCatalogue)> ready);
    /// The reply: true when the held catalogue was replaced.
    bool OnContentReply(bool success, std::vector<PurchasableContent> content);
    bool HasCatalogue() const;

    void SetOwned(const std::vector<std::int32_t>& productIds);
    bool IsOwned(std::int32_t productId) const;

    /// The packs of this product's items, in catalogue order, their content
    /// hashes computed. Items with an unsafe name are left out (logged).
    std::vector<PurchasablePack> ConvertContent() const;
    /// One item as a pack (its name is not checked here).
    PurchasablePack ConvertItem(const PurchasableContent& item) const;

private:
    const std::string mProductText;
    const InstrumentNameOfCode mInstrumentNames;

    mutable std::mutex mContentMutex;
    std::vector<PurchasableContent> mContent;
    bool mHasCatalogue = false;

    mutable std::mutex mOwnedMutex;
    std::map<std::int32_t, bool> mOwned;
};

/// The text with every "US$" written "$".
std::string ShortenDollarSign(std::string price);

} // namespace Quenmar::JuceQuenmarLib
