// The source and destination editors over their routing variants: what
// they list, what a drag preview writes, where the source editor lays its
// cells out, and the declaration errors.
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ModulationTestSupport.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/modulation/DestinationEditors.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::ThrownMessage;

const std::vector<std::string> kSourceNames = {"None", "LFO", "Env", "Rnd"};

/// Three sources, two destinations of two slots: amounts 110/111 and
/// 130/131, sources 120/121 and 140/141.
std::string SlotsParams()
{
    return R"(<multiple_params param="P110" title="dest0-amount-first"/>)"
           R"(<multiple_params param="P120" title="dest0-src-first"/>)"
           R"(<multiple_params param="P130" title="dest1-amount-first"/>)"
           R"(<multiple_params param="P140" title="dest1-src-first"/>)";
}

class SlotEditorsTest : public Testing::ModulationFixture
{
protected:
    SlotEditorsTest()
    {
        for (int id : {120, 121, 140, 141})
        {
            mModel.Get(id).names = kSourceNames;
            mModel.Get(id).value = 0.0f;
        }
    }
};

struct SlotStep
{
    const char* what;
    int source;
    int destination;
    std::optional<int> assigned;
    std::vector<std::pair<int, int>> listed; // (source, amount id) of destination 0
};

TEST_F(SlotEditorsTest, TheSlotSourceEditorAssignsIntoTheFirstFreeSlotAndResetsIt)
{
    Build(
        R"(<components><source-editor-with-slots title="Ed" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="2" src-limit="2"
             src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF">)" +
        SlotsParams() + "</source-editor-with-slots></components>");
    auto& editor = Find<SourceEditorWithSlots>("Ed");
    EXPECT_TRUE(editor.GetAssignedSources(0).empty());
    const std::vector<SlotStep> steps = {
        {"first slot", 1, 0, 110, {{1, 110}}},
        {"second slot", 2, 0, 111, {{1, 110}, {2, 111}}},
        {"no free slot", 0, 0, std::nullopt, {{1, 110}, {2, 111}}},
        {"out of range", 0, 5, std::nullopt, {{1, 110}, {2, 111}}},
    };
    for (const SlotStep& step : steps)
    {
        EXPECT_EQ(editor.AssignSource(step.source, step.destination), step.assigned) << step.what;
        std::vector<std::pair<int, int>> listed;
        for (const ModulationAssignment& record : editor.GetAssignedSources(0))
            listed.emplace_back(record.source, record.amountId);
        EXPECT_EQ(listed, step.listed) << step.what;
    }
    EXPECT_FLOAT_EQ(mModel.Get(110).value, SourceEditorBase::kTentativeAmount);
    EXPECT_FLOAT_EQ(mModel.Get(120).value, 2.0f / 3.0f);
    EXPECT_EQ(mModel.Get(141).writes.size(), 0u) << "destination 1 untouched";

    editor.ResetAmount(110);
    EXPECT_FLOAT_EQ(mModel.Get(110).value, 0.5f);
    EXPECT_FLOAT_EQ(mModel.Get(120).value, 0.0f);
    ASSERT_EQ(editor.GetAssignedSources(0).size(), 1u);
    EXPECT_EQ(editor.GetAssignedSources(0).front().amountId, 111);
    // A source set on a neutral amount is no modulation.
    mModel.Get(120).value = 1.0f;
    EXPECT_EQ(editor.GetAssignedSources(0).size(), 1u);
}

TEST_F(SlotEditorsTest, TheSlotDestinationEditorListsEverySlotOfTheSourceAndItsGroups)
{
    Build(R"(<components><destination-editor-with-slots title="DE" nb-src="3" nb-dest="2" src-limit="2"
             dest-names="Cutoff,Reso" x="0" y="0" w="200" h="120">)" +
          SlotsParams() +
          R"(<content><dest-group id="3" name="Filter" dests="0,1"/>
                      <dest-group id="3" name="Again" dests="1"/>
                      <dest-group name="Range" dest-from="0" dest-to="1" dest-from2="1" dest-to2="1" parent="7"/>
             </content>
             <smartcomponent title="DE Dest 1 Container" x="0" y="0" w="200" h="30">
               <label title="DE Dest 1 Text" x="0" y="0" w="80" h="30"/>
               <softbar title="DE Dest 1 Amount" param="P200" x="80" y="0" w="120" h="30"/>
             </smartcomponent>
             <smartcomponent title="DE Dest 2 Container" x="0" y="30" w="200" h="30">
               <label title="DE Dest 2 Text" x="0" y="0" w="80" h="30"/>
               <softbar title="DE Dest 2 Amount" param="P200" x="80" y="0" w="120" h="30"/>
             </smartcomponent>
             <smartcomponent title="DE Dest 4 Container" x="0" y="60" w="200" h="30">
               <label title="DE Dest 4 Text" x="0" y="0" w="80" h="30"/>
               <softbar title="DE Dest 4 Amount" param="P200" x="80" y="0" w="120" h="30"/>
             </smartcomponent>
           </destination-editor-with-slots></components>)");
    auto& editor = Find<DestinationEditorWithSlots>("DE");
    EXPECT_EQ(editor.GetRows().size(), 2u) << "the search stops at the first missing number";
    EXPECT_EQ(editor.GetGroupNames().at(3), "Filter");
    EXPECT_EQ(editor.GetGroupNames().at(4), "Range");
    EXPECT_EQ(editor.GetDestinationGroups().at(0), (std::set<std::uint8_t>{3, 4, 7}));
    EXPECT_EQ(editor.GetDestinationGroups().at(1), (std::set<std::uint8_t>{3, 4, 7}));

    // Source 1 (step 2) in both slots of destination 0 and slot 1 of destination 1;
    // a neutral amount in slot 0 of destination 1.
    for (int id : {120, 121, 140, 141})
        mModel.Get(id).value = 2.0f / 3.0f;
    mModel.Get(110).value = 0.8f;
    mModel.Get(111).value = 0.3f;
    mModel.Get(131).value = 0.9f;
    std::vector<std::pair<unsigned int, int>> listed;
    for (const DestinationEntry& entry : editor.GetModulatedDestinations(1))
        listed.emplace_back(entry.destination, entry.amountId);
    EXPECT_EQ(listed, (std::vector<std::pair<unsigned int, int>>{{0, 110}, {0, 111}, {1, 131}}));
    EXPECT_TRUE(editor.GetModulatedDestinations(0).empty());
    EXPECT_EQ(editor.GetSourceActivationParam(1), -1);

    // Opening for source 1 fills the two rows with the first two entries.
    editor.SetOwnerDirectly(nullptr, 1, {10, 10, 40, 20});
    editor.OpenForOwner();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.GetRows()[0].text->GetTextPart().GetText(), "Cutoff");
    EXPECT_EQ(editor.GetRows()[1].amount->GetParamIdFromIdx(std::size_t{0}), 111);
    EXPECT_EQ(editor.getPosition(), juce::Point<int>(10, 30));
    // A source that modulates nothing hides the editor.
    editor.SetOwnerDirectly(nullptr, 2, {10, 10, 40, 20});
    editor.OpenForOwner();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(SlotEditorsTest, DestinationGroupsMayBeMadeByTheDescriptionsLoops)
{
    Build(R"(<components><destination-editor-with-slots title="DE" nb-src="3" nb-dest="2" src-limit="2"
             dest-names="Cutoff,Reso" x="0" y="0" w="200" h="120">)" +
          SlotsParams() +
          R"(<content><for src="k" from="0" to="1"><dest-group name="Part k" dests="k"/></for>
                      <dest-group name="Both" dest-from="0" dest-to="1"/></content>
             <smartcomponent title="DE Dest 1 Container" x="0" y="0" w="200" h="30">
               <label title="DE Dest 1 Text" x="0" y="0" w="80" h="30"/>
               <softbar title="DE Dest 1 Amount" param="P200" x="80" y="0" w="120" h="30"/>
             </smartcomponent>
           </destination-editor-with-slots></components>)");
    auto& editor = Find<DestinationEditorWithSlots>("DE");
    EXPECT_EQ(editor.GetGroupNames(),
              (std::map<std::uint8_t, std::string>{{0, "Part 0"}, {1, "Part 1"}, {2, "Both"}}))
        << "the ids count on through the loop's groups";
    EXPECT_EQ(editor.GetDestinationGroups().at(0), (std::set<std::uint8_t>{0, 2}));
    EXPECT_EQ(editor.GetDestinationGroups().at(1), (std::set<std::uint8_t>{1, 2}));
}

TEST_F(SlotEditorsTest, DeclarationErrorsNameWhatIsMissing)
{
    struct ErrorCase
    {
        std::string element;
        std::string message;
    };
    const std::string slotsOpen =
        R"(<components><source-editor-with-slots title="Ed" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="2" )";
    const std::vector<ErrorCase> cases = {
        {slotsOpen + R"(src-colors="0xFFFF0000,0xFF00FF00">)" + SlotsParams() +
             "</source-editor-with-slots></components>",
         "[SourceEditorBase] must define a color for each source through the attribute src-colors"},
        {slotsOpen + R"(src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF" src-tooltips="a,b">)" + SlotsParams() +
             "</source-editor-with-slots></components>",
         "[SourceEditorBase] if defined, src-tooltips must declare a tooltip text for each source"},
        {slotsOpen + R"(src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF" src-bipolar="1,3">)" + SlotsParams() +
             "</source-editor-with-slots></components>",
         "[SourceEditorBase] source index 3 out of range"},
        {R"(<components><source-editor-with-slots title="Ed" x="0" y="0" w="300" h="200" nb-dest="2" src-colors=""/></components>)",
         "Ed: Attribute (nb-src) required not defined"},
        {R"(<components><destination-editor-with-slots title="DE" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="2" dest-names="A">)" +
             SlotsParams() + "</destination-editor-with-slots></components>",
         "[DestinationEditorBase] dest-names: Must declare 2 destination names. Only 1 destination names are "
         "declared"},
        {R"(<components><destination-editor-with-slots title="DE" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="2">)" +
             SlotsParams() + "</destination-editor-with-slots></components>",
         "[DestinationEditorBase] wrong number of destination names defined 0 (param) vs 2 (gui attribute)"},
        {R"(<components><destination-editor-with-slots title="DE" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="2" dest-names="A,B">)" +
             SlotsParams() +
             R"(<smartcomponent title="DE Dest 1 Container" x="0" y="0" w="300" h="200"><label title="DE Dest 1 Text" x="0" y="0" w="300" h="200"/></smartcomponent>)"
             "</destination-editor-with-slots></components>",
         "[DestinationEditorBase] must define a Text component and an Amount Slider"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_THAT(ThrownMessage([&] { Build(c.element); }), ::testing::HasSubstr(c.message)) << c.element;
}

/// Three sources, three destinations; amounts at 200 + s + 3 d, activations
/// at 300 + s + 3 d, the sources' switches at 320 + s, the names in 330.
using MatrixDestinationEditorTest = Testing::ModulationFixture;

TEST_F(MatrixDestinationEditorTest,
       TheMatrixDestinationEditorTakesItsNamesFromTheirParameterAndHidesDestinations)
{
    mModel.Get(330).names = {"Cutoff", "Reso", "Drive"};
    std::string rows;
    for (int k = 1; k <= 3; ++k)
    {
        const std::string p = "DE Dest " + std::to_string(k) + " ";
        rows += R"(<smartcomponent title=")" + p + R"(Container" x="0" y="0" w="200" h="30">
                     <label title=")" +
                p + R"(Text" x="0" y="0" w="80" h="30"/>
                     <softbar title=")" +
                p + R"(Amount" param="P200" x="80" y="0" w="120" h="30"/>
                     <buttoncontrolled title=")" +
                p + R"(OffOn" param="P300" x="0" y="0" w="20" h="20"/>
                   </smartcomponent>)";
    }
    Build(R"(<components><destination-editor-with-matrix title="DE" x="0" y="0" w="200" h="120" nb-src="3"
             nb-dest="3" allow-hiding-dests="1">
             <multiple_params param="P200" title="first-amount"/>
             <multiple_params param="P300" title="first-activated"/>
             <multiple_params param="P320" title="first-source-activated"/>
             <multiple_params param="P330" title="dest-names"/>)" +
          rows + "</destination-editor-with-matrix></components>");
    auto& editor = Find<DestinationEditorWithMatrix>("DE");
    EXPECT_EQ(editor.GetDestinationNames(), (std::vector<std::string>{"Cutoff", "Reso", "Drive"}));
    EXPECT_EQ(editor.GetSourceActivationParam(2), 322);
    // Source 1 modulates destinations 0 and 2.
    mModel.Get(201).value = 0.2f;
    mModel.Get(207).value = 0.9f;
    std::vector<std::pair<unsigned int, int>> listed;
    for (const DestinationEntry& entry : editor.GetModulatedDestinations(1))
        listed.emplace_back(entry.destination, entry.activationId);
    EXPECT_EQ(listed, (std::vector<std::pair<unsigned int, int>>{{0, 301}, {2, 307}}));
    EXPECT_EQ(editor.GetPairParamId(ModulationMatrixParamController::kFirstAmount, 3, 0), -1);

    DeclarativeUI::SignalSlotEntry hide;
    ASSERT_TRUE(editor.GetSlot("HideDest", hide));
    (*boost::any_cast<std::function<void(int, int)>>(&hide.mValue))(2, 1);
    ASSERT_EQ(editor.GetModulatedDestinations(1).size(), 1u);
    (*boost::any_cast<std::function<void(int, int)>>(&hide.mValue))(2, 0);
    EXPECT_EQ(editor.GetModulatedDestinations(1).size(), 2u);

    editor.SetOwnerDirectly(nullptr, 1, {0, 0, 20, 20});
    editor.OpenForOwner();
    EXPECT_EQ(editor.GetRows()[1].text->GetTextPart().GetText(), "Drive");
    EXPECT_FALSE(editor.GetRows()[2].container->isVisible());
    auto* onOff = dynamic_cast<DeclarativeUI::IViewControlled*>(editor.GetRows()[1].onOff);
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->GetParamIdFromIdx(std::size_t{0}), 307);
}

/// Six sources and two destinations; pairs at 200 + s + 6 d (amounts),
/// 300 (activated), 320 (sidechain), 340 (sidechain amount), 360 (sidechain
/// activated); the selected source and destination at 390 and 391.
class MatrixEditorTest : public Testing::ModulationFixture
{
protected:
    static constexpr int kSources = 6;

    MatrixEditorTest()
    {
        for (int id = 300; id < 312; ++id)
            mModel.Get(id).value = 1.0f;
        for (int id = 320; id < 332; ++id)
        {
            mModel.Get(id).names = {"None", "S0", "S1", "S2", "S3", "S4", "S5"};
            mModel.Get(id).value = 0.0f;
        }
        mModel.Get(390).names = {"None", "S0", "S1", "S2", "S3", "S4", "S5"};
        mModel.Get(390).value = 0.0f;
        mModel.Get(391).names = {"None", "D0", "D1"};
        mModel.Get(391).value = 0.0f;
    }

    SourceEditorWithMatrix& BuildEditor(const std::string& extra = "")
    {
        std::string knobs;
        for (int j = 1; j <= kSources; ++j)
            knobs += R"(<softknob title="Ed Amount )" + std::to_string(j) +
                     R"(" param="P200" x="0" y="0" w="60" h="60"/>)";
        Build(
            R"(<components><source-editor-with-matrix title="Ed" x="0" y="0" w="300" h="200" nb-src="6" nb-dest="1" knob-size="60"
                 margin="10" src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF,0xFFFFFF00,0xFF00FFFF,0xFFFF00FF" )" +
            extra + R"(>
                 <multiple_params param="P200" title="first-amount"/>
                 <multiple_params param="P300" title="first-activated"/>
                 <multiple_params param="P320" title="first-sidechain"/>
                 <multiple_params param="P340" title="first-sidechain-amount"/>
                 <multiple_params param="P360" title="first-sidechain-activated"/>
                 <multiple_params param="P390" title="current-mod-src"/>
                 <multiple_params param="P391" title="current-mod-dest"/>)" +
            knobs + "</source-editor-with-matrix></components>");
        return Find<SourceEditorWithMatrix>("Ed");
    }

    std::vector<juce::Rectangle<int>> KnobBounds(SourceEditorWithMatrix& editor, std::size_t count)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (std::size_t i = 0; i < count; ++i)
            bounds.push_back(editor.GetAmountKnobs()[i]->getBounds());
        return bounds;
    }
};

struct LayoutCase
{
    const char* what;
    int rows;
    juce::Rectangle<int> owner;
    juce::Rectangle<int> editor;
    std::vector<juce::Rectangle<int>> knobs;
};

TEST_F(MatrixEditorTest, CellsFillLinesOfFourAndTheLastLineIsCentredUnderOrAboveTheOwner)
{
    SourceEditorWithMatrix& editor = BuildEditor();
    EXPECT_EQ(editor.nbDest, 2u) << "the destinations come from the selected-destination parameter";
    ASSERT_EQ(editor.GetAmountKnobs().size(), 6u);
    const std::vector<LayoutCase> cases = {
        {"two cells", 2, {200, 50, 40, 40}, {150, 89, 140, 80}, {{10, 10, 60, 60}, {70, 10, 60, 60}}},
        {"five cells",
         5,
         {200, 50, 40, 40},
         {90, 89, 260, 140},
         {{10, 10, 60, 60}, {70, 10, 60, 60}, {130, 10, 60, 60}, {190, 10, 60, 60}, {100, 70, 60, 60}}},
        {"six cells",
         6,
         {200, 50, 40, 40},
         {90, 89, 260, 140},
         {{10, 10, 60, 60},
          {70, 10, 60, 60},
          {130, 10, 60, 60},
          {190, 10, 60, 60},
          {70, 70, 60, 60},
          {130, 70, 60, 60}}},
        {"near the bottom", 4, {200, 330, 40, 40}, {90, 251, 260, 80}, {{10, 10, 60, 60}}},
        {"near the left", 4, {0, 50, 40, 40}, {0, 89, 260, 80}, {{10, 10, 60, 60}}},
        {"near the right", 4, {580, 50, 20, 40}, {340, 89, 260, 80}, {{10, 10, 60, 60}}},
    };
    for (const LayoutCase& c : cases)
    {
        for (int s = 0; s < kSources; ++s)
            mModel.Get(200 + s).value = s < c.rows ? 0.8f : 0.5f;
        editor.SetOwnerDirectly(nullptr, 0, c.owner);
        editor.OpenForOwner();
        EXPECT_TRUE(editor.isVisible()) << c.what;
        EXPECT_EQ(editor.getBounds(), c.editor) << c.what;
        EXPECT_EQ(KnobBounds(editor, c.knobs.size()), c.knobs) << c.what;
        for (std::size_t i = 0; i < editor.GetAmountKnobs().size(); ++i)
            EXPECT_EQ(editor.GetAmountKnobs()[i]->isVisible(), static_cast<int>(i) < c.rows) << c.what << i;
    }
    EXPECT_EQ(editor.GetAmountKnobs()[2]->GetParamIdFromIdx(std::size_t{0}), 202);
    EXPECT_EQ(editor.GetAmountKnobs()[2]->GetOverlay().GetColour(), juce::Colour(0xFF0000FFu));

    // An inactive pair is drawn faint; no modulation hides the editor.
    mModel.Get(301).value = 0.0f;
    editor.OpenForOwner();
    EXPECT_EQ(editor.GetAmountKnobs()[1]->GetOverlay().GetColour().getAlpha(),
              SourceEditorBase::kInactiveAlpha);
    EXPECT_EQ(editor.GetAmountKnobs()[0]->GetOverlay().GetColour().getAlpha(), 255);
    for (int s = 0; s < kSources; ++s)
        mModel.Get(200 + s).value = 0.5f;
    editor.OpenForOwner();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(MatrixEditorTest, ASidechainIsListedWithItsSourceAndASelectionKeepsTheEditorClosed)
{
    SourceEditorWithMatrix& editor = BuildEditor();
    mModel.Get(201).value = 0.7f;
    ASSERT_EQ(editor.AssignSidechain(1, 0, 3), std::optional<int>(321));
    EXPECT_FLOAT_EQ(mModel.Get(341).value, SourceEditorWithMatrix::kSidechainAmount);
    EXPECT_FLOAT_EQ(mModel.Get(361).value, 1.0f);
    const std::vector<ModulationAssignment> assigned = editor.GetAssignedSources(0);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_TRUE(assigned[0].hasSidechain);
    EXPECT_EQ(assigned[0].sidechainSource, 3);
    EXPECT_EQ(assigned[0].sidechainAmountId, 341);
    EXPECT_EQ(assigned[0].activationId, 301);
    // A neutral sidechain amount drops the sidechain.
    mModel.Get(341).value = 0.5f;
    editor.CleanUpSidechain(1, 0);
    EXPECT_FLOAT_EQ(mModel.Get(321).value, 0.0f);
    // The pair of a destination beyond the editor's is none.
    EXPECT_EQ(editor.PairId(SourceEditorWithMatrix::kFirstAmount, 0, 2), -1);
    EXPECT_EQ(editor.AssignSource(0, 2), std::nullopt);

    editor.SetOwnerDirectly(nullptr, 0, {200, 50, 40, 40});
    mModel.SetFromHost(390, 0.5f);
    EXPECT_TRUE(editor.IsSuppressed());
    editor.OpenForOwner();
    EXPECT_FALSE(editor.isVisible()) << "a selected source keeps the pop-up closed";
    mModel.SetFromHost(390, 0.0f);
    EXPECT_FALSE(editor.IsSuppressed());
    editor.OpenForOwner();
    EXPECT_TRUE(editor.isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
