// The editor's GUI reload as the developer asks it (the reload key, the
// toolbar menu, the debug window): the shown view builds the GUI again, and
// the keyboard's screens, described in the same resource folders, follow.
#include "wrapperlib/src/GUI/ControllerEditor.h"

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Quenmar::WrapperLib
{

bool ControllerEditor::ReloadGUI()
{
    if (mPlugView == nullptr)
        return false;
    bool loaded = false;
    RunOnMessageThread([this, &loaded] { loaded = mPlugView != nullptr && mPlugView->RebuildGui(); });
    return loaded;
}

void ControllerEditor::RebuildHardwareScreens()
{
    // An empty name with force rebuilds the tree of the controller it was built for.
    OutputHWManager* hardware = mOwner.GetOutputHWManager();
    if (hardware != nullptr && hardware->BuildSysexBrowser("", true))
        hardware->RefreshHardware(true);
}

} // namespace Quenmar::WrapperLib
