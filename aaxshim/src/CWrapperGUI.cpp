#include "CWrapperGUI.h"

#include "AAXShim_Log.h"
#include "AAXShim_Parameters.h"

namespace Quenmar::AAXShim
{

AAX_IEffectGUI* CWrapperGUI::Create()
{
    Log().Log("gui", LogLevel::Debug, "create gui aax callback");
    return new CWrapperGUI();
}

CWrapperGUI::CWrapperGUI()
{
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::CTOR");
}

CWrapperGUI::~CWrapperGUI()
{
    // An editor still open is closed while its instance lives; a GUI that
    // outlived its instance has nothing left to close.
    DeleteViewContainer();
    Attach(nullptr);
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::DTOR");
}

AAX_Result CWrapperGUI::Initialize(AAX_IEffectParameters* effectParameters)
{
    Attach(dynamic_cast<AAXShim_Parameters*>(effectParameters));
    CreateViewContents();
    return mParameters != nullptr ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result CWrapperGUI::Uninitialize()
{
    DeleteViewContainer();
    Attach(nullptr);
    return AAX_SUCCESS;
}

void CWrapperGUI::Attach(AAXShim_Parameters* parameters)
{
    if (mParameters != nullptr)
    {
        mParameters->ForgetGUI(this);
    }
    mParameters = parameters;
    if (mParameters != nullptr)
    {
        mParameters->SetGUI(this);
    }
}

void CWrapperGUI::ForgetParameters()
{
    // The instance closes the hosted editor itself as it stops its host.
    mParameters = nullptr;
    mContainer = nullptr;
}

void CWrapperGUI::CreateViewContents()
{
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::CreateViewContents");
}

AAX_Result CWrapperGUI::SetViewContainer(AAX_IViewContainer* container)
{
    DeleteViewContainer();
    mContainer = container;
    if (container != nullptr)
    {
        CreateViewContainer();
    }
    return AAX_SUCCESS;
}

void CWrapperGUI::CreateViewContainer()
{
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::CreateViewContainer");
    if (IFakeHost* host = mParameters != nullptr ? mParameters->GetFakeHost() : nullptr)
    {
        host->CreateGUI(mContainer);
    }
}

void CWrapperGUI::DeleteViewContainer()
{
    if (mContainer == nullptr)
    {
        return;
    }
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::DeleteViewContainer");
    if (IFakeHost* host = mParameters != nullptr ? mParameters->GetFakeHost() : nullptr)
    {
        host->DestroyGUI();
    }
    mContainer = nullptr;
}

AAX_Result CWrapperGUI::GetViewSize(AAX_Point* size) const
{
    Log().Log("gui", LogLevel::Debug, "CWrapperGUI::GetViewSize");
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (IFakeHost* host = mParameters != nullptr ? mParameters->GetFakeHost() : nullptr)
    {
        host->GetViewSize(size->horz, size->vert);
    }
    return AAX_SUCCESS;
}

AAX_Result CWrapperGUI::TimerWakeup()
{
    if (IFakeHost* host = mParameters != nullptr ? mParameters->GetFakeHost() : nullptr)
    {
        return host->TimerWakeup();
    }
    return AAX_SUCCESS;
}

} // namespace Quenmar::AAXShim
