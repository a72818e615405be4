#include "PresetBrowser/ToolbarBrowser/MCBToolbarPresetBrowser.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSubtypeTypesAttribute = "show-subtypes-for-types";
constexpr char kListSeparator = ';';

std::vector<std::string> SplitList(const std::string& text)
{
    return stlutils::Split(text, kListSeparator);
}

} // namespace

MCBToolbarPresetBrowser::MCBToolbarPresetBrowser(const std::string& name, Settings settings,
                                                 const ParamListArgs& args, IPresetManager& presetManager,
                                                 std::vector<std::string> subtypeTypes)
    : IMCBBrowser(name, std::move(settings), args), mSource(presetManager)
{
    auto model = std::make_unique<MultiColumnBrowser::MCBToolbarBrowserModel>(
        GetSettings().mOptions, static_cast<Model::Output&>(*this), mSource, std::move(subtypeTypes));
    // The browser that found the current preset asks to become the shown one.
    model->mOnActivated = [this]
    {
        if (GetListener() != nullptr)
            GetListener()->OnBrowserActivated(*this);
    };
    model->SetTreeRules(GetSettings().mRules);
    SetModel(std::move(model));
}

std::unique_ptr<MCBToolbarPresetBrowser>
MCBToolbarPresetBrowser::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    if (manager == nullptr)
        QUENMAR_THROW("MCBToolbarPresetBrowser " + name + " needs the preset manager");
    ParamListArgs args = BindParams(node, name, shared, {});
    Settings settings = ReadSettings(node, shared);
    const std::string subtypeTypes =
        shared.ResolveConstants(XMLUtils::GetStringAttribute(kSubtypeTypesAttribute, &node, nullptr, ""));
    auto browser = std::make_unique<MCBToolbarPresetBrowser>(name, std::move(settings), args, *manager,
                                                             SplitList(subtypeTypes));
    browser->SetShared(&shared);
    return browser;
}

} // namespace Quenmar::JuceQuenmarLib
