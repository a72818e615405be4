// A modulation source dragged onto a destination in a real window: the
// pointer is moved and pressed through the window's peer, the drag runs in
// the container, the source editor previews the assignment while the drag
// is over the destination, and the drop keeps it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModulationTestSupport.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

constexpr int kScreenX = 40;
constexpr int kScreenY = 30;
constexpr int kAmountId = 110;
constexpr int kSourceId = 120;
constexpr int kSecondAmountId = 111;

const char* const kPanel = R"(<components>
  <draggable_modulation_container title="Mods" x="0" y="0" w="PW" h="PH" bg-color="0xFF202428">
    <modulation_drag_source title="LFO" source-index="1" x="20" y="20" w="90" h="34" bg-color="0xFF2F8FD0"
                            text="LFO" text-color="0xFFFFFFFF"/>
    <modulation_drag_source title="Env" source-index="2" x="20" y="70" w="90" h="34" bg-color="0xFF40B050"
                            text="Env" text-color="0xFFFFFFFF"/>
    <modulation_drag_dest title="Cutoff Dest" dest-index="0" source-editor-name="Ed" x="200" y="20" w="120" h="120"
                          bg-color="0xFF34343C">
      <softknob title="Cutoff Knob" type="modulation" param="Level" x="20" y="20" w="80" h="80"
                center-color="ff606870" center-value-color="ffffffff">
        <multiple_params param="P110" title="mod-amount"/>
      </softknob>
    </modulation_drag_dest>
    <source-editor-with-slots title="Ed" nb-src="3" nb-dest="1" src-limit="2" knob-size="50" margin="8"
                              bg-margin="4" space-between-knobs="4" x="0" y="0" w="200" h="200"
                              src-colors="0xFFE04040,0xFF2F8FD0,0xFF40B050">
      <multiple_params param="P110" title="dest0-amount-first"/>
      <multiple_params param="P120" title="dest0-src-first"/>
      <smartcomponent title="Ed Background" x="0" y="0" w="200" h="200" bg-color="0xFF101014">
        <softknob title="Ed Amount 1" param="P110" x="0" y="0" w="50" h="50"/>
        <softknob title="Ed Amount 2" param="P110" x="0" y="0" w="50" h="50"/>
      </smartcomponent>
    </source-editor-with-slots>
  </draggable_modulation_container>
</components>)";

class ModulationDragWindowTest : public Testing::ModulationFixture
{
protected:
    ModulationDragWindowTest()
    {
        for (int id : {kSourceId, kSourceId + 1})
        {
            mModel.Get(id).names = {"None", "Rnd", "LFO", "Env"};
            mModel.Get(id).value = 0.0f;
        }
        mModel.Get(kLevel).value = 0.4f;
        Build(kPanel, 480, 320);
        mEditor = &Find<SourceEditorWithSlots>("Ed");
        mEditor->setVisible(false);
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        PumpMessages(200);
    }

    ~ModulationDragWindowTest() override
    {
        if (mRoot == nullptr)
            return;
        // A drag dropped on no target snaps its picture back with an animation
        // that must be over before the container goes.
        auto* container = dynamic_cast<DraggableModulationContainer*>(mRoot->FindChild("Mods", true));
        if (container != nullptr)
            PumpMessagesUntil([container] { return !container->isDragAndDropActive(); });
        PumpMessagesUntil([] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); });
        mRoot->removeFromDesktop();
    }

    void SendMouse(juce::Point<int> position, bool pressed)
    {
        Testing::SendPeerMouse(*mRoot, position.toFloat(), Testing::LeftButtonIf(pressed), mTime += 20);
    }

    /// Presses on `from`, holds long enough for the drag to start and moves to `to`.
    void PressAndDragTo(juce::Point<int> from, juce::Point<int> to)
    {
        auto& source = *dynamic_cast<ModulationDragSource*>(mRoot->FindChild("LFO", true));
        SendMouse(from, false);
        SendMouse(from, true);
        SendMouse(from + juce::Point<int>(2, 2), true);
        ASSERT_TRUE(PumpMessagesUntil([&] { return source.IsDragging(); }));
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step)
        {
            SendMouse(from + (to - from) * step / kSteps, true);
            PumpMessages(10);
        }
    }

    std::filesystem::path Screenshot(const std::string& name)
    {
        const std::filesystem::path file = Testing::PictureFolder() / name;
        std::filesystem::remove(file);
        EXPECT_EQ(std::system(("import -window root " + file.string()).c_str()), 0);
        return file;
    }

    juce::Colour ScreenPixel(const std::filesystem::path& file, juce::Point<int> at)
    {
        const juce::Image screen = juce::ImageFileFormat::loadFrom(juce::File(juce::String(file.string())));
        EXPECT_TRUE(screen.isValid());
        return screen.getPixelAt(kScreenX + at.x, kScreenY + at.y);
    }

    SourceEditorWithSlots* mEditor = nullptr;
    std::int64_t mTime = 1000;
};

TEST_F(ModulationDragWindowTest, DroppingASourceOnADestinationAssignsItAndPassingOverWritesNothing)
{
    auto& container = Find<DraggableModulationContainer>("Mods");
    auto& dest = Find<ModulationDragDestComponent>("Cutoff Dest");
    auto& source = Find<ModulationDragSource>("LFO");
    EXPECT_EQ(source.GetContainer(), &container);
    ASSERT_EQ(dest.GetSourceEditor(), mEditor);
    ASSERT_EQ(dest.GetModulationDisplays().size(), 1u);
    ASSERT_EQ(mEditor->GetAmountKnobs().size(), 2u);

    // Over the destination the editor takes it as its owner, and nothing is
    // written yet: a drag on its way elsewhere must not edit what it crosses.
    // The destination has no source yet, so there is no row to preview.
    mModel.Get(kAmountId).value = 0.5f;
    PressAndDragTo({65, 37}, {260, 80});
    ASSERT_TRUE(PumpMessagesUntil([&] { return mEditor->previewFlag; }));
    EXPECT_EQ(mEditor->GetOwnerIndex(), 0);
    EXPECT_TRUE(mEditor->GetRows().empty());
    EXPECT_FALSE(mEditor->editedAmount.has_value());
    EXPECT_TRUE(mModel.Get(kAmountId).writes.empty());
    EXPECT_TRUE(mModel.Get(kSourceId).writes.empty());
    const std::filesystem::path during = Screenshot("modulation_drag_over_dest.png");

    // Back off the destination: still nothing written.
    SendMouse({150, 250}, true);
    PumpMessages(50);
    EXPECT_TRUE(mModel.Get(kAmountId).writes.empty());
    EXPECT_TRUE(mModel.Get(kSourceId).writes.empty());
    EXPECT_FALSE(mEditor->editedAmount.has_value());

    // Onto it again and release: the assignment stays.
    SendMouse({260, 80}, true);
    PumpMessages(50);
    SendMouse({260, 80}, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !source.IsDragging(); }));
    PumpMessages(100);
    EXPECT_FLOAT_EQ(mModel.Get(kAmountId).value, SourceEditorBase::kTentativeAmount);
    EXPECT_FLOAT_EQ(mModel.Get(kSourceId).value, 2.0f / 3.0f);
    EXPECT_FALSE(mEditor->previewFlag);
    EXPECT_FALSE(mEditor->editedAmount.has_value());
    ASSERT_EQ(mEditor->GetAssignedSources(0).size(), 1u);
    EXPECT_EQ(mEditor->GetAssignedSources(0).front().source, 1);
    EXPECT_EQ(mModel.Get(kSecondAmountId).writes.size(), 0u) << "the second slot stays free";

    // The pop-up stays open under the destination with the LFO's knob.
    ASSERT_TRUE(PumpMessagesUntil([&] { return mEditor->isVisible() && !container.isDragAndDropActive(); }));
    const SoftKnob& knob = *mEditor->GetAmountKnobs()[0];
    EXPECT_TRUE(knob.isVisible());
    EXPECT_FALSE(mEditor->GetAmountKnobs()[1]->isVisible());
    EXPECT_EQ(knob.GetOverlay().GetColour(), juce::Colour(0xFF2F8FD0u));
    EXPECT_EQ(mEditor->getY(), 20 + 120 - 4 - 1) << "just under the destination";

    // Resting on the pop-up's knob shows that modulation on the destination's knob.
    const juce::Rectangle<int> knobOnRoot = mRoot->getLocalArea(&knob, knob.getLocalBounds());
    WithModulationDisplay& display = *dest.GetModulationDisplays().front();
    SendMouse({262, 82}, false);
    SendMouse(knobOnRoot.getCentre(), false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return display.active; }));
    EXPECT_EQ(display.modColour, juce::Colour(0xFF2F8FD0u));
    PumpMessages(100);
    const std::filesystem::path after = Screenshot("modulation_dropped.png");
    EXPECT_NE(ScreenPixel(after, knobOnRoot.getCentre()), juce::Colour(0xFF202428u)) << "the knob is drawn";
    EXPECT_EQ(ScreenPixel(after, {300, 300}), juce::Colour(0xFF202428u));
    (void)during;

    // Leaving both closes the pop-up and clears the destination's display.
    SendMouse({450, 300}, false);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mEditor->isVisible(); }));
    EXPECT_FALSE(display.active);
}

TEST_F(ModulationDragWindowTest, DraggingOffTheDestinationIntoThePopUpAssignsNothing)
{
    // The envelope already modulates the destination through slot 0.
    mModel.Get(kSourceId).value = 1.0f;
    mModel.Get(kAmountId).value = 0.3f;
    PressAndDragTo({65, 37}, {260, 80});
    ASSERT_TRUE(PumpMessagesUntil([&] { return mEditor->isVisible(); }));
    EXPECT_FALSE(mEditor->editedAmount.has_value());
    EXPECT_EQ(mEditor->GetRows().size(), 1u) << "only the envelope's row: the LFO is not assigned yet";

    // On into the pop-up, below the destination.
    const SoftKnob& knob = *mEditor->GetAmountKnobs()[0];
    const juce::Point<int> inEditor = mRoot->getLocalArea(&knob, knob.getLocalBounds()).getCentre();
    SendMouse({260, 150}, true);
    SendMouse(inEditor, true);
    PumpMessages(100);
    // Without sidechain zones the rows cannot keep their places: the pop-up closes.
    EXPECT_FALSE(mEditor->isVisible());
    EXPECT_FALSE(mEditor->editedAmount.has_value());
    EXPECT_TRUE(mModel.Get(kSecondAmountId).writes.empty());
    EXPECT_EQ(mEditor->GetRows().size(), 1u);

    // A drop there assigns nothing.
    SendMouse(inEditor, false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Find<ModulationDragSource>("LFO").IsDragging(); }));
    PumpMessages(50);
    EXPECT_FALSE(mEditor->previewFlag);
    EXPECT_FLOAT_EQ(mModel.Get(kSecondAmountId).value, 0.5f);
    EXPECT_FLOAT_EQ(mModel.Get(kAmountId).value, 0.3f) << "the envelope's modulation is untouched";
}

TEST_F(ModulationDragWindowTest, AClickWithoutMovementStartsNoDrag)
{
    auto& source = Find<ModulationDragSource>("LFO");
    SendMouse({65, 37}, false);
    SendMouse({65, 37}, true);
    PumpMessages(250);
    SendMouse({65, 37}, false);
    PumpMessages(50);
    EXPECT_FALSE(source.IsDragging());
    EXPECT_FLOAT_EQ(mModel.Get(kAmountId).value, 0.5f);
    EXPECT_TRUE(mModel.Get(kSourceId).writes.empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
