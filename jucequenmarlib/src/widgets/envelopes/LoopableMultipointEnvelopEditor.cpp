#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kStartPin = 0;
constexpr int kEndPin = 1;

bool Contains(const std::string& name, const char* role)
{
    return name.find(role) != std::string::npos;
}
} // namespace

LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids)
    : BasicMultiPointEnvelopEditor(name, generator, ids)
{
    mPins[kStartPin] = std::make_unique<LooperPin>(name + "StartPin", kStartPin, *this);
    mPins[kEndPin] = std::make_unique<LooperPin>(name + "EndPin", kEndPin, *this);
}

LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor() = default;

std::unique_ptr<DeclarativeUI::SmartComponent>
LoopableMultipointEnvelopEditor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto editor = std::make_unique<LoopableMultipointEnvelopEditor>(
        name, shared.GetParamControllerGenerator(), binding.ids);
    editor->BindParameters(node, BindingNames(*editor, binding.ids, binding.titles), shared);
    return editor;
}

void LoopableMultipointEnvelopEditor::BindParameters(const rapidxml::xml_node<>& node,
                                                     const std::vector<std::string>& names,
                                                     const DeclarativeUI::SShared& shared)
{
    BasicMultiPointEnvelopEditor::BindParameters(node, names, shared);
    const std::vector<int>& ids = GetBoundIds();
    for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i)
    {
        if (Contains(names[i], kSustainPointRole))
            mLoopEndParamId = ids[i];
        else if (Contains(names[i], kLoopStartRole))
            mLoopStartParamId = ids[i];
        else if (Contains(names[i], kLoopModeRole))
            mLoopModeParamId = ids[i];
    }
    LooperPinAttributes::Read(node, shared);
    mLoop.SetSettings({mSupportEmptyLoop, mLoopOnLastPoint});
}

bool LoopableMultipointEnvelopEditor::IsRoleName(const std::string& name) const
{
    return BasicMultiPointEnvelopEditor::IsRoleName(name) || Contains(name, kSustainPointRole) ||
           Contains(name, kLoopStartRole) || Contains(name, kLoopModeRole);
}

// ---- Parameters ----------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::ReadIndex(int paramId, int fallback) const
{
    return paramId == -1 ? fallback : GetParameterController(paramId).GetDiscreteIndex();
}

void LoopableMultipointEnvelopEditor::WriteIndex(int paramId, int index)
{
    if (paramId == -1)
        return;
    const int steps = GetMaxPoints() - 1;
    SetParamValue(paramId, steps > 0 ? static_cast<float>(index) / static_cast<float>(steps) : 0.0f, false);
}

int LoopableMultipointEnvelopEditor::ReadLoopStartParam() const
{
    return ReadIndex(mLoopStartParamId, mLoop.GetLoopStart());
}

int LoopableMultipointEnvelopEditor::ReadLoopEndParam() const
{
    return ReadIndex(mLoopEndParamId, mLoop.GetLoopEnd());
}

void LoopableMultipointEnvelopEditor::WriteLoopStartParam(int index)
{
    WriteIndex(mLoopStartParamId, index);
}

void LoopableMultipointEnvelopEditor::WriteLoopEndParam(int index)
{
    WriteIndex(mLoopEndParamId, index);
}

void LoopableMultipointEnvelopEditor::LogWarning(const std::string& text)
{
    QUENMAR_LOG("gui", LogLevel::Warning, text);
}

// ---- Pins ----------------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::PinSide() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mPinSize);
}

int LoopableMultipointEnvelopEditor::CentreX(int index) const
{
    const DraggablePoint* point = GetPoint(index);
    return point == nullptr ? -1 : point->getX() + point->getWidth() / 2;
}

void LoopableMultipointEnvelopEditor::PlaceStartPin()
{
    const int side = PinSide();
    mPins[kStartPin]->setBounds(CentreX(mLoop.GetLoopStart()), 0, side, side);
}

void LoopableMultipointEnvelopEditor::PlaceEndPin()
{
    // The end pin's right edge stands on its point.
    const int side = PinSide();
    mPins[kEndPin]->setBounds(CentreX(mLoop.GetLoopEnd()) - side, 0, side, side);
}

void LoopableMultipointEnvelopEditor::ShowLoop(bool on)
{
    const bool shown = on && GetStatus() == kEditableMode;
    for (const auto& pin : mPins)
    {
        if (shown)
            pin->toFront(false);
        else
            pin->toBack();
        pin->setVisible(shown);
        pin->setEnabled(shown);
        pin->setInterceptsMouseClicks(shown, shown);
    }
}

void LoopableMultipointEnvelopEditor::HighlightSustainPoint(int index)
{
    for (int i = 0; i < BasicMultiPointEnvelopEditor::GetPointCount(); ++i)
        GetPoint(i)->SetPointHighlighted(i == index && GetStatus() == kEditableMode);
}

void LoopableMultipointEnvelopEditor::ApplyHighlightColour(int index)
{
    DraggablePoint* point = GetPoint(index);
    if (point != nullptr && point->GetHighlightColour() == juce::Colour(0x00ffffffu))
        point->SetHighlightColour(GetHighlightColour());
}

void LoopableMultipointEnvelopEditor::PinPressed(int index)
{
    if (mDraggedPin == -1)
        mDraggedPin = index;
}

void LoopableMultipointEnvelopEditor::PinReleased(int index)
{
    if (mDraggedPin == index)
        mDraggedPin = -1;
}

void LoopableMultipointEnvelopEditor::PinDragged(int index, juce::Point<int> position)
{
    if (index != mDraggedPin)
        return;
    int nearest = 0;
    int distance = std::numeric_limits<int>::max();
    for (int i = 0; i < BasicMultiPointEnvelopEditor::GetPointCount(); ++i)
    {
        const int d = std::abs(CentreX(i) - position.x);
        if (d < distance)
        {
            distance = d;
            nearest = i;
        }
    }
    mLoop.PinDragged(index, nearest);
}

// ---- Editor hooks --------------------------------------------------------------------------------

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    for (int i = 0; i < BasicMultiPointEnvelopEditor::GetPointCount(); ++i)
        ApplyHighlightColour(i);
    for (const auto& pin : mPins)
    {
        pin->setSize(PinSide(), PinSide());
        addAndMakeVisible(*pin);
    }
    for (int id : {mLoopModeParamId, mLoopEndParamId, mLoopStartParamId})
        if (id != -1)
            UpdateViewFromModel(id);
    // A start already in place is not moved by its parameter: place both pins once.
    PlaceStartPin();
    PlaceEndPin();
}

void LoopableMultipointEnvelopEditor::LayoutChildren()
{
    BasicMultiPointEnvelopEditor::LayoutChildren();
    PlaceStartPin();
    PlaceEndPin();
    repaint();
}

void LoopableMultipointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mLoopEndParamId)
        mLoop.LoopEndChanged();
    else if (paramId == mLoopStartParamId)
        mLoop.LoopStartChanged();
    else if (paramId == mLoopModeParamId)
        mLoop.SetLoopMode(GetParameterController(paramId).GetValue() > 0.0f);
    else
        BasicMultiPointEnvelopEditor::UpdateViewFromModel(paramId);
}

int LoopableMultipointEnvelopEditor::AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify)
{
    const int added = BasicMultiPointEnvelopEditor::AddPoint(x, y, leftCurve, rightCurve, notify);
    if (added < 0)
        return added;
    const int last = BasicMultiPointEnvelopEditor::GetPointCount() - 1;
    if (notify && GetZeroLastY() && isShowing() && PointY(last) != 0.0f)
    {
        SetPointValues(last, PointX(last), 0.0f);
        SendPoint(last);
    }
    ApplyHighlightColour(added);
    mLoop.PointAdded(added, notify);
    return added;
}

void LoopableMultipointEnvelopEditor::RemovePoint(int index, bool notify)
{
    const int before = BasicMultiPointEnvelopEditor::GetPointCount();
    BasicMultiPointEnvelopEditor::RemovePoint(index, notify);
    if (BasicMultiPointEnvelopEditor::GetPointCount() != before)
        mLoop.PointRemoved(index, notify);
}

void LoopableMultipointEnvelopEditor::SetNumPoints(int count)
{
    count = std::clamp(count, 2, GetMaxPoints());
    const int current = BasicMultiPointEnvelopEditor::GetPointCount();
    if (count == current)
        return;
    if (count > current)
    {
        while (BasicMultiPointEnvelopEditor::GetPointCount() < count)
        {
            const juce::Point<int> centre =
                GetPoint(BasicMultiPointEnvelopEditor::GetPointCount() - 1)->GetCentre();
            AddPoint(centre.x, centre.y, SegmentCurve(FindSegmentAt(centre.x)),
                     MultiPointEnvelopeModel::kStraight, false);
        }
        const int last = count - 1;
        SetPointValues(last, GetDefaultX(last), PointY(last));
        return;
    }
    // The last point survives: each removal takes the one before it, after the
    // last point took its position.
    while (BasicMultiPointEnvelopEditor::GetPointCount() > count)
    {
        const int last = BasicMultiPointEnvelopEditor::GetPointCount() - 1;
        SetPointValues(last, PointX(last - 1), PointY(last - 1));
        RemovePoint(last - 1, false);
    }
}

void LoopableMultipointEnvelopEditor::EmitPointMoved(int index)
{
    BasicMultiPointEnvelopEditor::EmitPointMoved(index);
    if (index == mLoop.GetLoopStart())
        PlaceStartPin();
    else if (index == mLoop.GetLoopEnd())
        PlaceEndPin();
}

void LoopableMultipointEnvelopEditor::SetStatus(int mode)
{
    BasicMultiPointEnvelopEditor::SetStatus(mode);
    if (mode == kEditableMode)
        mLoop.SetLoopMode(mLoop.IsLoopMode());
    else
        ShowLoop(false);
}

void LoopableMultipointEnvelopEditor::PointDoubleClicked(DraggablePoint& /*point*/, int index,
                                                         const juce::MouseEvent&)
{
    mLoop.PointDoubleClicked(index);
}

void LoopableMultipointEnvelopEditor::PaintOverlays(juce::Graphics& g)
{
    if (!mLoop.IsLoopMode() || !mPins[kStartPin]->isVisible() || !mPins[kEndPin]->isVisible())
        return;
    PaintLoop(g, mPins[kStartPin]->getBounds(), mPins[kEndPin]->getBounds(), getHeight(), 0);
}

} // namespace Quenmar::JuceQuenmarLib
