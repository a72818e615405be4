#pragma once

#include "PresetBrowser/Views/IToolbarGuiLink.h"

namespace Quenmar::WrapperLib
{

class JucedUIBuilder;

/// The preset toolbar's link to the builder of the editor's GUI: its window
/// sizes and skins, the rebuild through the editor's base view, the
/// developer marker files and the debug window. Message thread only.
class JucedToolbarLink : public JuceQuenmarLib::IToolbarGuiLink
{
public:
    explicit JucedToolbarLink(JucedUIBuilder& builder) : mBuilder(builder) {}

    std::vector<std::string> GetWindowSizes() const override;
    std::string GetCurrentWindowSize() const override;
    void SetWindowSize(const std::string& name) override;
    std::vector<Skin> GetSkins() const override;
    std::string GetCurrentSkin() const override;
    std::uint32_t GetSlotIndex() const override;
    bool RequestGuiRebuild() override;
    bool IsModeFilePresent(const std::string& key) const override;
    void OpenDebugWindow() override;
    /// The product descriptions of the builder's preset manager.
    JuceQuenmarLib::DescriptionProvider GetDescriptionProvider() const override;

private:
    JucedUIBuilder& mBuilder;
};

} // namespace Quenmar::WrapperLib
