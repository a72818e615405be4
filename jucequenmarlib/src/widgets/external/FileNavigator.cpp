#include "widgets/external/FileNavigator.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "log/CLog.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr const char* kProgramDataConstant = "__PROGRAM_DATA__";
constexpr const char* kAnyFile = "*";

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

FileNavigator::FileNavigator(const std::string& name, std::string wildcard,
                             DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), ISmartComponentListener(name + "_Listener"),
      mParamId(paramId), mWildcard(std::move(wildcard)),
      mChooser([this](const Request& request, std::function<void(const Results&)> done)
               { ShowNativeDialog(request, std::move(done)); })
{
    RegisterSignal("FileChanged", &mFileChanged);
    RegisterSignal("MultiFileChanged", &mMultiFileChanged);
    RegisterSignal("FolderChanged", &mFolderChanged);
    RegisterSignal("FileChangedVoid", &mFileChangedVoid);
    RegisterSlot<>("OpenFileBrowser", std::function<void()>([this] { OpenFileBrowser(true); }));
    RegisterSlot<>("OpenMultiFileBrowser", std::function<void()>([this] { OpenMultiFileBrowser(true); }));
    RegisterSlot<>("OpenFolderBrowser", std::function<void()>([this] { OpenFolderBrowser(true); }));
    RegisterSlot<int>("UseDefaultPath",
                      std::function<void(int)>([this](int value) { SetUseDefaultPath(value > 0); }));
}

FileNavigator::~FileNavigator()
{
    mLifetime.reset();
    UnregisterSignal("FileChanged", &mFileChanged);
    UnregisterSignal("MultiFileChanged", &mMultiFileChanged);
    UnregisterSignal("FolderChanged", &mFolderChanged);
    UnregisterSignal("FileChangedVoid", &mFileChangedVoid);
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
}

std::unique_ptr<SmartComponent> FileNavigator::Create(const rapidxml::xml_node<>& node,
                                                      const std::string& name, DeclarativeUI::SShared& shared)
{
    int paramId = -1;
    if (node.first_attribute("param") != nullptr)
        paramId = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param").id;
    const auto* wildcard = node.first_attribute("wildcard");
    auto navigator = std::make_unique<FileNavigator>(name, wildcard != nullptr ? wildcard->value() : kAnyFile,
                                                     shared.GetParamControllerGenerator(), paramId);
    const std::string& programData = Resources::GetInstance().GetProgramDataPath();
    if (!programData.empty())
        shared.SetStringConstant(kProgramDataConstant, programData);
    for (const auto* path = node.first_attribute("default-path"); path != nullptr;
         path = path->next_attribute("default-path"))
    {
        const juce::File candidate(
            juce::String::fromUTF8(XMLUtils::ResolveConstants(shared, path->value()).c_str()));
        if (candidate.exists())
        {
            navigator->SetDefaultPath(candidate);
            break;
        }
    }
    const auto text = [&](const char* attribute, const std::string& current)
    {
        const auto* found = node.first_attribute(attribute);
        return found != nullptr ? XMLUtils::ResolveConstants(shared, found->value()) : current;
    };
    navigator->SetTitles(text("file-navigator-title", navigator->mFileTitle),
                         text("multifile-navigator-title", navigator->mMultiFileTitle),
                         text("folder-navigator-title", navigator->mFolderTitle));
    navigator->SetSelectorName(text("selector-name", navigator->mSelectorName));
    return navigator;
}

void FileNavigator::SetTitles(std::string file, std::string multiFile, std::string folder)
{
    mFileTitle = std::move(file);
    mMultiFileTitle = std::move(multiFile);
    mFolderTitle = std::move(folder);
}

void FileNavigator::UpdateAfterChildrenLoading()
{
    if (mSelectorName.empty())
        return;
    mSelector = FindChild(mSelectorName, false);
    if (mSelector != nullptr)
        mSelector->AddListener(this);
}

void FileNavigator::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component != nullptr && component == mSelector)
        OpenFileBrowser(true);
}

void FileNavigator::UpdateViewFromModel(int paramId)
{
    if (paramId == -1 || !HasControllers())
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    if (!controller.IsData())
        return;
    const std::string text = controller.GetDataValueAsString();
    if (!text.empty())
        mLastPath = juce::File(juce::String::fromUTF8(text.c_str()));
}

std::string FileNavigator::GetFilter() const
{
    const bool blank = std::all_of(mWildcard.begin(), mWildcard.end(), IsBlank);
    return blank ? kAnyFile : mWildcard;
}

std::string FileNavigator::PathText(const juce::File& file)
{
    std::string text = file.getFullPathName().toStdString();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

void FileNavigator::OpenFileBrowser(bool notify)
{
    Open(Kind::File, mFileTitle, notify);
}

void FileNavigator::OpenMultiFileBrowser(bool notify)
{
    Open(Kind::MultipleFiles, mMultiFileTitle, notify);
}

void FileNavigator::OpenFolderBrowser(bool notify)
{
    Open(Kind::Folder, mFolderTitle, notify);
}

void FileNavigator::Open(Kind kind, const std::string& title, bool notify)
{
    const Request request{kind, title, GetStartLocation(), GetFilter()};
    std::weak_ptr<char> alive = mLifetime;
    mChooser(request,
             [this, alive, kind, notify](const Results& results)
             {
                 if (alive.expired())
                     return;
                 if (kind == Kind::File)
                     AcceptFile(results, notify);
                 else if (kind == Kind::MultipleFiles)
                     AcceptFiles(results, notify);
                 else
                     AcceptFolder(results, notify);
             });
}

void FileNavigator::ShowNativeDialog(const Request& request, std::function<void(const Results&)> done)
{
    int flags = juce::FileBrowserComponent::openMode;
    if (request.kind == Kind::Folder)
        flags |= juce::FileBrowserComponent::canSelectDirectories;
    else
        flags |= juce::FileBrowserComponent::canSelectFiles;
    if (request.kind == Kind::MultipleFiles)
        flags |= juce::FileBrowserComponent::canSelectMultipleItems;
    mDialog =
        std::make_unique<juce::FileChooser>(juce::String::fromUTF8(request.title.c_str()), request.start,
                                            juce::String::fromUTF8(request.filter.c_str()), true);
    mDialog->launchAsync(flags, [done = std::move(done)](const juce::FileChooser& chooser)
                         { done(chooser.getResults()); });
}

bool FileNavigator::FitsTheBlock(const std::string& path) const
{
    if (path.size() <= kMaxPathBytes)
        return true;
    CLog::GetInstance().Log("gui", LogLevel::Error, "FileNavigator ", GetTitle(), ": path of ", path.size(),
                            " bytes refused (at most ", kMaxPathBytes, "): ", path);
    return false;
}

bool FileNavigator::WritePath(const std::string& path)
{
    if (mParamId == -1 || !HasControllers())
        return true;
    std::vector<std::uint8_t> block(kPathBlockSize, 0);
    std::memcpy(block.data(), path.data(), std::min(path.size(), kMaxPathBytes));
    SetParamDataValue(mParamId, block, true);
    return true;
}

void FileNavigator::EmitChanged(boost::signals2::signal<void(const std::string&)>& signal,
                                const std::string& text)
{
    signal(text);
    mFileChangedVoid();
}

bool FileNavigator::AcceptFile(const Results& results, bool notify)
{
    return AcceptOne(results, notify, Chosen::File, mFileChanged);
}

bool FileNavigator::AcceptOne(const Results& results, bool notify, Chosen chosen,
                              boost::signals2::signal<void(const std::string&)>& signal)
{
    if (results.isEmpty())
        return false;
    const juce::File& result = results.getReference(0);
    if (result.getFullPathName().isEmpty())
    {
        mCurrentPath.clear();
        return false;
    }
    const std::string path = PathText(result);
    // Validated before the parameter is written: a refused choice leaves the preset as it was.
    const bool rightKind = chosen == Chosen::Folder ? result.isDirectory() : result.existsAsFile();
    if (!rightKind || !FitsTheBlock(path))
        return false;
    WritePath(path);
    mCurrentPath = path;
    if (notify)
        EmitChanged(signal, path);
    return true;
}

bool FileNavigator::AcceptFiles(const Results& results, bool notify)
{
    if (results.isEmpty())
        return false;
    // Only the first path goes into the parameter's block; the others reach
    // the receivers of the signal only and may be of any length.
    const std::string first = PathText(results.getReference(0));
    std::string joined;
    for (const juce::File& file : results)
    {
        if (file.isDirectory())
            return false;
        joined += PathText(file) + ";";
    }
    if (!FitsTheBlock(first))
        return false;
    WritePath(first);
    if (notify)
        EmitChanged(mMultiFileChanged, joined);
    return true;
}

bool FileNavigator::AcceptFolder(const Results& results, bool notify)
{
    return AcceptOne(results, notify, Chosen::Folder, mFolderChanged);
}

} // namespace Quenmar::JuceQuenmarLib
