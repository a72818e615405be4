#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// A plain "Save" as the toolbar asks it.
struct SaveRequest
{
    int mPartIndex = 0;
    bool mMustSaveAs = false;
};

} // namespace Quenmar::JuceQuenmarLib
