// Two editor views of one instance, as a host may hold them, in every order a
// host may take them down: the instance terminated first or last, views
// removed or released in either order. Only one view can show the GUI (a
// component has one parent); none may keep a root view that has gone.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;

/// One step of the host: terminate the instance, or remove / release view 0 or 1.
enum class Step
{
    Terminate,
    Remove0,
    Remove1,
    Release0,
    Release1,
};

struct TakeDown
{
    const char* mName;
    std::vector<Step> mSteps;
};

std::string PrintTakeDown(const ::testing::TestParamInfo<TakeDown>& info)
{
    return info.param.mName;
}

class EditorViewsLifetimeTest : public ::testing::TestWithParam<TakeDown>
{
protected:
    static void SetUpTestSuite()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        mHost = new NamedHost(u"Test Host");
        mController = TestController::Make();
        ASSERT_EQ(mController->initialize(mHost), kResultOk);
        WaitForBrowserPopulation(*mController);
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        for (::Window& parent : mParents)
        {
            parent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 640, 400, 0, 0, 0);
            XMapWindow(mDisplay, parent);
        }
        XSync(mDisplay, False);
    }

    void TearDown() override
    {
        for (IPlugView*& view : mViews)
            if (view != nullptr)
            {
                view->release();
                view = nullptr;
            }
        if (!mTerminated && mController != nullptr)
            mController->terminate();
        if (mController != nullptr)
            mController->release();
        mHost->release();
        if (mDisplay != nullptr)
        {
            for (::Window parent : mParents)
                XDestroyWindow(mDisplay, parent);
            XCloseDisplay(mDisplay);
        }
    }

    void OpenView(std::size_t index)
    {
        IPlugView* view = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        mViews[index] = view;
        view->setFrame(&mFrames[index]);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParents[index])),
                                 kPlatformTypeX11EmbedWindowID),
                  kResultOk);
    }

    /// The root view view's content shows (null: none).
    JucedViewComp* RootShownBy(std::size_t index)
    {
        JucedViewComp* root = nullptr;
        auto* view = static_cast<JucedBaseView*>(mViews[index]);
        RunOnMessageThread([&] { root = view->GetContent()->GetJucedRoot(); });
        return root;
    }

    void Run(Step step)
    {
        switch (step)
        {
        case Step::Terminate:
            EXPECT_EQ(mController->terminate(), kResultOk);
            mTerminated = true;
            break;
        case Step::Remove0:
        case Step::Remove1:
            EXPECT_EQ(mViews[step == Step::Remove0 ? 0 : 1]->removed(), kResultOk);
            break;
        case Step::Release0:
        case Step::Release1:
        {
            IPlugView*& view = mViews[step == Step::Release0 ? 0 : 1];
            view->release();
            view = nullptr;
            break;
        }
        }
    }

    NamedHost* mHost = nullptr;
    TestController* mController = nullptr;
    bool mTerminated = false;
    Display* mDisplay = nullptr;
    std::array<::Window, 2> mParents{};
    std::array<RunLoopFrame, 2> mFrames;
    std::array<IPlugView*, 2> mViews{};
};

TEST_P(EditorViewsLifetimeTest, EveryTakeDownOrderLeavesNoViewWithAGoneRootView)
{
    OpenView(0);
    OpenView(1);
    ControllerEditor& editor = mController->GetEditor();
    ASSERT_NE(editor.GetRootView(), nullptr);
    EXPECT_EQ(RootShownBy(1), editor.GetRootView()) << "the newest view shows the GUI";
    EXPECT_EQ(RootShownBy(0), nullptr) << "the older view let go of the root the newest took";

    for (const Step step : GetParam().mSteps)
    {
        Run(step);
        if (!mTerminated)
        {
            // A view left open once the other has gone shows the GUI again.
            for (std::size_t index = 0; index < mViews.size(); ++index)
                if (mViews[index] != nullptr && mViews[1 - index] == nullptr)
                    EXPECT_EQ(RootShownBy(index), editor.GetRootView()) << "view " << index;
        }
        else
        {
            for (std::size_t index = 0; index < mViews.size(); ++index)
                if (mViews[index] != nullptr)
                    EXPECT_EQ(RootShownBy(index), nullptr) << "view " << index << " after terminate";
        }
    }
    EXPECT_EQ(editor.GetPlugView(), nullptr) << "every view the host released is forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    TakeDowns, EditorViewsLifetimeTest,
    ::testing::Values(
        TakeDown{"TerminateThenRemoveOlderFirst",
                 {Step::Terminate, Step::Remove0, Step::Remove1, Step::Release0, Step::Release1}},
        TakeDown{"TerminateThenRemoveNewerFirst",
                 {Step::Terminate, Step::Remove1, Step::Remove0, Step::Release1, Step::Release0}},
        TakeDown{"TerminateThenReleaseWithoutRemoving", {Step::Terminate, Step::Release1, Step::Release0}},
        TakeDown{"RemoveBothThenTerminate",
                 {Step::Remove0, Step::Remove1, Step::Terminate, Step::Release0, Step::Release1}},
        TakeDown{"NewerGoesThenTerminateThenOlder",
                 {Step::Remove1, Step::Release1, Step::Terminate, Step::Remove0, Step::Release0}},
        TakeDown{"OlderGoesThenTerminateThenNewer",
                 {Step::Remove0, Step::Release0, Step::Terminate, Step::Remove1, Step::Release1}},
        TakeDown{"BothReleasedOlderFirstThenTerminate",
                 {Step::Remove0, Step::Remove1, Step::Release0, Step::Release1, Step::Terminate}},
        TakeDown{"BothReleasedNewerFirstThenTerminate",
                 {Step::Remove1, Step::Remove0, Step::Release1, Step::Release0, Step::Terminate}}),
    PrintTakeDown);

} // namespace
} // namespace Quenmar::WrapperLib::Testing
