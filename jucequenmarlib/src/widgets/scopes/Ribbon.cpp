#include "widgets/scopes/Ribbon.h"

#include <cmath>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// A press this close to an edge (fraction of the width) counts as on it.
constexpr double kEdgeSnapRatio = 0.02;
/// How close to the centre the value must be to count as back there.
constexpr double kCentreTolerance = 0.0001;
} // namespace

Ribbon::Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent>
Ribbon::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto* image = node.first_attribute(kImageKey);
    if (image == nullptr)
        QUENMAR_THROW(std::string("Attribute (") + kImageKey + ") required not defined");
    const std::string path = shared.ResolveConstants(image->value());
    auto ribbon = std::make_unique<Ribbon>(name, shared.GetParamControllerGenerator(), binding.id);
    if (!path.empty() && !ribbon->SetImagePath(kImageKey, path, 1))
        QUENMAR_THROW("Can't find image " + path + " for ribbon " + name);
    return ribbon;
}

float Ribbon::Value() const
{
    return mParamId == kNoParam ? 0.0f : GetParameterController(mParamId).GetValue();
}

bool Ribbon::IsCentred() const
{
    const float difference = Value() - kCentre;
    return std::fabs(static_cast<double>(difference)) < kCentreTolerance;
}

int Ribbon::ImageWidth() const
{
    int width = 0;
    int height = 0;
    return GetImageSize(kImageKey, width, height) ? width : 0;
}

int Ribbon::MarkerAt(float x) const
{
    const auto usable = static_cast<float>(getWidth() - 1);
    // A strip of one pixel or less has no run for the marker: it stays at the
    // left edge rather than at 0 / 0.
    if (usable <= 0.0f)
        return 0;
    return static_cast<int>(x - x / usable * static_cast<float>(ImageWidth()));
}

void Ribbon::mouseDown(const juce::MouseEvent& event)
{
    if (mParamId != kNoParam)
        GetParameterController(mParamId).BeginEdit();
    mImageVisible = true;
    mPressed = true;
    mPressX = juce::roundToInt(event.mouseDownPosition.x);
    const double width = getWidth();
    if (mPressX <= kEdgeSnapRatio * width)
        mPressX = 0;
    else if (mPressX >= width - kEdgeSnapRatio * width)
        mPressX = getWidth();
    repaint();
}

void Ribbon::mouseDrag(const juce::MouseEvent& event)
{
    mDragging = true;
    const auto usable = static_cast<float>(getWidth() - 1);
    // A strip of one pixel or less has no width to drag along: its value would be 0 / 0.
    if (usable <= 0.0f)
    {
        mImageX = MarkerAt(0.0f);
        return;
    }
    const float x = juce::jlimit(0.0f, usable, static_cast<float>(event.x));
    mImageX = MarkerAt(x);
    const float value = (usable + x - static_cast<float>(mPressX)) * (kCentre / usable);
    if (mParamId != kNoParam)
        SetParamValue(mParamId, value, true);
}

void Ribbon::mouseUp(const juce::MouseEvent& /*event*/)
{
    mDragging = false;
    mPressed = false;
    mReturning = true;
    repaint();
    if (mParamId != kNoParam)
    {
        SetParamValue(mParamId, kCentre, false);
        GetParameterController(mParamId).EndEdit();
    }
    startTimer(kHideDelayMs);
}

void Ribbon::UpdateViewFromModel(int /*paramId*/)
{
    mImageVisible = true;
    mReturning = false;
    if (!mDragging && !mPressed && IsCentred())
    {
        startTimer(kHideDelayMs);
        return;
    }
    repaint();
}

void Ribbon::timerCallback()
{
    stopTimer();
    if (mPressed)
        return;
    if (IsCentred())
    {
        mImageVisible = false;
        mPressX = -1;
        repaint();
    }
}

int Ribbon::MarkerX() const
{
    if (mDragging)
        return mImageX;
    if (mPressed || mReturning)
        return MarkerAt(juce::jlimit(0.0f, static_cast<float>(getWidth() - 1), static_cast<float>(mPressX)));
    const float value = Value();
    return static_cast<int>(static_cast<float>(getWidth() - 1) * value -
                            static_cast<float>(ImageWidth()) * value);
}

void Ribbon::PaintBackground(juce::Graphics& g)
{
    if (!mImageVisible || !HasImage(kImageKey))
        return;
    const juce::Image image = GetImage(kImageKey);
    if (!image.isValid())
        return;
    g.drawImage(image, MarkerX(), 0, getHeight(), getHeight(), 0, 0, image.getWidth(), image.getHeight(),
                false);
}

} // namespace Quenmar::JuceQuenmarLib
