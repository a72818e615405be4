#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DeclarativeCore/BuilderConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The GUI's skins: XML files in "gui_xml/skins/" of the resources. A skin
/// file's root may hold a "skin" element with a "display-name" and
/// "subskin" children naming other files that belong to it.
class SkinLoader
{
public:
    static constexpr const char* kSkinFolder = kSkinsFolder.data();
    static constexpr const char* kSkinConstant = "__SKIN__";
    static constexpr const char* kDefaultSkinName = "default";

    struct Skin
    {
        std::string mName;
        std::string mDisplayName;
        std::string mSubskinFile;
    };

    struct Result
    {
        std::vector<Skin> mSkins;
        std::string mCurrent;
        /// Whether "__SKIN__" is defined by the skins (false without a skins
        /// folder or without a setting).
        bool mDefinesConstant = false;
    };

    /// Lists the skins of this syntax version (sorted by name, subskins left
    /// out) and picks the current one from the stored setting. A setting
    /// that names no skin is logged and the default skin is used: the skin
    /// named "default", else the first one. A skin file in the user's folders
    /// that does not read, parse or hold together is logged (naming the file)
    /// and left out; for a file installed with the plug-in that throws
    /// CException, as does a skin file that cannot be found again.
    static Result LoadSkins(int syntaxVersion, const std::optional<std::string>& setting, int slotIndex);
    /// The default skin of a sorted list; empty without skins.
    static std::string DefaultSkin(const std::vector<Skin>& skins);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
