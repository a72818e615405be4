#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>

namespace Quenmar::Vst2
{

/// Holds the module's editor view for a wrapper: makes it on demand through
/// the controller's createView, is its IPlugFrame, and removes it again.
/// On Linux the view is embedded into the host's X11 window.
class BaseEditorWrapper : public Steinberg::IPlugFrame, public Steinberg::FObject
{
public:
    /// The platform type of the host window handed to attached.
    static constexpr const char* kPlatformType = "X11EmbedWindowID";

    explicit BaseEditorWrapper(Steinberg::Vst::IEditController* controller);
    ~BaseEditorWrapper() override;

    /// Makes the view when there is none; false when the controller makes none.
    bool CreateView();
    bool HasView() const { return mView != nullptr; }
    /// The view's size, stored; false without a view or with a size of 0.
    bool GetSize(int32_t& width, int32_t& height);
    bool Attach(void* window);
    void RemoveView();
    bool OnWheel(float distance);
    bool OnKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers);
    bool OnKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers);
    bool SetKnobMode(int32_t mode);

    /// Asks the host to give its window the new size; true when it agreed.
    virtual bool ResizeHost(int32_t width, int32_t height) = 0;

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    OBJ_METHODS(BaseEditorWrapper, Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugFrame)
    END_DEFINE_INTERFACES(Steinberg::FObject)

protected:
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    Steinberg::ViewRect mViewRect{};
};

} // namespace Quenmar::Vst2
