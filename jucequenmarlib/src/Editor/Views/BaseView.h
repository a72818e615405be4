#pragma once

#include <string>

#include <juce_events/juce_events.h>

#include "DeclarativeUI/SmartComponent.h"
#include "Editor/Views/IViewBuilder.h"
#include "Editor/Views/XmlFileList.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ViewComp;

/// The component the host's editor window holds: it carries the root view,
/// keeps the builder of the shown GUI, draws an error screen when the GUI
/// failed to load, forwards scale changes, tears the OpenGL context down
/// before it goes, and rebuilds the GUI in place on request (developers).
/// Message thread only.
class BaseView : public SmartComponent
{
public:
    static constexpr int kRebuildDelayMs = 200;
    static constexpr const char* kName = "JUCE_BASE_VIEW";
    static constexpr const char* kErrorTitle = "Unexpected error on gui loading";
    static constexpr const char* kUnknownError = "Unkwown error";
    static constexpr std::uint8_t kVeilAlpha = 128;

    /// A one-shot timer that runs a requested rebuild.
    class RebuildHelper : public juce::Timer
    {
    public:
        ~RebuildHelper() override { stopTimer(); }
        void timerCallback() override;
        BaseView* mOwner = nullptr;
    };

    BaseView(IViewBuilder* builder, ViewComp* rootView, bool guiLoaded);
    ~BaseView() override;

    /// Copies the listed files, announces the rebuild, rebuilds 200 ms later.
    void RequestRebuild();
    /// The copy step of a rebuild (developer mode only; see XmlFileList).
    void CopyXmlFiles();
    void PaintOverlays(juce::Graphics& g) override;
    virtual void OnScaleChanged();

    virtual bool GetRendererFlag() const { return true; }
    /// Builds the GUI again; true when it loaded. Derived editor views do it.
    virtual bool Rebuild() { return false; }

    IViewBuilder* GetBuilder() const { return mBuilder; }
    ViewComp* GetRootView() const { return mRootView; }
    /// Shows or removes the error screen.
    void SetGuiLoaded(bool loaded);
    bool IsGuiLoaded() const { return mGuiLoaded; }
    /// The error text shown by the error screen.
    std::string GetErrorText() const;
    /// True until the root view has rendered an OpenGL frame.
    bool IsWaitingForFirstFrame() const;
    const XmlFileList& GetXmlFiles() const { return mXmlFiles; }

protected:
    /// Shows another root view (the previous one loses its OpenGL context
    /// and leaves the child list; its owner deletes it).
    void ReplaceRootView(ViewComp* rootView);

private:
    void PerformRebuild();

    XmlFileList mXmlFiles;
    ViewComp* mRootView;
    IViewBuilder* mBuilder;
    bool mGuiLoaded;
    std::string mRebuildError;
    RebuildHelper mRebuildHelper;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
