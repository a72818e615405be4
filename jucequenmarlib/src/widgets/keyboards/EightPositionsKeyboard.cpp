#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "graphics/ImageFileDecoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/QuenmarImageManager.h"
#include "stlutils/utils.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/KeyboardNotes.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;
namespace fs = std::filesystem;

namespace
{

constexpr int kMaxVelocity = 127;
/// Rows of a black key's image above this never end the key.
constexpr int kRatioScanStartRow = 10;
constexpr float kRatioScanAlpha = 0.2f;

std::vector<std::string> SplitAtUnderscore(const std::string& text)
{
    return stlutils::Split(text, '_');
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string SizeName()
{
    const auto& name = QuenmarImageManager::GetInstance().GetDefaultContext().GetSizeName();
    return name ? *name : std::string();
}

/// The directory's entries in name order (listing order is the file system's).
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

float Clamp01(float ratio)
{
    return std::clamp(ratio, 1.0f / kMaxVelocity, 1.0f);
}

} // namespace

// ---- Keys ------------------------------------------------------------------------------------------

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& name, int keyNote,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     int paramId)
    : ButtonControlled(name, true, generator, paramId), note(keyNote)
{
    SetClickOnMouseDown(true);
    if (HasControllers() && GetParameterController(paramId).IsDiscrete())
        QUENMAR_THROW(
            "Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
            "the keys inactive due to a velocity < 0.5");
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mPositionPaths.size())
    {
        QUENMAR_LOG(
            "internal", LogLevel::Error,
            "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths "
            "size : ",
            mPositionPaths.size(), " , position : ", index);
        return {};
    }
    const std::string& stored = mPositionPaths[static_cast<std::size_t>(index)];
    if (stored.empty())
        QUENMAR_LOG("internal", LogLevel::Error, "[EightPositionsKeyboard] Position path is an empty string");
    return ReplaceAll(stored, EightPositionsKeyboard::kSizeToken, SizeName());
}

int EightPositionsKeyboardKey::ComputePosition() const
{
    return (GetToggleState() ? 1 : 0) + 2 * leftBlackDown + 4 * leftWhiteDown;
}

void EightPositionsKeyboardKey::RefreshImage(bool force)
{
    const int computed = ComputePosition();
    if (!force && computed == position && currentImage.isValid())
        return;
    position = computed;
    if (static_cast<std::size_t>(position) >= mPositionPaths.size())
        return;
    currentImage =
        ImageFileDecoder::ReadFileCached(juce::File(juce::String(GetKeyPositionImagePath(position))));
    repaint();
}

void EightPositionsKeyboardKey::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
}

void EightPositionsKeyboardKey::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
}

bool EightPositionsKeyboardKey::hitTest(int x, int y)
{
    QUENMAR_LOG("gui_event", LogLevel::Notice, "Down  on component ", getName().toStdString());
    if (!currentImage.isValid())
        return !GetBackground().GetColour().isTransparent();
    const int px = static_cast<int>(static_cast<float>(currentImage.getWidth()) /
                                    static_cast<float>(getWidth()) * static_cast<float>(x));
    const int py = static_cast<int>(static_cast<float>(currentImage.getHeight()) /
                                    static_cast<float>(getHeight()) * static_cast<float>(y));
    if (px < 0 || py < 0 || px >= currentImage.getWidth() || py >= currentImage.getHeight())
        return false;
    return currentImage.getPixelAt(px, py).getAlpha() > kHitAlpha;
}

void EightPositionsKeyboardKey::PaintBackground(juce::Graphics& g)
{
    if (currentImage.isValid())
        g.drawImage(currentImage, getLocalBounds().toFloat());
}

// ---- Keyboard -------------------------------------------------------------------------------------

EightPositionsKeyboard::EightPositionsKeyboard(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* controllers,
                                               const std::string& imageFolder, int first, int nbKeys,
                                               int base, float scaleX, bool transparent, int blackHeight)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), generator(controllers),
      paramBase(base), midiFirst(first), transparency(transparent), scaleKeysPosX(scaleX),
      container(std::make_unique<SmartComponent>(name + "_Transformed")), blackKeyHeight(blackHeight)
{
    FillMapKeysInfos(imageFolder, nbKeys, first);
    if (static_cast<int>(keys.size()) != nbKeys)
        QUENMAR_THROW("Nb keys in xml (" + std::to_string(nbKeys) + ") is different of nb resources files (" +
                      std::to_string(keys.size()) + ")");
    if (!keys.empty() && keys.begin()->first != first)
        QUENMAR_THROW("Midi Note found in xml (" + std::to_string(first) + ") is not in the file (" +
                      std::to_string(keys.begin()->first) + ")");
    SetResizeMode(kResizeUsingScale);
}

EightPositionsKeyboard::~EightPositionsKeyboard()
{
    for (auto& [note, info] : keys)
        for (EightPositionsKeyboardKey* key : {info.upperKey, info.lowerKey})
            if (key != nullptr)
                key->RemoveListener(this);
    container->DeleteAllSmartChildren();
    container.reset();
}

std::unique_ptr<SmartComponent> EightPositionsKeyboard::Create(const rapidxml::xml_node<>& node,
                                                               const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const std::string path = XMLUtils::GetRequiredAttribute(shared, "img-path", &node, nullptr, name);
    const int first = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<int>(
        "midi-first", &node, nullptr, shared.GetDoubleConstants(), name, kMaxVelocity));
    const int nbKeys = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<int>(
        "nb-keys", &node, nullptr, shared.GetDoubleConstants(), name, kMaxVelocity + 1));
    const float scaleX =
        XMLUtils::GetAttributeWithMax<float>("scale-keys-pos-x", &node, nullptr, 1.0f, 1000.0f);
    const bool transparent =
        XMLUtils::GetAttributeWithMax<int>("transparency", &node, nullptr, 0, INT_MAX) > 0;
    const int blackHeight =
        XMLUtils::GetAttributeWithMax<int>("black-key-height", &node, nullptr, 0, INT_MAX);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");

    std::string folder;
    std::string found;
    const std::string info = ReplaceAll(path, kSizeToken, SizeName()) + "/" + kInfoFile;
    if (Resources::GetInstance().FindFile(info, found, true))
        folder = fs::path(found + info).parent_path().string();
    return std::make_unique<EightPositionsKeyboard>(name, shared.GetParamControllerGenerator(), folder, first,
                                                    nbKeys, binding.id, scaleX, transparent, blackHeight);
}

void EightPositionsKeyboard::FillMapKeysInfos(const std::string& folder, int nbKeys, int first)
{
    const std::string sizeName = SizeName();
    keys.clear();
    if (folder.empty())
        return;
    for (const fs::directory_entry& entry : SortedEntries(folder))
    {
        if (!entry.is_directory())
            continue;
        const std::string folderName = entry.path().filename().string();
        const std::vector<std::string> parts = SplitAtUnderscore(folderName);
        if (parts.empty() || parts[0] != "key")
        {
            QUENMAR_LOG("gui", LogLevel::Error,
                        "Folder found in EightPositionsKeyboard path is not a key : ", folderName);
            return;
        }
        const int note = std::stoi(parts.at(1));
        if (note < first || note >= first + nbKeys)
            continue;
        for (const fs::directory_entry& file : SortedEntries(entry.path()))
        {
            const std::vector<std::string> name = SplitAtUnderscore(file.path().stem().string());
            const std::string stored = ReplaceAll(file.path().string(), sizeName, kSizeToken);
            EightPositionsKeyInfo& info = keys[note];
            if (name.size() >= 5 && name[1] == "pos" && name[3] == "x")
            {
                const int index = std::stoi(name[2]) - 1;
                if (index < 0 || index >= EightPositionsKeyboardKey::kPositionCount)
                    continue;
                (name[0] == "lower" ? info.lowerPaths : info.upperPaths)[static_cast<std::size_t>(index)] =
                    stored;
                info.x[static_cast<std::size_t>(index)] = std::stoi(name[4]);
            }
            else if (name.size() >= 4 && name[0] == "pos" && name[2] == "x")
            {
                const int index = std::stoi(name[1]) - 1;
                if (index < 0 || index >= EightPositionsKeyboardKey::kPositionCount)
                    continue;
                info.upperPaths[static_cast<std::size_t>(index)] = stored;
                info.x[static_cast<std::size_t>(index)] = std::stoi(name[3]);
            }
            else
            {
                keys.clear();
                QUENMAR_THROW("EightPositionsKeyboard bitmap name not well formed : "
                              "key_up_MIDI_bounds_POSXSTART_POSXEND " +
                              file.path().string());
            }
        }
    }
}

void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    if (blackKeyHeight > 0 && getHeight() > 0)
    {
        blackKeyRatio = static_cast<float>(blackKeyHeight) / static_cast<float>(getHeight());
        blackKeyRatioKnown = true;
    }
}

void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    container->DeleteAllSmartChildren();
    DeleteAllSmartChildren();
    const std::string name = getName().toStdString();
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> built;
    int index = 0;
    totalWidth = 0;
    for (auto& [note, info] : keys)
    {
        const int paramId = paramBase + index;
        std::unique_ptr<EightPositionsKeyboardKey> lower;
        if (KeyboardNotes::IsWhite(note) && !info.lowerPaths[0].empty())
            lower = std::make_unique<EightPositionsKeyboardKey>(name + "_" + std::to_string(note) + "_Lower",
                                                                note, generator, paramId);
        auto upper = std::make_unique<EightPositionsKeyboardKey>(name + "_" + std::to_string(note) + "_Upper",
                                                                 note, generator, paramId);
        for (std::size_t p = 0; p < EightPositionsKeyboardKey::kPositionCount && !info.upperPaths[p].empty();
             ++p)
        {
            upper->mPositionPaths.push_back(info.upperPaths[p]);
            const juce::Image image = ImageFileDecoder::ReadFileCached(
                juce::File(juce::String(upper->GetKeyPositionImagePath(static_cast<int>(p)))));
            info.width[p] = image.getWidth();
            info.upperHeight[p] = image.getHeight();
            totalWidth = std::max(totalWidth, info.x[p] + info.width[p]);
            if (lower != nullptr && !info.lowerPaths[p].empty())
            {
                lower->mPositionPaths.push_back(info.lowerPaths[p]);
                const juce::Image lowerImage = ImageFileDecoder::ReadFileCached(
                    juce::File(juce::String(lower->GetKeyPositionImagePath(static_cast<int>(p)))));
                info.width[p] = lowerImage.getWidth();
                info.lowerHeight[p] = lowerImage.getHeight();
            }
        }
        info.upperKey = upper.get();
        info.lowerKey = lower.get();
        built.push_back(std::move(upper));
        if (lower != nullptr)
            built.push_back(std::move(lower));
        ++index;
    }
    addAndMakeVisible(container.get());
    container->toFront(false);
    const int count = static_cast<int>(keys.size());
    int i = 0;
    for (auto& [note, info] : keys)
    {
        for (EightPositionsKeyboardKey* key : {info.upperKey, info.lowerKey})
        {
            if (key == nullptr)
                continue;
            key->AddListener(this);
            const auto owned =
                std::find_if(built.begin(), built.end(), [key](auto& k) { return k.get() == key; });
            container->addAndMakeVisible(key, transparency && i < count / 2 ? -1 : 0);
            container->AddSmartChild(std::move(*owned));
            if (key == info.upperKey)
                UpdateKey(note);
        }
        ++i;
    }
    // The Lower part of a white key lies in front of its Upper part.
    for (auto& [note, info] : keys)
        if (info.lowerKey != nullptr)
            info.lowerKey->toFront(false);
    const float scale = GetComponentScale() > 0.0f ? GetComponentScale() : 1.0f;
    container->setBounds(0, 0, totalWidth, static_cast<int>(static_cast<float>(getHeight()) / scale));
    ApplyContainerTransform();
    SetResizeMode(kResizeProportional);
}

void EightPositionsKeyboard::UpdateKey(int note)
{
    const auto found = keys.find(note);
    if (found == keys.end() || found->second.upperKey == nullptr)
        return;
    EightPositionsKeyInfo& info = found->second;
    info.upperKey->RefreshImage();
    if (info.lowerKey != nullptr)
        info.lowerKey->RefreshImage();
    const std::size_t p = static_cast<std::size_t>(std::clamp(info.upperKey->position, 0, 7));
    info.upperKey->setBounds(info.x[p], 0, info.width[p], info.upperHeight[p]);
    if (info.lowerKey != nullptr)
        info.lowerKey->setBounds(info.x[p], 0, info.width[p], info.lowerHeight[p]);
}

void EightPositionsKeyboard::ApplyContainerTransform()
{
    if (totalWidth <= 0)
        return;
    for (auto& [note, info] : keys)
    {
        UpdateKey(note);
        for (EightPositionsKeyboardKey* key : {info.upperKey, info.lowerKey})
            if (key != nullptr)
                key->RefreshImage(true);
    }
    containerScale = static_cast<float>(getWidth()) / static_cast<float>(totalWidth);
    const float s = containerScale * scaleKeysPosX;
    container->setTransform(juce::AffineTransform::scale(s, s));
    container->repaint();
    repaint();
}

void EightPositionsKeyboard::LayoutChildren()
{
    ApplyContainerTransform();
}

void EightPositionsKeyboard::SetNeighbourFlag(int note, bool black, bool down)
{
    const auto found = keys.find(note);
    if (found == keys.end())
        return;
    for (EightPositionsKeyboardKey* key : {found->second.upperKey, found->second.lowerKey})
    {
        if (key == nullptr)
            continue;
        (black ? key->leftBlackDown : key->leftWhiteDown) = down ? 1 : 0;
        key->RefreshImage();
    }
    UpdateKey(note);
}

void EightPositionsKeyboard::onSmartComponentStateChanged(SmartComponent* component)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    const int n = key->note;
    const bool down = key->GetToggleState();
    key->RefreshImage();
    UpdateKey(n);
    if (KeyboardNotes::IsBlack(n))
        SetNeighbourFlag(n + 1, true, down);
    else
        SetNeighbourFlag(KeyboardNotes::IsWhite(n + 1) ? n + 1 : n + 2, false, down);
}

void EightPositionsKeyboard::MeasureBlackKeyRatio(const EightPositionsKeyboardKey& key)
{
    blackKeyRatioKnown = true;
    blackKeyRatio = 1.0f;
    const juce::Image& image = key.currentImage;
    if (!image.isValid())
        return;
    bool previousHasInk = false;
    for (int row = kRatioScanStartRow; row < image.getHeight(); ++row)
    {
        bool ink = false;
        for (int x = 0; x < image.getWidth() && !ink; ++x)
            ink = image.getPixelAt(x, row).getFloatAlpha() > kRatioScanAlpha;
        if (!ink && previousHasInk)
        {
            blackKeyRatio = static_cast<float>(row) / static_cast<float>(image.getHeight());
            return;
        }
        previousHasInk = ink;
    }
}

int EightPositionsKeyboard::VelocityFor(int note, float y, float height)
{
    const float ratio = height > 0.0f ? y / height : 1.0f;
    if (KeyboardNotes::IsBlack(note))
        return static_cast<int>(Clamp01(ratio / blackKeyRatio) * kMaxVelocity);
    return static_cast<int>(Clamp01(ratio) * kMaxVelocity);
}

int EightPositionsKeyboard::ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height)
{
    const float ratio = height > 0 ? static_cast<float>(y) / static_cast<float>(height) : 1.0f;
    if (blackKeyRule && !whiteKey)
        return static_cast<int>(Clamp01(ratio / blackKeyRatio) * kMaxVelocity);
    return static_cast<int>(Clamp01(ratio) * kMaxVelocity);
}

void EightPositionsKeyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    const int n = key->note;
    if (KeyboardNotes::IsBlack(n) && !blackKeyRatioKnown)
        MeasureBlackKeyRatio(*key);
    const int velocity = VelocityFor(n, event.position.y, static_cast<float>(key->getHeight()));
    NoteOnMouse(n, velocity, n);
    PressedNote& pressed = pressedNotes[n];
    pressed.x = key->getX() + static_cast<int>(event.position.x);
    pressed.y = key->getY() + static_cast<int>(event.position.y);
}

void EightPositionsKeyboard::onSmartComponentMouseUp(SmartComponent* component,
                                                     const juce::MouseEvent& /*event*/)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    NoteOffMouse(key->note);
    pressedNotes.erase(key->note);
}

void EightPositionsKeyboard::onSmartComponentMouseDrag(SmartComponent* component,
                                                       const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    const int parent = key->note;
    const float s = containerScale * scaleKeysPosX;
    const float mouseX = static_cast<float>(key->getX()) + event.position.x;
    const float mouseY = static_cast<float>(key->getY()) + event.position.y;
    const juce::Point<int> at(static_cast<int>(mouseX * s), static_cast<int>(mouseY * s));
    auto* under = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(at));
    const auto pressed = pressedNotes.find(parent);
    if (under == nullptr || pressed == pressedNotes.end())
        return;
    const int d = under->note;
    const int c = pressed->second.note;
    const float yInNew = mouseY - static_cast<float>(under->getY());
    if (!KeyboardNotes::GlidesTo(c, d, mouseX, yInNew, static_cast<float>(pressed->second.x),
                                 static_cast<float>(pressed->second.y), 0.0f))
        return;
    pressed->second.x = static_cast<int>(mouseX);
    pressed->second.y = static_cast<int>(mouseY);
    QUENMAR_LOG("gui_event", LogLevel::Notice, "Drag kbd - release note ", c);
    NoteOffMouse(parent);
    const int velocity = VelocityFor(d, yInNew, static_cast<float>(under->getHeight()));
    QUENMAR_LOG("gui_event", LogLevel::Notice, "Drag event from ", parent, " to ", d, "(velo:", velocity,
                ")");
    NoteOnMouse(d, velocity, parent);
}

void EightPositionsKeyboard::NoteOnMouse(int note, int velocity, int parentKey)
{
    const auto found = keys.find(note);
    if (found == keys.end() || found->second.upperKey == nullptr)
    {
        QUENMAR_LOG("midi", LogLevel::Error,
                    "Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## inKeyNum = " +
                        std::to_string(note) + "\n[LOG] ## inParentKey = " + std::to_string(parentKey));
        return;
    }
    pressedNotes[parentKey].note = note;
    SendKeyVelocity(*found->second.upperKey, velocity, "EightPositionsKeyboard");
}

void EightPositionsKeyboard::NoteOffMouse(int parentKey)
{
    const auto pressed = pressedNotes.find(parentKey);
    const int n = pressed == pressedNotes.end() ? -1 : pressed->second.note;
    const auto found = keys.find(n);
    if (found == keys.end() || found->second.upperKey == nullptr)
    {
        QUENMAR_LOG("midi", LogLevel::Error,
                    "Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## key = " +
                        std::to_string(n));
        return;
    }
    SendKeyVelocity(*found->second.upperKey, 0, "EightPositionsKeyboard");
}

} // namespace Quenmar::JuceQuenmarLib
