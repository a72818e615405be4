#include "dialogs/SampleMissingPopup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/FileReplacement.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "widgets/buttons/IButton.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;
namespace fs = std::filesystem;

namespace
{

/// Posted by a row button: the chooser opens once the click has finished.
struct LocateMessage : public juce::Message
{
    LocateMessage(std::int32_t id, std::string path) : paramId(id), expectedPath(std::move(path)) {}
    std::int32_t paramId;
    std::string expectedPath;
};

/// The part after the last separator (either kind).
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The folder part, with its separator; a separator alone when there is none.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

/// True when `inner` is `outer` or lies below it (both normalised, absolute).
bool IsWithin(const fs::path& outer, const fs::path& inner)
{
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
    {
        // A trailing separator leaves an empty last element.
        if (o->empty())
            continue;
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

juce::Colour ColourAttribute(std::string_view name, const ATopLevelComponent::Node* node,
                             const ATopLevelComponent::Node* style, const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    return attribute == nullptr ? juce::Colour(0x00000000u)
                                : AColour::ParseColour(shared, attribute->value());
}

juce::Font FontAttribute(const ATopLevelComponent::Node* node, const ATopLevelComponent::Node* style,
                         std::string_view sizeAttribute, const DeclarativeUI::SShared& shared)
{
    juce::Font font;
    if (const auto* name = XMLUtils::FindAttribute(DeclarativeUI::kAttrSampleFont, node, style))
        font = AFont::GetInstance().GetFont(XMLUtils::ResolveConstants(shared, name->value()));
    if (const std::optional<double> points =
            XMLUtils::EvaluateAttributeExpression(sizeAttribute, node, style))
        font = font.withPointHeight(static_cast<float>(*points));
    return font;
}

/// Pixel height to the height JUCE's fonts are set by (points and pixels differ per typeface).
float HeightToPoints(const juce::Font& font)
{
    const juce::Typeface::Ptr typeface = font.getTypefacePtr();
    return typeface != nullptr ? typeface->getHeightToPointsFactor() : 1.0f;
}

} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& name, bool reimport, Style style)
    : ATopLevelComponent(name, kDarkeningParent | kCenterOnOpening), mReimport(reimport),
      mStyle(std::move(style))
{
}

SampleMissingPopup::~SampleMissingPopup()
{
    // An open chooser goes with the panel; its callback holds only a safe pointer.
    mChooser.reset();
    for (const ManagerRecord& record : mManagers)
        record.manager->RemoveListener(this);
}

std::unique_ptr<SampleMissingPopup> SampleMissingPopup::Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const std::string title = XMLUtils::GetStringAttribute("title", &node, nullptr, "");
    if (title != kTitle)
        QUENMAR_THROW(std::string("sample-missing-popup must have title=\"") + kTitle + "\".");
    const Node* style = shared.GetPredefinedStyleNode(&node);
    Style look;
    look.backgroundColour = ColourAttribute(DeclarativeUI::kAttrSampleBgColor, &node, style, shared);
    look.textColour = ColourAttribute(DeclarativeUI::kAttrSampleTextColor, &node, style, shared);
    if (XMLUtils::FindAttribute(DeclarativeUI::kAttrSampleButtonHover, &node, style) != nullptr)
        look.hoverColour = ColourAttribute(DeclarativeUI::kAttrSampleButtonHover, &node, style, shared);
    look.textBoxFont = FontAttribute(&node, style, DeclarativeUI::kAttrSampleTextboxFontsize, shared);
    look.buttonFont = FontAttribute(&node, style, DeclarativeUI::kAttrSampleButtonFontsize, shared);
    const bool reimport = XMLUtils::GetBoolAttribute(DeclarativeUI::kAttrCopyNoRelocate, &node, style, false,
                                                     shared.GetDoubleConstants());
    auto popup = std::make_unique<SampleMissingPopup>(name, reimport, std::move(look));
    popup->ReadAttributes(node, name, shared);
    return popup;
}

void SampleMissingPopup::AddSamplesManager(ISamplesManager* manager)
{
    if (manager == nullptr)
        return;
    const auto known =
        std::find_if(mManagers.begin(), mManagers.end(),
                     [manager](const ManagerRecord& record) { return record.manager == manager; });
    if (known != mManagers.end())
        return;
    mManagers.push_back({manager, manager->GetMissingSampleParamIds(), manager->GetSampleParamIds()});
    manager->AddListener(this);
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTop = FindChild(kTopName, true);
    mBottom = FindChild(kBottomName, true);
    if (mTop == nullptr || mBottom == nullptr)
        QUENMAR_THROW("Missing mandatory Top and/or Bottom part in SampleMissingPopup");
    const float width = static_cast<float>(std::max(1, getWidth()));
    mTopRatio = static_cast<float>(mTop->getHeight()) / width;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / width;
    mRowRatio = kRowHeightAtLoad / width;
    mTextBoxFontRatio = mStyle.textBoxFont.getHeight() * HeightToPoints(mStyle.textBoxFont) / width;
    mButtonFontRatio = mStyle.buttonFont.getHeight() * HeightToPoints(mStyle.buttonFont) / width;
    mOk = dynamic_cast<ButtonBase*>(FindChild(kOkName, true));
    if (mOk == nullptr)
        QUENMAR_THROW("Missing mandatory Ok Button in SampleMissingPopup");
    mOk->AddListener(this);
    LayoutChildren();
}

int SampleMissingPopup::ComputedHeight() const
{
    const float width = static_cast<float>(getWidth());
    return static_cast<int>(static_cast<float>(mEntries.size()) * mRowRatio * width) +
           static_cast<int>(width * mTopRatio) + static_cast<int>(width * mBottomRatio);
}

void SampleMissingPopup::UpdateHeight()
{
    const int height = ComputedHeight();
    if (height == getHeight())
        return;
    mInLayout = true;
    SetHeight(height);
    mInLayout = false;
}

void SampleMissingPopup::LayoutChildren()
{
    if (mInLayout)
        return;
    ATopLevelComponent::LayoutChildren();
    if (mTop == nullptr || mBottom == nullptr)
        return;
    const int width = getWidth();
    UpdateHeight();
    const int height = getHeight();
    const int topHeight = static_cast<int>(static_cast<float>(width) * mTopRatio);
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), topHeight);
    const int bottomHeight = static_cast<int>(static_cast<float>(width) * mBottomRatio);
    mBottom->setBounds(mBottom->getX(), height - bottomHeight, mBottom->getWidth(), bottomHeight);

    const int pitch = static_cast<int>(static_cast<float>(width) * mRowRatio);
    const int gap = pitch / 10;
    const int elementHeight = pitch - 2 * gap;
    const int margin = width * kMarginPer2400 / 2400;
    const float textBoxHeight = mTextBoxFontRatio * static_cast<float>(width);
    const float buttonHeight = mButtonFontRatio * static_cast<float>(width);
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        const MissingEntry& entry = mEntries[i];
        const int y = mTop->getBottom() + static_cast<int>(i) * pitch + gap;
        entry.textBox->setBounds(margin, y, 4 * width / 5, elementHeight);
        const int buttonX = entry.textBox->getRight() + margin;
        entry.button->setBounds(buttonX, y, width - buttonX - margin, elementHeight);
        entry.textBox->SetFont(
            mStyle.textBoxFont.withHeight(textBoxHeight / HeightToPoints(mStyle.textBoxFont)), true);
        entry.button->SetFont(mStyle.buttonFont.withHeight(buttonHeight / HeightToPoints(mStyle.buttonFont)),
                              true);
    }
}

bool SampleMissingPopup::Reports(const ManagerRecord& record, std::int32_t paramId)
{
    const std::vector<std::int32_t>& ids = record.sampleIds;
    return std::find(ids.begin(), ids.end(), paramId) != ids.end() ||
           std::find(record.missingIds.begin(), record.missingIds.end(), paramId) != record.missingIds.end();
}

ISamplesManager* SampleMissingPopup::ManagerOf(std::int32_t paramId) const
{
    for (const ManagerRecord& record : mManagers)
        if (Reports(record, paramId))
            return record.manager;
    return nullptr;
}

void SampleMissingPopup::SampleStatusChanged(std::int32_t paramId, std::int32_t result,
                                             const std::string& path)
{
    mNotified = true;
    ApplyStatus(paramId, result, path);
}

void SampleMissingPopup::ApplyStatus(std::int32_t paramId, std::int32_t result, const std::string& path)
{
    const auto row = std::find_if(mEntries.begin(), mEntries.end(),
                                  [paramId](const MissingEntry& entry) { return entry.paramId == paramId; });
    if (ISamplesManager::NeedsNoFile(result))
    {
        if (row != mEntries.end())
            RemoveRow(static_cast<std::size_t>(row - mEntries.begin()));
        if (mEntries.empty() && isVisible())
            Hide();
        return;
    }
    if (row != mEntries.end())
    {
        row->expectedPath = path;
        row->textBox->SetTextBoxText(path);
    }
    else
        AddRow(paramId, path);
    if (!isVisible())
        Show();
}

void SampleMissingPopup::AddRow(std::int32_t paramId, const std::string& path)
{
    const std::string stem = getName().toStdString() + " Row " + std::to_string(++mRowCounter);
    TextBoxSettings settings;
    // Read-only: the path is drawn by the box itself, its editor stays hidden.
    settings.hideEditorIfNotFocused = true;
    auto box = std::make_unique<TextBox>(stem + " Path", settings);
    box->SetEditable(false);
    box->setInterceptsMouseClicks(false, false);
    box->SetTextColour(mStyle.textColour);
    box->SetBackgroundColour(mStyle.backgroundColour);
    box->SetFont(mStyle.textBoxFont, true);
    box->SetTextBoxText(path);
    auto button = std::make_unique<IButton>(stem + " Button");
    button->SetText(mReimport ? "Reimport" : "Locate");
    button->SetTextColour(mStyle.textColour);
    button->SetBackgroundColour(mStyle.backgroundColour);
    if (mStyle.hoverColour)
        button->GetHoverDrawable().SetBackgroundColour(*mStyle.hoverColour);
    button->SetFont(mStyle.buttonFont, true);
    button->AddListener(this);
    auto* boxPointer = static_cast<TextBox*>(AddSmartChild(std::move(box)));
    auto* buttonPointer = static_cast<IButton*>(AddSmartChild(std::move(button)));
    addAndMakeVisible(boxPointer);
    addAndMakeVisible(buttonPointer);
    mEntries.push_back({paramId, path, buttonPointer, boxPointer});
    UpdateHeight();
    LayoutChildren();
}

void SampleMissingPopup::RemoveRow(std::size_t index)
{
    const MissingEntry entry = mEntries[index];
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
    entry.button->RemoveListener(this);
    DeleteSmartChild(entry.button);
    DeleteSmartChild(entry.textBox);
    UpdateHeight();
    LayoutChildren();
}

void SampleMissingPopup::ForgetManager(ISamplesManager* manager)
{
    const auto record = std::find_if(mManagers.begin(), mManagers.end(),
                                     [manager](const ManagerRecord& r) { return r.manager == manager; });
    if (record == mManagers.end())
        return;
    // Every row the manager reported goes with it, those reported after the
    // pop-up joined it too: nothing would be left to locate them.
    for (std::size_t i = mEntries.size(); i-- > 0;)
        if (Reports(*record, mEntries[i].paramId))
            RemoveRow(i);
    mManagers.erase(record);
    if (mEntries.empty() && isVisible())
        Hide();
}

void SampleMissingPopup::SamplesManagerDestroyed(ISamplesManager* manager)
{
    ForgetManager(manager);
}

void SampleMissingPopup::SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager)
{
    ForgetManager(oldManager);
    AddSamplesManager(newManager);
}

void SampleMissingPopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component != nullptr && component == mOk)
    {
        Hide();
        return;
    }
    for (const MissingEntry& entry : mEntries)
        if (component != nullptr && component == entry.button)
        {
            postMessage(new LocateMessage(entry.paramId, entry.expectedPath));
            return;
        }
    ATopLevelComponent::onSmartComponentClicked(component, event);
}

void SampleMissingPopup::handleMessage(const juce::Message& message)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&message))
        LaunchChooser(locate->paramId, locate->expectedPath);
}

void SampleMissingPopup::LaunchChooser(std::int32_t paramId, const std::string& expectedPath)
{
    // One chooser at a time: a second click while one is open is ignored.
    if (mChooser != nullptr)
        return;
    ISamplesManager* manager = ManagerOf(paramId);
    std::string patterns;
    if (manager != nullptr)
        for (const std::string& pattern : manager->GetSampleFilePatterns(paramId))
            patterns += (patterns.empty() ? "" : ";") + pattern;
    const std::string title = "Locate Sample " + FileNameOf(expectedPath);
    const juce::Component::SafePointer<SampleMissingPopup> self(this);
    auto onChosen = [self, paramId, expectedPath](const std::string& chosen)
    {
        if (self != nullptr)
            self->ApplyChosenFile(paramId, expectedPath, chosen);
    };
    if (mLaunchChooser)
    {
        mLaunchChooser(title, expectedPath, patterns, onChosen);
        return;
    }
    mChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(title.c_str()),
                                                   juce::File(juce::String::fromUTF8(expectedPath.c_str())),
                                                   juce::String(patterns));
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [self, onChosen](const juce::FileChooser& chooser)
                          {
                              const std::string chosen = chooser.getResult().getFullPathName().toStdString();
                              if (self == nullptr)
                                  return;
                              // The chooser is released once its callback is done with it.
                              juce::MessageManager::callAsync(
                                  [self]
                                  {
                                      if (self != nullptr)
                                          self->mChooser.reset();
                                  });
                              onChosen(chosen);
                          });
}

std::string SampleMissingPopup::ReimportDestination(const std::string& samplesFolder,
                                                    const std::string& expectedPath,
                                                    const std::string& chosen)
{
    if (samplesFolder.empty())
        return {};
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(samplesFolder, error), error);
    if (error)
        return {};
    fs::path folder(FolderOf(expectedPath));
    if (folder.is_relative())
        folder = root / folder;
    folder = fs::weakly_canonical(folder, error);
    if (error || !IsWithin(root, folder))
        return {};
    return (folder / fs::path(chosen).filename()).string();
}

std::string SampleMissingPopup::NewPathFor(ISamplesManager* manager, const std::string& expectedPath,
                                           const std::string& chosen) const
{
    if (!mReimport)
        return chosen;
    const std::string destination = ReimportDestination(
        manager != nullptr ? manager->GetSamplesFolder() : std::string(), expectedPath, chosen);
    if (destination.empty())
    {
        QUENMAR_LOG("gui", LogLevel::Error, "Refusing to re-import ", chosen, " to ", expectedPath,
                    ": the folder is outside the samples folder");
        return {};
    }
    std::error_code error;
    const fs::path folder = fs::path(destination).parent_path();
    if (!fs::exists(folder, error))
        fs::create_directories(folder, error);
    const fs::path source(chosen);
    if (fs::exists(source, error) && fs::exists(folder, error) && !fs::equivalent(source, destination, error))
    {
        error.clear();
        if (!CopyFileSafely(source.string(), destination, CopyMode::ReplaceExisting, error))
        {
            QUENMAR_LOG("gui", LogLevel::Error, "Could not copy ", chosen, " to ", destination, ": ",
                        error.message());
            return chosen;
        }
    }
    return destination;
}

void SampleMissingPopup::ApplyChosenFile(std::int32_t paramId, const std::string& expectedPath,
                                         const std::string& chosen)
{
    if (chosen.empty())
        return;
    const std::string newPath = NewPathFor(ManagerOf(paramId), expectedPath, chosen);
    if (newPath.empty())
        return;
    // Several parameters may share the file: each is pointed at it.
    std::vector<std::int32_t> sharing;
    for (const MissingEntry& entry : mEntries)
        if (entry.expectedPath == expectedPath)
            sharing.push_back(entry.paramId);
    const juce::Component::SafePointer<SampleMissingPopup> self(this);
    for (std::int32_t id : sharing)
    {
        ISamplesManager* manager = ManagerOf(id);
        if (manager == nullptr)
            continue;
        mNotified = false;
        const std::int32_t result = manager->SetSamplePath(newPath, id);
        if (self == nullptr)
            return;
        if (!mNotified)
            ApplyStatus(id, result, newPath);
    }
}

} // namespace Quenmar::JuceQuenmarLib
