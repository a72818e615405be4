#include "wrapperlib/src/VST2/Vst2EditorWrapper.h"

#include "wrapperlib/src/VST2/AudioEffectX.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

Vst2EditorWrapper::Vst2EditorWrapper(AudioEffectX* effect, Vst::IEditController* controller)
    : BaseEditorWrapper(controller), AEffEditor(effect)
{
}

bool Vst2EditorWrapper::getRect(ERect** rect)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!GetSize(width, height))
    {
        *rect = nullptr;
        return false;
    }
    mERect.top = static_cast<short>(mViewRect.top);
    mERect.left = static_cast<short>(mViewRect.left);
    mERect.bottom = static_cast<short>(mViewRect.bottom);
    mERect.right = static_cast<short>(mViewRect.right);
    *rect = &mERect;
    return true;
}

bool Vst2EditorWrapper::open(void* window)
{
    mSystemWindow = window;
    return Attach(window);
}

void Vst2EditorWrapper::close()
{
    RemoveView();
    mSystemWindow = nullptr;
}

bool Vst2EditorWrapper::onKeyDown(VstKeyCode& key)
{
    return OnKeyDown(static_cast<char16>(key.character), key.virt, key.modifier);
}

char16 Vst2EditorWrapper::KeyUpCharacter(int32_t virtualKey)
{
    if (virtualKey >= kFirstAsciiKey)
        return static_cast<char16>(virtualKey - kAsciiKeyOffset);
    if (virtualKey == kSpaceKey)
        return u' ';
    return 0;
}

bool Vst2EditorWrapper::onKeyUp(VstKeyCode& key)
{
    return OnKeyUp(KeyUpCharacter(key.virt), key.virt, key.modifier);
}

bool Vst2EditorWrapper::ResizeHost(int32_t width, int32_t height)
{
    return mEffect && mEffect->sizeWindow(width, height);
}

} // namespace Quenmar::Vst2
