// The drag source, the drag-over target, the sidechain drop zones and the
// editors' hover protocol, driven through their notifications directly.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModulationTestSupport.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/ModulationDragTarget.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;
using DeclarativeUI::Testing::Recorder;
using Testing::MouseAt;
using Testing::ThrownMessage;
using Details = juce::DragAndDropTarget::SourceDetails;

class ModulationDragPartsTest : public Testing::ModulationFixture
{
protected:
    /// Six sources, one destination, with sidechains (see MatrixEditorTest).
    void BuildMatrixPanel()
    {
        for (int id = 320; id < 326; ++id)
        {
            mModel.Get(id).names = {"None", "S0", "S1", "S2", "S3", "S4", "S5"};
            mModel.Get(id).value = 0.0f;
        }
        std::string knobs;
        for (int j = 1; j <= 2; ++j)
            knobs += R"(<softknob title="Ed Amount )" + std::to_string(j) +
                     R"(" param="P200" x="0" y="0" w="60" h="60"/><softknob title="Ed Sidechain )" +
                     std::to_string(j) + R"(" param="P340" x="0" y="0" w="30" h="30"/>)";
        Build(R"(<components>
            <draggable_modulation_container title="Mods" x="0" y="0" w="600" h="400">
              <modulation_drag_source title="Src" source-index="4" x="0" y="0" w="50" h="20"/>
              <modulation_drag_dest title="Dest" source-editor-name="Ed" x="100" y="0" w="100" h="100">
                <softknob title="Dest Knob" type="modulation" param="Level" x="0" y="0" w="80" h="80">
                  <multiple_params param="P200" title="mod-amount"/>
                </softknob>
              </modulation_drag_dest>
              <modulation_drag_dest title="Lonely" source-editor-name="Nobody" x="300" y="0" w="100" h="100"/>
              <source-editor-with-matrix title="Ed" x="0" y="0" w="300" h="200" nb-src="6" nb-dest="1"
                  src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF,0xFFFFFF00,0xFF00FFFF,0xFFFF00FF">
                <multiple_params param="P200" title="first-amount"/>
                <multiple_params param="P320" title="first-sidechain"/>
                <multiple_params param="P340" title="first-sidechain-amount"/>)" +
              knobs + R"(</source-editor-with-matrix>
            </draggable_modulation_container></components>)");
    }

    /// Six sources as engine outputs, one destination with two modulation inputs
    /// (cables 380 and 381, their amounts 390 and 391).
    void BuildRoutedPanel()
    {
        for (int id : {380, 381})
            mModel.Get(id).value = 1.0f / 64.0f;
        for (int id : {390, 391})
            mModel.Get(id).value = 0.0f;
        Build(R"(<components>
            <draggable_modulation_container title="Mods" x="0" y="0" w="600" h="400">
              <modulation_drag_dest title="Dest" source-editor-name="Ed" x="100" y="0" w="100" h="100">
                <softknob title="Dest Knob" type="modulation" param="Level" mod-amount-neutral="0"
                          x="0" y="0" w="80" h="80">
                  <multiple_params param="P390" title="mod-amount"/>
                </softknob>
              </modulation_drag_dest>
              <source-editor-with-matrix title="Ed" x="0" y="0" w="300" h="200" nb-src="6" nb-dest="1"
                  src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF,0xFFFFFF00,0xFF00FFFF,0xFFFF00FF"
                  mod-source-cables="0.640625,0.28125,0.296875,0.484375,0.9375,0.96875"
                  mod-inputs="P380:P390|P381:P391">
                <multiple_params param="P390" title="first-amount"/>
                <softknob title="Ed Amount 1" param="P390" x="0" y="0" w="60" h="60"/>
                <softknob title="Ed Amount 2" param="P390" x="0" y="0" w="60" h="60"/>
              </source-editor-with-matrix>
            </draggable_modulation_container></components>)");
    }

    void ExpectOneGesturePerWrite(int id)
    {
        const Testing::FakeParam& param = mModel.Get(id);
        EXPECT_EQ(param.writes.size(), 1u) << id;
        EXPECT_EQ(param.beginEdits, 1) << id;
        EXPECT_EQ(param.endEdits, 1) << id;
        EXPECT_EQ(param.writesOutsideGesture, 0) << id;
    }
};

TEST_F(ModulationDragPartsTest, ARoutedDropPatchesAFreeInputInOneGestureAndPassingOverWritesNothing)
{
    BuildRoutedPanel();
    auto& editor = Find<SourceEditorWithMatrix>("Ed");
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    ModulationDragSource lfo("Lfo", 0, "", false);
    ModulationDragSource env("Env", 1, "", false);
    ModulationDragSource sah("Sah", 3, "", false);
    const Details overLfo(juce::var(), &lfo, {});

    // Entering and leaving the destination, as a drag to elsewhere does, writes nothing.
    dest.itemDragEnter(overLfo);
    dest.itemDragExit(overLfo);
    for (int id : {380, 381, 390, 391})
        EXPECT_TRUE(mModel.Get(id).writes.empty()) << id;

    // The drop patches the LFO (engine output 39) into the first input and opens its depth.
    dest.itemDragEnter(overLfo);
    dest.itemDropped(overLfo);
    EXPECT_FLOAT_EQ(mModel.Get(380).value, 41.0f / 64.0f);
    EXPECT_FLOAT_EQ(mModel.Get(390).value, SourceEditorWithMatrix::kRoutedTentativeAmount);
    ExpectOneGesturePerWrite(380);
    ExpectOneGesturePerWrite(390);
    EXPECT_TRUE(mModel.Get(381).writes.empty());
    ASSERT_EQ(editor.GetAssignedSources(0).size(), 1u);
    EXPECT_EQ(editor.GetAssignedSources(0).front().amountId, 390);

    // The envelope takes the next input; the LFO dropped again changes nothing.
    const Details overEnv(juce::var(), &env, {});
    dest.itemDragEnter(overEnv);
    dest.itemDropped(overEnv);
    EXPECT_FLOAT_EQ(mModel.Get(381).value, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(mModel.Get(391).value, SourceEditorWithMatrix::kRoutedTentativeAmount);
    dest.itemDragEnter(overLfo);
    dest.itemDropped(overLfo);
    ExpectOneGesturePerWrite(380);
    ExpectOneGesturePerWrite(390);

    // Every input in use: a third source is not patched over another.
    const Details overSah(juce::var(), &sah, {});
    dest.itemDragEnter(overSah);
    dest.itemDropped(overSah);
    EXPECT_FLOAT_EQ(mModel.Get(380).value, 41.0f / 64.0f);
    EXPECT_FLOAT_EQ(mModel.Get(381).value, 18.0f / 64.0f);
    EXPECT_EQ(editor.GetAssignedSources(0).size(), 2u);
}

TEST_F(ModulationDragPartsTest, ARoutedPairWithoutDepthFreesItsInputAndAnEmptyAmountKnobShowsNoModulation)
{
    BuildRoutedPanel();
    auto& editor = Find<SourceEditorWithMatrix>("Ed");
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    // The first input still carries the envelope, with no depth: it is free.
    mModel.Get(380).value = 18.0f / 64.0f;
    mModel.Get(381).value = 41.0f / 64.0f;
    mModel.Get(391).value = 0.3f;
    EXPECT_EQ(editor.GetAssignedSources(0).size(), 1u) << "only the LFO has depth";
    ModulationDragSource sah("Sah", 3, "", false);
    const Details overSah(juce::var(), &sah, {});
    dest.itemDragEnter(overSah);
    dest.itemDropped(overSah);
    EXPECT_FLOAT_EQ(mModel.Get(380).value, 31.0f / 64.0f);
    EXPECT_FLOAT_EQ(mModel.Get(391).value, 0.3f) << "the LFO's depth is kept";

    // A depth of 0 is the neutral of such an amount: its knob shows no modulation.
    ASSERT_EQ(dest.GetModulationDisplays().size(), 1u);
    WithModulationDisplay& display = *dest.GetModulationDisplays().front();
    EXPECT_FLOAT_EQ(display.GetNeutralAmount(), 0.0f);
    EXPECT_FLOAT_EQ(mModel.Get(390).value, SourceEditorWithMatrix::kRoutedTentativeAmount);
    mModel.SetFromHost(390, 0.0f);
    EXPECT_FLOAT_EQ(display.GetSignedAmount(), 0.0f);
    mModel.SetFromHost(390, 0.75f);
    EXPECT_FLOAT_EQ(display.GetSignedAmount(), 0.75f) << "an input's depth is its own signed amount";
}

TEST_F(ModulationDragPartsTest, EveryMouseUpEndsTheDragSignalsAndHoverReportsTheFocusedSource)
{
    BuildMatrixPanel();
    auto& source = Find<ModulationDragSource>("Src");
    auto& container = Find<DraggableModulationContainer>("Mods");
    ASSERT_EQ(source.GetContainer(), &container);
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(source, "IsDragging", "dragging"));
    ASSERT_TRUE(recorder.Listen(source, "StopDragging", "stop"));
    ASSERT_TRUE(recorder.Listen(container, "FocusedSrc", "focused"));
    source.OnMouseEnterGroup(MouseAt(source, 5, 5));
    source.mouseUp(MouseAt(source, 5, 5));
    source.OnMouseExitGroup(MouseAt(source, 80, 5));
    // The mouse is not over the source any more, so the end of the drag resets the focus too.
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"focused4", "focused-1", "dragging0", "stop", "focused-1"}));
    EXPECT_FALSE(source.IsDragging());
}

TEST_F(ModulationDragPartsTest, ASourceHeldOverAnotherSourceForItsDelayIsReported)
{
    BuildMatrixPanel();
    auto& source = Find<ModulationDragSource>("Src");
    ModulationDragSource other("Other", 1, "", false);
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(source, "IsDraggedOverByASource", "over"));
    juce::Component plain;
    EXPECT_FALSE(source.isInterestedInDragSource(Details(juce::var(), &plain, {})));
    const Details details(juce::var(), &other, {1, 1});
    ASSERT_TRUE(source.isInterestedInDragSource(details));
    source.itemDragEnter(details);
    PumpMessages(100);
    source.itemDragExit(details);
    PumpMessages(ModulationDragSource::kDraggedOverDelayMs + 100);
    EXPECT_TRUE(recorder.mCalls.empty()) << "left before the delay";
    source.itemDragEnter(details);
    EXPECT_TRUE(PumpMessagesUntil([&] { return recorder.mCalls.size() == 1; }));
}

TEST_F(ModulationDragPartsTest, DragSourcesAndTargetsRefuseBadDeclarations)
{
    EXPECT_EQ(
        ThrownMessage(
            [this]
            {
                Build(
                    R"(<components><modulation_drag_source title="S" source-index="256" x="0" y="0" w="9" h="9"/>
                           </components>)");
            }),
        "S: attribute source-index too big: 256 (max 255)");
    EXPECT_EQ(
        ThrownMessage(
            [this]
            {
                Build(
                    R"(<components><modulation_drag_source title="S" source-index="1" x="0" y="0" w="90" h="90">
                             <modulation_drag_source_display title="D1" x="0" y="0" w="9" h="9"/>
                             <modulation_drag_source_display title="D2" x="0" y="0" w="9" h="9"/>
                           </modulation_drag_source></components>)");
            }),
        "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the dragsource. "
        "There must be only one");
    EXPECT_EQ(
        ThrownMessage(
            [this]
            {
                Build(R"(<components><modulation-drag-target title="T" view="label" x="0" y="0" w="9" h="9"/>
                           </components>)");
            }),
        "[ModulationDragTarget] Unsupported view: label. You might need to implement it in "
        "ModulationDragTarget.h file first.");
    EXPECT_THAT(
        ThrownMessage(
            [this] {
                Build(
                    R"(<components><modulation_drag_dest title="X" x="0" y="0" w="9" h="9"/></components>)");
            }),
        ::testing::HasSubstr("Attribute (source-editor-name) required not defined"));
}

TEST_F(ModulationDragPartsTest, ADragOverTargetSignalsAtOnceWithoutDelayAndAfterItsDelayOtherwise)
{
    Build(R"(<components>
        <modulation-drag-target title="Now" view="smartcomponent" timer-delay="0" x="0" y="0" w="50" h="50"/>
        <modulation-drag-target title="Later" view="smartcomponentmousegroup" timer-delay="60" x="0" y="0" w="50" h="50"/>
        <modulation-drag-target title="Toggle" x="0" y="0" w="50" h="50"/></components>)");
    ModulationDragSource source("Src", 0, "", false);
    const Details details(juce::var(), &source, {});
    Recorder recorder;
    auto& now = Find<ModulationDragTargetT<DeclarativeUI::SmartComponent>>("Now");
    auto& later = Find<ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>>("Later");
    EXPECT_NE(dynamic_cast<ModulationDragTargetT<Button>*>(mRoot->FindChild("Toggle", true)), nullptr);
    ASSERT_TRUE(recorder.Listen(now, "IsDraggedOverByASource", "now"));
    ASSERT_TRUE(recorder.Listen(later, "IsDraggedOverByASource", "later"));
    now.itemDragEnter(details);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"now"}));
    later.itemDragEnter(details);
    later.itemDragExit(details);
    PumpMessages(150);
    EXPECT_EQ(recorder.mCalls.size(), 1u);
    later.itemDragEnter(details);
    EXPECT_TRUE(PumpMessagesUntil([&] { return recorder.mCalls.size() == 2; }));
}

TEST_F(ModulationDragPartsTest, ASidechainZoneWritesNothingUntilTheDropAndTheDropIsOneGesturePerParameter)
{
    BuildMatrixPanel();
    auto& editor = Find<SourceEditorWithMatrix>("Ed");
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    ModulationDragSource dragged("Dragged", 3, "", false);
    const Details details(juce::var(), &dragged, {});
    ASSERT_EQ(editor.GetDropZones().size(), 2u);
    ASSERT_TRUE(editor.ControlListsMatch());

    // Source 1 modulates the destination; the drag of source 3 enters it: the
    // editor previews the destination's rows and writes nothing for source 3.
    mModel.Get(201).value = 0.8f;
    dest.itemDragEnter(details);
    EXPECT_TRUE(editor.previewFlag);
    EXPECT_FALSE(editor.editedAmount.has_value());
    EXPECT_TRUE(mModel.Get(203).writes.empty());
    ASSERT_EQ(editor.GetRows().size(), 1u);
    SidechainDropZone& zone = *editor.GetDropZones()[0];
    EXPECT_EQ(zone.GetRowSource(), 1);
    EXPECT_TRUE(zone.isVisible()) << "rows without a sidechain offer their zone";

    // Over the zone of source 1's row and off again: the zone lights in source
    // 3's colour, and the host sees no edit.
    zone.itemDragEnter(details);
    EXPECT_EQ(editor.pendingSidechainSource, std::optional<int>(3));
    EXPECT_EQ(zone.GetZone().GetBackground().GetColour(),
              juce::Colour(0xFFFFFF00u).withAlpha(std::uint8_t{128}));
    zone.itemDragExit(details);
    EXPECT_FALSE(editor.pendingSidechainSource.has_value());
    for (int id : {321, 341})
        EXPECT_TRUE(mModel.Get(id).writes.empty()) << id;

    // Dropped on the zone: source 3 becomes the row's sidechain, each parameter in one gesture.
    zone.itemDragEnter(details);
    zone.itemDropped(details);
    EXPECT_FLOAT_EQ(mModel.Get(321).value, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(mModel.Get(341).value, SourceEditorWithMatrix::kSidechainAmount);
    ExpectOneGesturePerWrite(321);
    ExpectOneGesturePerWrite(341);
    EXPECT_FALSE(editor.pendingSidechainSource.has_value());
    EXPECT_FALSE(editor.previewFlag);

    // Leaving the destination outside the editor: source 3 was never assigned.
    dest.itemDragExit(details);
    EXPECT_TRUE(mModel.Get(203).writes.empty());
    EXPECT_FALSE(editor.isVisible());
}

// The slot layout's editor behind a destination: passing over it writes
// nothing, and the drop fills the first free slot, its source and its
// amount each in one host gesture.
TEST_F(ModulationDragPartsTest, ASlotEditorsDropIsOneGesturePerParameterAndPassingOverWritesNothing)
{
    for (int id : {120, 121})
    {
        mModel.Get(id).names = {"None", "S0", "S1", "S2"};
        mModel.Get(id).value = 0.0f;
    }
    Build(R"(<components>
        <draggable_modulation_container title="Mods" x="0" y="0" w="600" h="400">
          <modulation_drag_dest title="Dest" source-editor-name="Ed" x="100" y="0" w="100" h="100">
            <softknob title="Dest Knob" type="modulation" param="Level" x="0" y="0" w="80" h="80">
              <multiple_params param="P110" title="mod-amount"/>
            </softknob>
          </modulation_drag_dest>
          <source-editor-with-slots title="Ed" x="0" y="0" w="300" h="200" nb-src="3" nb-dest="1" src-limit="2"
              src-colors="0xFFFF0000,0xFF00FF00,0xFF0000FF">
            <multiple_params param="P110" title="dest0-amount-first"/>
            <multiple_params param="P120" title="dest0-src-first"/>
          </source-editor-with-slots>
        </draggable_modulation_container></components>)");
    auto& editor = Find<SourceEditorWithSlots>("Ed");
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    ModulationDragSource dragged("Dragged", 2, "", false);
    const Details details(juce::var(), &dragged, {});

    dest.itemDragEnter(details);
    dest.itemDragExit(details);
    for (int id : {110, 111, 120, 121})
        EXPECT_TRUE(mModel.Get(id).writes.empty()) << id;

    dest.itemDragEnter(details);
    dest.itemDropped(details);
    EXPECT_FLOAT_EQ(mModel.Get(120).value, 3.0f / 3.0f);
    EXPECT_FLOAT_EQ(mModel.Get(110).value, SourceEditorBase::kTentativeAmount);
    ExpectOneGesturePerWrite(120);
    ExpectOneGesturePerWrite(110);
    EXPECT_TRUE(mModel.Get(111).writes.empty());
    ASSERT_EQ(editor.GetAssignedSources(0).size(), 1u);
    EXPECT_EQ(editor.GetAssignedSources(0).front().amountId, 110);

    // Removing the pair is an edit of its own: one gesture per parameter again.
    editor.ResetAmount(110);
    for (int id : {110, 120})
    {
        EXPECT_EQ(mModel.Get(id).beginEdits, 2) << id;
        EXPECT_EQ(mModel.Get(id).endEdits, 2) << id;
        EXPECT_EQ(mModel.Get(id).writesOutsideGesture, 0) << id;
    }
}

TEST_F(ModulationDragPartsTest, ADestinationWithoutItsEditorIgnoresDragsAndTheEditorOpensOnlyForAHoveredOwner)
{
    BuildMatrixPanel();
    auto& lonely = Find<ModulationDragDestComponent>("Lonely");
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    auto& editor = Find<SourceEditorWithMatrix>("Ed");
    EXPECT_EQ(lonely.GetSourceEditor(), nullptr);
    ModulationDragSource dragged("Dragged", 2, "", false);
    lonely.itemDragEnter(Details(juce::var(), &dragged, {}));
    EXPECT_TRUE(mModel.Get(202).writes.empty());

    mModel.Get(201).value = 0.8f;
    Recorder recorder;
    ASSERT_TRUE(recorder.Listen(editor, "OwnerChanged", "owner"));
    // The owner reports a hover and leaves before the open delay: nothing opens.
    dest.OnMouseEnterGroup(MouseAt(dest, 5, 5));
    dest.OnMouseExitGroup(MouseAt(dest, 500, 5));
    PumpMessages(150);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"owner"}));
    // Resting on it opens the editor 50 ms later.
    dest.OnMouseEnterGroup(MouseAt(dest, 5, 5));
    EXPECT_TRUE(PumpMessagesUntil([&] { return editor.isVisible(); }));
    EXPECT_EQ(editor.GetOwnerComp(), &dest);
    EXPECT_EQ(recorder.mCalls.size(), 1u) << "the same owner again is no change";
}

TEST_F(ModulationDragPartsTest, AnOpenEditorLooksHoveredOverItsGroupAndClosesOnlyWhenTheMouseLeavesBoth)
{
    BuildMatrixPanel();
    auto& dest = Find<ModulationDragDestComponent>("Dest");
    auto& editor = Find<SourceEditorWithMatrix>("Ed");
    mModel.Get(201).value = 0.8f;
    dest.OnMouseEnterGroup(MouseAt(dest, 5, 5));
    ASSERT_TRUE(PumpMessagesUntil([&] { return editor.isVisible(); }));
    ASSERT_EQ(editor.GetOwnerBounds(), juce::Rectangle<int>(100, 0, 100, 100));

    // From the owner into the editor: the owner's close is overruled while the
    // editor's group is hovered, and the editor shows its hover look though the
    // mouse may be over one of its knobs rather than its background.
    dest.OnMouseExitGroup(MouseAt(dest, 5, 150));
    editor.OnMouseEnterGroup(MouseAt(editor, 150, 150));
    EXPECT_TRUE(editor.IsHighlighted());
    PumpMessages(150);
    EXPECT_TRUE(editor.isVisible());

    // Back onto the owner: nothing is scheduled.
    const juce::Point<int> onOwner = editor.getLocalPoint(&dest, juce::Point<int>(50, 50));
    editor.OnMouseExitGroup(MouseAt(editor, static_cast<float>(onOwner.x), static_cast<float>(onOwner.y)));
    EXPECT_FALSE(editor.IsHighlighted());
    PumpMessages(150);
    EXPECT_TRUE(editor.isVisible());

    // Out of both: closed 50 ms later.
    editor.OnMouseEnterGroup(MouseAt(editor, 150, 150));
    const juce::Point<int> offOwner = editor.getLocalPoint(&dest, juce::Point<int>(50, 300));
    editor.OnMouseExitGroup(MouseAt(editor, static_cast<float>(offOwner.x), static_cast<float>(offOwner.y)));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !editor.isVisible(); }));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
