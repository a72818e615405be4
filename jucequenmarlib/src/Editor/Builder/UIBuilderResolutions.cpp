// The sizes the editor can be shown at, the GUI-size parameter that keeps the
// user's choice, and the image set that suits the screen's pixel density.

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "error/CException.h"
#include "log/CLog.h"
#include "Editor/Builder/UIBuilder.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeUI/Layout/ResolutionChangeSource.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

const std::string kMismatchPrefix = "The resolutions node doesn't match the size parameter: ";

/// The number of a percentage name ("150%" -> 150): every character but the
/// last must be a decimal digit.
std::optional<int> PercentOf(const std::string& name)
{
    if (name.size() < 2)
        return std::nullopt;
    int value = 0;
    const char* first = name.data();
    const char* last = name.data() + name.size() - 1;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

int EvaluateSide(const UIBuilder::Node& element, const char* name, const SShared& shared)
{
    const double value = XMLUtils::GetRequiredAttributeWithMax<double>(
        name, &element, nullptr, shared.GetDoubleConstants(), {}, std::numeric_limits<double>::max());
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value),
                                       static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

IParameterController* UIBuilder::GetGuiSizeController()
{
    if (mGuiSizeParamId == ParametersAttributes::kNoParam)
        return nullptr;
    if (!mGuiSizeController)
        mGuiSizeController = CreateParamController(mGuiSizeParamId, nullptr, nullptr);
    return mGuiSizeController.get();
}

bool UIBuilder::BuildResolutionsNode(const Node* element)
{
    mResolutions.clear();
    if (element != nullptr)
    {
        for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            if (std::string_view(child->name(), child->name_size()) == "xmlfile")
            {
                LoadConstantsFile(*child);
                break;
            }
            ResolutionEntry entry;
            entry.name = XMLUtils::GetRequiredStringAttribute("name", child, nullptr, {});
            entry.path = XMLUtils::GetStringAttribute("path", child, nullptr, entry.name);
            entry.width = EvaluateSide(*child, "w", mShared);
            entry.height = EvaluateSide(*child, "h", mShared);
            // A size without area would give the host an editor it cannot show.
            if (entry.width <= 0 || entry.height <= 0)
                QUENMAR_THROW("Resolution " + entry.name + " has no area: " + std::to_string(entry.width) +
                              " x " + std::to_string(entry.height));
            mResolutions.push_back(std::move(entry));
        }
    }
    if (IParameterController* controller = GetGuiSizeController())
    {
        if (!mResolutions.empty())
            SetImageSizeMacro(mResolutions.back().path);
        const std::vector<std::string>& texts = controller->GetTextArray();
        if (texts.size() != mResolutions.size())
            QUENMAR_THROW(kMismatchPrefix + "The number of resolutions is not the same.");
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] != mResolutions[i].name)
                QUENMAR_THROW(kMismatchPrefix + "Got \"" + texts[i] + "\" in param, \"" +
                              mResolutions[i].name + "\" in resolution node.");
    }
    return true;
}

int UIBuilder::FindResolutionIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mResolutions.size(); ++i)
        if (mResolutions[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const ResolutionEntry* UIBuilder::FindFittingResolution(const std::string& name) const
{
    const int index = FindResolutionIndex(name);
    if (index < 0)
        return nullptr;
    const ResolutionEntry& wanted = mResolutions[static_cast<std::size_t>(index)];
    // Only the editor's own root is sized by a resolution.
    if (mSlotIndex != 0 || mRootComponent == nullptr)
        return &wanted;
    const int available = mRootComponent->GetDisplayHeightBelow();
    if (wanted.height <= available)
        return &wanted;
    const ResolutionEntry* fitting = nullptr;
    const ResolutionEntry* smallest = &wanted;
    for (const ResolutionEntry& entry : mResolutions)
    {
        if (entry.height <= available && (fitting == nullptr || entry.height > fitting->height))
            fitting = &entry;
        if (entry.height < smallest->height)
            smallest = &entry;
    }
    return fitting != nullptr ? fitting : smallest;
}

void UIBuilder::SetResolution(const std::string& name)
{
    if (mChangingResolution)
        return;
    mChangingResolution = true;
    // The layouts below the root view set their lengths at once rather than
    // animating towards the new size.
    auto* view = dynamic_cast<ResolutionChangeSource*>(mRootComponent);
    if (view != nullptr)
        view->SetChangingResolution(true);
    try
    {
        mCurrentResolution = name;
        const ResolutionEntry* shown = FindFittingResolution(name);
        if (shown != nullptr && shown->name != name)
        {
            CLog::GetInstance().Log("gui", LogLevel::Notice, "Resolution ", name,
                                    " is taller than the screen, showing ", shown->name);
            mCurrentResolution = shown->name;
        }
        const int index = FindResolutionIndex(mCurrentResolution);
        if (index >= 0)
        {
            if (mSlotIndex == 0)
                if (IParameterController* controller = GetGuiSizeController())
                {
                    const int count = controller->GetNbValues();
                    const float normalized =
                        count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
                    if (normalized != controller->GetValue())
                        controller->SetValue(normalized, true);
                }
            SelectImageSize();
            UpdateRootCompSize();
            for (IResolutionListener* listener : mResolutionListeners)
                listener->ResolutionChanged();
        }
        else
        {
            if (!name.empty())
                CLog::GetInstance().Log("gui", LogLevel::Error, "Resolution ", name,
                                        " not found in UIBuilder");
            if (!mResolutions.empty() && mRootComponent != nullptr)
                mRootComponent->SetSize(mResolutions.back().width, mResolutions.back().height);
        }
    }
    catch (...)
    {
        if (view != nullptr)
            view->SetChangingResolution(false);
        mChangingResolution = false;
        throw;
    }
    if (view != nullptr)
        view->SetChangingResolution(false);
    mChangingResolution = false;
}

void UIBuilder::UpdateRootCompSize()
{
    const int index = FindResolutionIndex(mCurrentResolution);
    if (index < 0)
        return;
    const ResolutionEntry& entry = mResolutions[static_cast<std::size_t>(index)];
    const std::optional<int> current = PercentOf(entry.name);
    if (!current)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "Resolution ", entry.name,
                                " Invalid name, should be of type 90% ");
        return;
    }
    if (mSlotIndex != 0)
        return;
    const std::optional<int> reference = PercentOf(mResolutions.back().name);
    if (!reference || *reference == 0)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "Resolution ", mResolutions.back().name,
                                " Invalid name, should be of type 90% ");
        return;
    }
    mGuiScale = static_cast<float>(*current) / static_cast<float>(*reference);
    ApplyGuiScale(mGuiScale);
    GetEditorLookAndFeel().ScalePopupMenuFont(mGuiScale);
    if (mRootComponent != nullptr)
        mRootComponent->SetSize(entry.width, entry.height);
}

void UIBuilder::SelectImageSize()
{
    const int index = FindResolutionIndex(mCurrentResolution);
    if (index < 0)
        return;
    const std::optional<int> current = PercentOf(mResolutions[static_cast<std::size_t>(index)].name);
    const std::optional<float> scale = GetRootDisplayScale();
    if (!current || !scale || *scale <= 0.0f)
        return;
    const ResolutionEntry* chosen = &mResolutions.back();
    for (const ResolutionEntry& entry : mResolutions)
    {
        const std::optional<int> path = PercentOf(entry.path);
        if (path && static_cast<float>(*path) / *scale >= static_cast<float>(*current))
        {
            chosen = &entry;
            break;
        }
    }
    if (mSelectImages)
        SetImageSizeMacro(chosen->path);
}

bool UIBuilder::IncreaseResolution()
{
    const int found = FindResolutionIndex(mCurrentResolution);
    const int size = static_cast<int>(mResolutions.size());
    const int index = found < 0 ? size : found;
    if (index >= size - 1)
        return false;
    const std::string before = mCurrentResolution;
    SetResolution(mResolutions[static_cast<std::size_t>(index + 1)].name);
    // The next step may not fit the screen: then nothing changed.
    return mCurrentResolution != before;
}

bool UIBuilder::DecreaseResolution()
{
    const int found = FindResolutionIndex(mCurrentResolution);
    const int index = found < 0 ? static_cast<int>(mResolutions.size()) : found;
    if (index < 1)
        return false;
    SetResolution(mResolutions[static_cast<std::size_t>(index - 1)].name);
    return true;
}

void UIBuilder::SelectInitialResolution(int screenWidth, int screenHeight, float displayScale)
{
    if (mResolutions.empty())
        return;
    if (IParameterController* controller = GetGuiSizeController())
    {
        const int index = controller->GetDiscreteIndex();
        if (index >= 0 && index < static_cast<int>(mResolutions.size()))
        {
            const ResolutionEntry& entry = mResolutions[static_cast<std::size_t>(index)];
            if (entry.width < screenWidth && entry.height < screenHeight)
            {
                SetResolution(entry.name);
                return;
            }
        }
    }
    std::string name = mResolutions.front().name;
    for (const ResolutionEntry& entry : mResolutions)
        if (static_cast<float>(entry.width) < static_cast<float>(screenWidth) * displayScale &&
            entry.height < screenHeight)
            name = entry.name;
    SetResolution(name);
}

void UIBuilder::ApplyGuiScale(float scale)
{
    if (mRootComponent == nullptr)
        return;
    if (mScaledRoot == nullptr && mRootComponent->FindComponentScales() == nullptr)
    {
        mRootComponent->SetComponentScales(&mScales);
        mScaledRoot = mRootComponent;
    }
    if (mScaledRoot != nullptr)
    {
        mScales.mComponentScale = scale;
        // Texts and drawn lengths follow the zoom as the layout does.
        mGuiScaleSource.SetGuiScale(scale);
        mScaledRoot->ShareGuiScale(&mGuiScaleSource);
        mScaledRoot->repaint();
    }
}

std::optional<float> UIBuilder::GetRootDisplayScale() const
{
    if (mRootComponent == nullptr || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return std::nullopt;
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(mRootComponent->getScreenPosition());
    if (display == nullptr)
        return std::nullopt;
    return static_cast<float>(display->scale);
}

void UIBuilder::SetImageSizeMacro(const std::string& path)
{
    QuenmarImageManager::GetInstance().SetSizeConstant(path);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
