#include "widgets/sliders/Joystick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DeclarativeCore/MidiLearnOverlay.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "math/mapping/PotardMappingUtils.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/sliders/Slider.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/SliderValueText.h"
#include "widgets/XYValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kImage = "image";
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kNoticeLevel = 2;

std::string Raw(const rapidxml::xml_attribute<>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

/// A picture count from a name ending "_<count>" (before its extension).
bool CountFromName(const std::string& path, int& count)
{
    const std::size_t dot = path.rfind('.');
    const std::string stem = path.substr(0, dot == std::string::npos ? path.size() : dot);
    const std::size_t underscore = stem.rfind('_');
    const std::string tail = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    try
    {
        count = std::stoi(tail);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

float Clamp01(float value)
{
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

} // namespace

void JoystickSettings::ReadFromXml(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &element, style); };
    if (const auto* image = find("image"))
    {
        mImage = XMLUtils::ResolveConstants(shared, Raw(*image));
        if (!CountFromName(mImage, mImageNb))
        {
            const auto* count = find("image-nb");
            if (count == nullptr)
                QUENMAR_THROW("Attribute (image-nb) required not defined");
            mImageNb = std::atoi(Raw(*count).c_str());
        }
    }
    if (const auto mapping = SliderSettings::ReadOwnMapping(element, style))
    {
        mHasOwnMapping = true;
        mMappingX = *mapping;
        mMappingY = *mapping;
    }
    if (const auto* precision = find("mapping-precision"))
        mMappingPrecision = std::atoi(Raw(*precision).c_str());
    if (find("rotate") != nullptr)
        mRotate = XMLUtils::GetBoolAttribute("rotate", &element, style, false, shared.GetDoubleConstants());
}

Joystick::Joystick(const std::string& name, const JoystickSettings& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mImageNb(settings.mImageNb), mParamIds(ids),
      mRotate(settings.mRotate)
{
    SetClickOnMouseDown(true);
    if (const auto* mapping = GetParameterController(mParamIds.at(kAxisX)).GetRangedMapping())
        mMappingX = *mapping;
    if (const auto* mapping = GetParameterController(mParamIds.at(kAxisY)).GetRangedMapping())
        mMappingY = *mapping;
    mGuiOldValueNormalizedX = GetX();
    mGuiOldValueNormalizedY = GetY();
    UpdateImage();
    if (settings.mHasOwnMapping)
    {
        mMappingX = settings.mMappingX;
        mMappingY = settings.mMappingX;
    }
    if (settings.mMappingPrecision != -1)
    {
        mMappingX.SetPrecisions(settings.mMappingPrecision, 1);
        mMappingY.SetPrecisions(settings.mMappingPrecision, 1);
    }
}

std::unique_ptr<Joystick> Joystick::Create(const Node& element, const std::string& name,
                                           IMidiAssignmentManager* midiManager,
                                           DeclarativeUI::SShared& shared)
{
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
    std::vector<int> ids{binding.id};
    for (const int id : binding.ids)
        if (id != binding.id)
            ids.push_back(id);
    // Every operation moves an X and a Y parameter.
    if (ids.size() < 2 || ids[0] == -1 || ids[1] == -1)
        QUENMAR_THROW("Joystick " + name + " needs two parameters, X and Y");
    JoystickSettings settings;
    settings.ReadFromXml(element, shared);
    auto joystick = std::make_unique<Joystick>(name, settings, shared.GetParamControllerGenerator(), ids);
    if (!settings.mImage.empty() && !joystick->SetImagePathAndLoad(kImage, settings.mImage))
        QUENMAR_THROW("Can't find image " + settings.mImage + " for joystick " + name);
    joystick->SizeToImage(kImage);
    binding.ids.assign(ids.begin(), ids.end());
    ParameterWidgetBinding::Bind(element, name, shared, binding, *joystick, *joystick, *joystick, midiManager,
                                 false);
    return joystick;
}

float Joystick::GetX() const
{
    return GetParameterController(mParamIds.at(kAxisX)).GetValue();
}

float Joystick::GetY() const
{
    return GetParameterController(mParamIds.at(kAxisY)).GetValue();
}

bool Joystick::Reacts() const
{
    return isEnabled() || GetReactToMouseWhenDisabled();
}

int Joystick::ComputeImageIndex(float x, float y) const
{
    const int n = static_cast<int>(std::sqrt(static_cast<double>(std::max(mImageNb, 0))));
    int col = 0;
    int row = 0;
    if (!mRotate)
    {
        x = GetX();
        y = GetY();
        if (n > 0)
        {
            col = std::min(std::max(static_cast<int>(static_cast<float>(n) * x), 0), n - 1);
            row = std::min(std::max(static_cast<int>(static_cast<float>(n) * (1.0f - y)), 0), n - 1);
        }
        return col + 1 + row * n;
    }
    if (n < 1)
        return 1;
    const double theta = -kRotation;
    const double scale = 1.0 / kRotatedScale;
    const double dx = x - kCentre;
    const double dy = y - kCentre;
    const double px = kCentre + scale * (std::cos(theta) * dx - std::sin(theta) * dy);
    const double py = kCentre + scale * (std::sin(theta) * dx + std::cos(theta) * dy);
    col = std::min(std::max(static_cast<int>(n * px), 0), n - 1);
    row = std::min(std::max(static_cast<int>(n * py), 0), n - 1);
    return col + 1 + row * n;
}

void Joystick::TransformPoint(float& x, float& y) const
{
    // A movement, not a position: no movement must stay no movement, and a
    // movement up the screen (negative y) raises Y.
    if (!mRotate)
    {
        y = -y;
        return;
    }
    const double c = std::cos(kRotation);
    const double s = std::sin(kRotation);
    const double dx = x;
    const double dy = y;
    x = static_cast<float>(kRotatedScale * (c * dx - s * dy));
    y = static_cast<float>(kRotatedScale * (s * dx + c * dy));
}

void Joystick::UpdateImage()
{
    const int index = ComputeImageIndex(GetX(), GetY());
    if (index != mCurrentImage && index > 0)
    {
        mCurrentImage = index;
        repaint();
    }
}

void Joystick::SetAxis(int axis, float value, bool notify)
{
    GetParameterController(mParamIds.at(static_cast<std::size_t>(axis))).SetValue(value, notify);
}

bool Joystick::IsAssigning()
{
    return GetEntryCount() > 0 && HasControllers() && GetMidiAssignable(-1).IsInAssignmentState();
}

void Joystick::mouseDown(const juce::MouseEvent& event)
{
    if (!Reacts())
        return;
    DeclarativeUI::IParameterController& x = GetParameterController(mParamIds[kAxisX]);
    DeclarativeUI::IParameterController& y = GetParameterController(mParamIds[kAxisY]);
    x.BeginEdit();
    y.BeginEdit();
    (event.mods.isShiftDown() ? y : x).NotifyClick(event.mods.isRightButtonDown(), false);
    if (IsAssigning())
        return;
    mGuiOldValueNormalizedX = x.GetValue();
    mGuiOldValueNormalizedY = y.GetValue();
    SmartComponent::mouseDown(event);
}

void Joystick::mouseDrag(const juce::MouseEvent& event)
{
    if (!Reacts() || IsAssigning())
        return;
    const float range =
        event.mods.isRightButtonDown() || event.mods.isCtrlDown() || event.mods.isCommandDown()
            ? kFineRange
            : kCoarseRange;
    float dx = std::nearbyint(event.position.x - event.mouseDownPosition.x);
    float dy = std::nearbyint(event.position.y - event.mouseDownPosition.y);
    TransformPoint(dx, dy);
    SetAxis(kAxisX, Clamp01(mGuiOldValueNormalizedX + dx / range), true);
    SetAxis(kAxisY, Clamp01(mGuiOldValueNormalizedY + dy / range), true);
    QUENMAR_LOG("gui_event", kNoticeLevel,
                "Joystick::MouseDrag mGuiOldValueNormalizedX=", mGuiOldValueNormalizedX,
                " - mParamFloatValue=", GetX(), "\n[LOG] ## sensitivity = ", range,
                "\n[LOG] ## mouseDiffX = ", dx / range, "\n[LOG] ## offsetX = ", dx);
    QUENMAR_LOG("gui_event", kNoticeLevel,
                "Joystick::MouseDrag mGuiOldValueNormalizedY=", mGuiOldValueNormalizedY,
                " - mParamFloatValue=", GetY(), "\n[LOG] ## sensitivity = ", range,
                "\n[LOG] ## mouseDiffY = ", dy / range, "\n[LOG] ## offsetY = ", dy);
    SmartComponent::mouseDrag(event);
}

void Joystick::mouseUp(const juce::MouseEvent& event)
{
    if (!Reacts())
        return;
    GetParameterController(mParamIds[kAxisX]).EndEdit();
    GetParameterController(mParamIds[kAxisY]).EndEdit();
    SmartComponent::mouseUp(event);
}

void Joystick::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (IsAssigning())
        return;
    DeclarativeUI::IParameterController& x = GetParameterController(mParamIds[kAxisX]);
    DeclarativeUI::IParameterController& y = GetParameterController(mParamIds[kAxisY]);
    if (!x.IsResettable() || !y.IsResettable())
        return;
    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
    {
        SetAxis(kAxisX, x.GetValue(), false);
        SetAxis(kAxisY, y.GetValue(), false);
        return;
    }
    SetAxis(kAxisX, kCentre, true);
    SetAxis(kAxisY, kCentre, true);
}

void Joystick::UpdateViewFromModel(int /*paramId*/)
{
    if (mParamIds.size() < 2)
        return;
    UpdateImage();
}

void Joystick::PaintBackground(juce::Graphics& g)
{
    if (mImageNb <= 0)
        return;
    const juce::Image picture = GetImageFromStrip(kImage, mCurrentImage);
    if (!picture.isValid())
        return;
    const juce::Rectangle<float> all = getLocalBounds().toFloat();
    g.setOpacity(1.0f);
    g.drawImage(picture, all, juce::RectanglePlacement::stretchToFit);
    if (GetEntryCount() > 0 && HasControllers() &&
        DeclarativeUI::PaintMidiLearnOverlay(GetEntry(0).midiAssignable, g, getWidth(), getHeight()))
        g.drawImage(picture, all, juce::RectanglePlacement::stretchToFit, true);
    const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
    if (isEnabled() && isMouseOver(false) && hover.getAlpha() != 0)
    {
        g.setColour(hover);
        g.drawImage(picture, all, juce::RectanglePlacement::stretchToFit, true);
    }
}

void Joystick::SizeToImage(const std::string& key)
{
    const juce::Image picture = GetImageFromStrip(key, mCurrentImage);
    if (!picture.isValid())
        return;
    const int width = getWidth() > 0 ? getWidth() : picture.getWidth();
    int height = getHeight();
    if (height <= 0)
        height = mImageNb < 2 ? picture.getHeight()
                              : GetImageFromStrip(kImage, mCurrentImage).getHeight() / mImageNb;
    setBounds(getX(), getY(), width, height);
}

std::string Joystick::GetParamValueText(int paramId) const
{
    if (paramId == mParamIds.at(kAxisX))
        return SliderValueText::FormatValueAutoPrecision(mMappingX.NormalizedToValue(GetX()),
                                                         mMappingX.GetPrecision());
    if (paramId == mParamIds.at(kAxisY))
        return SliderValueText::FormatValueAutoPrecision(mMappingY.NormalizedToValue(GetY()),
                                                         mMappingY.GetPrecision());
    return SliderValueText::FormatValueAutoPrecision(0.0f, mMappingX.GetPrecision());
}

void Joystick::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    entries.clear();
    ParamEntry entry;
    entry.paramId = mParamIds.at(kAxisX);
    entry.displayName = GetParamName(-1);
    entry.valueText = XYValueText(mMappingX.NormalizedToValue(GetX()), mMappingY.NormalizedToValue(GetY()));
    entries.push_back(entry);
}

const AttributeTable& Joystick::GetJoystickTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("joystick", SmartComponent::GetSmartTable());
        AddMemberAttribute(built, "image-nb", &Joystick::mImageNb, 0);
        AddMemberAttribute(built, "rotate", &Joystick::mRotate, false);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
