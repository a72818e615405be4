#include "PresetBrowser/Views/PresetBrowserResultList.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxFixedButtonWidth = 4000;
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
PresetBrowserResultList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const ResultListParams params = ResultListParams::FromXML(node, shared, name);
    const int columnsMode =
        ColumnsModeOf(XMLUtils::GetBoolAttribute("display-only-preset-name", &node, style, false, constants),
                      XMLUtils::GetBoolAttribute("display-only-two-columns", &node, style, false, constants));
    std::unique_ptr<PresetsResultListController> controller;
    if (auto* manager = dynamic_cast<PresetManager*>(shared.GetPresetManager()))
        if (PresetBrowserController* browser = manager->GetPresetBrowserController())
            controller = std::make_unique<PresetsResultListController>(browser, &browser->GetModel());
    auto list = std::make_unique<PresetBrowserResultList>(name, std::move(controller), params, columnsMode);
    list->SetShared(&shared);
    list->SetPlaylistsEnabled(shared.IsUsingPlaylists());
    list->SetFixedButtonWidth(
        std::max(0, XMLUtils::GetIntAttributeWithMax("fixed-button-w", &node, style, kDefaultFixedButtonWidth,
                                                     constants, kMaxFixedButtonWidth)));
    return list;
}

void PresetBrowserResultList::FocusList()
{
    setVisible(true);
    grabKeyboardFocus();
}

} // namespace Quenmar::JuceQuenmarLib
