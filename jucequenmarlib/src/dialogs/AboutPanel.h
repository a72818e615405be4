#pragma once

#include <memory>
#include <string>

#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The "About" box ("aboutpanel"): a panel over the editor whose labels
/// "<name>_Version", "<name>_Name", "<name>_BuildArch" and "<name>_BuildTime"
/// get the product's texts unless the description already gives them one.
/// A click on its content ("AboutPanel_Content", or anywhere in
/// "AboutPanel_ScrollableContent") closes it, as do a click outside and
/// Escape. Message thread only.
class AboutPanel : public ATopLevelComponent
{
public:
    static constexpr std::uint8_t kOptions =
        kCloseOnClick | kCloseOnEscape | kDarkeningParent | kCenterOnOpening;
    static constexpr const char* kContentName = "AboutPanel_Content";
    static constexpr const char* kScrollableContentName = "AboutPanel_ScrollableContent";

    explicit AboutPanel(const std::string& name);
    ~AboutPanel() override;

    /// The creator of "aboutpanel": the panel reads no attributes of its own.
    static std::unique_ptr<AboutPanel> Create(const Node& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// "<build number>_<date>-<time>", the date and time as the compiler wrote them.
    static std::string BuildTimeText();

private:
    void FillLabel(const std::string& suffix, const std::string& text);
    void Listen(DeclarativeUI::SmartComponent*& slot, DeclarativeUI::SmartComponent* child);

    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
