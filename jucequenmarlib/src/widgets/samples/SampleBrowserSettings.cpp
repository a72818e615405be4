#include "widgets/samples/SampleBrowserSettings.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Samples/ISamplesManager.h"
#include "error/CException.h"
#include "widgets/samples/SampleBrowserFolders.h"

namespace Quenmar::JuceQuenmarLib
{

namespace Folders = SampleBrowserFolders;

SampleBrowserSettings SampleBrowserSettings::Read(const rapidxml::xml_node<>& node,
                                                  DeclarativeUI::SShared& shared)
{
    SampleBrowserSettings settings;
    if (const ISamplesManager* samples = shared.RequireSamplesManager(); samples != nullptr)
        settings.mRootFolder = samples->GetSamplesFolder();
    settings.mDefaultBank = shared.GetRequiredAttributeValue("default-bank", &node, "");
    settings.mDefaultSample = shared.GetRequiredAttributeValue("default-sample", &node, "");
    settings.mDefaultUserBank = shared.GetRequiredAttributeValue("default-user-bank", &node, "");
    if (node.first_attribute("bank-subfolder") != nullptr)
        settings.mBankSubfolder = shared.GetRequiredAttributeValue("bank-subfolder", &node, "");
    if (const IPresetManager* presets = shared.GetPresetManager(); presets != nullptr)
        settings.mSoundDesignMode = presets->IsSoundDesignMode();
    return settings;
}

void SampleBrowserSettings::Check(const char* owner) const
{
    if (mRootFolder.empty())
        QUENMAR_THROW(std::string(owner) + " : sample root folder not defined.");
    if (!Folders::IsPlainRelative(mBankSubfolder))
        QUENMAR_THROW(std::string(owner) + " : bank-subfolder must name a folder inside the sample folder.");
}

std::filesystem::path SampleBrowserSettings::RootPath() const
{
    return Folders::FromUtf8(mRootFolder);
}

std::string SampleBrowserSettings::Suffix() const
{
    return Folders::CategorySuffix(mBankSubfolder);
}

std::string SampleBrowserSettings::FactoryCategory() const
{
    return kFactory + Suffix();
}

std::string SampleBrowserSettings::UserCategory() const
{
    return kUser + Suffix();
}

} // namespace Quenmar::JuceQuenmarLib
