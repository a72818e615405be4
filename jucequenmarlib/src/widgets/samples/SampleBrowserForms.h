#pragma once

#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// How the sample browsers differ where they share their steps: the panel
/// needs every child and the user lists, keeps the empty pieces of a list it
/// imports (the last piece decides what is chosen) and guards every signal
/// it fires; the pop-up may do without the user children.
struct SampleBrowserStyle
{
    /// What the browser's log lines begin with.
    const char* mLogPrefix = "SampleBrowser : ";
    bool mUserChildrenRequired = false;
    bool mKeepsEmptyPieces = false;
    bool mGuardsSignals = false;
};

/// The pop-up form of the sample browser ("samplebrowser"): a top-level
/// panel over the editor, closed on Escape and centred when it opens. One
/// bank list per category (Factory, User); its lists match a sample by its
/// name; a slot may carry a flag saying a user sample is loaded. It keeps
/// the keyboard focus after a choice.
class SampleBrowserPopupForm : public ATopLevelComponent
{
public:
    /// A top-level panel over the editor, not one embedded in it.
    static constexpr bool kTopLevel = true;
    /// The user bank list shows the User banks, not the explorer's folders.
    static constexpr bool kExplorer = false;

    static SampleBrowserStyle Style() { return {}; }

    explicit SampleBrowserPopupForm(const std::string& name)
        : ATopLevelComponent(name, kCloseOnEscape | kCenterOnOpening)
    {
    }
};

/// The embedded form of the sample browser ("newsamplebrowser"): a panel of
/// the editor. The Factory and User banks share the factory bank list; the
/// user list shows the explorer's folders; its lists match a sample by its
/// full path, and its sample list may cue a sample before it is chosen.
class SampleBrowserPanelForm : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener
{
public:
    /// Embedded in the editor, not a top-level panel over it.
    static constexpr bool kTopLevel = false;
    /// The user bank list shows the explorer's folders; the Factory and User
    /// banks share the factory list.
    static constexpr bool kExplorer = true;

    static SampleBrowserStyle Style()
    {
        SampleBrowserStyle style;
        style.mLogPrefix = "NewSampleBrowser : ";
        style.mUserChildrenRequired = true;
        style.mKeepsEmptyPieces = true;
        style.mGuardsSignals = true;
        return style;
    }

    explicit SampleBrowserPanelForm(const std::string& name)
        : SmartComponent(name), ISmartComponentListener(name + "_Listener")
    {
    }
};

} // namespace Quenmar::JuceQuenmarLib
