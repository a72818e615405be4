// The preset parameter wrapper over a recording controller: which parameters
// take part in each mode, how values are applied and stored, the conversion
// of values saved by older instrument versions, and the composite
// operations of the interface.

#include "PresetTestSupport.h"
#include "QuietPresetHost.h"
#include "QuietPresetManager.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetManager.h"
#include "Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "Preset/PresetIdentityUpkeep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace Quenmar::JuceQuenmarLib;
using ParamId = IPresetParamWrapper::ParamId;
using Desc = PresetParamDesc;

namespace
{
constexpr ParamId kInternal = DescriptorPresetParamWrapper::kInternalBit;

/// A mapping from a normalized value to [mMin, mMax], linear.
class LinearMapping : public IPresetValueMapping
{
public:
    LinearMapping(double min, double max) : mMin(min), mMax(max) {}
    double NormalizedToValue(double normalized) const override { return mMin + normalized * (mMax - mMin); }
    double ValueToNormalized(double value) const override { return (value - mMin) / (mMax - mMin); }
    double GetMinimum() const override { return mMin; }
    double GetMaximum() const override { return mMax; }

private:
    double mMin;
    double mMax;
};

Desc FloatDesc(const std::string& key, std::uint32_t flags, float defaultValue, int child = 0)
{
    Desc desc;
    desc.mKey = key;
    desc.mTitle = key + " title";
    desc.mFlags = flags;
    desc.mDefault = PresetParamValue::Float(defaultValue);
    desc.mSingleId = child;
    return desc;
}

Desc DataDesc(const std::string& key, std::uint32_t flags, std::uint32_t size)
{
    Desc desc;
    desc.mKey = key;
    desc.mFlags = flags;
    desc.mDefault = PresetParamValue::Data(std::string(size, 'd'));
    desc.mDataSize = size;
    return desc;
}

struct Write
{
    ParamId mId;
    bool mPreload;
    PresetParamValue mValue;
    int mOrigin;
};

class CountingConverter : public VersionnedPresetConverter
{
public:
    bool Convert(PresetConversionContext& context) override
    {
        mContexts.push_back(context);
        return false;
    }
    std::vector<PresetConversionContext> mContexts;
};

/// Records every write; holds values by id for reads.
class FakeController : public IPresetParamController
{
public:
    std::int32_t GetSlotInstrument(unsigned slot, bool preload) const override
    {
        return mSlots[preload][slot];
    }
    const std::vector<Desc>& GetInternalDescs(std::int32_t instrument) const override
    {
        const auto it = mInternal.find(instrument);
        return it == mInternal.end() ? mNone : it->second;
    }
    const std::vector<Desc>& GetHostVisibleDescs(std::int32_t instrument) const override
    {
        const auto it = mVisible.find(instrument);
        return it == mVisible.end() ? mNone : it->second;
    }
    const Desc& GetDefaultDesc() const override { return mDefaultDesc; }
    std::string GetInstrumentDescVersion(std::int32_t instrument) const override
    {
        return mInternal.count(instrument) || mVisible.count(instrument) ? "1.2.3" : "";
    }
    void CreateParameters(std::int32_t instrument, bool preload) override { mCreated.push_back(instrument); }
    std::optional<PresetParamValue> GetParamValue(ParamId id, bool preload) const override
    {
        const auto it = mValues.find(id);
        return it == mValues.end() ? std::nullopt : std::optional<PresetParamValue>(it->second);
    }
    void SetParamValueAsEdit(ParamId id, const PresetParamValue& value) override
    {
        mEdits.push_back({id, false, value, 2});
    }
    bool SetParamValueQuietly(ParamId id, bool preload, const PresetParamValue& value, int origin) override
    {
        mWrites.push_back({id, preload, value, origin});
        return true;
    }
    std::string GetParamValueBytes(ParamId id) const override { return ValueOf(id).mData; }
    std::string ReadInternalParamData(ParamId id) const override
    {
        const float value = ValueOf(id).mFloat;
        std::string bytes(sizeof(float), '\0');
        std::memcpy(bytes.data(), &value, sizeof(float));
        return bytes;
    }
    float GetNormalizedValue(ParamId id) const override { return ValueOf(id).mFloat; }
    /// The held value; 0 or no bytes for a parameter never set.
    PresetParamValue ValueOf(ParamId id) const
    {
        const auto it = mValues.find(id);
        return it == mValues.end() ? PresetParamValue() : it->second;
    }
    bool IsMacroUserChanged() const override { return mMacroChanged; }
    VersionnedPresetConverter& GetVersionnedPresetConverter() override { return mConverter; }

    /// The last quiet write of an id.
    const Write* Find(ParamId id) const
    {
        for (auto it = mWrites.rbegin(); it != mWrites.rend(); ++it)
        {
            if (it->mId == id)
            {
                return &*it;
            }
        }
        return nullptr;
    }

    std::int32_t mSlots[2][3] = {{5, 0, 0}, {5, 0, 0}};
    std::map<std::int32_t, std::vector<Desc>> mInternal;
    std::map<std::int32_t, std::vector<Desc>> mVisible;
    std::map<ParamId, PresetParamValue> mValues;
    std::vector<Write> mWrites;
    std::vector<Write> mEdits;
    std::vector<std::int32_t> mCreated;
    bool mMacroChanged = false;
    CountingConverter mConverter;
    Desc mDefaultDesc = FloatDesc("", 0, 0.0f);
    std::vector<Desc> mNone;
};

/// Instrument 5: internal [Mem (data 8, preset)], visible [Cutoff (preset),
/// Tune (state only), Reset (reset on load), Lazy (preset, optimize load)].
class ParamWrapperTest : public ::testing::Test
{
protected:
    ParamWrapperTest()
    {
        mController.mInternal[5] = {DataDesc("Mem", Desc::eSavedInPreset | Desc::eSavedInState, 8)};
        Desc reset = FloatDesc("Reset", 0, 0.1f);
        reset.mFlags = Desc::eResetOnLoad;
        reset.mResetValue = 0.9f;
        mController.mVisible[5] = {FloatDesc("Cutoff", Desc::eSavedInPreset | Desc::eSavedInState, 0.5f),
                                   FloatDesc("Tune", Desc::eSavedInState | Desc::eMidiAssignable, 0.25f),
                                   reset,
                                   FloatDesc("Lazy", Desc::eSavedInPreset | Desc::eOptimizeLoad, 0.3f)};
        auto wrapper = std::make_unique<DescriptorPresetParamWrapper>(&mManager, &mController);
        mWrapper = wrapper.get();
        mManager.SetPresetParamWrapper(std::move(wrapper));
    }

    FakeController mController;
    Testing::QuietPresetManager mManager;
    DescriptorPresetParamWrapper* mWrapper = nullptr;
};
} // namespace

TEST_F(ParamWrapperTest, ModesChooseTheParametersThatTakePart)
{
    struct Case
    {
        const char* mName;
        void (*mBegin)(DescriptorPresetParamWrapper&);
        std::uint32_t mMask;
        std::int32_t mOrigin;
        std::vector<ParamId> mIds;
    };
    const Case cases[] = {
        {"state restore",
         [](DescriptorPresetParamWrapper& w) { w.BeginStateRestore(); },
         Desc::eSavedInState,
         1,
         {kInternal | 0, 0, 1, 2}},
        {"preset load",
         [](DescriptorPresetParamWrapper& w) { w.BeginPresetLoad(); },
         Desc::eSavedInPreset,
         4,
         {kInternal | 0, 0, 2, 3}},
        {"preset save",
         [](DescriptorPresetParamWrapper& w) { w.BeginPresetSave(0, 0); },
         Desc::eSavedInPreset,
         4,
         {kInternal | 0, 0, 2, 3}},
        {"child copy",
         [](DescriptorPresetParamWrapper& w) { w.BeginChildCopy(); },
         Desc::eSavedInPreset,
         2,
         {kInternal | 0, 0, 2, 3}},
        {"parameter query",
         [](DescriptorPresetParamWrapper& w) { w.BeginParamQuery(0, 0); },
         Desc::eMidiAssignable,
         2,
         {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        c.mBegin(*mWrapper);
        EXPECT_EQ(mWrapper->GetFlagMask(), c.mMask);
        EXPECT_EQ(mWrapper->GetChangeOrigin(), c.mOrigin);
        EXPECT_EQ(mWrapper->GetParamIds(0, 0), c.mIds);
        mWrapper->EndOperation();
        EXPECT_EQ(mWrapper->GetFlagMask(), 0u);
        EXPECT_EQ(mWrapper->GetChangeOrigin(), c.mOrigin) << "ending keeps the origin";
        EXPECT_EQ(mWrapper->GetParamIds(0, 0), (std::vector<ParamId>{kInternal | 0, 0, 1, 2, 3}));
    }

    // Slot 0 lists every slot that holds an instrument; other slots only themselves.
    mController.mSlots[0][2] = 5;
    EXPECT_EQ(mWrapper->GetParamIds(0, 0),
              (std::vector<ParamId>{kInternal | 0, 0, 1, 2, 3, kInternal | 2000000, 2000000, 2000001, 2000002,
                                    2000003}));
    EXPECT_EQ(mWrapper->GetParamIds(2, 0).size(), 5u);
    EXPECT_TRUE(mWrapper->GetParamIds(0, 1).size() == 5u) << "the preload set has slot 0 only";
    EXPECT_EQ(mWrapper->GetParamKey(2000001), "Tune");
    EXPECT_EQ(mWrapper->GetParamTitle(1), "Tune title");
    EXPECT_EQ(mWrapper->GetParamKey(7000000), "") << "ids beyond the slots use the default description";
}

TEST_F(ParamWrapperTest, ApplyingFloatsDefaultsAndResets)
{
    mController.mValues[3] = PresetParamValue::Float(0.3f); // Lazy already holds its default
    PresetData preset;
    preset.mParams = {{"Cutoff", 0.7f}, {"Reset", 0.2f}, {"Tune", 0.4f}};
    mWrapper->BeginPresetLoad();
    ASSERT_TRUE(mWrapper->ApplyPresetData(preset, 0, 0));

    EXPECT_EQ(mController.Find(0)->mValue, PresetParamValue::Float(0.7f));
    EXPECT_EQ(mController.Find(0)->mOrigin, 4);
    EXPECT_EQ(mController.Find(2)->mValue, PresetParamValue::Float(0.9f))
        << "reset value, whatever the preset says";
    EXPECT_EQ(mController.Find(1), nullptr) << "Tune is not saved in presets";
    EXPECT_EQ(mController.Find(3), nullptr) << "optimize-load skips a value already held";
    EXPECT_EQ(mController.Find(kInternal | 0)->mValue, PresetParamValue::Data("dddddddd"))
        << "missing: default";
    EXPECT_EQ(mController.mCreated, std::vector<std::int32_t>{5});

    // The preload set never skips, and a missing float returns to its default.
    mController.mWrites.clear();
    preset.mParams.erase("Cutoff");
    ASSERT_TRUE(mWrapper->ApplyPresetData(preset, 0, 1));
    EXPECT_EQ(mController.Find(0)->mValue, PresetParamValue::Float(0.5f));
    EXPECT_TRUE(mController.Find(0)->mPreload);
    EXPECT_EQ(mController.Find(3)->mValue, PresetParamValue::Float(0.3f));

    // The edit origin goes through the controller's full edit path.
    mController.mWrites.clear();
    mWrapper->BeginChildCopy();
    ASSERT_TRUE(mWrapper->ApplyPresetData(preset, 0, 0));
    EXPECT_TRUE(mController.mWrites.empty());
    EXPECT_EQ(mController.mEdits.size(), 3u);
}

TEST_F(ParamWrapperTest, DataValuesAreFittedToTheirSize)
{
    struct Case
    {
        std::string mStored;
        std::string mWritten;
        const char* mLog;
        int mLevel;
    };
    const Case cases[] = {
        {"0123456789", "01234567",
         "Data size too big for parameter Mem in preset: P, in bank: B, expected:8, received: 10",
         Quenmar::LogLevel::Error},
        {"01234", std::string("01234\0\0\0", 8),
         "Unexpected data size for parameter Mem in preset: P, in bank: B, expected:8, received: 5",
         Quenmar::LogLevel::Warning},
        {"", std::string(8, '\0'), nullptr, 0},
        {"abcdefgh", "abcdefgh", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStored);
        PresetTest::LogCapture log;
        PresetData preset;
        preset.mId.mName = "P";
        preset.mId.mPack = "B";
        preset.mData["Mem"] = c.mStored;
        mController.mWrites.clear();
        mWrapper->BeginPresetLoad();
        mWrapper->ApplyParamValue(preset, kInternal | 0, 0);
        ASSERT_NE(mController.Find(kInternal | 0), nullptr);
        EXPECT_EQ(mController.Find(kInternal | 0)->mValue.mData, c.mWritten);
        if (c.mLog)
        {
            const auto line = log.Find(c.mLog);
            EXPECT_EQ(line.mText, c.mLog);
            EXPECT_EQ(line.mLevel, c.mLevel);
            EXPECT_EQ(line.mCategory, "preset");
        }
        else
        {
            EXPECT_EQ(log.Count(), 0u);
        }
    }

    // Variable-size data keeps its length.
    mController.mInternal[5][0].mFlags |= Desc::eVariableSize;
    PresetData preset;
    preset.mData["Mem"] = "0123456789";
    mController.mWrites.clear();
    mWrapper->ApplyParamValue(preset, kInternal | 0, 0);
    EXPECT_EQ(mController.Find(kInternal | 0)->mValue.mData, "0123456789");
}

TEST_F(ParamWrapperTest, TextDataKeepsItsOwnLength)
{
    mController.mInternal[5][0].mFlags |= Desc::eTextData;
    struct Case
    {
        std::string mStored;
        std::string mWritten;
        const char* mLog;
    };
    const Case cases[] = {
        {"Keys", "Keys", nullptr},
        {"", "", nullptr},
        {"abcdefgh", "abcdefgh", nullptr},
        // Too long: cut to the size, before a character that would not fit whole.
        {"abcdef\xE2\x82\xAC", "abcdef",
         "Text too long for parameter Mem in preset: P, in bank: B, expected at most:8, received: 9"},
        // Not UTF-8: repaired, then cut to the size.
        {"ab\xFF", "ab\xEF\xBF\xBD",
         "Text of parameter Mem in preset: P, in bank: B is no UTF-8: its malformed bytes are replaced"},
        {"abcdef\xFF", "abcdef",
         "Text too long for parameter Mem in preset: P, in bank: B, expected at most:8, received: 9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStored);
        PresetTest::LogCapture log;
        PresetData preset;
        preset.mId.mName = "P";
        preset.mId.mPack = "B";
        preset.mData["Mem"] = c.mStored;
        mWrapper->BeginStateRestore();
        mWrapper->ApplyParamValue(preset, kInternal | 0, 0);
        ASSERT_NE(mController.Find(kInternal | 0), nullptr);
        EXPECT_EQ(mController.Find(kInternal | 0)->mValue.mData, c.mWritten);
        if (c.mLog)
            EXPECT_EQ(log.Find(c.mLog).mText, c.mLog);
        else
            EXPECT_EQ(log.Count(), 0u);
    }
}

TEST_F(ParamWrapperTest, WithoutAMaskValuesAreConvertedButNotWritten)
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mParams = {{"Cutoff", 0.7f}};
    mWrapper->EndOperation();
    ASSERT_TRUE(mWrapper->ApplyPresetData(preset, 0, 0));
    EXPECT_TRUE(mController.mWrites.empty());
    EXPECT_EQ(mController.mConverter.mContexts.size(), 1u);
    EXPECT_EQ(preset.mId.mInstrumentVersion, GetProductVersionText());
}

TEST_F(ParamWrapperTest, HostSinglesApplyToSlotZeroAndEmptyPartsOnlyGetValues)
{
    mController.mSlots[0][2] = 5;
    PresetData single;
    single.mId.mInstrumentId = 60;
    single.mId.mMode = PresetDataId::eMode_Single;
    single.mParams = {{"Cutoff", 0.7f}, {"_Slot2_Cutoff", 0.1f}};
    mWrapper->BeginPresetLoad();
    ASSERT_TRUE(mWrapper->ApplyPresetData(single, 2, 0));
    EXPECT_EQ(mController.Find(0)->mValue, PresetParamValue::Float(0.7f));
    EXPECT_EQ(mController.Find(2000000)->mValue, PresetParamValue::Float(0.1f)) << "slot 0 covers every slot";

    // Part 2 of a host multi whose second part is empty: values only.
    PresetData multi;
    multi.mId.mInstrumentId = 60;
    multi.mId.mMode = PresetDataId::eMode_Multi;
    multi.mChildren.resize(2);
    multi.mChildren[0] = PresetDataId("Pack", "One", "", "");
    multi.mChildren[0].mInstrumentId = 7;
    mController.mVisible[7] = {};
    multi.mChildren[1].mName = "Two"; // no pack
    multi.mParams = {{"_Slot2_Cutoff", 0.2f}};
    mController.mWrites.clear();
    mController.mConverter.mContexts.clear();
    ASSERT_TRUE(mWrapper->ApplyPresetData(multi, 2, 0));
    EXPECT_EQ(mController.Find(2000000)->mValue, PresetParamValue::Float(0.2f));
    EXPECT_TRUE(mController.mConverter.mContexts.empty());
    EXPECT_TRUE(multi.mId.mInstrumentVersion.empty());

    // The interface's own operations do the same.
    mController.mWrites.clear();
    const std::vector<ParamId> ids = mWrapper->GetParamIds(2, 0);
    ASSERT_TRUE(mWrapper->ApplyParams(ids, multi, 2, 0));
    EXPECT_TRUE(mController.mConverter.mContexts.empty());
    EXPECT_TRUE(multi.mChildren[1].mInstrumentVersion.empty());

    // A filled part runs the converter with the part's context.
    multi.mChildren[1].mPack = "Pack";
    multi.mChildren[1].mInstrumentId = 5;
    ASSERT_TRUE(mWrapper->ApplyParams(ids, multi, 2, 0));
    ASSERT_EQ(mController.mConverter.mContexts.size(), 1u);
    const PresetConversionContext& context = mController.mConverter.mContexts[0];
    EXPECT_EQ(context.mSlot, 2u);
    EXPECT_EQ(context.mKeyPrefix, "_Slot2_");
    EXPECT_EQ(context.mLabelPrefix, "Part 2");
    EXPECT_EQ(context.mInstrumentId, 5);
    EXPECT_EQ(context.mSlotId, &multi.mChildren[1]);
    EXPECT_EQ(multi.mId.mInstVersionPart2, GetProductVersionText());
    EXPECT_EQ(multi.mId.mInstVersionPart1, "1.2.3");
}

TEST_F(ParamWrapperTest, ValuesOfOlderInstrumentVersionsAreConverted)
{
    auto mapping = std::make_shared<LinearMapping>(0.0, 100.0);
    auto newMapping = std::make_shared<LinearMapping>(0.0, 50.0);
    Desc mode = FloatDesc("Mode", Desc::eSavedInPreset, 0.0f);
    mode.mIsDiscrete = true;
    mode.mValueNames = {"Saw", "Square", "Sine", "Noise", "Pulse"};
    mode.mVersionedEntries = {{{1, 0, 0}, {"Square", "Saw", "Sine", "Noise"}, nullptr},
                              {{2, 0, 0}, {"Saw", "Sine", "Square", "Noise", "Pulse"}, nullptr}};
    Desc level = FloatDesc("Level", Desc::eSavedInPreset, 0.6f);
    level.mVersionedEntries = {{{1, 0, 0}, {}, mapping}, {{2, 0, 0}, {}, newMapping}};
    mController.mVisible[5] = {mode, level};

    struct Case
    {
        const char* mVersion;
        float mMode;
        float mLevel;
        float mExpectedMode;
        float mExpectedLevel;
        const char* mLog;
    };
    const Case cases[] = {
        // The third of four names in 1.0.0 is "Sine", now the second of five.
        {"1.0.0", 0.5f, 0.2f, 0.25f, 0.4f, nullptr},
        {"2.1.0", 0.5f, 0.2f, 0.5f, 0.2f, nullptr},   // current version: unchanged
        {"1.5.0.9", 0.0f, 0.9f, 0.5f, 1.0f, nullptr}, // 90 clamps to the new maximum of 50
        {"0.9.0", 0.5f, 0.2f, 0.0f, 0.2f,
         "Preset [P] was saved with version '0.9.0', which is not found in versionned descriptor for param "
         "Level"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mVersion);
        PresetTest::LogCapture log;
        PresetData preset;
        preset.mId.mName = "P";
        preset.mId.mInstrumentVersion = c.mVersion;
        preset.mParams = {{"Mode", c.mMode}, {"Level", c.mLevel}};
        mWrapper->PrepareParamValue(preset, 0, 0);
        mWrapper->PrepareParamValue(preset, 1, 0);
        EXPECT_FLOAT_EQ(preset.mParams.at("Mode"), c.mExpectedMode);
        EXPECT_FLOAT_EQ(preset.mParams.at("Level"), c.mExpectedLevel);
        if (c.mLog)
        {
            EXPECT_TRUE(log.Contains(c.mLog));
            EXPECT_TRUE(log.Contains(
                "This preset [P] Had value [] for parameter [Mode] which does not exist anymore."));
        }
    }
}

TEST_F(ParamWrapperTest, StoringValuesIntoAPreset)
{
    mController.mVisible[5][0].mFlags |= Desc::eOptimizeSave;
    mController.mVisible[5][3].mFlags |= Desc::eSavedInPresetIfUserChangeMacro;
    mController.mSlots[0][1] = 5;
    mController.mValues = {{0, PresetParamValue::Float(0.5f)},       // Cutoff at its default
                           {2, PresetParamValue::Float(0.4f)},       // Reset
                           {3, PresetParamValue::Float(0.8f)},       // Lazy, gated by macros
                           {1000001, PresetParamValue::Float(0.6f)}, // Tune of slot 1
                           {kInternal | 0, PresetParamValue::Data("12345678")}};
    PresetData preset;
    preset.mParams = {{"Cutoff", 0.1f}, {"Reset", 0.3f}, {"Lazy", 0.2f}};
    for (const ParamId id : {0u, 2u, 3u, 1000001u, kInternal | 0})
    {
        mWrapper->StoreParamValue(preset, id, 0);
    }
    EXPECT_EQ(preset.mParams, (std::map<std::string, float>{{"_Slot1_Tune", 0.6f}}));
    EXPECT_EQ(preset.mData, (std::map<std::string, std::string>{{"Mem", "12345678"}}));

    mController.mMacroChanged = true;
    mWrapper->StoreParamValue(preset, 3, 0);
    EXPECT_EQ(preset.mParams.at("Lazy"), 0.8f);

    // Capturing the current preset: a copy of it, filtered by the save mask.
    mManager.GetCurrentPreset().mId.mName = "Current";
    mManager.GetCurrentPreset().mParams = {{"Tune", 0.9f}, {"Other", 1.0f}};
    const PresetData captured = mManager.CollectPresetData(0, 0);
    EXPECT_EQ(captured.mId.mName, "Current");
    EXPECT_EQ(captured.mParams.count("Tune"), 0u) << "Tune is not saved in presets";
    EXPECT_EQ(captured.mParams.at("Other"), 1.0f);
    EXPECT_EQ(captured.mParams.count("Cutoff"), 0u) << "at its default with optimize-save";
    EXPECT_EQ(captured.mParams.at("_Slot1_Lazy"), 0.0f) << "slot 1's parameters follow";
}

TEST_F(ParamWrapperTest, ChildrenAndInstrumentVersions)
{
    mController.mVisible[5] = {FloatDesc("A", Desc::eSavedInPreset, 0.0f, 1),
                               FloatDesc("B", Desc::eSavedInPreset, 0.0f, 2)};
    EXPECT_EQ(mWrapper->GetParamIdsOfChild(2, 0), std::vector<ParamId>{1});
    EXPECT_TRUE(mWrapper->GetParamIdsOfChild(7, 0).empty());
    mWrapper->BeginChildCopy();
    EXPECT_TRUE(mWrapper->ApplyChildParams(1, 7, 0));
    EXPECT_TRUE(mController.mEdits.empty());

    EXPECT_EQ(mWrapper->GetInstrumentVersion(5), GetProductVersionText());
    EXPECT_EQ(mWrapper->GetInstrumentVersion(200), "") << "no description";
    // The interface's own answer, from the catalogue.
    EXPECT_EQ(mWrapper->IPresetParamWrapper::GetInstrumentVersion(60), "5");
    EXPECT_EQ(mWrapper->IPresetParamWrapper::GetInstrumentVersion(200), "0");
    EXPECT_EQ(mWrapper->IPresetParamWrapper::GetInstrumentVersion(-3), "0");
    EXPECT_EQ(GetProductVersionText(), "3.0.0.0");
}

namespace
{
/// A host that starts a second load while the first one is applying.
class ReentrantHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    explicit ReentrantHost(PresetManager& manager) : mManager(manager) {}
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override
    {
        if (mDepth++ == 0)
        {
            PresetData other;
            mInnerResult = mManager.LoadPresetData(other, PresetLoadRequest());
        }
    }
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}

    PresetManager& mManager;
    int mDepth = 0;
    bool mInnerResult = true;
};
} // namespace

// A load that is ignored because another one is applying must not report success.
TEST(PresetManagerLoad, IgnoredNestedLoadReportsFailure)
{
    FakeController controller;
    controller.mVisible[5] = {FloatDesc("Cutoff", Desc::eSavedInPreset | Desc::eSavedInState, 0.5f)};
    PresetManager manager;
    manager.SetPresetParamWrapper(std::make_unique<DescriptorPresetParamWrapper>(&manager, &controller));
    ReentrantHost host(manager);
    manager.SetHost(&host);
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mParams["Cutoff"] = 0.7f;
    EXPECT_TRUE(manager.LoadPresetData(preset, PresetLoadRequest()));
    EXPECT_FALSE(host.mInnerResult);
}

namespace
{
/// Records the engine side of a load in order.
class EngineHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override { mCalls.push_back("undo"); }
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override
    {
        mCalls.push_back("apply");
        if (mThrowOnApply)
            throw std::runtime_error("engine gone");
    }
    bool IsEngineSwapping() const override { return mSwapping; }
    void DiscardPendingProcessors() override { mCalls.push_back("discard"); }
    void WaitSlotTransition(int part) override { mCalls.push_back("fade " + std::to_string(part)); }
    void ClearSlotTransition(int part) override { mCalls.push_back("unfade " + std::to_string(part)); }
    void CommitPendingSlotSwaps() override { mCalls.push_back("commit"); }
    void FinishSlotSwap(int part, std::int32_t instrument, bool async) override
    {
        mCalls.push_back("swap " + std::to_string(part) + " " + std::to_string(instrument) +
                         (async ? " async" : ""));
    }
    void FinishAllSlotSwaps(const std::array<std::int32_t, 3>& ids, bool async) override
    {
        mCalls.push_back("swap all " + std::to_string(ids[0]) + " " + std::to_string(ids[1]) + " " +
                         std::to_string(ids[2]) + (async ? " async" : ""));
    }
    void LockSlots(int part, bool lock) override
    {
        mCalls.push_back((lock ? "lock " : "unlock ") + std::to_string(part));
    }
    void RefreshHardwareDisplay() override { mCalls.push_back("hardware"); }
    void SetPreloading(bool on) override { mCalls.push_back(on ? "preload" : "preloaded"); }
    void LoadSlotInstrument(int part, std::int32_t instrument) override
    {
        mCalls.push_back("prepare " + std::to_string(part) + " " + std::to_string(instrument));
    }
    void ApplyLoadedSlot(int part, bool swap) override
    {
        mCalls.push_back((swap ? "exchange " : "hand over ") + std::to_string(part));
    }

    bool mSwapping = false;
    bool mThrowOnApply = false;
    std::vector<std::string> mCalls;
};
} // namespace

// The engines switch, and the slots are held, in a fixed order around the values of a load;
// a slot is never left faded out or held when the load fails.
TEST(PresetManagerLoad, EnginesSwitchAroundTheValues)
{
    FakeController controller;
    controller.mVisible[5] = {FloatDesc("Cutoff", Desc::eSavedInPreset | Desc::eSavedInState, 0.5f)};
    PresetData single;
    single.mId.mInstrumentId = 5;
    // Only a named preset of a bank is written into the parameters.
    single.mId.mName = "Solo";
    single.mId.mPack = "Pack";
    single.mParams["Cutoff"] = 0.7f;
    PresetData layered = single;
    layered.mId.mInstrumentId = 60;
    layered.mChildren.resize(2);
    layered.mChildren[0].mInstrumentId = 5;
    layered.mChildren[1].mInstrumentId = 72;

    const std::vector<std::string> plain = {"undo",     "fade 0", "lock 0",   "hand over 0",
                                            "unfade 0", "apply",  "unlock 0", "hardware"};
    const struct
    {
        const char* mLabel;
        bool mSwapping;
        int mPart;
        bool mAsync;
        const PresetData* mPreset;
        std::vector<std::string> mCalls;
    } cases[] = {
        {"one engine: the slot fades out", false, 0, false, &single, plain},
        {"one engine, a part",
         false,
         1,
         false,
         &single,
         {"undo", "fade 1", "lock 1", "hand over 1", "unfade 1", "apply", "unlock 1", "hardware"}},
        {"swapping engines, whole preset",
         true,
         0,
         true,
         &layered,
         {"preload", "prepare 1 5", "prepare 2 72", "preloaded", "discard", "fade 0", "unfade 0", "commit",
          "undo", "swap all 60 5 72 async", "discard", "lock 0", "exchange 0", "apply", "unlock 0",
          "hardware"}},
        {"swapping engines, single preset",
         true,
         0,
         false,
         &single,
         {"discard", "fade 0", "unfade 0", "commit", "undo", "swap all 5 0 0", "discard", "lock 0",
          "hand over 0", "apply", "unlock 0", "hardware"}},
        {"swapping engines, a part",
         true,
         2,
         false,
         &single,
         {"discard", "fade 2", "unfade 2", "commit", "undo", "swap 2 5", "discard", "lock 2", "hand over 2",
          "apply", "unlock 2", "hardware"}},
    };
    for (const auto& c : cases)
    {
        PresetManager manager;
        manager.SetPresetParamWrapper(std::make_unique<DescriptorPresetParamWrapper>(&manager, &controller));
        EngineHost host;
        host.mSwapping = c.mSwapping;
        manager.SetHost(&host);
        PresetData preset = *c.mPreset;
        PresetLoadRequest request;
        request.mPart = static_cast<unsigned>(c.mPart);
        request.mAsync = c.mAsync;
        // A queued load writes its values into the loading bank first (step 1).
        if (c.mAsync)
            EXPECT_TRUE(manager.PreparePresetData(preset, request, true)) << c.mLabel;
        manager.LoadPresetData(preset, request);
        EXPECT_EQ(host.mCalls, c.mCalls) << c.mLabel;
        manager.SetHost(nullptr);
    }

    PresetManager manager;
    manager.SetPresetParamWrapper(std::make_unique<DescriptorPresetParamWrapper>(&manager, &controller));
    EngineHost host;
    host.mThrowOnApply = true;
    manager.SetHost(&host);
    PresetData preset = single;
    EXPECT_THROW(manager.LoadPresetData(preset, PresetLoadRequest()), std::runtime_error);
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"undo", "fade 0", "lock 0", "hand over 0", "unfade 0",
                                                     "apply", "unlock 0"}));
    EXPECT_FALSE(manager.IsPresetLoading());

    // A step 2 whose values a newer step 1 replaced in the loading bank brings nothing.
    host.mThrowOnApply = false;
    PresetLoadRequest first;
    first.mPath = "first";
    first.mAsync = 1;
    PresetLoadRequest second = first;
    second.mPath = "second";
    EXPECT_TRUE(manager.PreparePresetData(preset, first, true));
    EXPECT_TRUE(manager.PreparePresetData(preset, second, true));
    host.mCalls.clear();
    EXPECT_FALSE(manager.LoadPresetData(preset, first));
    EXPECT_TRUE(host.mCalls.empty());
    EXPECT_TRUE(manager.LoadPresetData(preset, second));
    EXPECT_NE(std::find(host.mCalls.begin(), host.mCalls.end(), "exchange 0"), host.mCalls.end());
    EXPECT_FALSE(manager.LoadPresetData(preset, second)) << "the loading bank is exchanged once";
    manager.SetHost(nullptr);
}

namespace
{
/// Hears of each new preset into the host's record: whether the load still showed then.
class HeardListener : public IPresetManager::IListener
{
public:
    HeardListener(const PresetManager& manager, std::vector<std::string>& calls)
        : mManager(manager), mCalls(calls)
    {
    }
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override
    {
        mCalls.push_back(mManager.IsPresetLoading() ? "heard while loading" : "heard");
        if (mThrow)
            throw std::runtime_error("listener failed");
    }
    void PresetLoadingFinished() override { mCalls.push_back("finished"); }
    const PresetManager& mManager;
    std::vector<std::string>& mCalls;
    bool mThrow = false;
};

class UndoEndHost : public EngineHost
{
public:
    void AfterPresetLoad() override { mCalls.push_back("undo end"); }
};
} // namespace

// The listeners hear of the loaded preset once the slot is free again, while the
// load still shows and its undo step is open; one that fails leaves no load showing.
TEST(PresetManagerLoad, ListenersHearOfThePresetWhileItStillLoads)
{
    FakeController controller;
    controller.mVisible[5] = {FloatDesc("Cutoff", Desc::eSavedInPreset | Desc::eSavedInState, 0.5f)};
    PresetData single;
    single.mId.mInstrumentId = 5;
    single.mId.mName = "Solo";
    single.mId.mPack = "Pack";
    single.mParams["Cutoff"] = 0.7f;

    PresetManager manager;
    manager.SetPresetParamWrapper(std::make_unique<DescriptorPresetParamWrapper>(&manager, &controller));
    UndoEndHost host;
    manager.SetHost(&host);
    HeardListener listener(manager, host.mCalls);
    manager.AddListener(&listener);
    PresetData preset = single;
    EXPECT_TRUE(manager.LoadPresetData(preset, PresetLoadRequest()));
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"undo", "fade 0", "lock 0", "hand over 0", "unfade 0",
                                                     "apply", "unlock 0", "heard while loading", "undo end",
                                                     "finished", "hardware"}));
    EXPECT_FALSE(manager.IsPresetLoading());

    listener.mThrow = true;
    host.mCalls.clear();
    preset = single;
    EXPECT_THROW(manager.LoadPresetData(preset, PresetLoadRequest()), std::runtime_error);
    EXPECT_EQ(host.mCalls,
              (std::vector<std::string>{"undo", "fade 0", "lock 0", "hand over 0", "unfade 0", "apply",
                                        "unlock 0", "heard while loading", "undo end", "finished"}));
    EXPECT_FALSE(manager.IsPresetLoading());
    listener.mThrow = false;
    preset = single;
    EXPECT_TRUE(manager.LoadPresetData(preset, PresetLoadRequest())) << "the next load runs";
    manager.RemoveListener(&listener);
    manager.SetHost(nullptr);
}
