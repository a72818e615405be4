#pragma once

// A fake installer service serving a fixture catalogue and fixture pack
// folders, and a store controller over a fresh temporary database.
#include "SoundStore/InstallerService.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/PackSignature.h"
#include "SoundStore/PurchasableCatalogue.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StoreLog.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <openssl/evp.h>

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
        return mAcceptRegistrations;
    }
    bool GetProductDescription(std::int32_t code, std::map<std::string, std::string>& result) override
    {
        mDescribedCodes.push_back(code);
        const auto found = mDescriptions.find(code);
        if (found == mDescriptions.end())
            return false;
        result = found->second;
        return true;
    }

    std::vector<PurchasableContent> mContent;
    std::map<std::int32_t, std::map<std::string, std::string>> mDescriptions;
    std::vector<std::int32_t> mDescribedCodes;
    bool mContentSucceeds = true;
    bool mAcceptDownloads = true;
    std::map<std::int32_t, fs::path> mPackFolders;
    std::vector<Download> mDownloads;
    std::vector<std::int32_t> mRegistered;
    bool mAcceptRegistrations = true;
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

/// The pack-signing key pair the tests stand in for the maker's with (a test key only).
inline const PackSigningKey& TestSigningKey()
{
    static const PackSigningKey key{0x04, 0xb2, 0xdf, 0x60, 0x46, 0x62, 0x1f, 0xb9, 0x4b, 0xc0, 0xfc,
                                    0x3a, 0x8d, 0x8d, 0x37, 0xe5, 0xea, 0xbb, 0x29, 0x06, 0xed, 0x29,
                                    0x3e, 0x9a, 0x0a, 0xdd, 0xeb, 0x4d, 0x75, 0xd9, 0x21, 0xfb};
    return key;
}

/// The detached signature of `message` under the test key's private half.
inline std::string SignWithTestKey(const std::string& message)
{
    static const unsigned char kPrivate[] = {0x55, 0xcc, 0xfe, 0x05, 0x18, 0x01, 0xc6, 0x03, 0xcc, 0xf3, 0x2f,
                                             0x59, 0x01, 0xf7, 0x78, 0x6a, 0xb5, 0xde, 0x76, 0x2c, 0x25, 0x79,
                                             0x8a, 0x63, 0x4f, 0xcc, 0xcd, 0x34, 0x28, 0xad, 0x71, 0x65};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, kPrivate, sizeof kPrivate), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(PackSignature::kSize, '\0');
    std::size_t size = signature.size();
    const bool signedOk =
        key != nullptr && context != nullptr &&
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EXPECT_TRUE(signedOk);
    return signature;
}

/// Where the fixture's store installs packs, trusting the test key.
inline PackDestinations TestDestinations(const fs::path& presets, const fs::path& samples,
                                         const fs::path& shared)
{
    PackDestinations destinations{presets.string(), samples.string(), shared.string()};
    destinations.mSigningKey = TestSigningKey();
    return destinations;
}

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
            (Presets() / "db.db3").string(), mManager, std::vector<std::string>{"Tarvex3"}, kInstrument,
            &mService, TestDestinations(Presets(), Samples(), Shared()), (Root() / "work").string());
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
    /// The preset manager the store reports to; none unless a fixture gives one before SetUp.
    IPresetManager* mManager = nullptr;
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
