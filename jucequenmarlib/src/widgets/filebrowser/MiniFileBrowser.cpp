#include "widgets/filebrowser/MiniFileBrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Preset/PresetNameValidity.h"
#include "Samples/ISamplesManager.h"
#include "Samples/SamplePaths.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/ResourcePathConfinement.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/AsciiCase.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "Utils/TextUtilities.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kTextInputName = DeclarativeUI::kTextInputPopupName.data();
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kSaveAsTitle = "Save As";
constexpr const char* kDeleteQuestion = "Are you sure you want to remove this file?";
constexpr const char* kChooserTitle = "Find a file";
constexpr const char* kSignalFileName = "FileNameChanged";
constexpr const char* kSignalFileNameWithExtension = "FileNameWithExtensionChanged";
constexpr const char* kSignalFilePath = "FilePathChanged";
constexpr const char* kSignalSaveFile = "SaveFile";
constexpr const char* kPrevious = "prev";
constexpr const char* kNext = "next";

fs::path PathOf(const std::string& utf8)
{
    return fs::u8path(utf8);
}

std::string Generic(const fs::path& path)
{
    return SamplePaths::ToGenericText(path.generic_u8string());
}

std::string FileNameOf(const std::string& path)
{
    return Generic(PathOf(path).filename());
}

std::string StemOf(const std::string& path)
{
    return Generic(PathOf(path).stem());
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(PathOf(path), error);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(PathOf(path), error);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::equivalent(PathOf(a), PathOf(b), error) && !error;
}

std::string Text(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style, const char* name,
                 const std::string& fallback, DeclarativeUI::SShared& shared)
{
    const XMLUtils::Attribute* found = XMLUtils::FindAttribute(name, &node, style);
    return found == nullptr ? fallback
                            : shared.ResolveConstants(std::string(found->value(), found->value_size()));
}

} // namespace

MiniFileBrowser::MiniFileBrowser(const std::string& name) : ComboboxView(name) {}

MiniFileBrowser::~MiniFileBrowser()
{
    // The signal table outlives these members: it must not hand them out once they are gone.
    const std::pair<const char*, boost::signals2::signal<void(const std::string&)>*> signals[] = {
        {kSignalFileName, mFileNameChanged.get()},
        {kSignalFileNameWithExtension, mFileNameWithExtensionChanged.get()},
        {kSignalFilePath, mFilePathChanged.get()},
        {kSignalSaveFile, mSaveFile.get()},
    };
    for (const auto& [name, signal] : signals)
        if (signal != nullptr)
            UnregisterSignal<const std::string&>(name, signal);
}

// ---- Creation -----------------------------------------------------------------------------------

std::string MiniFileBrowser::ReduceExtension(const std::string& text)
{
    const std::string generic = SamplePaths::ToGenericText(text);
    const std::size_t slash = generic.rfind('/');
    const std::string last = slash == std::string::npos ? generic : generic.substr(slash + 1);
    if (last == "." || last == "..")
        return {};
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? std::string() : stlutils::ToLowerAscii(last.substr(dot));
}

std::vector<std::string> MiniFileBrowser::ParseExtensions(const std::string& list)
{
    std::vector<std::string> extensions;
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (end > start)
            extensions.push_back(ReduceExtension(list.substr(start, end - start)));
        start = end + 1;
    }
    return extensions;
}

std::unique_ptr<SmartComponent> MiniFileBrowser::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::unique_ptr<MiniFileBrowser> browser;
    if (binding.ids.empty() && binding.id == MiniFileBrowserControlled::kNoParam)
        browser = std::make_unique<MiniFileBrowser>(name);
    else
    {
        const std::vector<std::string> roles = {"file-path", "file-name"};
        DeclarativeUI::IViewControlledWithParamList::ParamListArgs args{
            {}, binding.titles, binding.ids, shared.GetParamControllerGenerator()};
        if (binding.ids.empty())
            args = {{}, {roles[0]}, {binding.id}, args.generator};
        else if (binding.titles.empty())
            args.titles.assign(roles.begin(), roles.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(roles.size(), args.ids.size())));
        auto controlled = std::make_unique<MiniFileBrowserControlled>(name, args.WithLeadingNames(roles));
        const std::pair<int, const char*> checks[] = {
            {controlled->GetFilePathParam(), "MiniFileBrowser : file path param must be a data."},
            {controlled->GetFileNameParam(), "MiniFileBrowser : file name param must be a data."},
        };
        for (const auto& [id, message] : checks)
            if (id != MiniFileBrowserControlled::kNoParam && !controlled->GetParameterController(id).IsData())
                QUENMAR_THROW(message);
        browser = std::move(controlled);
    }
    browser->ReadBrowserAttributes(node, shared);
    return browser;
}

void MiniFileBrowser::ReadBrowserAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    mShared = &shared;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    mExtensions = ParseExtensions(Text(node, style, "extension", {}, shared));
    ReadEntries(node, shared);
    mEmptySelectionText = Text(node, style, "empty-selection-text", {}, shared);
    InitFromXML(node, shared);
    ShowName({});
}

void MiniFileBrowser::ReadEntries(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const std::string samplesFolder = shared.GetSamplesManager() != nullptr
                                          ? shared.GetSamplesManager()->GetSamplesFolder()
                                          : std::string();
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    auto boolean = [&](const rapidxml::xml_node<>& child, const char* name)
    { return XMLUtils::GetBoolAttribute(name, &child, nullptr, false, constants); };

    DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, shared,
        [&](rapidxml::xml_node<>& child)
        {
            const std::string tag(child.name(), child.name_size());
            Entry entry;
            if (tag == "multiple_params")
                return;
            if (tag == "folder")
            {
                const std::string path =
                    XMLUtils::GetRequiredAttribute(shared, "path", &child, nullptr, getName().toStdString());
                const std::string base =
                    boolean(child, "is-sample-path") ? samplesFolder : shared.GetResourceFolder();
                entry.text = SamplePaths::ToGenericText(SamplePaths::JoinPath(base, path));
                entry.flags = (boolean(child, "is-read-only") ? kReadOnly : 0) |
                              (boolean(child, "create-if-doesnt-exist") ? kCreateIfMissing : 0) |
                              (boolean(child, "dont-show-in-list") ? kHidden : 0);
                if (!Exists(entry.text) && (entry.flags & kCreateIfMissing) == 0)
                    QUENMAR_THROW("MiniFileBrowser : folder path " + entry.text +
                                  " doesn't exist. Add create-if-doesnt-exist=\"1\" to this node to force "
                                  "creating the folder at runtime.");
                if (Exists(entry.text) && !IsDirectory(entry.text))
                    QUENMAR_THROW("MiniFileBrowser : folder path " + entry.text + " is not a directory.");
            }
            else if (tag == "separator")
                entry.type = kSeparator;
            else if (tag == "save")
                entry = {kSave, Text(child, nullptr, "text", "Save", shared), {}, 0};
            else if (tag == "save_as")
            {
                entry = {kSaveAs, Text(child, nullptr, "text", "Save as...", shared), {}, 0};
                entry.extension = mExtensions.size() == 1
                                      ? mExtensions.front()
                                      : ReduceExtension(XMLUtils::GetRequiredAttribute(
                                            shared, "extension", &child, nullptr, getName().toStdString()));
            }
            else if (tag == "delete")
                entry = {kDelete, Text(child, nullptr, "text", "Delete", shared), {}, 0};
            else if (tag == "open")
                entry = {kOpen, Text(child, nullptr, "text", "Open...", shared), {}, 0};
            else
                QUENMAR_THROW("MiniFileBrowser : invalid sub-node " + tag);
            mEntries.push_back(std::move(entry));
        },
        0);
}

// ---- File set -----------------------------------------------------------------------------------

void MiniFileBrowser::ScanFolder(const std::string& folder, juce::PopupMenu* menu)
{
    std::error_code error;
    if (!fs::exists(PathOf(folder), error))
        return;
    std::vector<std::string> files;
    for (fs::directory_iterator it(PathOf(folder), error), end; !error && it != end; it.increment(error))
    {
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        const std::string path = Generic(it->path());
        if (mExtensions.empty() ||
            std::find(mExtensions.begin(), mExtensions.end(), ReduceExtension(path)) != mExtensions.end())
            files.push_back(path);
    }
    // The default file leads its folder's list; the rest follow path order.
    std::stable_sort(files.begin(), files.end(),
                     [](const std::string& a, const std::string& b)
                     {
                         const bool aDefault = StemOf(a) == kDefaultFileName;
                         const bool bDefault = StemOf(b) == kDefaultFileName;
                         if (aDefault != bDefault)
                             return aDefault;
                         return a < b;
                     });
    for (const std::string& path : files)
    {
        mFileSet.insert(path);
        if (menu == nullptr)
            continue;
        const juce::Component::SafePointer<MiniFileBrowser> self(this);
        juce::PopupMenu::Item item(juce::String::fromUTF8(StemOf(path).c_str()));
        item.setAction(
            [self, path]
            {
                if (MiniFileBrowser* browser = self.getComponent())
                    browser->SelectFile(path);
            });
        menu->addItem(std::move(item));
    }
}

void MiniFileBrowser::RefreshFileList()
{
    mFileSet.clear();
    for (const Entry& entry : mEntries)
        if (entry.type == kFolder)
            ScanFolder(entry.text, nullptr);
}

void MiniFileBrowser::AddFolderToMenu(const Entry& entry, juce::PopupMenu& menu)
{
    bool readable = Exists(entry.text) ? IsDirectory(entry.text) : false;
    if (!Exists(entry.text) && (entry.flags & kCreateIfMissing) != 0)
    {
        std::error_code error;
        fs::create_directories(PathOf(entry.text), error);
        readable = !error;
    }
    if (readable)
        ScanFolder(entry.text, &menu);
    else
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[MiniFileBroswer] Trying to read in an invalid path " + entry.text);
}

// ---- Current file -------------------------------------------------------------------------------

void MiniFileBrowser::Emit(boost::signals2::signal<void(const std::string&)>* signal, const std::string& text)
{
    if (signal != nullptr)
        (*signal)(text);
}

void MiniFileBrowser::SetCurrentFile(const std::string& path)
{
    mCurrentPath = path.empty() ? std::string() : SamplePaths::ToGenericText(path);
    const std::string withExtension = mCurrentPath.empty() ? std::string() : FileNameOf(mCurrentPath);
    const std::string name = mCurrentPath.empty() ? std::string() : StemOf(mCurrentPath);
    Emit(mFilePathChanged.get(), mCurrentPath);
    Emit(mFileNameWithExtensionChanged.get(), withExtension);
    Emit(mFileNameChanged.get(), name);
    DisplayFileName(name);
}

void MiniFileBrowser::ShowName(const std::string& text)
{
    SetDisplayedText(text.empty() ? mEmptySelectionText : text);
    repaint();
}

void MiniFileBrowser::DisplayFileName(const std::string& text)
{
    ShowName(text);
}

void MiniFileBrowser::SelectFile(const std::string& path)
{
    SetCurrentFile(path);
}

void MiniFileBrowser::Step(int direction)
{
    RefreshFileList();
    if (mFileSet.size() < 2)
        return;
    const auto current = mFileSet.find(mCurrentPath);
    std::string target;
    if (direction < 0)
        target = current == mFileSet.end() || current == mFileSet.begin() ? *mFileSet.rbegin()
                                                                          : *std::prev(current);
    else
        target = current == mFileSet.end() || std::next(current) == mFileSet.end() ? *mFileSet.begin()
                                                                                   : *std::next(current);
    SelectFile(target);
}

void MiniFileBrowser::SetFile(const std::string& text)
{
    if (text == kPrevious)
        return Step(-1);
    if (text == kNext)
        return Step(1);
    for (const Entry& entry : mEntries)
    {
        if (entry.type != kFolder)
            continue;
        const std::string joined = SamplePaths::JoinPath(entry.text, text);
        if (!Exists(joined))
            continue;
        // A name is looked for in the folders: links and ".." resolved, it must not lead out of them.
        if (!ResourcePathConfinement::IsInsideFolder(SamplePaths::WeaklyCanonicalPath(joined),
                                                     SamplePaths::WeaklyCanonicalPath(entry.text)))
        {
            QUENMAR_LOG("gui", LogLevel::Error,
                        "[MiniFileBrowser] Not selecting a file outside its folder: " + text);
            continue;
        }
        return SelectFile(SamplePaths::ToGenericText(joined));
    }
}

void MiniFileBrowser::SetFilePath(const std::string& path)
{
    if (Exists(path))
        MiniFileBrowser::SetCurrentFile(path);
}

void MiniFileBrowser::ResetFileName()
{
    Emit(mFileNameWithExtensionChanged.get(), {});
    Emit(mFileNameChanged.get(), {});
    DisplayFileName({});
}

// ---- Saving and removal -------------------------------------------------------------------------

bool MiniFileBrowser::IsInsideWritableFolder(const std::string& path) const
{
    if (path.empty())
        return false;
    // Links and ".." resolved first, so that neither leads out of the folder.
    const std::string resolved = SamplePaths::WeaklyCanonicalPath(path);
    for (const Entry& entry : mEntries)
        if (entry.type == kFolder && (entry.flags & kReadOnly) == 0 &&
            ResourcePathConfinement::IsInsideFolder(resolved, SamplePaths::WeaklyCanonicalPath(entry.text)))
            return true;
    return false;
}

void MiniFileBrowser::SaveCurrentFile()
{
    if (!IsInsideWritableFolder(mCurrentPath))
    {
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[MiniFileBrowser] Not saving outside the writable folders: " + mCurrentPath);
        return;
    }
    Emit(mSaveFile.get(), mCurrentPath);
}

const MiniFileBrowser::Entry* MiniFileBrowser::WritableFolder() const
{
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (it->type == kFolder && (it->flags & kReadOnly) == 0)
            return &*it;
    return nullptr;
}

bool MiniFileBrowser::HasEntry(std::int32_t type) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [type](const Entry& entry) { return entry.type == type; });
}

bool MiniFileBrowser::CanSaveAs() const
{
    return mTextInput != nullptr && WritableFolder() != nullptr;
}

void MiniFileBrowser::SaveAs(const std::string& extension)
{
    // A containing editor may ask a browser that has no "save_as" entry and so no pop-up or folder.
    const Entry* folder = WritableFolder();
    if (!CanSaveAs())
    {
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[MiniFileBrowser] Save As needs a text input pop-up and a writable folder");
        return;
    }
    const juce::Component::SafePointer<MiniFileBrowser> self(this);
    mTextInput->SetTitle(kSaveAsTitle, IMessagePopup::kSaveIcon);
    // The pop-up is shared: a message left in it by another use is not this question's.
    mTextInput->SetMessage({});
    mTextInput->SetInputText(mCurrentPath.empty() ? std::string() : StemOf(mCurrentPath));
    mTextInput->SetInputRestrictions(mMaxNameLength, kNameCharacters);
    mTextInput->SetValidateCallback(
        [self, extension, target = folder->text](const std::string& text)
        {
            MiniFileBrowser* browser = self.getComponent();
            return browser == nullptr || browser->OnSaveAsValidated(text, extension, target);
        });
    mTextInput->SetCancelCallback(nullptr);
    mTextInput->ShowInput();
}

bool MiniFileBrowser::OnSaveAsValidated(const std::string& text, const std::string& extension,
                                        const std::string& folder)
{
    if (text.empty())
        return false;
    const std::string path = SamplePaths::ToGenericText(SamplePaths::JoinPath(folder, text + extension));
    if (ValidateName(text) != eNameValid || !IsInsideWritableFolder(path))
        return false;
    if (Exists(path) && mMessagePopup != nullptr)
    {
        AskToReplace(text, path);
        return true;
    }
    Emit(mSaveFile.get(), path);
    SelectFile(path);
    return true;
}

void MiniFileBrowser::AskToReplace(const std::string& text, const std::string& path)
{
    AskOkCancel(
        mMessagePopup, *this, kSaveAsTitle, "File '" + text + "' already exists. Do you want to replace it?",
        [this, path]
        {
            Emit(mSaveFile.get(), path);
            SelectFile(path);
            return true;
        },
        IMessagePopup::kSave);
}

void MiniFileBrowser::RemoveCurrentFile()
{
    // A preset's path parameter may have moved the current file while the question was open.
    if (!CurrentFileIsDeletable())
    {
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[MiniFileBrowser] Not removing a file outside the writable folders: " + mCurrentPath);
        return;
    }
    std::error_code error;
    // A file already gone is not removed either (the C library's remove fails on it too).
    if (!fs::remove(PathOf(mCurrentPath), error))
        QUENMAR_LOG(
            "MiniFileBrowser", LogLevel::Error,
            "Failed to remove file" + mCurrentPath + "Error code:" +
                (error ? error : std::make_error_code(std::errc::no_such_file_or_directory)).message());
    SetCurrentFile({});
}

void MiniFileBrowser::DeleteCurrentFile()
{
    AskOkCancel(mMessagePopup, *this, {}, kDeleteQuestion,
                [this]
                {
                    RemoveCurrentFile();
                    return true;
                });
}

void MiniFileBrowser::OpenFileChooser()
{
    const juce::String patterns = mExtensions.empty()
                                      ? juce::String("*")
                                      : juce::String::fromUTF8(JoinWildcards(";", mExtensions).c_str());
    mChooser = std::make_unique<juce::FileChooser>(kChooserTitle, juce::File(), patterns, true);
    const juce::Component::SafePointer<MiniFileBrowser> self(this);
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [self](const juce::FileChooser& chooser)
                          {
                              MiniFileBrowser* browser = self.getComponent();
                              if (browser != nullptr && chooser.getResult() != juce::File())
                                  browser->SelectFile(SamplePaths::ToGenericText(
                                      chooser.getResult().getFullPathName().toStdString()));
                          });
}

// ---- Menu ---------------------------------------------------------------------------------------

bool MiniFileBrowser::CurrentFileIsDeletable() const
{
    if (mCurrentPath.empty())
        return false;
    const std::string parent = Generic(PathOf(mCurrentPath).parent_path());
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&parent](const Entry& entry) {
                           return entry.type == kFolder && (entry.flags & kReadOnly) == 0 &&
                                  SameFolder(parent, entry.text);
                       });
}

juce::PopupMenu MiniFileBrowser::BuildMenu()
{
    mFileSet.clear();
    juce::PopupMenu menu;
    const juce::Component::SafePointer<MiniFileBrowser> self(this);
    auto command = [&menu, self](const std::string& text, std::function<void(MiniFileBrowser&)> action)
    {
        juce::PopupMenu::Item item(juce::String::fromUTF8(text.c_str()));
        item.setAction(
            [self, action]
            {
                if (MiniFileBrowser* browser = self.getComponent())
                    action(*browser);
            });
        menu.addItem(std::move(item));
    };
    for (const Entry& entry : mEntries)
    {
        switch (entry.type)
        {
        case kFolder:
            if ((entry.flags & kHidden) == 0)
                AddFolderToMenu(entry, menu);
            break;
        case kSeparator:
            menu.addSeparator();
            break;
        case kSave:
            // Saving writes only into a writable folder: a file opened from elsewhere, or one of
            // a read-only folder, offers no "Save" that would silently do nothing.
            if (IsInsideWritableFolder(mCurrentPath))
                command(entry.text, [](MiniFileBrowser& browser) { browser.SaveCurrentFile(); });
            break;
        case kSaveAs:
            command(entry.text,
                    [extension = entry.extension](MiniFileBrowser& browser) { browser.SaveAs(extension); });
            break;
        case kDelete:
            if (CurrentFileIsDeletable())
                command(entry.text, [](MiniFileBrowser& browser) { browser.DeleteCurrentFile(); });
            break;
        case kOpen:
            command(entry.text, [](MiniFileBrowser& browser) { browser.OpenFileChooser(); });
            break;
        default:
            break;
        }
    }
    return menu;
}

void MiniFileBrowser::mouseDown(const juce::MouseEvent& event)
{
    if (!ReactsToMouse())
        return;
    juce::PopupMenu menu = BuildMenu();
    menu.setLookAndFeel(&getLookAndFeel());
    // The items' own actions run once the menu has closed; the box may be gone by then.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this));
    mouseExit(event);
}

// ---- Build hooks, signals and slots -------------------------------------------------------------

void MiniFileBrowser::InitAfterAllGUILoaded()
{
    if (mShared != nullptr && HasEntry(kSaveAs))
    {
        mTextInput = mShared->GetRequiredComponentAs<ITextInputPopup>(kTextInputName, "", "");
        if (WritableFolder() == nullptr)
            QUENMAR_THROW("[MiniFileBrowser] You're adding a SaveAs option but all folders are read only.");
    }
    if (mShared != nullptr)
    {
        if (HasEntry(kDelete))
            mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, "", "");
        else
        {
            const auto found = mShared->GetComponents().find(kMessagePopupName);
            if (found != mShared->GetComponents().end())
                mMessagePopup = dynamic_cast<IMessagePopup*>(found->second);
        }
    }
    RefreshFileList();
}

bool MiniFileBrowser::CreateSignal(const std::string& name)
{
    const std::pair<const char*, std::unique_ptr<boost::signals2::signal<void(const std::string&)>>*>
        signals[] = {
            {kSignalFileName, &mFileNameChanged},
            {kSignalFileNameWithExtension, &mFileNameWithExtensionChanged},
            {kSignalFilePath, &mFilePathChanged},
            {kSignalSaveFile, &mSaveFile},
        };
    for (const auto& [signalName, signal] : signals)
        if (name == signalName)
        {
            if (!*signal)
            {
                *signal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
                RegisterSignal<const std::string&>(name, signal->get());
            }
            return true;
        }
    return ComboboxView::CreateSignal(name);
}

bool MiniFileBrowser::CreateSlot(const std::string& name)
{
    if (name == "SetFile")
    {
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this](const std::string& text) { SetFile(text); }));
        return true;
    }
    if (name == "SetFilePath")
    {
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this](const std::string& path) { SetFilePath(path); }));
        return true;
    }
    if (name == "ResetFileName")
    {
        RegisterSlot<>(name, std::function<void()>([this] { ResetFileName(); }));
        return true;
    }
    return ComboboxView::CreateSlot(name);
}

// ---- Controlled variant -------------------------------------------------------------------------

MiniFileBrowserControlled::MiniFileBrowserControlled(const std::string& name, const ParamListArgs& args)
    : MiniFileBrowser(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this)
{
}

void MiniFileBrowserControlled::SelectFile(const std::string& path)
{
    if (GetFilePathParam() == kNoParam)
        return MiniFileBrowser::SelectFile(path);
    SetParamDataValue(GetFilePathParam(), std::vector<std::uint8_t>(path.begin(), path.end()), true);
}

void MiniFileBrowserControlled::DisplayFileName(const std::string& text)
{
    const int id = GetFileNameParam();
    if (id == kNoParam)
        return MiniFileBrowser::DisplayFileName(text);
    SetParamDataValueFromString(id, text, true);
}

void MiniFileBrowserControlled::UpdateViewFromModel(int paramId)
{
    const std::string value = GetParameterController(paramId).GetDataValueAsString();
    if (paramId == GetFilePathParam())
        SetCurrentFile(value);
    else if (paramId == GetFileNameParam())
        ShowName(value);
}

} // namespace Quenmar::JuceQuenmarLib
