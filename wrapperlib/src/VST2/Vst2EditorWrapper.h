#pragma once

#include "wrapperlib/src/VST2/AEffEditor.h"
#include "wrapperlib/src/VST2/BaseEditorWrapper.h"

namespace Quenmar::Vst2
{

/// The VST2 editor of the adapter: the editor opcodes on the module's VST3 view.
/// The window the host hands to open is its X11 window id.
class Vst2EditorWrapper : public BaseEditorWrapper, public AEffEditor
{
public:
    /// The VST2 key code of the first ASCII key and its distance to the character code.
    static constexpr int32_t kFirstAsciiKey = 128;
    static constexpr int32_t kAsciiKeyOffset = 80;
    static constexpr int32_t kSpaceKey = 7;

    Vst2EditorWrapper(AudioEffectX* effect, Steinberg::Vst::IEditController* controller);

    bool getRect(ERect** rect) override;
    bool open(void* window) override;
    void close() override;
    bool isOpen() override { return mSystemWindow != nullptr; }
    void idle() override {}
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    bool onWheel(float distance) override { return OnWheel(distance); }
    bool setKnobMode(int32_t mode) override { return SetKnobMode(mode); }

    bool ResizeHost(int32_t width, int32_t height) override;

    /// The character an ASCII-key release carries.
    static Steinberg::char16 KeyUpCharacter(int32_t virtualKey);

private:
    ERect mERect{};
};

} // namespace Quenmar::Vst2
