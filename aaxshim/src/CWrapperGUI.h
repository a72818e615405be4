#pragma once

#include "aax/AAX_Effect.h"

namespace Quenmar::AAXShim
{

class AAXShim_Parameters;

/// The AAX GUI of one instance: it has no view of its own and hands the AAX
/// view container to the instance's in-process host, which opens the hosted
/// plug-in's editor in it.
///
/// The AAX host may destroy the GUI and the instance's data model in either
/// order: the data model tells its GUI when it goes, so that a GUI outliving
/// it never reaches it again, and a GUI going first closes its editor.
///
/// Threads: the AAX host's GUI (main) thread.
class CWrapperGUI : public AAX_IEffectGUI
{
public:
    /// The factory the description registers.
    static AAX_IEffectGUI* Create();

    CWrapperGUI();
    ~CWrapperGUI() override;

    AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
    AAX_Result Uninitialize() override;
    /// A container opens the editor in it; null closes the editor.
    AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result TimerWakeup() override;

    /// The instance's data model is going: the GUI lets go of it and its host.
    void ForgetParameters();

private:
    void Attach(AAXShim_Parameters* parameters);
    void CreateViewContents();
    void CreateViewContainer();
    void DeleteViewContainer();

    AAXShim_Parameters* mParameters = nullptr;
    AAX_IViewContainer* mContainer = nullptr;
};

} // namespace Quenmar::AAXShim
