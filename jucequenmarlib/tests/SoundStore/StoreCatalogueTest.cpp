// The catalogue's conversion into pack records, its update through the
// installer service (a failed request keeps what was there), the content
// hash, pack names, and the offline service of this product.
#include "StoreTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/ServiceProductCodes.h"
#include "SoundStore/StoreQueries.h"

using namespace SoundStoreTest;

TEST(StoreCatalogueTest, ConversionFillsThePackRecord)
{
    PurchasableCatalogue catalogue(kProductText, StoreFixture::InstrumentName);
    PurchasableContent item = Item(7, "Neon", "US$US$9.99");
    item.mBasePrice = "US$ 12";
    item.mMetadata.mIntroPhrase = "Bright";
    item.mMetadata.mPresetCount = "42";
    item.mMetadata.mHasPreviewable = true;
    item.mMetadata.mPreviewable = {"B", "A", "B"};
    item.mParents = {{kInstrument, "ignored"}, {99, "unknown"}};
    item.mGenres["Pop"] = {"Synthpop", "Electro"};
    catalogue.SetOwned({7});
    const PurchasablePack pack = catalogue.ConvertItem(item);
    EXPECT_EQ(pack.mPrice, "$$9.99");
    EXPECT_EQ(pack.mBasePrice, "$ 12");
    EXPECT_EQ(pack.mDescription, "Bright\nAbout Neon");
    EXPECT_EQ(pack.mPresetCount, 42);
    EXPECT_EQ(pack.mPreviewable, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(pack.mAllPresets.empty());
    EXPECT_EQ(pack.mParents, (std::vector<PackParent>{{kInstrument, "Tarvex3"}, {99, ""}}));
    EXPECT_EQ(pack.mGenres.at("Pop"), (std::set<std::string>{"Electro", "Synthpop"}));
    EXPECT_TRUE(pack.mOwned);
    EXPECT_TRUE(pack.mHashSet);

    item.mMetadata.mIntroPhrase.clear();
    item.mMetadata.mPresetCount = "forty";
    const PurchasablePack plain = catalogue.ConvertItem(item);
    EXPECT_EQ(plain.mDescription, "About Neon");
    EXPECT_EQ(plain.mPresetCount, 0);
}

TEST(StoreCatalogueTest, TheHashChangesWithEveryStoredField)
{
    PurchasableCatalogue catalogue(kProductText, StoreFixture::InstrumentName);
    const PurchasableContent base = Item(7, "Neon");
    const std::uint64_t original = catalogue.ConvertItem(base).mContentHash;
    EXPECT_EQ(catalogue.ConvertItem(base).mContentHash, original);
    const std::vector<std::function<void(PurchasableContent&)>> changes = {
        [](PurchasableContent& c) { c.mName += "x"; },
        [](PurchasableContent& c) { c.mPrice = "$ 1"; },
        [](PurchasableContent& c) { c.mIsFree = true; },
        [](PurchasableContent& c) { c.mIssuedOn = boost::gregorian::date(2024, 3, 2); },
        [](PurchasableContent& c) {
            c.mParents.push_back({5, ""});
        },
        [](PurchasableContent& c) { c.mGenres["Pop"] = {"Electro"}; },
        [](PurchasableContent& c) {
            c.mDemoSongs.push_back({"t", "f", "d", "u"});
        },
        [](PurchasableContent& c)
        {
            c.mMetadata.mHasAllPresets = true;
            c.mMetadata.mAllPresets = {"P"};
        },
        [](PurchasableContent& c) { c.mDescription = "\xC3\xA9"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        PurchasableContent changed = base;
        changes[i](changed);
        EXPECT_NE(catalogue.ConvertItem(changed).mContentHash, original) << "change " << i;
    }
}

TEST(StoreCatalogueTest, TheHashFoldsTheFieldsInTheirStoredOrder)
{
    // h = h * 33 + v, seeded with the product id widened with its sign;
    // characters count as signed bytes and counts as their decimal digits,
    // except a genre's subgenre count, which is added as a number.
    std::uint64_t h = static_cast<std::uint64_t>(std::int64_t{-2});
    const auto add = [&h](std::int64_t v) { h = h * 33u + static_cast<std::uint64_t>(v); };
    const auto addText = [&add](const std::string& text)
    {
        for (const char c : text)
            add(static_cast<signed char>(c));
    };
    add(1); // free
    add(0); // currently free
    add(0); // owned
    add(3); // preset count
    addText("\xC3\xA9");
    addText("not-a-date-time");
    for (const char* count : {"0", "0", "0", "1"})
        addText(count);
    addText("Pop");
    add(2);
    addText("Electro");
    addText("Synthpop");
    addText("0");

    PurchasablePack pack;
    pack.mProductId = -2;
    pack.mIsFree = true;
    pack.mPresetCount = 3;
    pack.mName = "\xC3\xA9";
    pack.mGenres["Pop"] = {"Synthpop", "Electro"};
    pack.ComputeContentHash();
    EXPECT_EQ(pack.mContentHash, h);
    EXPECT_TRUE(pack.mHashSet);
}

TEST(StoreCatalogueTest, AFailedRequestKeepsThePreviousCatalogue)
{
    FakeInstallerService service;
    PurchasableCatalogue catalogue(kProductText, StoreFixture::InstrumentName);
    std::vector<bool> ready;
    const auto post = [](std::function<void()> work) { work(); };
    const auto onReady = [&ready](bool has) { ready.push_back(has); };

    service.mContentSucceeds = false;
    catalogue.RequestUpdate(service, post, onReady);
    EXPECT_FALSE(catalogue.HasCatalogue());

    service.mContentSucceeds = true;
    service.mContent = {Item(1, "One"), Item(2, "Two")};
    catalogue.RequestUpdate(service, post, onReady);

    service.mContentSucceeds = false;
    service.mContent.clear();
    catalogue.RequestUpdate(service, post, onReady);
    EXPECT_EQ(ready, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(catalogue.ConvertContent().size(), 2u);
}

TEST(StoreCatalogueTest, ItemsOfOtherProductsAndUnsafeNamesAreLeftOut)
{
    PurchasableCatalogue catalogue(kProductText, StoreFixture::InstrumentName);
    PurchasableContent other = Item(3, "Other");
    other.mProductText = "Another synth";
    catalogue.OnContentReply(true, {Item(1, "Good's Pack"), other, Item(4, "../../Presets"), Item(5, "a/b"),
                                    Item(6, "tab\tname"), Item(0, "Zero")});
    const std::vector<PurchasablePack> packs = catalogue.ConvertContent();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].mName, "Good's Pack");
}

TEST(StoreCatalogueTest, PackNamesAndFolderNames)
{
    struct Case
    {
        std::string mName;
        bool mSafe;
    };
    const std::vector<Case> cases = {
        {"Neon Pads", true}, {"Ünïcode & co", true}, {"", false},     {"..", false},    {"a..b", false},
        {"a/b", false},      {"a\\b", false},        {"a\nb", false}, {"a\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafePackName(c.mName), c.mSafe) << c.mName;
    EXPECT_EQ(PackFolderName(1001), "1001");
    EXPECT_EQ(PackFolderName(0), "");
    EXPECT_EQ(PackFolderName(-4), "");
    EXPECT_EQ(PackDescriptionFileName(1001), "1001.json");
}

TEST(StoreCatalogueTest, TheOfflineServiceRefusesEverythingAndSaysOffline)
{
    OfflineInstallerService service;
    EXPECT_EQ(service.GetStatusText(), "offline");
    bool called = false;
    bool succeeded = true;
    service.RequestPurchasableContent(
        [&](bool success, std::vector<PurchasableContent> content)
        {
            called = true;
            succeeded = success || !content.empty();
        });
    EXPECT_TRUE(called);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(service.DownloadPresetPack(7, "/nowhere", ""));
    EXPECT_FALSE(service.SyncPurchases());
    EXPECT_FALSE(service.BuyProducts({7}));
    EXPECT_FALSE(service.RegisterFreePack(7));
    EXPECT_TRUE(service.GetOwnedProducts({7}, true).empty());
    std::map<std::string, std::string> texts;
    EXPECT_FALSE(service.GetProductDescription(GetServiceProductCode(kInstrument), texts));
    EXPECT_TRUE(texts.empty());
}

TEST(StoreCatalogueTest, EachCatalogueRowHasItsOwnServiceProductCode)
{
    std::set<std::int32_t> codes;
    for (std::int32_t row = 1; row < static_cast<std::int32_t>(kInstrumentCount); ++row)
    {
        const std::int32_t code = GetServiceProductCode(row);
        EXPECT_NE(code, 0) << row;
        EXPECT_TRUE(codes.insert(code).second) << "row " << row << " shares code " << code;
        EXPECT_EQ(GetInstrumentOfServiceProductCode(code), row);
    }
    for (const std::int32_t outside : {0, -1, static_cast<std::int32_t>(kInstrumentCount)})
        EXPECT_EQ(GetServiceProductCode(outside), 0) << outside;
    EXPECT_EQ(GetInstrumentOfServiceProductCode(0), 0);
    EXPECT_EQ(GetInstrumentNameOfServiceProductCode(GetServiceProductCode(kInstrument)), "Tarvex3");
    EXPECT_EQ(GetInstrumentNameOfServiceProductCode(99), "");
}

TEST(StoreCatalogueTest, AProductDescriptionIsAskedByTheInstrumentsServiceCode)
{
    FakeInstallerService service;
    const std::int32_t code = GetServiceProductCode(kInstrument);
    service.mDescriptions[code] = {{"BuyProductUrl", "https://example.org/buy"},
                                   {"FAQUrl", "https://example.org/faq"}};

    std::map<std::string, std::string> texts{{"Kept", "yes"}, {"FAQUrl", "old"}};
    ASSERT_TRUE(GetProductDescription(service, kInstrument, texts));
    const std::map<std::string, std::string> expected{
        {"BuyProductUrl", "https://example.org/buy"}, {"FAQUrl", "https://example.org/faq"}, {"Kept", "yes"}};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(service.mDescribedCodes, (std::vector<std::int32_t>{code}));

    // A row without a description, and rows with no code, which are never asked for.
    std::map<std::string, std::string> none;
    EXPECT_FALSE(GetProductDescription(service, kInstrument + 1, none));
    EXPECT_FALSE(GetProductDescription(service, 0, none));
    EXPECT_FALSE(GetProductDescription(service, static_cast<std::int32_t>(kInstrumentCount), none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(service.mDescribedCodes,
              (std::vector<std::int32_t>{code, GetServiceProductCode(kInstrument + 1)}));
}

TEST(StoreCatalogueTest, PackParentsAreNamedByTheirServiceProductCodes)
{
    PurchasableCatalogue catalogue(kProductText, &GetInstrumentNameOfServiceProductCode);
    PurchasableContent item = Item(7, "Neon");
    item.mParents = {{GetServiceProductCode(kInstrument), "ignored"}, {kInstrument, "a row, not a code"}};
    const PurchasablePack pack = catalogue.ConvertItem(item);
    EXPECT_EQ(pack.mParents,
              (std::vector<PackParent>{{GetServiceProductCode(kInstrument), "Tarvex3"}, {kInstrument, ""}}));
}

TEST(StoreCatalogueTest, CartTotalsAndPriceBlanks)
{
    struct Case
    {
        std::vector<std::string> mPrices;
        int mCount;
        std::string mTotal;
    };
    const std::vector<Case> cases = {
        {{"$9.99", "$19.99"}, 2, "$ 29.98"},
        {{"9,99 \xE2\x82\xAC", "10 \xE2\x82\xAC"}, 2, "19.99 \xE2\x82\xAC"},
        {{}, 0, "----"},
        {{"free", "$5"}, 2, "$ 5"},
    };
    for (const Case& c : cases)
    {
        const CartSummary summary = SummariseCart(c.mPrices);
        EXPECT_EQ(summary.mCount, c.mCount);
        EXPECT_EQ(summary.mTotalText, c.mTotal);
    }
    EXPECT_EQ(LeadingBlankCount(30, 4), 9);
    EXPECT_EQ(LeadingBlankCount(30, 0), 2);
    EXPECT_EQ(LeadingBlankCount(30, -1), 2);
}

TEST(StoreCatalogueTest, ParentsReadBackAsTheTablesKeepThem)
{
    const std::vector<PackParent> parents = {{5, "Tarvex3"}, {12, "Name, with comma"}, {7, ""}};
    EXPECT_EQ(ParentsFromText(ParentsText(parents)), parents);
    const struct
    {
        const char* mText;
        std::vector<PackParent> mParents;
    } cases[] = {
        {"", {}},           {"5,Tarvex3", {{5, "Tarvex3"}}}, {"x,Bad;6,Good", {{6, "Good"}}},
        {";;6", {{6, ""}}}, {"5a,Bad;99999999999,Big", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParentsFromText(c.mText), c.mParents) << c.mText;
}
