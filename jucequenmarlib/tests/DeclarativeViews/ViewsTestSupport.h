#pragma once

// Fixtures of the view tests: an editor window on the X server (a host
// component holding a base view with its root view), the shaders of the
// bundle in the test's resource folder, waiting for OpenGL frames, and
// screenshots of the X server's root window.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Views/BaseView.h"
#include "Editor/Views/ViewComp.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

inline bool NearColour(juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}

/// A builder stand-in: an error text and the base view link.
class FakeBuilder : public IViewBuilder
{
public:
    std::string GetLastErrorText() const override { return mError; }
    void SetBaseView(BaseView* view) override { mBaseView = view; }
    std::string mError;
    BaseView* mBaseView = nullptr;
};

/// An editor view whose rebuild runs a test's function.
class TestBaseView : public BaseView
{
public:
    using BaseView::BaseView;
    bool Rebuild() override
    {
        ++mRebuilds;
        return mOnRebuild ? mOnRebuild(*this) : true;
    }
    using BaseView::ReplaceRootView;
    std::function<bool(TestBaseView&)> mOnRebuild;
    int mRebuilds = 0;
};

/// A panel of one colour.
inline std::unique_ptr<SmartComponent> MakePanel(const std::string& name, juce::Rectangle<int> bounds,
                                                 juce::Colour colour)
{
    auto panel = std::make_unique<SmartComponent>(name);
    panel->setBounds(bounds);
    panel->SetBackgroundColour(colour);
    return panel;
}

class ViewsTest : public SmartComponentTest
{
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;

    ViewsTest()
    {
        std::filesystem::copy(std::filesystem::path(TARVEX_SOURCE_DIR) / "resources" / "shaders",
                              mResources / "shaders", std::filesystem::copy_options::recursive);
    }

    ~ViewsTest() override { CloseEditor(); }

    /// Opens the editor: a desktop window at (0, 0) holding the base view
    /// with the root view and its content, OpenGL on.
    void OpenEditor(std::vector<std::unique_ptr<SmartComponent>> content, bool withOpenGL = true)
    {
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetContent(std::move(content));
        ShowRootInWindow(&mBuilder, true, withOpenGL);
    }

    /// Shows the root view (already made, filled and sized) through a base
    /// view that answers to that builder, in a desktop window at (0, 0).
    void ShowRootInWindow(IViewBuilder* builder, bool guiLoaded, bool withOpenGL = true)
    {
        mBase = std::make_unique<TestBaseView>(builder, mRoot.get(), guiLoaded);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        if (withOpenGL)
            mRoot->InitRenderContext();
    }

    void CloseEditor()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        if (mBase)
            mBase.reset();
        mOldRoots.clear();
        mRoot.reset();
        mWindow.reset();
        PumpMessages(50);
    }

    /// Pumps messages until the root view drew more frames than before (true) or time ran out.
    /// The first frames of a new context come seconds late from the software renderer under a
    /// sanitizer on a loaded machine; the limit only bounds a failing wait.
    static constexpr int kFrameWaitLimitMs = 20000;
    bool WaitForFrames(int frames = 2, int timeoutMs = kFrameWaitLimitMs)
    {
        const int start = mRoot->GetFramesDrawn();
        const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (juce::Time::getMillisecondCounter() < end)
        {
            PumpMessages(20);
            if (mRoot->GetFramesDrawn() >= start + frames)
                return true;
            if (mRoot->GetOpenGLContext() != nullptr)
                mRoot->GetOpenGLContext()->triggerRepaint();
        }
        return false;
    }

    /// Pumps messages until the base view has rebuilt `count` times in all (true) or time ran
    /// out. The rebuild runs from a timer, whose message comes late on a loaded machine or
    /// under a sanitizer: a fixed wait missed it there.
    bool WaitForRebuilds(int count)
    {
        return PumpMessagesUntil([&] { return mBase->mRebuilds >= count; }, kRebuildWaitLimitMs);
    }

    static constexpr int kRebuildWaitLimitMs = 20000;

    /// The X server's screen as the user sees it, saved for a person to look at.
    juce::Image Screenshot(const std::string& name)
    {
        PumpMessages(100);
        const std::filesystem::path file = JuceQuenmarLib::Testing::PictureFolder() / name;
        const std::string command = "import -window root -crop " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight) + "+0+0 " + file.string() + " 2>/dev/null";
        if (std::getenv("DISPLAY") == nullptr || std::system(command.c_str()) != 0)
            return {};
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(file.string())));
    }

    FakeBuilder mBuilder;
    std::unique_ptr<juce::Component> mWindow;
    std::unique_ptr<ViewComp> mRoot;
    std::vector<std::unique_ptr<ViewComp>> mOldRoots;
    std::unique_ptr<TestBaseView> mBase;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
