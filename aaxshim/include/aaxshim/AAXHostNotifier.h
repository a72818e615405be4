#pragma once

#include <atomic>

#include "aaxshim/IAAXHost.h"

namespace Quenmar::AAXShim
{

/// The part of the plug-in's AAX editor view that the shim finds by a
/// run-time type check on the view it was given and stores its host in,
/// after creating the view. Null until then, and outside the shim. The
/// host is not owned; the shim clears it (or destroys the view) before the
/// host goes.
class AAXHostNotifier
{
public:
    AAXHostNotifier() = default;
    virtual ~AAXHostNotifier() = default;
    AAXHostNotifier(const AAXHostNotifier&) = delete;
    AAXHostNotifier& operator=(const AAXHostNotifier&) = delete;

    void SetAAXHost(IAAXHost* host) { mAAXHost.store(host); }
    IAAXHost* GetAAXHost() const { return mAAXHost.load(); }

private:
    /// Set on the shim's thread, read on the GUI's.
    std::atomic<IAAXHost*> mAAXHost{nullptr};
};

} // namespace Quenmar::AAXShim
