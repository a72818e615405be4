#pragma once

// The store's page about the current pack ("pack-info-viewer"): its name,
// tagline, picture, the products it belongs to, its price or "Free", its
// number of sounds, its description, one action button whose label follows
// the pack's state (a busy marker replaces it while a request runs) and the
// download's progress bar. The page decides nothing: its button goes to the
// store controller, which tells the page what changed. Every child is
// optional and found by name below the page. Message thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "SoundStore/StoreDisplay.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;
class IPresetManager;
class IStatusBar;
class SoundStoreController;

namespace DeclarativeUI
{
class SShared;
}

class PackInfoViewer : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public IPackPage
{
public:
    /// The names of the page's children.
    static constexpr const char* kNameLabel = "Pack Info Name";
    static constexpr const char* kBaselineLabel = "Pack Info Baseline";
    static constexpr const char* kDescriptionLabel = "Pack Info Description";
    static constexpr const char* kShortDescriptionLabel = "Pack Info Description Short";
    static constexpr const char* kPriceLabel = "Pack Info Price";
    static constexpr const char* kCountLabel = "Pack Info Count";
    static constexpr const char* kIcon = "Pack Info Icon";
    static constexpr const char* kInstrumentsLabel = "Pack Info Instruments";
    static constexpr const char* kActionButton = "Pack Action Button";
    static constexpr const char* kStatusBar = "Pack Status Bar";
    static constexpr const char* kBusyMarker = "Pack Action Busy";
    static constexpr const char* kIconImage = "bg-image";
    static constexpr const char* kProductIcons = "Pack Info Inst Icons";
    /// The constants of the GUI description the page's creator reads.
    static constexpr const char* kFontKey = "STORE_FONT";
    static constexpr const char* kBoldFontKey = "STORE_BOLD_FONT";
    static constexpr const char* kTextColourKey = "STORE_TEXT_COLOR";
    static constexpr const char* kBrightTextColourKey = "STORE_BRIGHT_TEXT_COLOR";

    /// Font file by key, colour by key.
    using TextStyles = std::map<std::string, std::string>;
    using ColourStyles = std::map<std::string, juce::Colour>;

    /// The page registers itself with the controller and leaves it when it goes.
    PackInfoViewer(const std::string& name, SoundStoreController& controller, TextStyles texts = {},
                   ColourStyles colours = {});
    ~PackInfoViewer() override;

    /// Reads the four style constants (a missing one throws the builder's
    /// CException) and needs the preset manager's browser controller to be
    /// the store's: throws CException "Can't use PackInfoViewer if there's no
    /// SoundStoreController !" otherwise.
    static std::unique_ptr<PackInfoViewer> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // ---- IPackPage ------------------------------------------------------------------------------
    void SetPack(const PurchasablePack& pack) override;
    void ShowPackStep(int step) override;
    void ApplyButtonState(PackState state) override;
    void ShowProgress(float progress) override;

    /// The price text for the step: empty once installed, owned or being
    /// bought; "Free" for a free pack; else the price.
    std::string PriceText(int step) const;
    /// The count text: "• " before it when a price is shown, then "N Sound(s)".
    std::string CountText(bool afterPrice) const;
    double GetProgress() const { return mProgress; }
    /// The icon files of the shown pack's products, in order: the icons
    /// folder, "/", the product code and ".png"; the preset manager's special
    /// products have none.
    static std::vector<std::string> ProductIconPaths(const PurchasablePack& pack,
                                                     const IPresetManager* manager);
    const TextStyles& GetTextStyles() const { return mTextStyles; }
    const ColourStyles& GetColourStyles() const { return mColourStyles; }

    // ---- SmartComponent -------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void Show() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

private:
    template <class Kind> Kind* Child(const char* name) { return dynamic_cast<Kind*>(FindChild(name, true)); }
    void SetChildText(const char* name, const std::string& text);
    void UpdatePriceAndCount(int step);
    /// The icon files become the items of the product icons' filter list.
    void ShowProductIcons(const PurchasablePack& pack);

    SoundStoreController& mController;
    TextStyles mTextStyles;
    ColourStyles mColourStyles;
    PurchasablePack mPack;
    Button* mActionButton = nullptr;
    IStatusBar* mStatusBar = nullptr;
    /// What the status bar reads while it runs.
    double mProgress = 0.0;
};

} // namespace Quenmar::JuceQuenmarLib
