// Draggable slots in a real window: a slot dragged over others takes their
// place, the order and the position parameters follow and the drag's end
// announces the new position; handles restrict where a drag starts; an
// invalid stored order falls back to the identity; the bindings refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../Sliders/SliderTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "widgets/slots/DraggableSlot.h"
#include "widgets/slots/DraggableSlotContainer.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kOrder = 10;
constexpr int kFirstPosition = 11;
constexpr int kScreenX = 30;
constexpr int kScreenY = 40;
constexpr int kPitch = 110;
const char* const kSlotColours[] = {"0xFFD04040", "0xFF40B050", "0xFF2F8FD0", "0xFFE0B030"};
const char* const kSlotNames[] = {"A", "B", "C", "D"};

struct SlotsXml
{
    std::string params = R"(<multiple_params param="Order"/>)";
    std::string slotCount = "4";
    /// Drag handles of slot A; empty: none.
    std::string handles;

    std::string Text() const
    {
        std::string text =
            R"(<components><draggable_slot_container title="Row" x="0" y="0" w="450" h="120" nb-slots=")" +
            slotCount + R"(" ignore-visible-state="1" bg-color="0xFF181A20">)" + params;
        for (int i = 0; i < 4; ++i)
        {
            text += R"(<draggable_slot title=")" + std::string(kSlotNames[i]) + R"(" slot-index=")" +
                    std::to_string(i) + R"(" x="0" y="0" w="100" h="100" flex-margin-left="10" bg-color=")" +
                    kSlotColours[i] + R"(" text=")" + kSlotNames[i] + R"(" text-color="0xFFFFFFFF")";
            if (i == 0 && !handles.empty())
                text += R"( drag-handles=")" + handles + R"(")";
            text += ">";
            if (i == 0)
                text +=
                    R"(<smartcomponent title="A_Grip" x="0" y="0" w="100" h="20" bg-color="0xFF202020"/>)";
            text += "</draggable_slot>";
        }
        return text + "</draggable_slot_container></components>";
    }
};

class DraggableSlotsTest : public SliderFixture
{
protected:
    DraggableSlotsTest()
    {
        FakeParam& order = mModel.Add(kOrder, "Order");
        order.isData = true;
        order.data = {0, 1, 2, 3};
        for (int k = 0; k < 4; ++k)
            mModel.Add(kFirstPosition + k, "Pos" + std::to_string(k)).names = {"1", "2", "3", "4"};
        mModel.Add(kFirstPosition + 4, "Three").names = {"1", "2", "3"};
    }

    ~DraggableSlotsTest() override
    {
        if (mContainer != nullptr)
            PumpMessagesUntil([this] { return !mContainer->isDragAndDropActive(); });
        PumpMessagesUntil([] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); });
        if (mRoot != nullptr && mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    DraggableSlotContainer& Build(const SlotsXml& xml = {})
    {
        mXml = std::make_unique<SliderXml>(xml.Text());
        mRoot = mBuilder.BuildComponentTree(mXml->Root(), "root", 470, 140);
        for (auto& [name, component] : mRegistry.GetComponents())
            if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(component))
                smart->InitAfterAllGUILoaded();
        mContainer = dynamic_cast<DraggableSlotContainer*>(mRoot->FindChild("Row", true));
        if (mContainer == nullptr)
            throw std::runtime_error("no container");
        DeclarativeUI::SignalSlotEntry entry;
        if (mContainer->GetSignal(DraggableSlotContainer::kIndexChangedSignal, entry))
            boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                ->connect([this](int position) { mAnnounced.push_back(position); });
        return *mContainer;
    }

    void Show()
    {
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        PumpMessages(150);
    }

    DraggableSlot& Slot(const std::string& name)
    {
        return *dynamic_cast<DraggableSlot*>(mRoot->FindChild(name, true));
    }

    std::vector<std::string> ShownOrder() const
    {
        std::vector<std::string> names;
        for (const DraggableSlot* slot : mContainer->GetSlots())
            names.push_back(slot->getName().toStdString());
        return names;
    }

    /// The slots from left to right as laid out.
    std::vector<std::string> LaidOutOrder() const
    {
        std::vector<const DraggableSlot*> slots(mContainer->GetSlots().begin(), mContainer->GetSlots().end());
        std::sort(slots.begin(), slots.end(),
                  [](const DraggableSlot* a, const DraggableSlot* b) { return a->getX() < b->getX(); });
        std::vector<std::string> names;
        for (const DraggableSlot* slot : slots)
            names.push_back(slot->getName().toStdString());
        return names;
    }

    static juce::Point<int> Centre(int position) { return {10 + position * kPitch + 50, 60}; }

    void SendMouse(juce::Point<int> at, bool pressed)
    {
        SendPeerMouse(*mRoot, at.toFloat(), LeftButtonIf(pressed), mTime += 20);
    }

    /// Presses at `from`, moves in steps to `to`, with a screenshot on the way.
    void PressAndDrag(juce::Point<int> from, juce::Point<int> to, const std::string& duringPicture = {})
    {
        SendMouse(from, false);
        SendMouse(from, true);
        SendMouse(from + juce::Point<int>(3, 3), true);
        PumpMessages(30);
        constexpr int kSteps = 12;
        for (int step = 1; step <= kSteps; ++step)
        {
            SendMouse(from + (to - from) * step / kSteps, true);
            PumpMessages(10);
        }
        if (!duringPicture.empty())
            Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), duringPicture);
    }

    void Release(juce::Point<int> at)
    {
        SendMouse(at, false);
        PumpMessagesUntil([this] { return !mContainer->isDragAndDropActive(); });
        PumpMessages(50);
    }

    std::vector<float> Positions()
    {
        std::vector<float> values;
        for (int k = 0; k < 4; ++k)
            values.push_back(mModel.Get(kFirstPosition + k).value);
        return values;
    }

    std::unique_ptr<SliderXml> mXml;
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot;
    DraggableSlotContainer* mContainer = nullptr;
    std::vector<int> mAnnounced;
    std::int64_t mTime = 1000;
};

TEST_F(DraggableSlotsTest, DraggingASlotOverAnotherTakesItsPlaceAndAnnouncesItAtTheEnd)
{
    SlotsXml xml;
    xml.params += R"(<multiple_params param="Pos0"/><multiple_params param="Pos1"/>)"
                  R"(<multiple_params param="Pos2"/><multiple_params param="Pos3"/>)";
    Build(xml);
    Show();
    ASSERT_THAT(LaidOutOrder(), ElementsAre("A", "B", "C", "D"));
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "slots_before_drag.png");

    // The pointer ends off the centre, so that the picture shows the image
    // it drags beside the empty place of the hidden slot.
    const juce::Point<int> overC = Centre(2) + juce::Point<int>(30, 15);
    PressAndDrag(Centre(0), overC, "slots_during_drag.png");
    ASSERT_TRUE(Slot("A").IsDragging());
    EXPECT_FALSE(Slot("A").isVisible()) << "the image follows the pointer instead";
    EXPECT_TRUE(Slot("B").IsFrozen());
    EXPECT_THAT(ShownOrder(), ElementsAre("B", "C", "A", "D"));
    EXPECT_THAT(mModel.Get(kOrder).data, ElementsAre(1, 2, 0, 3));
    EXPECT_TRUE(mAnnounced.empty()) << "only the end of the drag is announced";

    Release(overC);
    EXPECT_THAT(mAnnounced, ElementsAre(2));
    EXPECT_TRUE(Slot("A").isVisible());
    EXPECT_FALSE(Slot("A").IsDragging());
    EXPECT_FALSE(Slot("B").IsFrozen());
    EXPECT_THAT(LaidOutOrder(), ElementsAre("B", "C", "A", "D"));
    // Slot indexes 1, 2, 0, 3 stand at positions 0 to 3.
    const std::vector<float> positions = Positions();
    EXPECT_FLOAT_EQ(positions[1], 0.0f);
    EXPECT_FLOAT_EQ(positions[2], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(positions[0], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(positions[3], 1.0f);
    Testing::SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "slots_after_drag.png");
    EXPECT_THAT(mModel.Get(kOrder).data, ElementsAre(1, 2, 0, 3))
        << "the end of the drag stores nothing else";
}

TEST_F(DraggableSlotsTest, MoveSlotShiftsTheSlotsBetweenTowardsTheOldPlace)
{
    DraggableSlotContainer& row = Build();
    row.MoveSlot(Slot("D"), Slot("B"));
    EXPECT_THAT(ShownOrder(), ElementsAre("A", "D", "B", "C"));
    EXPECT_THAT(mModel.Get(kOrder).data, ElementsAre(0, 3, 1, 2));
    row.MoveSlot(Slot("A"), Slot("A"));
    EXPECT_THAT(ShownOrder(), ElementsAre("A", "D", "B", "C"));

    // A slot of another container changes nothing here.
    DraggableSlot stranger("Stranger", 9, {}, nullptr);
    row.MoveSlot(stranger, Slot("B"));
    EXPECT_THAT(ShownOrder(), ElementsAre("A", "D", "B", "C"));
}

TEST_F(DraggableSlotsTest, AStoredOrderIsShownAndAnInvalidOneFallsBackToTheIdentity)
{
    SlotsXml xml;
    xml.params += R"(<multiple_params param="Pos0"/><multiple_params param="Pos1"/>)"
                  R"(<multiple_params param="Pos2"/><multiple_params param="Pos3"/>)";
    DraggableSlotContainer& row = Build(xml);
    Show();
    for (const std::vector<std::uint8_t>& bad : {std::vector<std::uint8_t>{0, 1, 1, 3}, {0, 1, 2, 7}})
    {
        mModel.Get(kOrder).data = {3, 1, 0, 2};
        row.UpdateViewFromModel(kOrder);
        EXPECT_THAT(ShownOrder(), ElementsAre("D", "B", "A", "C"));
        EXPECT_THAT(LaidOutOrder(), ElementsAre("D", "B", "A", "C"));

        mModel.Get(kOrder).data = bad;
        row.UpdateViewFromModel(kOrder);
        EXPECT_THAT(mModel.Get(kOrder).data, ElementsAre(0, 1, 2, 3));
        // What is shown is what the engine runs now.
        EXPECT_THAT(ShownOrder(), ElementsAre("A", "B", "C", "D"));
        EXPECT_THAT(LaidOutOrder(), ElementsAre("A", "B", "C", "D"));
        EXPECT_THAT(Positions(), ElementsAre(0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f));
    }

    // Past 256 bytes every byte value comes twice: each slot is still shown once.
    mModel.Get(kOrder).data.assign(300, 0);
    row.UpdateViewFromModel(kOrder);
    EXPECT_THAT(ShownOrder(), ElementsAre("A", "B", "C", "D"));
}

TEST_F(DraggableSlotsTest, AShortOrderWritesOnlyThePositionsItHolds)
{
    SlotsXml xml;
    xml.params += R"(<multiple_params param="Pos0"/><multiple_params param="Pos1"/>)"
                  R"(<multiple_params param="Pos2"/><multiple_params param="Pos3"/>)";
    DraggableSlotContainer& row = Build(xml);
    for (int k = 0; k < 4; ++k)
        mModel.Get(kFirstPosition + k).value = 0.5f;
    mModel.Get(kOrder).data = {1, 0};
    row.UpdateViewFromModel(kOrder);
    EXPECT_THAT(ShownOrder(), ElementsAre("B", "A"));
    EXPECT_THAT(Positions(), ElementsAre(1.0f / 3.0f, 0.0f, 0.5f, 0.5f));
}

TEST_F(DraggableSlotsTest, SlotsAShortOrderLeftOutComeBackWithTheNextFullOne)
{
    DraggableSlotContainer& row = Build();
    Show();
    mModel.Get(kOrder).data = {1, 0};
    row.UpdateViewFromModel(kOrder);
    ASSERT_THAT(ShownOrder(), ElementsAre("B", "A"));

    mModel.Get(kOrder).data = {2, 3, 0, 1};
    row.UpdateViewFromModel(kOrder);
    EXPECT_THAT(ShownOrder(), ElementsAre("C", "D", "A", "B"));
    EXPECT_THAT(LaidOutOrder(), ElementsAre("C", "D", "A", "B"));

    // A move then stores every slot once: no byte of the old order is left behind twice.
    row.MoveSlot(Slot("B"), Slot("A"));
    EXPECT_THAT(mModel.Get(kOrder).data, ElementsAre(2, 3, 1, 0));
}

TEST_F(DraggableSlotsTest, ASlotWithHandlesIsDraggedOnlyByAHandle)
{
    SlotsXml xml;
    xml.handles = "A_Grip";
    Build(xml);
    Show();

    // The body, below the grip.
    PressAndDrag({60, 90}, Centre(2));
    EXPECT_FALSE(mContainer->isDragAndDropActive());
    EXPECT_THAT(ShownOrder(), ElementsAre("A", "B", "C", "D"));
    Release(Centre(2));

    PressAndDrag({60, 10}, {Centre(2).x, 10});
    EXPECT_TRUE(Slot("A").IsDragging());
    EXPECT_THAT(ShownOrder(), ElementsAre("B", "C", "A", "D"));
    Release({Centre(2).x, 10});
    EXPECT_THAT(mAnnounced, ElementsAre(2));
}

TEST_F(DraggableSlotsTest, BindingsItRefuses)
{
    struct Case
    {
        std::string params;
        std::string slotCount;
        std::string message;
    };
    const std::string pos = R"(<multiple_params param="Pos0"/>)";
    const Case cases[] = {
        {"", "4", "DraggableSlotContainer: missing mandatory parameter (processing order)."},
        {R"(<multiple_params param="Pos0"/>)", "4",
         "DraggableSlotContainer: the first parameter must be a data (processing order)."},
        {R"(<multiple_params param="Order"/>)", "3",
         "DraggableSlotContainer: data size > number of slot. Should be 3 bytes."},
        {R"(<multiple_params param="Order"/><multiple_params param="Pos0"/>)", "4",
         "DraggableSlotContainer: the number of slot defined in the xml attribute (4) is different than the "
         "number of parameters( 2)."},
        {R"(<multiple_params param="Order"/><multiple_params param="Pos0"/><multiple_params param="Pos1"/>)"
         R"(<multiple_params param="Pos2"/><multiple_params param="Three"/>)",
         "4", "DraggableSlotContainer: wrong discrete value nb for part size."},
    };
    for (const Case& c : cases)
    {
        SlotsXml xml;
        xml.params = c.params;
        xml.slotCount = c.slotCount;
        EXPECT_THAT(ThrownMessage([&] { Build(xml); }), HasSubstr(c.message)) << c.params;
    }
    SlotsXml threeSlots;
    threeSlots.slotCount = "3";
    threeSlots.params = R"(<multiple_params param="Order"/><multiple_params param="Pos0"/>)";
    mModel.Get(kOrder).data = {0, 1, 2};
    EXPECT_THAT(ThrownMessage([&] { Build(threeSlots); }),
                HasSubstr("xml attribute (3) is different than the number of parameters( 2)."));

    SlotsXml missingHandle;
    missingHandle.handles = "Nowhere";
    EXPECT_THAT(ThrownMessage([&] { Build(missingHandle); }),
                HasSubstr("[DraggableSlot] component Nowhere not found"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
