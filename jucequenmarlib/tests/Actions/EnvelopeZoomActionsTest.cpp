// The drag auto-scroll and the envelope auto-zoom on a zoomed time ruler and
// editors of the test's own: the steps the ruler takes toward a dragged
// point, the replayed drag that keeps the point under the pointer, the
// largest last-point position, and the descriptions both refuse.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "actions/MouseBoundsScroll.h"
#include "actions/MultiEnvAutoZoom.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMouseBoundsScrollComp.h"
#include "widgets/editors/TimeRuler.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kVisible = 100;
constexpr float kZoom = 4.0f;
constexpr int kWidth = 400;
constexpr int kPointSize = 10;
constexpr int kPoint = 1;

/// An editor with one draggable point that goes where it is dragged.
class PointEditor : public SmartComponent, public DraggablePoint::Owner, public IMouseBoundsScrollComp
{
public:
    explicit PointEditor(const std::string& name) : SmartComponent(name), mPoint("point", *this, kPoint, {})
    {
        setBounds(0, 0, kWidth, 50);
        mPoint.setBounds(0, 0, kPointSize, kPointSize);
        addAndMakeVisible(mPoint);
    }
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override
    {
        point.SetCentrePosition(static_cast<float>(centre.x), static_cast<float>(centre.y));
        GetDragAutoScrollInfo().Store(mPoint.GetCentre().x, index, event);
    }
    void PointPressed(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    float GetLastPointPosition() const override { return mLast; }
    DraggablePoint* GetDraggablePoint(int index) override { return index == kPoint ? &mPoint : nullptr; }

    DraggablePoint mPoint;
    float mLast = 0.0f;
};

class EnvelopeZoomActionsTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    EnvelopeZoomActionsTest()
    {
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        auto* ruler = mRoot->AddSmartChild(std::make_unique<TimeRuler>("ruler", 10.0f, 20, 1.0f));
        mRuler = static_cast<TimeRuler*>(ruler);
        mRuler->setBounds(0, 0, kVisible, 20);
        mRuler->UpdateAfterChildrenLoading();
        mRuler->ApplyZoom(kZoom);
        mRegistry.GetComponents()["ruler"] = mRuler;
        mEditor = static_cast<PointEditor*>(mRoot->AddSmartChild(std::make_unique<PointEditor>("editor")));
        mRegistry.GetComponents()["editor"] = mEditor;
        SmartComponent* plain = mRoot->AddSmartChild(std::make_unique<SmartComponent>("plain"));
        mRegistry.GetComponents()["plain"] = plain;
    }
    ~EnvelopeZoomActionsTest() override
    {
        mConnection.disconnect();
        mAction.reset();
        mRegistry.GetComponents().clear();
    }

    template <class Action> Action& Build(const std::string& tag, const std::string& text)
    {
        mAction = mBuilder.CreateAction(Parse(text), tag, "zoom");
        auto* action = dynamic_cast<Action*>(mAction.get());
        if (action == nullptr)
            throw std::runtime_error("not the expected action");
        return *action;
    }
    MouseBoundsScroll& Scroll()
    {
        return Build<MouseBoundsScroll>("mouseboundsscroll",
                                        R"(<mouseboundsscroll dragged-comp="editor" time-ruler="ruler"/>)");
    }
    /// The ruler scrolled to x (0 to visible - width).
    void RulerAt(int x) { mRuler->ScrollBy(x - mRuler->getX()); }
    /// A press on the point at its centre, then a drag by dx.
    juce::MouseEvent PressAndDrag(int dx)
    {
        DeclarativeUI::MouseEventSpec press{};
        press.mEventComponent = &mEditor->mPoint;
        mEditor->mPoint.mouseDown(DeclarativeUI::MakeMouseEvent(press));
        return Drag(dx);
    }
    /// A drag by dx from the last press.
    juce::MouseEvent Drag(int dx)
    {
        DeclarativeUI::MouseEventSpec drag{};
        drag.mEventComponent = &mEditor->mPoint;
        drag.mX = static_cast<float>(dx);
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(drag);
        mEditor->mPoint.mouseDrag(event);
        return event;
    }

    template <class... Args, class Call>
    static boost::signals2::connection Listen(DeclarativeUI::Signals& signals, const std::string& name,
                                              Call call)
    {
        SignalSlotEntry entry;
        if (!signals.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        return boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue)->connect(call);
    }

    TimeRuler* mRuler = nullptr;
    PointEditor* mEditor = nullptr;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    boost::signals2::scoped_connection mConnection;
};

TEST_F(EnvelopeZoomActionsTest, TheStepNeverLeavesTheScrollRange)
{
    ASSERT_EQ(mRuler->GetBaseWidth(), kVisible);
    ASSERT_EQ(mRuler->getWidth(), kWidth);
    auto& scroll = Scroll();
    struct Case
    {
        int rulerX;
        int pointX;
        int step;
    };
    // Half the point is 5: the window's edges are at 5 and 95.
    const Case cases[] = {
        {-150, 200, 0},  {-150, 152, 3}, {0, 2, 0},       {-150, 100, 55}, {-20, 0, 20},
        {-150, 250, -5}, {-300, 399, 0}, {-298, 399, -2}, {-150, 155, 0},  {-150, 245, 0},
    };
    const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent({});
    for (const Case& row : cases)
    {
        RulerAt(row.rulerX);
        ASSERT_EQ(mRuler->getX(), row.rulerX);
        mEditor->GetDragAutoScrollInfo().Store(row.pointX, kPoint, event);
        EXPECT_EQ(scroll.ComputeStep(), row.step) << row.rulerX << " " << row.pointX;
    }
    // No dragged point: no half size.
    RulerAt(-150);
    mEditor->GetDragAutoScrollInfo().Store(152, -1, event);
    EXPECT_EQ(scroll.ComputeStep(), 0);
}

TEST_F(EnvelopeZoomActionsTest, ADragPastTheWindowScrollsTheRulerUntilMouseUp)
{
    auto& scroll = Scroll();
    RulerAt(-150);
    std::vector<double> announced;
    mConnection = Listen<double, double>(*mRuler, TimeRuler::kZoomChangedSignal,
                                         [&](double, double start) { announced.push_back(start); });
    mEditor->mPoint.SetCentrePosition(160, 25);
    // The pointer 30 pixels left of the press: the point wants 130, 20 pixels left of the window.
    const juce::MouseEvent drag = PressAndDrag(-30);
    ASSERT_EQ(mEditor->GetDragAutoScrollInfo().x, 130);
    scroll.onSmartComponentMouseDrag(mEditor, drag);
    EXPECT_EQ(mRuler->getX(), -125);
    EXPECT_TRUE(scroll.isTimerRunning());
    EXPECT_FALSE(announced.empty());

    // The user drags on: the next tick takes the step, the one after replays
    // the drag so that the point follows the view.
    const juce::MouseEvent further = Drag(-60);
    ASSERT_EQ(mEditor->GetDragAutoScrollInfo().x, 100);
    scroll.timerCallback();
    EXPECT_EQ(mRuler->getX(), -95);
    EXPECT_EQ(scroll.GetStep(), 30);
    scroll.timerCallback();
    EXPECT_EQ(mEditor->mPoint.GetDragAnchor().x, 130);
    EXPECT_EQ(mEditor->GetDragAutoScrollInfo().x, 70);
    EXPECT_EQ(mRuler->getX(), -65);

    scroll.onSmartComponentMouseUp(mEditor, further);
    EXPECT_FALSE(scroll.isTimerRunning());
    // The next drag starts afresh: inside the window nothing moves, though
    // the timer runs until mouse up.
    mEditor->GetDragAutoScrollInfo().Store(100, kPoint, further);
    scroll.onSmartComponentMouseDrag(mEditor, further);
    EXPECT_EQ(mRuler->getX(), -65);
    EXPECT_TRUE(scroll.isTimerRunning());
    scroll.onSmartComponentMouseUp(mEditor, further);
}

TEST_F(EnvelopeZoomActionsTest, AGoneEditorLeavesTheRulerAlone)
{
    auto& scroll = Scroll();
    RulerAt(-150);
    mEditor->mPoint.SetCentrePosition(160, 25);
    const juce::MouseEvent drag = PressAndDrag(-30);
    scroll.onSmartComponentDeleted(mEditor);
    scroll.onSmartComponentMouseDrag(mEditor, drag);
    scroll.timerCallback();
    EXPECT_EQ(mRuler->getX(), -150);
    EXPECT_FALSE(scroll.isTimerRunning());
}

TEST_F(EnvelopeZoomActionsTest, RefusesBadScrollDescriptions)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"(<mouseboundsscroll time-ruler="ruler"/>)", "Attribute (dragged-comp) required not defined"},
        {R"(<mouseboundsscroll dragged-comp="editor"/>)", "Attribute (time-ruler) required not defined"},
        {R"(<mouseboundsscroll dragged-comp="gone" time-ruler="ruler"/>)",
         "Dragged Comp gone not found for MouseBoundsScroll "
         "zoom(Quenmar::JuceQuenmarLib::MouseBoundsScroll::Create:"},
        {R"(<mouseboundsscroll dragged-comp="plain" time-ruler="ruler"/>)",
         "Dragged Comp plain is not a IMouseDragAutoComp "
         "(Quenmar::JuceQuenmarLib::MouseBoundsScroll::Create:"},
        {R"(<mouseboundsscroll dragged-comp="editor" time-ruler="gone"/>)",
         "TimeRuler gone not found for MouseBoundsScroll "
         "zoom(Quenmar::JuceQuenmarLib::MouseBoundsScroll::Create:"},
        {R"(<mouseboundsscroll dragged-comp="editor" time-ruler="plain"/>)",
         "TimerRuler plain is not a TimeRuler (Quenmar::JuceQuenmarLib::MouseBoundsScroll::Create:"},
    };
    for (const Case& row : cases)
        EXPECT_THAT(ErrorOf([&] { Build<MouseBoundsScroll>("mouseboundsscroll", row.text); }),
                    HasSubstr(row.error))
            << row.text;
    EXPECT_THAT(
        ErrorOf([] { MouseBoundsScroll("zoom", nullptr, nullptr, nullptr); }),
        HasSubstr("Dragged Comp  is NULL (Quenmar::JuceQuenmarLib::MouseBoundsScroll::MouseBoundsScroll:"));
    EXPECT_THAT(
        ErrorOf([this] { MouseBoundsScroll("zoom", nullptr, mEditor, mEditor); }),
        HasSubstr("TimeRuler is NULL zoom(Quenmar::JuceQuenmarLib::MouseBoundsScroll::MouseBoundsScroll:"));
}

TEST_F(EnvelopeZoomActionsTest, TheAutoZoomSendsTheLargestLastPosition)
{
    auto* other = static_cast<PointEditor*>(mRoot->AddSmartChild(std::make_unique<PointEditor>("other")));
    mRegistry.GetComponents()["other"] = other;
    struct Case
    {
        const char* children;
        float editor;
        float other;
        double sent;
    };
    const Case cases[] = {
        {"", 0.4f, 0.6f, 0.0},
        {R"(<comp name="editor"/><comp name="other"/>)", 0.0f, 0.0f, 0.0},
        {R"(<comp name="editor"/><comp name="other"/>)", 0.3f, 0.7f, 0.7},
        {R"(<comp name="editor"/><comp name="other"/>)", 0.9f, 0.7f, 0.9},
    };
    for (const Case& row : cases)
    {
        mEditor->mLast = row.editor;
        other->mLast = row.other;
        auto& zoom = Build<MultiEnvAutoZoom>("multienvautozoom", std::string("<multienvautozoom>") +
                                                                     row.children + "</multienvautozoom>");
        std::vector<double> sent;
        mConnection = Listen<double>(zoom, MultiEnvAutoZoom::kSendSignal,
                                     [&sent](double value) { sent.push_back(value); });
        SignalSlotEntry slot;
        ASSERT_TRUE(zoom.GetSlot(MultiEnvAutoZoom::kAskedSlot, slot));
        boost::any_cast<std::function<void()>>(slot.mValue)();
        EXPECT_THAT(sent, ElementsAre(::testing::DoubleNear(row.sent, 1e-6))) << row.children;
        mConnection.disconnect();
    }
}

TEST_F(EnvelopeZoomActionsTest, RefusesBadAutoZoomDescriptions)
{
    struct Case
    {
        const char* children;
        const char* error;
    };
    const Case cases[] = {
        {R"(<editor name="editor"/>)", "[MultiEnvAutoZoom] Unknown node editor, or missing name attribute"},
        {R"(<comp/>)", "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {R"(<comp name="gone"/>)", "The component gone has not been found."},
        {R"(<comp name="plain"/>)", "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
    };
    for (const Case& row : cases)
        EXPECT_THAT(ErrorOf(
                        [&]
                        {
                            Build<MultiEnvAutoZoom>("multienvautozoom", std::string("<multienvautozoom>") +
                                                                            row.children +
                                                                            "</multienvautozoom>");
                        }),
                    HasSubstr(row.error))
            << row.children;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
