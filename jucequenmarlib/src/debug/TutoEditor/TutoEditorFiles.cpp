// The tutorial editor's operations that write files, and the anchoring of
// zones to the GUI's components that saving does first.

#include "debug/TutoEditor/TutoEditorController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/Build/GuiBuildTutorialContext.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "LocalTime.h"
#include "ZipFile.h"
#include "debug/TutoEditor/ScreenSpans.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/PathUtils.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* kCategory = "gui";
constexpr const char* kEmptyTutorial =
    "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";
constexpr const char* kTimestampPattern = "%d-%B_%H-%M-%S";
constexpr const char* kExportPrefix = "export_tutorials_";
constexpr const char* kBackupPrefix = "tutorials_backup_";
constexpr const char* kPresetsFolder = "presets";
constexpr const char* kStepSuffix = "_Step";
constexpr const char* kZoneName = "zone";
constexpr const char* kZoneTag = "<zone ";
constexpr std::string_view kTagEnd = "/>";
constexpr const char* kXmlExtension = ".xml";
/// How far below the bottom toolbar's top a zone may start and still belong to it, unscaled.
constexpr float kBottomToolbarMargin = 10.0f;
constexpr float kToolbarHalf = 0.5f;

void LogFailure(const char* operation, const std::string& what)
{
    QUENMAR_LOG(kCategory, LogLevel::Error, "[", operation, "] ", what);
}

/// Copies through a temporary file and a rename, so that a failed copy never
/// leaves a half-written target; refuses an existing target unless overwrite.
bool CopyFileSafely(const fs::path& from, const fs::path& to, bool overwrite, const char* operation)
{
    std::error_code error;
    if (!overwrite && fs::exists(to, error))
    {
        LogFailure(operation, "Target exists: " + to.string());
        return false;
    }
    // A folder opens and reads as nothing: it would become an empty file.
    if (!fs::is_regular_file(from, error))
    {
        LogFailure(operation, "Not a file: " + from.string());
        return false;
    }
    std::ifstream in(from, std::ios::binary);
    if (!in)
    {
        LogFailure(operation, "Cannot read " + from.string());
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string content = bytes.str();
    // A read that fails midway looks like the end of the file: the size tells.
    const std::uintmax_t size = fs::file_size(from, error);
    if (error || content.size() != size)
    {
        LogFailure(operation, "Cannot read the whole of " + from.string());
        return false;
    }
    if (!xml_tools::WriteFileAtomically(to.string(), content, error))
    {
        LogFailure(operation, "Cannot write " + to.string() + ": " + error.message());
        return false;
    }
    return true;
}

/// A name that stays a file directly inside its folder.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

/// The zone's tag without its closing ">", ending with " /". Printed as the
/// document writer prints, so that an id holding a quote, "&" or "<" stays
/// one attribute value and the file still reads.
std::string ZoneTagText(const EditedZone& zone)
{
    xml_tools::Document document;
    xml_tools::Node* tag = xml_tools::AddChildNode(document, kZoneName, nullptr);
    const std::pair<const char*, std::string> attributes[] = {
        {"x", std::to_string(zone.rect.x)},
        {"y", std::to_string(zone.rect.y)},
        {"w", std::to_string(zone.rect.w)},
        {"h", std::to_string(zone.rect.h)},
        {"id", zone.id},
        {"parent", zone.parent->getName().toStdString()},
        {"offset-y", std::to_string(zone.offsetY)},
    };
    for (const auto& [name, value] : attributes)
        xml_tools::AddAttribute(document, tag, name, value);
    std::string text = xml_tools::PrintToString(tag);
    text.erase(text.rfind(kTagEnd));
    return text + " /";
}

} // namespace

bool TutoEditorController::IsInTutorialFolder(const std::string& path) const
{
    const std::string folder = GetTutorialFolder();
    if (folder.empty() || path.empty())
        return false;
    std::error_code error;
    const fs::path parent = fs::weakly_canonical(fs::path(path), error).parent_path();
    const fs::path canonicalFolder = fs::weakly_canonical(fs::path(folder), error);
    return !error && parent == canonicalFolder;
}

bool TutoEditorController::Save()
{
    // A file that could not be read is left for the author to mend: the
    // empty document would be written over it.
    if (!mTutoLoaded || !PathExists(mTutoPath))
        return false;
    WriteStepsIntoDocument();
    std::error_code error;
    try
    {
        if (!xml_tools::SaveDocument(mTutoPath, mDocument.get(), error))
        {
            LogFailure("Save", "Failed to save " + mTutoPath + ": " + error.message());
            return false;
        }
    }
    catch (const std::exception& failure)
    {
        // A file read with bytes that are no UTF-8 cannot be printed; the
        // export chooser and the parse dialog call this from callbacks the
        // host's message loop runs, where an exception would end the host.
        LogFailure("Save", "Failed to save " + mTutoPath + ": " + failure.what());
        return false;
    }
    return true;
}

void TutoEditorController::WriteStepsIntoDocument()
{
    AnchorZones();
    KeepCurrentZones();
    for (StepController& step : mSteps)
        step.WriteComponentsAndListeners(*mDocument);
}

std::string TutoEditorController::DuplicateContent()
{
    if (Save())
        return xml_tools::ReadFileToString(mTutoPath);
    // The file may be gone while its tutorial is loaded (a generator run
    // moves the folder's files into a backup): a copy of it would be empty
    // and the edits shown would go when the copy loads. The copy is then
    // what is loaded.
    WriteStepsIntoDocument();
    try
    {
        return xml_tools::PrintToString(mDocument.get());
    }
    catch (const std::exception& failure)
    {
        LogFailure("CreateTutorial", "Cannot print " + mTutoPath + ": " + failure.what());
        return xml_tools::ReadFileToString(mTutoPath);
    }
}

DeclarativeUI::SmartComponent* TutoEditorController::ChooseParent(const EditedZone& zone, float scale) const
{
    if (!zone.parentName.empty())
        return mRootComponent->FindChild(zone.parentName, true);
    const auto top = static_cast<float>(zone.scaledRect.y);
    const auto height = static_cast<float>(zone.scaledRect.h);
    const float bottom = top + height;
    if (mToolbarContainer != nullptr)
    {
        const juce::Rectangle<int> bounds = mToolbarContainer->getBoundsInParent();
        if (top <= kToolbarHalf * static_cast<float>(bounds.getY() + bounds.getHeight()))
            return mToolbarContainer;
    }
    if (mToolbarBottom != nullptr)
    {
        const float band = static_cast<float>(mToolbarBottom->getBoundsInParent().getHeight()) +
                           kBottomToolbarMargin * scale;
        const auto rootBottom = static_cast<float>(mRootComponent->getY() + mRootComponent->getHeight());
        if (height <= band && bottom >= rootBottom - band)
            return mToolbarBottom;
    }
    return mMainViewport;
}

void TutoEditorController::AnchorZones()
{
    if (mZoneSelection == nullptr || mRootComponent == nullptr)
        return;
    const float scale = mRootComponent->GetScale();
    std::vector<EditedZone> zones = mZoneSelection->GetZones();
    for (EditedZone& zone : zones)
    {
        if (zone.parent != nullptr)
            continue;
        SmartComponent* parent = ChooseParent(zone, scale);
        if (parent == nullptr)
            continue;
        zone.parent = parent;
        // The runtime places the zone at this same point plus the scaled offset.
        const juce::Point<int> reference =
            mRootComponent->getLocalPoint(parent, parent->getBoundsInParent().getPosition());
        zone.offsetY = static_cast<int>(static_cast<float>(zone.scaledRect.y - reference.y) / scale);
    }
    mZoneSelection->SetZones(zones);
    KeepCurrentZones();
}

void TutoEditorController::RewriteZoneTags(std::string& text, std::size_t start)
{
    if (text.empty() || mZoneSelection == nullptr)
        return;
    // Only the tags of the screen at start belong to these zones: a search
    // running on into the next screen would write them over its tags.
    std::size_t limit = text.size();
    for (const ScreenSpan& screen : FindScreenSpans(text))
        if (screen.end > start)
        {
            start = std::max(start, screen.begin);
            limit = screen.end;
            break;
        }
    const std::string_view tag = kZoneTag;
    std::size_t position = text.find(kZoneTag, start);
    for (const EditedZone& zone : mZoneSelection->GetZones())
    {
        // Fewer tags than zones: the remaining zones have no tag to rewrite.
        if (position >= limit)
            return;
        if (zone.parent != nullptr && zone.parentName.empty())
        {
            const std::size_t end = text.find(kTagEnd, position);
            if (end >= limit)
                return;
            const std::string replacement = ZoneTagText(zone);
            const std::size_t replaced = end + 1 - position;
            text.replace(position, replaced, replacement);
            limit = limit - replaced + replacement.size();
        }
        position = text.find(kZoneTag, position + tag.size());
    }
}

void TutoEditorController::Export(std::string& folder, bool all)
{
    Save();
    if (all)
    {
        ExportAll(folder);
        return;
    }
    if (mTutoAction == nullptr || mTutoIndex >= mTutoAction->GetTutorials().size())
    {
        LogFailure("Export", "The loaded tutorial is not in the tutorial list");
        return;
    }
    folder += "/" + mTutoAction->GetTutoNames()[mTutoIndex] + kXmlExtension;
    CopyFileSafely(mTutoPath, folder, true, "Export");
}

void TutoEditorController::ExportAll(const std::string& folder)
{
    const fs::path target = fs::path(folder) / (kExportPrefix + MakeTimestamp());
    std::error_code error;
    fs::create_directories(target / kPresetsFolder, error);
    if (error)
    {
        LogFailure("Export", "Cannot create " + target.string() + ": " + error.message());
        return;
    }
    if (mTutoAction != nullptr)
        for (const TutorialData& tutorial : mTutoAction->GetTutorials())
            if (!CopyFileSafely(tutorial.mPath, target / (tutorial.mName + kXmlExtension), true, "Export"))
                return;
    if (PathExists(mTutoPresetsFolder))
        for (const fs::directory_entry& entry : fs::directory_iterator(mTutoPresetsFolder, error))
            if (!CopyFileSafely(entry.path(), target / kPresetsFolder / entry.path().filename(), false,
                                "Export"))
                return;
    zip::ZipFile archive;
    for (fs::recursive_directory_iterator it(target, error), end; !error && it != end; it.increment(error))
    {
        if (!it->is_regular_file(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        if (!archive.AddFile(fs::relative(it->path(), target).generic_string(), in))
            return;
    }
    std::ostringstream bytes;
    try
    {
        bytes << archive;
    }
    catch (const std::exception& failure)
    {
        LogFailure("Export", failure.what());
        return;
    }
    if (error || !xml_tools::WriteFileAtomically(target.string() + ".zip", bytes.str(), error))
        LogFailure("Export", "Cannot write the archive of " + target.string() + ": " + error.message());
}

bool TutoEditorController::CreateTutorial(const std::string& name, bool duplicate)
{
    const std::string folder = GetTutorialFolder();
    if (!IsPlainFileName(name))
    {
        LogFailure("CreateTutorial", "Not a file name: " + name);
        return false;
    }
    if (!PathExists(folder))
    {
        LogFailure("CreateTutorial", "No tutorial folder: " + folder);
        return false;
    }
    const std::string path = folder + "/" + name + kXmlExtension;
    if (PathExists(path))
        return false;
    std::string content = kEmptyTutorial;
    if (duplicate && mTutoLoaded)
        content = DuplicateContent();
    std::error_code error;
    if (!xml_tools::WriteFileAtomically(path, content, error))
    {
        LogFailure("CreateTutorial", "Cannot write " + path + ": " + error.message());
        return false;
    }
    Save();
    ReloadTutorials();
    LoadTutoFromPath(path);
    return true;
}

void TutoEditorController::ReloadTutorials()
{
    if (mTutoAction == nullptr || mRegistry == nullptr)
        return;
    GuiBuildTutorialContext context(*mRegistry,
                                    mPresetManager != nullptr ? mPresetManager->GetPresetsRoot() : "");
    mTutoAction->ReloadTutorials(context);
    // The list is sorted by name: a tutorial file added or gone moves the
    // loaded one, and running or exporting it goes by its place.
    if (mTutoLoaded)
        mTutoIndex = ListedIndex(mTutoPath);
}

void TutoEditorController::DeleteTutorial()
{
    if (!IsInTutorialFolder(mTutoPath))
    {
        LogFailure("DeleteTutorial", "Not a tutorial file: " + mTutoPath);
        return;
    }
    std::error_code error;
    fs::remove(mTutoPath, error);
    if (error)
    {
        LogFailure("DeleteTutorial", "Cannot remove " + mTutoPath + ": " + error.message());
        return;
    }
    ClearTutorial();
    // Nothing would take the lit ones' highlight off once they are forgotten.
    UnhighlightAll();
    mPickedComponents.clear();
    mDestinations.clear();
    mTutoPath.clear();
    mTutoIndex = 0;
    mTutoLoaded = false;
    NotifyObservers();
}

void TutoEditorController::BackupTutorials()
{
    const std::string folder = GetTutorialFolder();
    if (folder.empty())
        return;
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
            LogFailure("BackupTutorials", "Cannot create " + folder + ": " + error.message());
        return;
    }
    if (!fs::is_directory(folder, error))
    {
        LogFailure("BackupTutorials", "Not a folder: " + folder);
        return;
    }
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == kXmlExtension)
            ++count;
    if (count == 0)
        return;
    // Beside the folder, also when its path ends with a separator.
    const fs::path backup = fs::path(GetFolderFromPath(folder)) / (kBackupPrefix + MakeTimestamp());
    fs::create_directories(backup, error);
    if (error)
    {
        LogFailure("BackupTutorials", "Cannot create " + backup.string() + ": " + error.message());
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        if (entry.is_directory(error))
            continue;
        // An entry is removed only once its copy is whole.
        if (!CopyFileSafely(entry.path(), backup / entry.path().filename(), false, "BackupTutorials"))
            return;
        fs::remove_all(entry.path(), error);
        if (error)
        {
            LogFailure("BackupTutorials", "Cannot remove " + entry.path().string() + ": " + error.message());
            return;
        }
    }
}

void TutoEditorController::SaveStepPreset()
{
    if (mPresetManager == nullptr || !HasCurrentStep())
        return;
    std::string written;
    if (!mPresetManager->SaveCurrentPresetToTmp(written) || !PathExists(written))
    {
        LogFailure("SaveStepPreset", "The current sound could not be written");
        return;
    }
    std::error_code error;
    fs::create_directories(mTutoPresetsFolder, error);
    const std::string name =
        fs::path(mTutoPath).stem().string() + kStepSuffix + std::to_string(mCurrentStep + 1);
    const fs::path target = fs::path(mTutoPresetsFolder) / name;
    fs::rename(written, target, error);
    // Across file systems a rename fails: copy then (safely) and drop the original.
    if (error && !CopyFileSafely(written, target, true, "SaveStepPreset"))
        return;
    fs::remove(written, error);
    mSteps[mCurrentStep].SetPreset(mTutoPresetsSubfolder + "/" + name, *mDocument);
}

std::string TutoEditorController::MakeTimestamp()
{
    std::tm local{};
    Platform::ToLocalTime(std::time(nullptr), local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, kTimestampPattern);
    return text.str();
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
