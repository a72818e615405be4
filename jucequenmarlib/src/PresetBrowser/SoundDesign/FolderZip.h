#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// Compresses a folder and everything below it, at maximum compression, into
/// a zip file whose root holds the folder's content. False (with the reason
/// in `error`, and no partial archive left behind) when it cannot be written.
bool CompressFolderToZip(const std::string& folder, const std::string& zipPath, std::string& error);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
