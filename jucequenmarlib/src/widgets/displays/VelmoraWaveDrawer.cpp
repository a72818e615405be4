#include "widgets/displays/VelmoraWaveDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kBgImage = "bg-image";
constexpr float kMidHeight = 0.5f;

std::vector<int> IdsOrPositions(const std::vector<int>& ids, int count)
{
    if (static_cast<int>(ids.size()) == count)
        return ids;
    std::vector<int> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(i);
    return positions;
}
} // namespace

VelmoraWaveDrawer::VelmoraWaveDrawer(const std::string& name,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids, std::string imageName, int sliderCount)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(IdsOrPositions(ids, sliderCount)),
      mSliderCount(std::max(0, sliderCount)), mMismatch(static_cast<int>(ids.size()) != sliderCount),
      mImageName(std::move(imageName))
{
}

std::unique_ptr<SmartComponent> VelmoraWaveDrawer::Create(const rapidxml::xml_node<>& node,
                                                          const std::string& name,
                                                          DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ListOrMainId();
    const std::string image = XMLUtils::GetRequiredStringAttribute("image", &node, nullptr, name);
    const int count =
        std::atoi(XMLUtils::GetRequiredStringAttribute("nb-sliders", &node, nullptr, name).c_str());
    return std::make_unique<VelmoraWaveDrawer>(name, shared.GetParamControllerGenerator(), ids, image, count);
}

bool VelmoraWaveDrawer::IsBound(int id) const
{
    return !mMismatch && std::find(mParamIds.begin(), mParamIds.end(), id) != mParamIds.end();
}

void VelmoraWaveDrawer::UpdateAfterChildrenLoading()
{
    // Built again (a reload of the description): the former sliders go first.
    for (const auto& entry : mSliders)
        DeleteSmartChild(entry.second);
    mSliders.clear();
    mBaseX.clear();
    mInitialised = false;
    mReferenceWidth = getWidth();
    const std::string name = getName().toStdString();
    for (int i = 0; i < mSliderCount; ++i)
    {
        const std::string n = std::to_string(i + 1);
        auto slider = std::make_unique<SmartComponent>(name + "Slider" + n);
        if (!slider->SetImagePath(kBgImage, mImageName + "[" + n + "]", 1))
            QUENMAR_THROW("Can't find image " + mImageName + "[" + n + "]" + " for velmora-wavedrawer " +
                          name);
        slider->SizeToImage(kBgImage);
        slider->setInterceptsMouseClicks(false, false);
        SmartComponent* added = AddSmartChild(std::move(slider));
        addAndMakeVisible(added);
        const int id = mParamIds[static_cast<std::size_t>(i)];
        mSliders[id] = added;
        mBaseX[id] = static_cast<int>(
            std::round(static_cast<float>(mReferenceWidth) * kSpread * static_cast<float>(i) / mSliderCount));
    }
    mInitialised = true;
    LayoutChildren();
}

void VelmoraWaveDrawer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mInitialised || mReferenceWidth <= 0)
        return;
    const float scale = static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth);
    for (const auto& [id, slider] : mSliders)
    {
        slider->setTransform(juce::AffineTransform::scale(scale, scale));
        PlaceSlider(id);
    }
}

void VelmoraWaveDrawer::PlaceSlider(int id)
{
    const auto found = mSliders.find(id);
    if (found == mSliders.end() || getWidth() <= 0)
        return;
    const float value = mMismatch ? kMidHeight : GetParameterController(id).GetValue();
    const float e = 1.0f - value;
    SmartComponent& slider = *found->second;
    const int x = static_cast<int>((e * kSlant + 1.0f) * static_cast<float>(mBaseX[id]));
    const float referenceHeight = static_cast<float>(getHeight()) * static_cast<float>(mReferenceWidth) /
                                  static_cast<float>(getWidth());
    const int y = static_cast<int>((referenceHeight - static_cast<float>(slider.getHeight())) * e);
    slider.setTopLeftPosition(x, y);
}

void VelmoraWaveDrawer::UpdateViewFromModel(int paramId)
{
    if (mMismatch || !mInitialised)
        return;
    if (paramId == -1)
    {
        for (int id : mParamIds)
            PlaceSlider(id);
        return;
    }
    if (IsBound(paramId))
        PlaceSlider(paramId);
}

int VelmoraWaveDrawer::NearestSlider(int x, int y) const
{
    if (mSliderCount <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return 0;
    const float xs =
        static_cast<float>(x) / (static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth));
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k < mSliderCount; ++k)
    {
        const int baseX = mBaseX.at(mParamIds[static_cast<std::size_t>(k)]);
        const int p =
            static_cast<int>((static_cast<float>(y) / static_cast<float>(getHeight()) * kSlant + 1.0f) *
                             static_cast<float>(baseX));
        const float distance = std::abs(xs - static_cast<float>(p));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = k;
        }
    }
    return std::clamp(best, 0, mSliderCount - 1);
}

int VelmoraWaveDrawer::GetBaseX(int slider) const
{
    return mBaseX.at(mParamIds.at(static_cast<std::size_t>(slider)));
}

SmartComponent* VelmoraWaveDrawer::GetSlider(int slider) const
{
    const auto found = mSliders.find(mParamIds.at(static_cast<std::size_t>(slider)));
    return found == mSliders.end() ? nullptr : found->second;
}

float VelmoraWaveDrawer::ValueAt(const juce::MouseEvent& event) const
{
    const juce::Point<int> position = event.getPosition();
    const float height = static_cast<float>(std::max(1, getHeight()));
    return 1.0f - std::clamp(static_cast<float>(position.y) / height, 0.0f, 1.0f);
}

int VelmoraWaveDrawer::ChooseSlider(const juce::MouseEvent& event, bool command)
{
    const juce::Point<int> position = event.getPosition();
    if (mLockedSlider != -1 && command)
        return mLockedSlider;
    mLockedSlider = -1;
    const int nearest = NearestSlider(position.x, position.y);
    if (command)
        mLockedSlider = nearest;
    return nearest;
}

void VelmoraWaveDrawer::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (mMismatch || !mInitialised)
        return;
    const float value = ValueAt(event);
    const int slider = ChooseSlider(event, juce::ModifierKeys::currentModifiers.isCommandDown());
    for (int id : mParamIds)
        GetParameterController(id).BeginEdit();
    SetParamValue(mParamIds[static_cast<std::size_t>(slider)], value, true);
}

void VelmoraWaveDrawer::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mMismatch || !mInitialised)
        return;
    const float value = ValueAt(event);
    const int slider = ChooseSlider(event, juce::ModifierKeys::currentModifiers.isCommandDown());
    SetParamValue(mParamIds[static_cast<std::size_t>(slider)], value, true);
}

void VelmoraWaveDrawer::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (mMismatch || !mInitialised)
        return;
    for (int id : mParamIds)
        GetParameterController(id).EndEdit();
}

void VelmoraWaveDrawer::mouseDoubleClick(const juce::MouseEvent& event)
{
    SmartComponent::mouseDoubleClick(event);
    if (mMismatch || !mInitialised)
        return;
    auto reset = [this](int id) { SetParamValue(id, GetParameterController(id).GetDefaultValue(), true); };
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
    {
        for (int id : mParamIds)
            reset(id);
        return;
    }
    const juce::Point<int> position = event.getPosition();
    reset(mParamIds[static_cast<std::size_t>(NearestSlider(position.x, position.y))]);
}

} // namespace Quenmar::JuceQuenmarLib
