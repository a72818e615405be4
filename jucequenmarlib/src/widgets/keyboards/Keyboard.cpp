#include "widgets/keyboards/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/QuenmarImageManager.h"
#include "log/LogHelpers.h"
#include "resources/Resources.h"
#include "stlutils/utils.h"
#include "widgets/keyboards/KeyboardNotes.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kImgOn = "img-on";
constexpr const char* kImgHoverOn = "img-hover-on";
constexpr const char* kImgOff = "img-off";
constexpr const char* kImgHoverOff = "img-hover-off";
constexpr const char* kSizeConstant = "__SIZE__";
constexpr int kScaledLayout = 2;
constexpr int kNoGap = 1000;
constexpr std::size_t kMinParts = 5;
constexpr std::size_t kSplitParts = 7;

std::vector<std::string> SplitName(const std::string& text)
{
    return stlutils::Split(text, '_');
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool IsWhiteNote(unsigned note)
{
    return KeyboardNotes::IsWhite(static_cast<int>(note));
}
} // namespace

// ---- Keys -----------------------------------------------------------------------------------------

KeyboardKey::KeyboardKey(const std::string& name, int note,
                         DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : ButtonControlled(name, true, generator, paramId), mNote(note)
{
    SetClickOnMouseDown(true);
    SetResizeMode(kScaledLayout);
    if (HasControllers() && GetParameterController(paramId).IsDiscrete())
        QUENMAR_THROW("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                      "inactive due to a velocity < 0.5");
}

// The keyboard plays the key: the key neither toggles nor writes by itself.
void KeyboardKey::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
}

void KeyboardKey::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
}

void SendKeyVelocity(ButtonControlled& key, int velocity, const std::string& keyboardKind)
{
    if (!key.HasControllers())
        return;
    const float value = KeyboardNotes::ValueOfVelocity(velocity);
    DeclarativeUI::IParameterController& controller = key.GetParameterController(-1);
    QUENMAR_LOG("gui_event", LogLevel::Notice,
                keyboardKind + " key clicked, param:" + controller.GetName() +
                    " velocity:" + std::to_string(value));
    controller.BeginEdit();
    for (std::size_t i = 0; i < key.GetEntryCount(); ++i)
        if (key.GetEntry(i).controller != nullptr)
            key.GetEntry(i).controller->SetValue(value, true);
    controller.EndEdit();
}

void KeyboardKey::SendVelocity(int velocity)
{
    SendKeyVelocity(*this, velocity, "Keyboard");
}

// ---- Construction --------------------------------------------------------------------------------

Keyboard::Keyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const Settings& settings)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mGenerator(generator),
      mParamBase(settings.paramBase), mMidiFirst(settings.midiFirst), mNbKeys(settings.nbKeys),
      mTransparency(settings.transparency), mAdjustSpacing(settings.adjustSpacing),
      mMinimalSpacing(settings.minimalSpacing), mScaleKeysPosX(settings.scaleKeysPosX),
      mDragMargin(settings.dragMargin)
{
}

Keyboard::~Keyboard()
{
    for (auto& [note, info] : mKeys)
    {
        if (info.key != nullptr)
            info.key->RemoveListener(this);
        if (info.bottomKey != nullptr)
            info.bottomKey->RemoveListener(this);
    }
}

std::unique_ptr<SmartComponent> Keyboard::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    Settings settings;
    const std::string written = XMLUtils::GetRequiredStringAttribute("img-path", &node, nullptr, name);
    settings.imagePath = shared.ResolveConstants(written);
    settings.midiFirst =
        std::atoi(XMLUtils::GetRequiredStringAttribute("midi-first", &node, nullptr, name).c_str());
    // The other numbers are read as the builder reads numbers: expressions over
    // the GUI's constants, integers truncated toward zero, and a value that no
    // int (or float) holds refused with the attribute's name.
    constexpr int kIntMax = std::numeric_limits<int>::max();
    settings.nbKeys =
        XMLUtils::GetRequiredAttributeWithMax<int>("nb-keys", &node, nullptr, constants, name, kIntMax);
    settings.scaleKeysPosX =
        XMLUtils::GetNumberFloatAttribute("scale-keys-pos-x", &node, nullptr, 1.0f, constants);
    settings.transparency =
        XMLUtils::GetIntAttributeWithMax("transparency", &node, nullptr, 0, constants, kIntMax) > 0;
    settings.adjustSpacing =
        XMLUtils::GetIntAttributeWithMax("adjust-spacing", &node, nullptr, 0, constants, kIntMax) > 0;
    settings.minimalSpacing = XMLUtils::GetIntAttributeWithMax("minimal-spacing", &node, nullptr,
                                                               settings.minimalSpacing, constants, kIntMax);
    settings.dragMargin = XMLUtils::GetIntAttributeWithMax("drag-margin", &node, style, settings.dragMargin,
                                                           constants, kIntMax);
    settings.only200pImages = XMLUtils::GetBoolAttribute("only-200p-images", &node, style, true, constants);
    settings.paramBase = binding.id;

    // The folder at the present image size; the stored paths keep "__SIZE__"
    // unless only one size of images exists.
    const std::optional<std::string>& sizeName =
        QuenmarImageManager::GetInstance().GetDefaultContext().GetSizeName();
    const std::string sized = ReplaceAll(settings.imagePath, kSizeConstant, sizeName.value_or(""));
    std::string root;
    const bool found = Resources::GetInstance().FindFile(sized, root, false);
    const std::string folder = found ? root + sized : std::string();
    const std::string prefix = settings.only200pImages ? folder : root + settings.imagePath;

    auto keyboard = std::make_unique<Keyboard>(name, shared.GetParamControllerGenerator(), settings);
    if (found)
        keyboard->ReadFolder(folder, prefix);
    const int count = static_cast<int>(keyboard->mKeys.size());
    if (count != settings.nbKeys)
        QUENMAR_THROW("Nb keys in xml (" + std::to_string(settings.nbKeys) +
                      ") is different of nb resources files (" + std::to_string(count) + ")");
    if (count > 0 && static_cast<int>(keyboard->mKeys.begin()->first) != settings.midiFirst)
        QUENMAR_THROW("Midi Note found in xml (" + std::to_string(settings.midiFirst) +
                      ") is not in the file (" + std::to_string(keyboard->mKeys.begin()->first) + ")");
    return keyboard;
}

void Keyboard::ReadFolder(const std::string& folder, const std::string& prefix)
{
    mKeys.clear();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!entry.is_directory())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        ReadImageName(file.stem().u8string(), prefix + "/" + file.filename().u8string(), file.u8string());
}

void Keyboard::ReadImageName(const std::string& fileName, const std::string& storedPath,
                             const std::string& fullPath)
{
    const std::vector<std::string> parts = SplitName(fileName);
    if (parts.size() < kMinParts)
        return;
    auto refuse = [&](const char* message)
    {
        mKeys.clear();
        QUENMAR_THROW(std::string(message) + fullPath);
    };
    if (parts[0] != "key" || parts[3] != "bounds")
        refuse(kBadName);
    const int note = std::stoi(parts[2]);
    if (note < mMidiFirst || note >= mMidiFirst + mNbKeys)
        return;
    const bool released = parts[1] == "up";
    if (!released && parts[1] != "down")
        refuse(kBadName);
    bool bottom = false;
    if (parts.size() == kSplitParts)
    {
        if (parts[6] != "top" && parts[6] != "bottom")
            refuse(kBadHalf);
        bottom = parts[6] == "bottom";
        if (released)
            mSplit = true;
    }
    KeyInfo& info = mKeys[static_cast<unsigned>(note)];
    const int x = static_cast<int>(static_cast<float>(std::stoi(parts[4])) * mScaleKeysPosX);
    if (bottom)
        (released ? info.releasedBottomImage : info.pressedBottomImage) = storedPath;
    else
        (released ? info.releasedImage : info.pressedImage) = storedPath;
    (released ? info.releasedX : info.pressedX) = x;
}

// ---- Keys and layout -----------------------------------------------------------------------------

KeyboardKey* Keyboard::MakeKey(const std::string& name, int note, int paramId, const std::string& on,
                               const std::string& off)
{
    auto key = std::make_unique<KeyboardKey>(name, note, mGenerator, paramId);
    key->SetImagePath(kImgOn, on, 1);
    key->SetImagePath(kImgHoverOn, on, 1);
    key->SetImagePath(kImgOff, off, 1);
    key->SetImagePath(kImgHoverOff, off, 1);
    KeyboardKey* made = key.get();
    AddSmartChild(std::move(key));
    return made;
}

KeyboardKey* Keyboard::GetKey(int note) const
{
    const auto found = mKeys.find(static_cast<unsigned>(note));
    return found == mKeys.end() ? nullptr : found->second.key;
}

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    for (auto& [note, info] : mKeys)
    {
        info.key = nullptr;
        info.bottomKey = nullptr;
    }
    DeleteAllSmartChildren();
    const std::string name = getName().toStdString();
    int index = 0;
    for (auto& [note, info] : mKeys)
    {
        const std::string keyName = name + "_" + std::to_string(note);
        info.key = MakeKey(keyName, static_cast<int>(note), mParamBase + index, info.pressedImage,
                           info.releasedImage);
        if (mSplit && !info.pressedBottomImage.empty())
            info.bottomKey = MakeKey(keyName + "_Bottom", static_cast<int>(note), mParamBase + index,
                                     info.pressedBottomImage, info.releasedBottomImage);
        ++index;
    }
    const auto first = mKeys.find(static_cast<unsigned>(mMidiFirst));
    mXOffset = first == mKeys.end() ? 0 : std::min(first->second.pressedX, first->second.releasedX);

    const int n = static_cast<int>(mKeys.size());
    index = 0;
    for (auto& [note, info] : mKeys)
    {
        info.pressedX -= mXOffset;
        info.releasedX -= mXOffset;
        for (KeyboardKey* key : {info.key, info.bottomKey})
        {
            if (key == nullptr)
                continue;
            key->AddListener(this);
            // Without transparency lower notes lie in front; with it the keys
            // overlap towards the middle.
            const bool front = mTransparency && index < n / 2;
            addAndMakeVisible(key, front ? -1 : 0);
            int width = 0;
            int height = 0;
            key->GetImageSize(kImgOff, width, height);
            key->setBounds(info.releasedX, 0, width, height);
            StoreChildLayout(key, info.releasedX, 0, width, height);
        }
        ++index;
    }
    if (mSplit)
    {
        auto front = [this](int note, bool bottom)
        {
            const auto found = mKeys.find(static_cast<unsigned>(note));
            if (found == mKeys.end())
                return;
            if (KeyboardKey* key = bottom ? found->second.bottomKey : found->second.key)
                key->toFront(false);
        };
        const int f = mMidiFirst;
        for (int i = 0; i < n / 2; ++i)
        {
            front(f + i + 1, false);
            front(f + n - i - 2, false);
            front(f + i, true);
            front(f + n - i - 1, true);
            if (KeyboardNotes::IsWhite(f + i) && KeyboardNotes::IsWhite(f + i + 1))
                front(f + i + 1, false);
            if (KeyboardNotes::IsWhite(f + n - i - 1) && KeyboardNotes::IsWhite(f + n - i - 2))
                front(f + n - i - 2, false);
        }
        if (KeyboardNotes::IsWhite(f + n / 2))
            front(f + n / 2, true);
    }
    LayoutChildren();
}

void Keyboard::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (auto& [note, info] : mKeys)
    {
        if (info.key == nullptr || info.key->getWidth() <= 0)
            continue;
        info.pressedBoundsX = info.releasedBoundsX = info.key->getX();
        auto fit = [this, &info](const char* image, int& width, int& height)
        {
            int w = 0;
            int h = 0;
            if (!info.key->GetImageSize(image, w, h) || h <= 0)
                return;
            const float f = static_cast<float>(getHeight()) / static_cast<float>(h);
            width = static_cast<int>(static_cast<float>(w) * f);
            height = static_cast<int>(static_cast<float>(h) * f);
        };
        fit(kImgOn, info.pressedWidth, info.pressedHeight);
        fit(kImgOff, info.releasedWidth, info.releasedHeight);
        SetKeyBounds(static_cast<int>(note), false);
    }
    if (!mAdjustSpacing)
        return;
    struct Gap
    {
        unsigned left;
        int gap;
    };
    std::vector<Gap> gaps;
    int smallest = kNoGap;
    for (auto& [note, info] : mKeys)
    {
        if (!IsWhiteNote(note) || info.key == nullptr || info.key->getWidth() <= 0)
            continue;
        const auto left =
            mKeys.find(static_cast<unsigned>(KeyboardNotes::LeftWhiteNote(static_cast<int>(note))));
        if (left == mKeys.end())
            continue;
        const int gap = info.pressedBoundsX - (left->second.pressedWidth + left->second.pressedBoundsX);
        gaps.push_back({left->first, gap});
        smallest = std::min(smallest, gap);
    }
    const int spacing = std::max(smallest, mMinimalSpacing);
    for (const Gap& g : gaps)
    {
        if (g.gap == spacing)
            continue;
        KeyInfo& left = mKeys[g.left];
        left.pressedWidth += g.gap - spacing;
        left.releasedWidth += g.gap - spacing;
        SetKeyBounds(static_cast<int>(g.left), false);
    }
}

void Keyboard::SetKeyBounds(int note, bool pressed)
{
    const auto found = mKeys.find(static_cast<unsigned>(note));
    if (found == mKeys.end())
        return;
    const KeyInfo& info = found->second;
    const juce::Rectangle<int> bounds =
        pressed ? juce::Rectangle<int>(info.pressedBoundsX, 0, info.pressedWidth, info.pressedHeight)
                : juce::Rectangle<int>(info.releasedBoundsX, 0, info.releasedWidth, info.releasedHeight);
    for (KeyboardKey* key : {info.key, info.bottomKey})
        if (key != nullptr)
            key->setBounds(bounds);
}

// ---- Playing -------------------------------------------------------------------------------------

int Keyboard::ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height)
{
    return KeyboardNotes::VelocityAt(static_cast<float>(y), static_cast<float>(height),
                                     blackKeyRule && !whiteKey);
}

void Keyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    const int note = key->GetNote();
    const int velocity = KeyboardNotes::VelocityAt(
        static_cast<float>(event.y), static_cast<float>(key->getHeight()), KeyboardNotes::IsBlack(note));
    NoteOnMouse(note, velocity, note);
    if (mSplit)
    {
        PressedNote& pressed = mPressedNotes[static_cast<unsigned>(note)];
        pressed.x = key->getX() + event.x;
        pressed.y = key->getY() + event.y;
    }
}

void Keyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    NoteOffMouse(key->GetNote());
    if (mSplit)
        mPressedNotes.erase(static_cast<unsigned>(key->GetNote()));
}

void Keyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    const int parent = key->GetNote();
    const juce::Point<int> at(key->getX() + event.x, key->getY() + event.y);
    auto* under = dynamic_cast<KeyboardKey*>(getComponentAt(at));
    const auto pressed = mPressedNotes.find(static_cast<unsigned>(parent));
    if (under == nullptr || pressed == mPressedNotes.end())
        return;
    const int target = under->GetNote();
    const int sounding = pressed->second.note;
    bool glide = target != sounding;
    if (mSplit)
    {
        const float margin = std::ceil(static_cast<float>(mDragMargin) * GetComponentScale());
        const PressedNote& last = pressed->second;
        glide = KeyboardNotes::GlidesTo(sounding, target, static_cast<float>(at.x),
                                        static_cast<float>(at.y - under->getY()), static_cast<float>(last.x),
                                        static_cast<float>(last.y), margin);
        if (glide)
        {
            pressed->second.x = at.x;
            pressed->second.y = at.y;
        }
    }
    if (!glide)
        return;
    QUENMAR_LOG("gui_event", LogLevel::Notice, "Drag kbd - release note " + std::to_string(sounding));
    NoteOffMouse(parent);
    const int velocity =
        KeyboardNotes::VelocityAt(static_cast<float>(event.y), static_cast<float>(under->getHeight()), false);
    QUENMAR_LOG("gui_event", LogLevel::Notice,
                "Drag event from " + std::to_string(parent) + " to " + std::to_string(target) +
                    "(velo:" + std::to_string(velocity) + ")");
    NoteOnMouse(target, velocity, parent);
}

void Keyboard::onSmartComponentStateChanged(SmartComponent* component)
{
    if (auto* key = dynamic_cast<KeyboardKey*>(component))
        SetKeyBounds(key->GetNote(), key->GetToggleState());
}

void Keyboard::NoteOnMouse(int note, int velocity, int parentKey)
{
    const auto found = mKeys.find(static_cast<unsigned>(note));
    if (found == mKeys.end() || found->second.key == nullptr)
    {
        QUENMAR_LOG("midi", LogLevel::Error,
                    "Midi Note sent not enabled on Keyboard\n[LOG] ## inKeyNum = " + std::to_string(note) +
                        "\n[LOG] ## inParentKey = " + std::to_string(parentKey));
        return;
    }
    PressedNote& pressed = mPressedNotes[static_cast<unsigned>(parentKey)];
    pressed.note = note;
    found->second.key->SendVelocity(velocity);
}

void Keyboard::NoteOffMouse(int parentKey)
{
    const auto pressed = mPressedNotes.find(static_cast<unsigned>(parentKey));
    const int note = pressed == mPressedNotes.end() ? -1 : pressed->second.note;
    const auto found = mKeys.find(static_cast<unsigned>(note));
    if (note < 0 || found == mKeys.end() || found->second.key == nullptr)
    {
        QUENMAR_LOG("midi", LogLevel::Error,
                    "Midi Note sent not enabled on Keyboard\n[LOG] ## inParentKey = " +
                        std::to_string(parentKey));
        return;
    }
    found->second.key->SendVelocity(0);
    if (!mSplit)
        mPressedNotes.erase(pressed);
}

} // namespace Quenmar::JuceQuenmarLib
