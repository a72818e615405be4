#include "wrapperlib/src/VST2/QueryInterface.h"
#include "wrapperlib/src/VST2/BaseEditorWrapper.h"

#include "pluginterfaces/base/funknown.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

BaseEditorWrapper::BaseEditorWrapper(Vst::IEditController* controller) : mController(controller) {}

BaseEditorWrapper::~BaseEditorWrapper()
{
    RemoveView();
    mController = nullptr;
}

bool BaseEditorWrapper::CreateView()
{
    if (!mView && mController)
    {
        mView = owned(mController->createView(Vst::ViewType::kEditor));
        if (mView)
            mView->setFrame(this);
    }
    return mView != nullptr;
}

bool BaseEditorWrapper::GetSize(int32_t& width, int32_t& height)
{
    if (!CreateView())
        return false;
    ViewRect size{};
    if (mView->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0)
        return false;
    mViewRect = size;
    width = size.getWidth();
    height = size.getHeight();
    return true;
}

bool BaseEditorWrapper::Attach(void* window)
{
    if (!CreateView())
        return false;
    return mView->attached(window, kPlatformType) == kResultTrue;
}

void BaseEditorWrapper::RemoveView()
{
    if (!mView)
        return;
    mView->setFrame(nullptr);
    mView->removed();
    mView = nullptr;
}

bool BaseEditorWrapper::OnWheel(float distance)
{
    return mView && mView->onWheel(distance) == kResultTrue;
}

bool BaseEditorWrapper::OnKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    return mView && mView->onKeyDown(key, keyCode, modifiers) == kResultTrue;
}

bool BaseEditorWrapper::OnKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    return mView && mView->onKeyUp(key, keyCode, modifiers) == kResultTrue;
}

bool BaseEditorWrapper::SetKnobMode(int32_t mode)
{
    auto controller2 = QueryAs<Vst::IEditController2>(mController);
    return controller2 && controller2->setKnobMode(mode) == kResultTrue;
}

tresult PLUGIN_API BaseEditorWrapper::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kResultFalse;
    if (!ResizeHost(newSize->getWidth(), newSize->getHeight()))
        return kResultFalse;
    return view->onSize(newSize);
}

} // namespace Quenmar::Vst2
