#include "Editor/Views/BaseView.h"

#include <exception>

#include "Editor/Views/ViewComp.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr const char* kGuiCategory = "gui";
constexpr int kDetailIndentSixteenths = 1;
constexpr int kSixteenths = 16;
} // namespace

BaseView::BaseView(IViewBuilder* builder, ViewComp* rootView, bool guiLoaded)
    : SmartComponent(kName), mRootView(rootView), mBuilder(builder), mGuiLoaded(guiLoaded)
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "CTOR BaseView");
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(this);
    mXmlFiles.Read();
}

BaseView::~BaseView()
{
    if (mRootView != nullptr)
        mRootView->DestroyOpenGLContext();
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
    if (mRootView != nullptr)
    {
        removeChildComponent(mRootView);
        mRootView->SetBaseView(nullptr);
    }
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(nullptr);
}

void BaseView::CopyXmlFiles()
{
    mXmlFiles.CopyAll();
}

void BaseView::RequestRebuild()
{
    CopyXmlFiles();
    if (mRootView != nullptr)
        mRootView->EmitGuiWillRebuild();
    mRebuildHelper.mOwner = this;
    mRebuildHelper.startTimer(kRebuildDelayMs);
}

void BaseView::RebuildHelper::timerCallback()
{
    stopTimer();
    if (mOwner != nullptr)
        mOwner->PerformRebuild();
}

void BaseView::PerformRebuild()
{
    // A rebuild runs from a timer: nothing may escape into the message loop.
    // A build that fails or throws leaves the error screen up.
    bool loaded = false;
    mRebuildError.clear();
    try
    {
        loaded = Rebuild();
    }
    catch (const std::exception& error)
    {
        mRebuildError = error.what();
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "GUI rebuild failed: ", mRebuildError);
    }
    catch (...)
    {
        mRebuildError = "unknown exception";
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "GUI rebuild failed: ", mRebuildError);
    }
    if (!loaded && mRebuildError.empty())
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "GUI rebuild failed: ", GetErrorText());
    SetGuiLoaded(loaded);
}

void BaseView::SetGuiLoaded(bool loaded)
{
    mGuiLoaded = loaded;
    repaint();
    // The root view's texture holds the base view's painting.
    if (mRootView != nullptr)
        mRootView->repaint();
}

void BaseView::ReplaceRootView(ViewComp* rootView)
{
    if (mRootView == rootView)
        return;
    if (mRootView != nullptr)
    {
        mRootView->DestroyOpenGLContext();
        removeChildComponent(mRootView);
        mRootView->SetBaseView(nullptr);
    }
    mRootView = rootView;
    if (mRootView != nullptr)
        mRootView->SetBaseView(this);
}

std::string BaseView::GetErrorText() const
{
    if (mBuilder != nullptr && !mBuilder->GetLastErrorText().empty())
        return mBuilder->GetLastErrorText();
    if (!mRebuildError.empty())
        return mRebuildError;
    return mBuilder == nullptr ? kUnknownError : std::string();
}

bool BaseView::IsWaitingForFirstFrame() const
{
    return mRootView == nullptr || !mRootView->IsFrameRendered();
}

void BaseView::OnScaleChanged()
{
    for (juce::Component* child : getChildren())
        if (auto* root = dynamic_cast<ViewComp*>(child); root != nullptr)
            root->OnScaleChanged();
    if (mBuilder == nullptr)
        return;
    mBuilder->ChooseImageResolution();
    if (mRootView != nullptr)
        mRootView->OnScaleChanged();
    repaint();
}

void BaseView::PaintOverlays(juce::Graphics& g)
{
    if (mGuiLoaded)
        return;
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(juce::Colours::black.withAlpha(kVeilAlpha));
    g.fillRect(getLocalBounds());
    const juce::Rectangle<int> box(w / 4, h / 4, w / 2, h / 2);
    g.setColour(juce::Colours::black);
    g.fillRect(box);
    g.setColour(juce::Colours::white);
    g.drawRect(box.toFloat(), 1.0f);
    g.drawText(kErrorTitle, juce::Rectangle<int>(w / 4, h / 4, w / 2, h / 8), juce::Justification::centred,
               false);
    const std::string detail = GetErrorText();
    const int x = w / 4 + w / kSixteenths * kDetailIndentSixteenths;
    if (detail.empty() || x >= g.getClipBounds().getRight())
        return;
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(g.getCurrentFont(), detail, static_cast<float>(x),
                            static_cast<float>(h / 4 + h / 8),
                            static_cast<float>(w / 2 - (2 * w) / kSixteenths), juce::Justification::left);
    glyphs.draw(g);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
