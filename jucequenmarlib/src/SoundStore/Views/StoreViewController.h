#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{
class SoundStoreController;

namespace DeclarativeUI
{
class SShared;
}

/// The store controller a store view is built on: the preset manager's browser
/// controller, which must be the store's. Throws CException "Can't use <view>
/// if there's no SoundStoreController !" otherwise.
SoundStoreController& RequireStoreController(DeclarativeUI::SShared& shared, const std::string& view);

} // namespace Quenmar::JuceQuenmarLib
