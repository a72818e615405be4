#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PresetBrowser/PresetBrowserModel.h"

namespace Quenmar::JuceQuenmarLib
{

/// What the preset toolbar's main menu needs of the GUI builder that made it:
/// the window sizes and skins it offers, the rebuild of the GUI, the
/// developer marker files and the debug window. The builder lives above the
/// toolbar's folder, so the editor hands the toolbar this link once the GUI
/// is built; a toolbar without one offers none of these items.
class IToolbarGuiLink
{
public:
    struct Skin
    {
        std::string mName;
        std::string mDisplayName;
    };

    virtual ~IToolbarGuiLink() = default;

    /// The window sizes by name, in the builder's order, and the one shown.
    virtual std::vector<std::string> GetWindowSizes() const = 0;
    virtual std::string GetCurrentWindowSize() const = 0;
    /// Switches the GUI to the named size (a name it does not know is its concern).
    virtual void SetWindowSize(const std::string& name) = 0;

    /// The skins in the builder's order and the current one (its "__SKIN__").
    virtual std::vector<Skin> GetSkins() const = 0;
    virtual std::string GetCurrentSkin() const = 0;
    /// The processor slot the GUI is built for (where its skin is stored).
    virtual std::uint32_t GetSlotIndex() const = 0;
    /// Copies the GUI files back, announces the rebuild and rebuilds the GUI
    /// after the rebuild delay; false when there is no root view to rebuild.
    virtual bool RequestGuiRebuild() = 0;

    /// Whether the developer marker file of the key ("debug", "nks2", ...) is there.
    virtual bool IsModeFilePresent(const std::string& key) const = 0;
    /// Opens the developer debug window; nothing when it is open already.
    virtual void OpenDebugWindow() = 0;

    /// The descriptions that hold the product's web links; none by default.
    virtual DescriptionProvider GetDescriptionProvider() const { return {}; }
};

} // namespace Quenmar::JuceQuenmarLib
