#pragma once

// A fake installer service serving a fixture catalogue and fixture pack
// folders, and a store controller over a fresh temporary database.
#include "SoundStore/InstallerService.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/PurchasableCatalogue.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StoreLog.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SoundStoreTest
{

using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;

using StoreLogCapture = Quenmar::Testing::ObservedLogCapture<StoreLog::Channel>;

constexpr std::int32_t kInstrument = 5;
inline const std::string kProductText = "Tarvex3";

/// Serves what the test gives it; a download copies the pack folder prepared
/// for that product id into the destination the store names.
class FakeInstallerService : public IInstallerService
{
public:
    struct Download
    {
        std::int32_t mProductId;
        std::string mDestination;
        std::string mKind;
    };

    void SetListener(InstallerServiceListener*) override {}
    std::string GetStatusText() const override { return "fake"; }
    void RequestPurchasableContent(ContentHandler handler) override { handler(mContentSucceeds, mContent); }
    bool DownloadPresetPack(std::int32_t productId, const std::string& destination,
                            const std::string& kind) override
    {
        mDownloads.push_back({productId, destination, kind});
        const auto pack = mPackFolders.find(productId);
        if (pack == mPackFolders.end())
            return mAcceptDownloads;
        // Each download arrives in a fresh folder.
        fs::remove_all(destination);
        fs::create_directories(destination);
        for (const auto& entry : fs::recursive_directory_iterator(pack->second))
        {
            const fs::path target = fs::path(destination) / entry.path().lexically_relative(pack->second);
            if (fs::is_symlink(entry.path()))
                fs::copy_symlink(entry.path(), target);
            else if (fs::is_directory(entry.path()))
                fs::create_directories(target);
            else
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
        return mAcceptDownloads;
    }
    bool NotifyStoreShown(bool shown) override
    {
        mStoreShown.push_back(shown);
        return true;
    }
    std::set<std::int32_t> GetOwnedProducts(const std::set<std::int32_t>& ids, bool) override
    {
        if (!mOwnedOnly)
            return ids;
        std::set<std::int32_t> owned;
        for (const std::int32_t id : ids)
            if (mOwned.count(id) != 0)
                owned.insert(id);
        return owned;
    }
    bool SyncPurchases() override
    {
        ++mSyncRequests;
        return mSyncStarts;
    }
    bool SignIn(const std::string& email, const std::string& password) override
    {
        mSignIns.push_back({email, password});
        return mAcceptRequests;
    }
    bool BuyProducts(const std::vector<std::int32_t>& productIds) override
    {
        mPurchases.push_back(productIds);
        return mAcceptRequests;
    }
    bool RegisterFreePack(std::int32_t id) override
    {
        mRegistered.push_back(id);
        return true;
    }

    std::vector<PurchasableContent> mContent;
    bool mContentSucceeds = true;
    bool mAcceptDownloads = true;
    std::map<std::int32_t, fs::path> mPackFolders;
    std::vector<Download> mDownloads;
    std::vector<std::int32_t> mRegistered;
    std::vector<std::pair<std::string, std::string>> mSignIns;
    std::vector<std::vector<std::int32_t>> mPurchases;
    std::vector<bool> mStoreShown;
    /// What sign-in and purchase requests answer.
    bool mAcceptRequests = false;
    /// When set, only mOwned are owned; otherwise every product asked about.
    bool mOwnedOnly = false;
    std::set<std::int32_t> mOwned;
    bool mSyncStarts = false;
    int mSyncRequests = 0;
};

/// One catalogue item of this product.
inline PurchasableContent Item(std::int32_t id, const std::string& name, const std::string& price = "$ 9.99")
{
    PurchasableContent item;
    item.mProductId = id;
    item.mName = name;
    item.mProductText = kProductText;
    item.mPrice = price;
    item.mBasePrice = price;
    item.mBaseline = name + " baseline";
    item.mDescription = "About " + name;
    item.mIssuedOn = boost::gregorian::date(2024, 3, 1);
    return item;
}

/// A store controller over a fresh database in a temporary presets folder.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(Presets());
        fs::create_directories(Samples());
        fs::create_directories(Shared());
        Start();
    }
    /// The store as a new session of the host makes it (the one before is gone first).
    void Start()
    {
        mController.reset();
        mController = std::make_unique<SoundStoreController>(
            (Presets() / "db.db3").string(), nullptr, std::vector<std::string>{"Tarvex3"}, kInstrument,
            &mService, PackDestinations{Presets().string(), Samples().string(), Shared().string()},
            (Root() / "work").string());
        mController->Init(false);
    }
    void TearDown() override { mController.reset(); }

    /// Converts and stores the catalogue as the front end does.
    StoreSyncResult Sync(const std::vector<PurchasableContent>& items)
    {
        PurchasableCatalogue catalogue(kProductText, InstrumentName);
        catalogue.OnContentReply(true, items);
        return mController->SyncPurchasablePacks(catalogue.ConvertContent());
    }

public:
    static std::string InstrumentName(std::int32_t code) { return code == kInstrument ? "Tarvex3" : ""; }

protected:
    fs::path Root() const { return fs::path(mFolder.String()); }
    fs::path Presets() const { return Root() / "Presets"; }
    fs::path Samples() const { return Root() / "Samples"; }
    fs::path Shared() const { return Root() / "Shared"; }
    Database& Db() { return mController->GetModel().GetDatabase(); }

    Quenmar::Testing::TempFolder mFolder;
    FakeInstallerService mService;
    std::unique_ptr<SoundStoreController> mController;
};

/// Every row of a query, each row's columns joined by "|".
inline std::vector<std::string> Rows(Database& database, const std::string& sql)
{
    std::vector<std::string> rows;
    database.execute(sql,
                     [&rows](int count, const char* const* values)
                     {
                         std::string row;
                         for (int i = 0; i < count; ++i)
                             row += (i != 0 ? "|" : "") +
                                    std::string(values[i] != nullptr ? values[i] : "<null>");
                         rows.push_back(row);
                     });
    return rows;
}

} // namespace SoundStoreTest
