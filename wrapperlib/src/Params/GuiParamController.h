#pragma once

#include "wrapperlib/src/Params/IParamListener.h"

namespace Quenmar::WrapperLib
{

class IParamManager;

/// Base of the GUI-side listeners: watches one parameter, owns an origin code
/// of its own and ignores the notifications it caused. Message thread only.
class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager& manager, ParamId id, void* opaque);
    ~GuiParamController() override;

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    virtual void OnParamChanged(const ParamValue& value) = 0;
    virtual void OnParamChangedKind6(const ParamValue&) {}
    /// A change sent by a macro's mapping; by default like any other change.
    virtual void OnMacroParamChanged(const ParamValue& value) { OnParamChanged(value); }

    ParamId GetWatchedId() const { return mId; }
    int GetOrigin() const { return mOrigin; }
    void* GetOpaque() const { return mOpaque; }

protected:
    IParamManager& mManager;
    ParamId mId;
    int mOrigin;
    void* mOpaque;
};

} // namespace Quenmar::WrapperLib
