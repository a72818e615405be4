#include "dialogs/AboutPanel.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetIdentityUpkeep.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

// The processor family the build runs on, as the product names it.
constexpr const char* kBuildArchitecture = "x64";

/// The last of the version's four numbers.
std::string BuildNumber()
{
    const std::string version = GetProductVersionText();
    const auto dot = version.find_last_of('.');
    return dot == std::string::npos ? version : version.substr(dot + 1);
}

} // namespace

AboutPanel::AboutPanel(const std::string& name) : ATopLevelComponent(name, kOptions) {}

AboutPanel::~AboutPanel()
{
    if (mContent != nullptr)
        mContent->RemoveListener(this);
    if (mScrollableContent != nullptr)
        mScrollableContent->RemoveListener(this);
}

std::unique_ptr<AboutPanel> AboutPanel::Create(const Node& /*node*/, const std::string& name,
                                               DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<AboutPanel>(name);
}

std::string AboutPanel::BuildTimeText()
{
    return BuildNumber() + "_" + __DATE__ + "-" + __TIME__;
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    FillLabel("_Version", GetProductVersionText());
    FillLabel("_Name", GetProductDisplayName());
    FillLabel("_BuildArch", std::string("(") + kBuildArchitecture + ")");
    FillLabel("_BuildTime", BuildTimeText());
    Listen(mContent, FindChild(kContentName, false));
    Listen(mScrollableContent, FindChild(kScrollableContentName, true));
}

void AboutPanel::FillLabel(const std::string& suffix, const std::string& text)
{
    SmartComponent* label = FindChild(getName().toStdString() + suffix, true);
    if (label != nullptr && label->GetText().empty())
        label->SetText(text);
}

void AboutPanel::Listen(SmartComponent*& slot, SmartComponent* child)
{
    slot = child;
    if (child != nullptr)
        child->AddListener(this);
}

void AboutPanel::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component != nullptr && (component == mContent || component == mScrollableContent))
    {
        Hide();
        return;
    }
    ATopLevelComponent::onSmartComponentClicked(component, event);
}

void AboutPanel::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mContent)
        mContent = nullptr;
    if (component == mScrollableContent)
        mScrollableContent = nullptr;
    ATopLevelComponent::onSmartComponentDeleted(component);
}

} // namespace Quenmar::JuceQuenmarLib
