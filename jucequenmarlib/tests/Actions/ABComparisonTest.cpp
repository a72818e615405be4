// The A/B comparison built from its description on a parameter model: which
// parameters it compares, switching and duplicating the two sets (a data
// parameter far longer than the others included), and its undo entries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ABComparison.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;

constexpr int kCutoff = 0;
constexpr int kReso = 1;
constexpr int kWave = 2;
constexpr int kMeter = 3;
// Id 4 has no parameter: no controller can be made for it.
constexpr int kLastVst = 5;
constexpr int kInternal = static_cast<int>(0x80000000u);
constexpr int kLastInternal = static_cast<int>(0x80000001u);
constexpr int kView = static_cast<int>(0x80000002u);
/// Far longer than any fixed block the values could have been squeezed into.
constexpr std::size_t kLongData = 12292;
constexpr std::size_t kShortData = 100;

std::vector<std::uint8_t> Pattern(std::size_t length, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(length);
    for (std::size_t index = 0; index < length; ++index)
        data[index] = static_cast<std::uint8_t>(seed + index * 7);
    return data;
}

const char* const kFullBinding = R"(<multiple_params title="LastVSTParam" param="lastvst"/>
    <multiple_params title="LastInternalParam" param="lastint"/>
    <multiple_params title="ABView" param="abview"/>)";

class ABComparisonTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ABComparisonTest()
    {
        mModel.Float(kCutoff, "cutoff", 0.25f);
        mModel.Float(kReso, "reso", 0.5f);
        mModel.Data(kWave, "wave", Pattern(kShortData, 1));
        mModel.Float(kMeter, "meter", 0.0f).writable = false;
        mModel.Float(kLastVst, "lastvst", 0.0f);
        mModel.Float(kInternal, "int0", 0.75f);
        mModel.Float(kLastInternal, "lastint", 0.0f);
        mModel.Float(kView, "abview", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mPresets.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mPresets);
    }
    ~ABComparisonTest() override { mBuilder.ClearActions(); }

    ABComparison& Build(const std::string& binding = kFullBinding)
    {
        BuildActions("<actions><abcomparison title=\"ab\">" + binding + "</abcomparison></actions>");
        auto* action = dynamic_cast<ABComparison*>(mRegistry.GetActions().at("ab")->GetSlotsPart());
        if (action == nullptr)
            throw std::runtime_error("no A/B comparison");
        mBuilder.NotifyActionsAllGuiLoaded();
        mModel.ClearWrites();
        mUndo.Clear();
        return *action;
    }

    static void CallSlot(ABComparison& action, const std::string& name)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(action.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    }

    float Value(int id) const { return mModel.mParams.at(id).value; }
    const std::vector<std::uint8_t>& Data(int id) const { return mModel.mParams.at(id).data; }
    const std::vector<float>& Writes(int id) const { return mModel.mParams.at(id).writes; }

    ParamModel mModel;
    UndoHistory mUndo;
    UndoPresetManager mPresets;
};

TEST_F(ABComparisonTest, ComparesTheWritableParametersUpToTheLastIdsAndBindsTheViewLast)
{
    ABComparison& action = Build();
    std::vector<int> bound;
    for (std::size_t index = 0; index < action.GetEntryCount(); ++index)
        bound.push_back(action.GetParamIdFromIdx(index));
    // The meter (read-only), the missing id 4 and nothing past the last ids.
    EXPECT_EQ(bound, (std::vector<int>{kCutoff, kReso, kWave, kLastVst, kInternal, kLastInternal, kView}));
    EXPECT_EQ(action.GetViewParamId(), kView);
    EXPECT_EQ(action.GetLiveValues().count(kWave), 0u);
    EXPECT_EQ(action.GetLiveData().count(kWave), 1u);
    EXPECT_EQ(action.GetLiveValues().count(kView), 0u);
    // Both sets start as the parameters after the GUI is built.
    EXPECT_EQ(action.GetKeptValues(), action.GetLiveValues());
    EXPECT_EQ(action.GetKeptData().at(kWave), Pattern(kShortData, 1));
}

TEST_F(ABComparisonTest, RefusesABindingWithoutItsThreeNamedParameters)
{
    const std::string vst = R"(<multiple_params title="LastVSTParam" param="lastvst"/>)";
    const std::string internal = R"(<multiple_params title="LastInternalParam" param="lastint"/>)";
    const std::string view = R"(<multiple_params title="ABView" param="abview"/>)";
    const std::string unknown = R"(<multiple_params title="ABView" param="nosuchparam"/>)";
    for (const std::string& binding :
         {internal + view, vst + view, vst + internal, vst + internal + unknown, std::string()})
        EXPECT_THAT(ErrorOf([&] { Build(binding); }),
                    ::testing::StartsWith("[AB Comparison] last VST, last Internal, AB View, and preset "
                                          "loading params must be defined."))
            << binding;
}

TEST_F(ABComparisonTest, SwitchingRoundTripsALongDataParameterWithItsOwnLength)
{
    ABComparison& action = Build();
    // Set B: a new cutoff and a wave longer than several pages of bytes.
    mModel.Change(kCutoff, 0.9f);
    mModel.ChangeData(kWave, Pattern(kLongData, 9));

    action.SwitchStates();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.25f);
    EXPECT_EQ(Data(kWave), Pattern(kShortData, 1));
    EXPECT_EQ(action.GetKeptData().at(kWave), Pattern(kLongData, 9));

    action.SwitchStates();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.9f);
    EXPECT_EQ(Data(kWave), Pattern(kLongData, 9));
    EXPECT_EQ(action.GetKeptData().at(kWave), Pattern(kShortData, 1));
    EXPECT_FLOAT_EQ(action.GetKeptValues().at(kCutoff), 0.25f);
    // Unchanged floats are never written; the data parameter every time.
    EXPECT_TRUE(Writes(kReso).empty());
    EXPECT_EQ(Writes(kWave), (std::vector<float>{kShortData, kLongData}));
    // The plain switch leaves the view marker alone.
    EXPECT_TRUE(Writes(kView).empty());
}

TEST_F(ABComparisonTest, DuplicateCopiesTheLiveSetSoASwitchWritesNoFloat)
{
    ABComparison& action = Build();
    mModel.Change(kCutoff, 0.9f);
    mModel.Change(kInternal, 0.1f);
    mModel.ChangeData(kWave, Pattern(kLongData, 3));
    CallSlot(action, ABComparison::kDuplicateSlot);
    CallSlot(action, ABComparison::kSwitchSlot);
    for (const int id : {kCutoff, kReso, kLastVst, kInternal, kLastInternal})
        EXPECT_TRUE(Writes(id).empty()) << id;
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.9f);
    EXPECT_EQ(Data(kWave), Pattern(kLongData, 3));
}

TEST_F(ABComparisonTest, AnnouncesTheSwitchAndIgnoresChangesMadeMeanwhile)
{
    ABComparison& action = Build();
    mModel.Change(kCutoff, 0.9f);
    SignalSlotEntry entry;
    ASSERT_TRUE(action.GetSignal(ABComparison::kSwitchingSignal, entry));
    auto* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue);
    std::vector<int> announced;
    // A listener that moves the resonance during the switch: not part of either set.
    boost::signals2::scoped_connection connection = signal->connect(
        [&](int on)
        {
            announced.push_back(on);
            if (on == 1)
                mModel.Change(kReso, 0.05f);
        });
    action.SwitchStates();
    EXPECT_EQ(announced, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(action.GetLiveValues().at(kReso), 0.5f);
    EXPECT_FLOAT_EQ(action.GetLiveValues().at(kCutoff), 0.25f);
}

TEST_F(ABComparisonTest, UndoingASwitchSwitchesBackAndFlipsTheView)
{
    ABComparison& action = Build();
    mModel.Change(kCutoff, 0.9f);
    action.SwitchStates();
    ASSERT_EQ(mUndo.GetNumTransactions(), 1);
    EXPECT_EQ(mUndo.GetTransactionName(1), ABComparison::kSwitchChangeName);
    EXPECT_TRUE(mUndo.IsEnabled());

    mUndo.Undo();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.9f);
    EXPECT_FLOAT_EQ(Value(kView), 1.0f);
    mUndo.Redo();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.25f);
    EXPECT_FLOAT_EQ(Value(kView), 0.0f);
    // Replays record nothing of their own.
    EXPECT_EQ(mUndo.GetNumTransactions(), 1);
}

TEST_F(ABComparisonTest, UndoingADuplicateRestoresTheKeptSetWithoutTouchingParameters)
{
    ABComparison& action = Build();
    mModel.Change(kCutoff, 0.9f);
    mModel.ChangeData(kWave, Pattern(kLongData, 5));
    action.DuplicateState();
    ASSERT_EQ(mUndo.GetNumTransactions(), 1);
    EXPECT_EQ(mUndo.GetTransactionName(1), ABComparison::kDuplicateChangeName);

    mUndo.Undo();
    EXPECT_TRUE(Writes(kCutoff).empty());
    EXPECT_TRUE(Writes(kWave).empty());
    EXPECT_FLOAT_EQ(action.GetKeptValues().at(kCutoff), 0.25f);
    EXPECT_EQ(action.GetKeptData().at(kWave), Pattern(kShortData, 1));
    mUndo.Redo();
    EXPECT_FLOAT_EQ(action.GetKeptValues().at(kCutoff), 0.9f);
    EXPECT_EQ(action.GetKeptData().at(kWave), Pattern(kLongData, 5));
}

TEST_F(ABComparisonTest, ItsUndoEntriesDoNothingOnceTheGuiIsGone)
{
    ABComparison& action = Build();
    action.SwitchStates();
    action.DuplicateState();
    mBuilder.ClearActions();
    mRegistry.GetActions().clear();
    mUndo.Undo();
    mUndo.Undo();
    mUndo.Redo();
    EXPECT_TRUE(Writes(kCutoff).empty());
    EXPECT_TRUE(Writes(kView).empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
