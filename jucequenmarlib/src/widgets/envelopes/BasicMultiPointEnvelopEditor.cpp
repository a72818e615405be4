#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/envelopes/MultiPointEnvelopeRoles.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kDefaultSegmentThickness = 3.0f;
/// The glow around the editable curve is this many stroke widths wide.
constexpr float kGlowFactor = 8.0f;
/// The fill's opacity in the editable look and in the display looks (times "alpha-multiplier").
constexpr float kEditFillAlpha = 0.1f;
constexpr float kDisplayFillAlpha = 0.2f;
/// The outline runs this far beyond both sides, so the stroke's ends fall outside.
constexpr float kOutlineOverhang = 5.0f;
/// The gradient fill fades out at this share of the height (the whole height when bipolar).
constexpr float kPrettyFadeShare = 0.9f;
constexpr int kMinPoints = 2;
const juce::Colour kPointColour{0xffffffffu};
/// The envelope's points fill their whole size less a pixel's rim.
constexpr DraggablePoint::DiscLook kPointDisc{1.0f, 1.0f};
/// The playback marker: a dot (or line) 0.4 of a point's height across,
/// opaque while the curve glows in the editable look, else faint.
constexpr float kPhaseMarkerShare = 0.4f;
constexpr std::uint8_t kPhaseMarkerAlpha = 255;
constexpr std::uint8_t kFaintPhaseMarkerAlpha = 102;
constexpr const char* kIsFirstPointSelectedSignal = "IsFirstPointSelected";
constexpr const char* kIsLastPointSelectedSignal = "IsLastPointSelected";
constexpr const char* kSendLastPtPositionSignal = "SendLastPtPosition";
/// The looks of "Status": behind the others, faint, highlighted, editable.
constexpr int kBehindMode = 0;
constexpr int kHighlightMode = 2;
constexpr std::uint8_t kBehindAlpha = 51;
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
BasicMultiPointEnvelopEditor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(name, shared.GetParamControllerGenerator(),
                                                                 binding.ids);
    editor->BindParameters(node, BindingNames(*editor, binding.ids, binding.titles), shared);
    editor->SetPresetManager(shared.GetPresetManager());
    return editor;
}

std::vector<std::string>
BasicMultiPointEnvelopEditor::BindingNames(const DeclarativeUI::IViewControlled& view,
                                           const std::vector<int>& ids,
                                           const std::vector<std::string>& titles)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const std::string& title = i < titles.size() ? titles[i] : std::string();
        names.push_back(!title.empty() || ids[i] == -1 ? title
                                                       : view.GetParameterController(ids[i]).GetName());
    }
    return names;
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSignal<int>(kPointMovedSignal, &mPointMoved);
    RegisterSignal<int>(kIsFirstPointSelectedSignal, &mIsFirstPointSelected);
    RegisterSignal<int>(kIsLastPointSelectedSignal, &mIsLastPointSelected);
    RegisterSignal<double>(kSendLastPtPositionSignal, &mSendLastPtPosition);
    RegisterSlots();
}

void BasicMultiPointEnvelopEditor::RegisterSlots()
{
    RegisterSlot<double, double>("SetGridSize", std::function<void(double, double)>(
                                                    [this](double x, double)
                                                    {
                                                        mGridSize = MultiPointEnvelopeRoles::GridDivisions(x);
                                                        repaint();
                                                    }));
    RegisterSlot<int, int>("Status", std::function<void(int, int)>(
                                         [this](int index, int status)
                                         {
                                             // Editors sharing one signal each answer to their own "index".
                                             if (mStatusIndex == index + 1)
                                                 SetDisplayMode(status);
                                         }));
    RegisterSlot<>("LastPtPositionAsked", std::function<void()>([this] { SendLastPointPosition(); }));
    RegisterSlot<int>("ShowRandom", std::function<void(int)>([this](int on) { SetShowRandom(on != 0); }));
    RegisterSlot<>("ResetEditedPoint", std::function<void()>([this] { SetEditedPoint(0, true); }));
    RegisterSlot<int>("SetEditedPoint",
                      std::function<void(int)>([this](int index) { SetEditedPoint(index, true); }));
    RegisterSlot<int>("UpdatingParamBlock",
                      std::function<void(int)>([this](int on) { mUpdatingParamBlock = on > 0; }));
}

void BasicMultiPointEnvelopEditor::BindParameters(const rapidxml::xml_node<>& node,
                                                  const std::vector<std::string>& names,
                                                  const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    const std::optional<int> maxPoints = XMLUtils::GetOptionalAttributeWithMax<int>(
        "max-points", &node, style, numbers, std::numeric_limits<int>::max());
    if (!maxPoints)
        QUENMAR_THROW(getName().toStdString() + ": Attribute (max-points) required not defined");
    mMaxPoints = std::max(kMinPoints, *maxPoints);
    if (static_cast<int>(mIds.size()) < 2 * mMaxPoints)
        QUENMAR_THROW(getName().toStdString() + ": " + std::to_string(2 * mMaxPoints) +
                      " point parameters needed, " + std::to_string(mIds.size()) + " given");
    ReadRoles(names);
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("hl-color", &node, style))
        mHighlightColour = AColour::ParseColour(shared, colour->value());
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("segment-color", &node, style))
        mSegmentColour = AColour::ParseColour(shared, colour->value());
    mEditColour = mSegmentColour;
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("display-color", &node, style))
        mDisplayColour = AColour::ParseColour(shared, colour->value());
    mStatusIndex = static_cast<int>(XMLUtils::GetFloatAttributeWithMax("index", &node, style, 1.0f, numbers,
                                                                       std::numeric_limits<float>::max()));
    mBipolarLineColour = mSegmentColour;
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("bipolar-line-color", &node, style))
        mBipolarLineColour = AColour::ParseColour(shared, colour->value());
    mZeroLastY = XMLUtils::GetBoolAttribute("zero-last-y", &node, style, false, numbers);
    mHasTension = XMLUtils::GetBoolAttribute("has-tension", &node, style, true, numbers);
    mDisplayFeedbackLine = XMLUtils::GetBoolAttribute("display-feedback-line", &node, style, false, numbers);
    mSegmentThickness =
        XMLUtils::GetFloatAttributeWithMax("segment-thickness", &node, style, kDefaultSegmentThickness,
                                           numbers, std::numeric_limits<float>::max());
    mAlphaMultiplier = XMLUtils::GetFloatAttributeWithMax("alpha-multiplier", &node, style, 1.0f, numbers,
                                                          std::numeric_limits<float>::max());
    mFillAlpha = kEditFillAlpha * mAlphaMultiplier;
    mDrawAlphaAttribute = XMLUtils::GetBoolAttribute("draw-alpha", &node, style, true, numbers);
    mPrettyAlpha =
        mDrawAlphaAttribute && XMLUtils::GetBoolAttribute("pretty-alpha", &node, style, false, numbers);
    mDrawGlowAttribute = XMLUtils::GetBoolAttribute("draw-glow", &node, style, true, numbers);
    mFillBottom = XMLUtils::GetBoolAttribute("fill-bottom", &node, style, true, numbers);
    mShowRandom = XMLUtils::GetBoolAttribute("show-random", &node, style, false, numbers);
    MultiPointEnvelopeModel::Settings settings;
    settings.mMaxPoints = mMaxPoints;
    settings.mMinPoints = XMLUtils::GetIntAttributeWithMax("min-points", &node, style, kMinPoints, numbers,
                                                           std::numeric_limits<int>::max());
    settings.mMaxTension = XMLUtils::GetFloatAttributeWithMax("max-tension", &node, style,
                                                              MultiPointEnvelopeModel::kDefaultMaxTension,
                                                              numbers, std::numeric_limits<float>::max());
    settings.mHasTension = mHasTension;
    settings.mBipolar = XMLUtils::GetBoolAttribute("bipolar", &node, style, false, numbers);
    // The ends keep the x their parameters give (a looping editor moves its last point).
    settings.mConstrainedLastPoint = false;
    mModel.Configure(settings);
    mBound = true;
    ReadGridAndLinks(node, names, shared);
}

void BasicMultiPointEnvelopEditor::ReadGridAndLinks(const rapidxml::xml_node<>& node,
                                                    const std::vector<std::string>& names,
                                                    const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    (void)names;
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    mLinkFirstAndLast = XMLUtils::GetBoolAttribute("link-first-last", &node, style, false, numbers);
    mZeroFirstLast = XMLUtils::GetBoolAttribute("zero-first-last", &node, style, false, numbers);
    mInvertLinkParam = XMLUtils::GetBoolAttribute("invert-link-param", &node, style, false, numbers);
    mDisplayGrid = XMLUtils::GetBoolAttribute("display-grid", &node, style, true, numbers);
    const float magnetism =
        XMLUtils::GetFloatAttributeWithMax("magnetism", &node, style, kDefaultMagnetism, numbers, kMaxFloat);
    if (magnetism >= 0.0f && magnetism <= kMaxMagnetism)
        mMagnetism = magnetism;
    mGridColourAlpha = XMLUtils::GetFloatAttributeWithMax("grid-color-alpha", &node, style, kDefaultGridAlpha,
                                                          numbers, kMaxFloat);
    mGridSnapFactor = XMLUtils::GetFloatAttributeWithMax("grid-color-alpha-snap-to-grid-factor", &node, style,
                                                         kDefaultGridSnapFactor, numbers, kMaxFloat);
    mGridQuarterLineFactor =
        XMLUtils::GetFloatAttributeWithMax("grid-color-alpha-quarter-line-factor", &node, style,
                                           kDefaultGridQuarterLineFactor, numbers, kMaxFloat);
    if (mSnapParamId == -1)
        return;
    // Snapping needs the grid it snaps to.
    const std::optional<int> grid = XMLUtils::GetOptionalAttributeWithMax<int>(
        "grid-size", &node, style, numbers, std::numeric_limits<int>::max());
    if (!grid)
        QUENMAR_THROW("Attribute (grid-size) required not defined");
    mGridSize = *grid;
    mGridSizeY = XMLUtils::GetIntAttributeWithMax("grid-size-y", &node, style, -1, numbers,
                                                  std::numeric_limits<int>::max());
    // An editor opened after a preset load shows the snapping in force.
    mSnapToGrid = GetParameterController(mSnapParamId).GetValue() > 0.0f;
}

void BasicMultiPointEnvelopEditor::BindRandomness(const std::string& name, int id)
{
    const MultiPointEnvelopeRoles::Parsed parsed = MultiPointEnvelopeRoles::Parse(name, true);
    if (mRandIds.empty())
        mRandIds.assign(static_cast<std::size_t>(2 * mMaxPoints), -1);
    if (const int entry = MultiPointEnvelopeRoles::RandListIndex(parsed, true, mMaxPoints); entry >= 0)
        mRandIds[static_cast<std::size_t>(entry)] = id;
}

bool BasicMultiPointEnvelopEditor::IsRoleName(const std::string& name) const
{
    return MultiPointEnvelopeRoles::Parse(name, true).mRole != MultiPointEnvelopeRoles::Role::None;
}

void BasicMultiPointEnvelopEditor::ReadRoles(const std::vector<std::string>& names)
{
    mNames = names;
    using MultiPointEnvelopeRoles::Role;
    for (std::size_t i = 0; i < names.size() && i < mIds.size(); ++i)
    {
        const int id = mIds[i];
        switch (MultiPointEnvelopeRoles::Parse(names[i], true).mRole)
        {
        case Role::LastActivePointIndex:
            mPointCountParamId = id;
            break;
        case Role::EditedPoint:
            mEditedPointParamId = id;
            break;
        case Role::EditedX:
            mEditedXParamId = id;
            break;
        case Role::EditedY:
            mEditedYParamId = id;
            break;
        case Role::FeedbackPhase:
            mPhasePointParamId = id;
            break;
        case Role::PhasePosition:
            mPhasePositionParamId = id;
            break;
        case Role::Bipolar:
            mBipolarParamId = id;
            break;
        case Role::AddedPoint:
            mAddedPointParamId = id;
            break;
        case Role::RemovedPoint:
            mRemovedPointParamId = id;
            break;
        case Role::LinkFirstAndLast:
            mLinkParamId = id;
            break;
        case Role::Scale:
            mScaleParamId = id;
            break;
        case Role::SnapToGrid:
            mSnapParamId = id;
            break;
        case Role::RandX:
        case Role::RandY:
            BindRandomness(names[i], id);
            break;
        default:
            break;
        }
    }
}

float BasicMultiPointEnvelopEditor::GetPointX(int index) const
{
    return index >= 0 && index < GetPointCount() ? mModel.GetX(index) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetPointY(int index) const
{
    return index >= 0 && index < GetPointCount() ? mModel.GetY(index) : 0.0f;
}

int BasicMultiPointEnvelopEditor::SegmentId(int segment) const
{
    if (!mHasTension || segment < 0 || segment >= mMaxPoints - 1)
        return -1;
    const auto at = static_cast<std::size_t>(MultiPointEnvelopeRoles::SegmentIndex(segment, mMaxPoints));
    if (at >= mIds.size())
        return -1;
    // A list without curve entries holds its roles there: those are no curves.
    if (at < mNames.size() && IsRoleName(mNames[at]))
        return -1;
    return mIds[at];
}

int BasicMultiPointEnvelopEditor::SegmentOfParam(int paramId) const
{
    for (int j = 0; j < mMaxPoints - 1; ++j)
        if (SegmentId(j) == paramId)
            return j;
    return -1;
}

float BasicMultiPointEnvelopEditor::GetSegmentCurve(int segment) const
{
    return segment >= 0 && segment < GetPointCount() - 1 ? mModel.GetCurve(segment)
                                                         : MultiPointEnvelopeModel::kStraight;
}

void BasicMultiPointEnvelopEditor::SyncModel()
{
    mModel.SetGeometry({getWidth(), getHeight(), 0});
    mModel.SetGrid({mSnapToGrid, mGridSize, mGridSizeY, mMagnetism});
}

float BasicMultiPointEnvelopEditor::SnapToGrid(float position, int divisions) const
{
    if (!mSnapToGrid || divisions <= 0)
        return position;
    const float e = position * static_cast<float>(divisions);
    const float f = std::round(e);
    return (std::fabs(f - e) < mMagnetism ? f : e) / static_cast<float>(divisions);
}

int BasicMultiPointEnvelopEditor::PointXId(int index) const
{
    const auto at = static_cast<std::size_t>(2 * index);
    return index >= 0 && at < mIds.size() ? mIds[at] : -1;
}

int BasicMultiPointEnvelopEditor::PointYId(int index) const
{
    const auto at = static_cast<std::size_t>(2 * index + 1);
    return index >= 0 && at < mIds.size() ? mIds[at] : -1;
}

DraggablePoint* BasicMultiPointEnvelopEditor::GetPoint(int index) const
{
    return index >= 0 && index < GetPointCount() ? mPoints[static_cast<std::size_t>(index)].get() : nullptr;
}

float BasicMultiPointEnvelopEditor::GetDefaultX(int index) const
{
    return mMaxPoints > 1 ? static_cast<float>(index) / static_cast<float>(mMaxPoints - 1) : 0.0f;
}

juce::Point<float> BasicMultiPointEnvelopEditor::ToPixels(float x, float y) const
{
    return {x * static_cast<float>(getWidth()), (1.0f - y) * static_cast<float>(getHeight())};
}

// ---- Points and parameters -----------------------------------------------------------------------

std::unique_ptr<DraggablePoint> BasicMultiPointEnvelopEditor::MakePoint(int index)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), *this, index, kPointSize);
    point->SetColour(kPointColour);
    point->SetDiscLook(kPointDisc);
    addAndMakeVisible(*point);
    return point;
}

void BasicMultiPointEnvelopEditor::BuildPoints()
{
    mPoints.clear();
    int count = mMaxPoints;
    if (mPointCountParamId != -1)
        count = std::clamp(GetParameterController(mPointCountParamId).GetDiscreteIndex() + 1, kMinPoints,
                           mMaxPoints);
    mModel.SetNumPoints(count);
    for (int index = 0; index < count; ++index)
    {
        mPoints.push_back(MakePoint(index));
        SetPointValues(index, GetParameterController(PointXId(index)).GetValue(),
                       GetParameterController(PointYId(index)).GetValue());
    }
    for (int j = 0; j < mMaxPoints - 1; ++j)
        if (const int id = SegmentId(j); id != -1)
            mModel.SetCurve(j, GetParameterController(id).GetValue());
    if (mBipolarParamId != -1)
        mModel.SetBipolar(GetParameterController(mBipolarParamId).GetValue() > 0.0f);
    if (mScaleParamId != -1)
        mScale = 2.0f * GetParameterController(mScaleParamId).GetValue() - 1.0f;
    SetEditedPoint(0, false);
    SyncSegmentHandles();
    SyncRandomnessMarkers();
}

int BasicMultiPointEnvelopEditor::RandId(std::size_t entry) const
{
    return entry < mRandIds.size() ? mRandIds[entry] : -1;
}

float BasicMultiPointEnvelopEditor::GetRandX(int index) const
{
    const int id = index >= 0 ? RandId(static_cast<std::size_t>(2 * index)) : -1;
    return id != -1 ? GetParameterController(id).GetValue() : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetRandY(int index) const
{
    const int id = index >= 0 ? RandId(static_cast<std::size_t>(2 * index + 1)) : -1;
    return id != -1 ? GetParameterController(id).GetValue() : 0.0f;
}

int BasicMultiPointEnvelopEditor::RandPointOf(int paramId, bool& y) const
{
    for (std::size_t entry = 0; entry < mRandIds.size(); ++entry)
        if (mRandIds[entry] == paramId && paramId != -1)
        {
            y = entry % 2 == 1;
            return static_cast<int>(entry / 2);
        }
    return -1;
}

void BasicMultiPointEnvelopEditor::SetShowRandom(bool on)
{
    if (on == mShowRandom)
        return;
    mShowRandom = on;
    SyncRandomnessMarkers();
}

RandomnessMarker* BasicMultiPointEnvelopEditor::GetRandomnessMarker(int index) const
{
    return index >= 0 && index < static_cast<int>(mRandomnessMarkers.size())
               ? mRandomnessMarkers[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void BasicMultiPointEnvelopEditor::SyncRandomnessMarkers()
{
    const int wanted = mShowRandom ? GetPointCount() : 0;
    while (static_cast<int>(mRandomnessMarkers.size()) > wanted)
        mRandomnessMarkers.pop_back();
    while (static_cast<int>(mRandomnessMarkers.size()) < wanted)
    {
        const int k = static_cast<int>(mRandomnessMarkers.size());
        auto marker =
            std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(k), k, juce::Point<int>());
        marker->SetColour(mSegmentColour);
        marker->SetCoreSize(kPointSize);
        addAndMakeVisible(*marker);
        marker->toBack();
        mRandomnessMarkers.push_back(std::move(marker));
    }
    for (int k = 0; k < static_cast<int>(mRandomnessMarkers.size()); ++k)
        PlaceRandomnessMarker(k);
}

void BasicMultiPointEnvelopEditor::PlaceRandomnessMarker(int index)
{
    RandomnessMarker* marker = GetRandomnessMarker(index);
    const DraggablePoint* point = GetPoint(index);
    if (marker == nullptr || point == nullptr)
        return;
    // A quarter of the editor wide and half of it high, centred on its point.
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->setCentrePosition(point->GetCentre());
    marker->SetRanges(GetRandX(index), GetRandY(index));
    marker->SetHighlighted(index == mEditedPoint);
}

void BasicMultiPointEnvelopEditor::SyncSegmentHandles()
{
    const int wanted = mHasTension ? std::max(0, GetPointCount() - 1) : 0;
    while (static_cast<int>(mSegmentHandles.size()) > wanted)
        mSegmentHandles.pop_back();
    while (static_cast<int>(mSegmentHandles.size()) < wanted)
    {
        const int j = static_cast<int>(mSegmentHandles.size());
        if (SegmentId(j) == -1)
            break;
        auto handle = std::make_unique<BendableSegment>("Segment " + std::to_string(j), *this, j);
        handle->SetColour(mSegmentColour);
        handle->setVisible(mDisplayMode == kEditableMode);
        addChildComponent(*handle);
        // Points take the clicks where they overlap a handle.
        handle->toBack();
        mSegmentHandles.push_back(std::move(handle));
    }
    for (int j = 0; j < static_cast<int>(mSegmentHandles.size()); ++j)
        PlaceSegmentHandle(j);
}

BendableSegment* BasicMultiPointEnvelopEditor::GetSegmentHandle(int index) const
{
    return index >= 0 && index < static_cast<int>(mSegmentHandles.size())
               ? mSegmentHandles[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void BasicMultiPointEnvelopEditor::PlaceSegmentHandle(int index)
{
    BendableSegment* handle = GetSegmentHandle(index);
    if (handle == nullptr || index + 1 >= GetPointCount())
        return;
    const juce::Point<float> a = ToPixels(GetPointX(index), GetPointY(index));
    const juce::Point<float> b = ToPixels(GetPointX(index + 1), GetPointY(index + 1));
    const float ya = GetScaledY(a.y);
    const float yb = GetScaledY(b.y);
    const float xm = (a.x + b.x) / 2.0f;
    const float maxBend = mModel.GetSettings().mMaxTension;
    const float bend = std::clamp(mModel.CurvatureOf(GetSegmentCurve(index)), -maxBend, maxBend);
    const float ym = bend != 0.0f ? EnvelopeCurve::Value(a.x, ya, b.x, yb, xm, bend) : (ya + yb) / 2.0f;
    handle->SetBend(bend);
    handle->setBounds(static_cast<int>(xm - static_cast<float>(BendableSegment::kWidth) * 0.5f),
                      static_cast<int>(ym - static_cast<float>(BendableSegment::kHeight) * 0.5f),
                      BendableSegment::kWidth, BendableSegment::kHeight);
}

int BasicMultiPointEnvelopEditor::GetSegmentPointY(int pointIndex) const
{
    const DraggablePoint* point = GetPoint(pointIndex);
    return point != nullptr ? point->GetCentre().y : 0;
}

void BasicMultiPointEnvelopEditor::OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>,
                                                    const juce::MouseEvent& event)
{
    segment.UpdateBendFromDrag(static_cast<float>(event.getDistanceFromDragStartY()),
                               event.mods.isPopupMenu());
    ApplySegmentBend(index);
    CommitSegmentBend(index);
}

void BasicMultiPointEnvelopEditor::ApplySegmentBend(int index)
{
    if (const BendableSegment* handle = GetSegmentHandle(index))
        mModel.SetCurve(index, mModel.CurveOf(handle->GetBend()));
    PlaceSegmentHandle(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::CommitSegmentBend(int index)
{
    if (const int id = SegmentId(index); id != -1)
        SetParamValue(id, mModel.GetCurve(index), false);
}

void BasicMultiPointEnvelopEditor::UpdateSegment(int index)
{
    PlaceSegmentHandle(index);
}

void BasicMultiPointEnvelopEditor::OnSegmentReset(int index, bool)
{
    CommitSegmentBend(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::RenumberPoints()
{
    for (int index = 0; index < GetPointCount(); ++index)
    {
        mPoints[static_cast<std::size_t>(index)]->SetIndex(index);
        mPoints[static_cast<std::size_t>(index)]->setName("Point " + std::to_string(index));
    }
}

void BasicMultiPointEnvelopEditor::SetPointValues(int index, float x, float y)
{
    // An index past the model (a count or index from outside) is refused.
    if (index < 0 || index >= mMaxPoints)
        return;
    mModel.SetX(index, std::clamp(x, 0.0f, 1.0f));
    mModel.SetY(index, std::clamp(y, 0.0f, 1.0f));
    RepositionPoint(index);
}

void BasicMultiPointEnvelopEditor::RepositionPoint(int index)
{
    if (DraggablePoint* point = GetPoint(index))
    {
        const juce::Point<int> centre = ToPixels(GetPointX(index), GetPointY(index)).roundToInt();
        point->SetCentrePosition(centre.x, centre.y);
    }
    PlaceSegmentHandle(index - 1);
    PlaceSegmentHandle(index);
    PlaceRandomnessMarker(index);
}

void BasicMultiPointEnvelopEditor::SendPoint(int index)
{
    if (index < 0 || index >= GetPointCount())
        return;
    SetParamValue(PointXId(index), GetPointX(index), false);
    SetParamValue(PointYId(index), GetPointY(index), false);
    if (index == mEditedPoint)
    {
        SendEdited(mEditedXParamId, GetPointX(index));
        SendEdited(mEditedYParamId, GetPointY(index));
    }
}

void BasicMultiPointEnvelopEditor::SendPointChange(int roleId, int index)
{
    if (roleId != -1)
        SetParamValue(roleId,
                      mMaxPoints > 1 ? static_cast<float>(index + 1) / static_cast<float>(mMaxPoints - 1)
                                     : 0.0f,
                      false);
}

void BasicMultiPointEnvelopEditor::InUndoTransaction(const std::string& what,
                                                     const std::function<void()>& writes)
{
    // The writes of one addition or removal undo as one step, unless a transaction is already open.
    IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    const bool own = undo != nullptr && !undo->IsTransactionOpen();
    if (own)
        undo->BeginTransaction(getName().toStdString() + what, false);
    writes();
    if (own)
        undo->EndTransaction(true);
}

void BasicMultiPointEnvelopEditor::SendEdited(int roleId, float value)
{
    if (roleId != -1)
        SetParamValue(roleId, value, false);
}

void BasicMultiPointEnvelopEditor::SendPointsFrom(int index)
{
    for (int i = std::max(0, index); i < GetPointCount(); ++i)
    {
        SendPoint(i);
        if (const int id = SegmentId(i); id != -1 && i < GetPointCount() - 1)
            SetParamValue(id, mModel.GetCurve(i), false);
    }
    if (mPointCountParamId != -1)
        SetParamDiscreteIndex(mPointCountParamId, GetPointCount() - 1, false);
}

int BasicMultiPointEnvelopEditor::AddPoint(float x, float y, bool notify)
{
    if (GetPointCount() >= mMaxPoints)
        return -1;
    SyncModel();
    const auto px = static_cast<int>(x);
    // The segment the point splits keeps its curve on the left; the new one on the right is straight.
    const int segment = mModel.FindSegmentAt(px);
    const int at = mModel.AddPoint(px, static_cast<int>(y), GetSegmentCurve(segment),
                                   MultiPointEnvelopeModel::kStraight);
    if (at < 0)
        return -1;
    mPoints.insert(mPoints.begin() + at, MakePoint(at));
    RenumberPoints();
    for (int i = std::max(0, at - 1); i < GetPointCount(); ++i)
        RepositionPoint(i);
    SyncSegmentHandles();
    SyncRandomnessMarkers();
    if (notify)
        InUndoTransaction(" : Adding Point",
                          [&]
                          {
                              SendPointChange(mAddedPointParamId, at);
                              SendPointsFrom(std::max(0, at - 1));
                          });
    repaint();
    return at;
}

void BasicMultiPointEnvelopEditor::RemovePoint(int index, bool notify)
{
    if (index <= 0 || index >= GetPointCount() - 1 || !mModel.RemovePoint(index, false))
        return;
    // The removed point's component may be the one whose release asked for the
    // removal: it is kept, out of the editor, until the next removal.
    mRetiredPoint = std::move(mPoints[static_cast<std::size_t>(index)]);
    mRetiredPoint->SetCircled(false);
    removeChildComponent(mRetiredPoint.get());
    mPoints.erase(mPoints.begin() + index);
    RenumberPoints();
    for (int i = index; i < GetPointCount(); ++i)
        RepositionPoint(i);
    SyncSegmentHandles();
    SyncRandomnessMarkers();
    SetEditedPoint(index - 1, notify);
    if (notify)
        InUndoTransaction(" : Removing Point",
                          [&]
                          {
                              SendPointChange(mRemovedPointParamId, index);
                              SendPointsFrom(index - 1);
                          });
    repaint();
}

void BasicMultiPointEnvelopEditor::SetPointCount(int count)
{
    count = mModel.LimitCount(count);
    while (GetPointCount() < count)
    {
        const juce::Point<float> last = mPoints.back()->GetCentre().toFloat();
        if (AddPoint(last.x + 1.0f, last.y, false) < 0)
            break;
    }
    while (GetPointCount() > count)
    {
        const int before = GetPointCount();
        RemovePoint(GetPointCount() - 2, false);
        if (GetPointCount() == before)
            break;
    }
}

void BasicMultiPointEnvelopEditor::PointMoved(int index)
{
    mPointMoved(index);
}

void BasicMultiPointEnvelopEditor::SetDisplayMode(int mode)
{
    mDisplayMode = mode;
    if (mode == kBehindMode)
        toBack();
    else
        toFront(false);
    const bool editable = mode == kEditableMode;
    for (const auto& point : mPoints)
        point->setVisible(editable);
    for (const auto& handle : mSegmentHandles)
        handle->setVisible(editable);
    if (mode == kBehindMode)
        mSegmentColour = mHighlightColour.withAlpha(kBehindAlpha);
    else if (mode == kHighlightMode)
        mSegmentColour = mHighlightColour;
    else if (mode == kEditableMode)
        mSegmentColour = mEditColour;
    else if (mode == 1)
        mSegmentColour = mDisplayColour;
    if (mode == 1 || mode == kHighlightMode)
        mFillAlpha = kDisplayFillAlpha * mAlphaMultiplier;
    else if (mode == kEditableMode)
        mFillAlpha = kEditFillAlpha * mAlphaMultiplier;
    // Only the editable look takes clicks; the others let them through to what lies below.
    setInterceptsMouseClicks(editable, editable);
    repaint();
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    if ((mDisplayMode != kHighlightMode && mDisplayMode != kEditableMode) || !isVisible() ||
        getWidth() <= 0 || mPoints.empty())
        return;
    const DraggablePoint& last = *mPoints.back();
    mSendLastPtPosition(static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(getWidth()));
}

// ---- Lifecycle and model -------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading()
{
    if (!mBound)
        QUENMAR_THROW(getName().toStdString() + ": parameters not bound");
    // Strokes keep their thickness relative to the height the editor was loaded at.
    mReferenceHeight = getHeight();
    BuildPoints();
}

void BasicMultiPointEnvelopEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (int index = 0; index < GetPointCount(); ++index)
        RepositionPoint(index);
}

void BasicMultiPointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mPointCountParamId)
    {
        SetPointCount(GetParameterController(paramId).GetDiscreteIndex() + 1);
        repaint();
        return;
    }
    if (paramId == mEditedPointParamId || paramId == mEditedXParamId || paramId == mEditedYParamId)
    {
        UpdateFromEditedRole(paramId);
        return;
    }
    if (paramId == mPhasePointParamId || paramId == mPhasePositionParamId)
    {
        UpdatePhase(paramId);
        return;
    }
    if (paramId == mBipolarParamId)
    {
        SetBipolar(GetParameterController(paramId).GetValue() > 0.0f);
        return;
    }
    if (paramId == mScaleParamId)
    {
        mScale = 2.0f * GetParameterController(paramId).GetValue() - 1.0f;
        SyncSegmentHandles();
        repaint();
        return;
    }
    bool randY = false;
    if (const int k = RandPointOf(paramId, randY); k != -1)
    {
        // The first point has no x randomness.
        if (!randY && k == 0 && GetRandX(0) != 0.0f)
            SetParamValue(paramId, 0.0f, false);
        PlaceRandomnessMarker(k);
        return;
    }
    if (const int segment = SegmentOfParam(paramId); segment != -1)
    {
        mModel.SetCurve(segment, GetParameterController(paramId).GetValue());
        PlaceSegmentHandle(segment);
        repaint();
        return;
    }
    if (paramId == mSnapParamId)
    {
        mSnapToGrid = GetParameterController(paramId).GetValue() > 0.0f;
        repaint();
        return;
    }
    if (paramId == mLinkParamId)
    {
        const bool link = (GetParameterController(paramId).GetValue() > 0.0f) != mInvertLinkParam;
        if (link && !mLinkFirstAndLast)
        {
            mLinkFirstAndLast = true;
            FollowLinkedEnd(0);
        }
        mLinkFirstAndLast = link;
        return;
    }
    for (int index = 0; index < GetPointCount(); ++index)
        if (paramId == PointXId(index) || paramId == PointYId(index))
        {
            SetPointValues(index, GetParameterController(PointXId(index)).GetValue(),
                           GetParameterController(PointYId(index)).GetValue());
            PointMoved(index);
            if (paramId == PointYId(index))
                FollowLinkedEnd(index);
            // The knobs of the edited point follow a change from elsewhere, but not a block write.
            if (index == mEditedPoint && !mUpdatingParamBlock)
                SendEdited(paramId == PointXId(index) ? mEditedXParamId : mEditedYParamId,
                           paramId == PointXId(index) ? GetPointX(index) : GetPointY(index));
            repaint();
            return;
        }
}

// ---- Mouse ---------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::PointPressed(int index, juce::Point<int>, const juce::MouseEvent& event)
{
    // An unknown index has no parameters: the controller look-up would fall back on the first entry.
    if (index < 0 || index >= GetPointCount())
        return;
    // A pressed point stays the edited one when the pointer leaves it.
    mRestoreEditedPoint = index;
    // A right press on an inner point removes it when the button is released.
    if (event.mods.isRightButtonDown() && index > 0 && index < GetPointCount() - 1)
        mRemovePending = true;
    GetParameterController(PointXId(index)).BeginEdit();
    GetParameterController(PointYId(index)).BeginEdit();
}

void BasicMultiPointEnvelopEditor::PointDragged(int index, juce::Point<int> centre,
                                                const juce::MouseEvent& event)
{
    if (mDisplayMode != kEditableMode || index < 0 || index >= GetPointCount())
        return;
    const bool end = index == 0 || index == GetPointCount() - 1;
    if (mZeroFirstLast && end)
        return;
    SyncModel();
    // A point stays between its neighbours; the first and the last keep their x.
    const float keptX = GetPointX(index);
    // With Shift the later points move along.
    const MultiPointEnvelopeModel::MoveResult moved =
        mModel.MovePoint(centre.x, centre.y, index, event.mods.isShiftDown());
    float x = end ? keptX : std::clamp(mModel.GetX(index), GetPointX(index - 1), GetPointX(index + 1));
    float y = mModel.GetY(index);
    if (mZeroLastY && index == GetPointCount() - 1)
        y = 0.0f;
    SetPointValues(index, x, y);
    for (const int other : moved.mOthers)
    {
        RepositionPoint(other);
        SendPoint(other);
        PointMoved(other);
    }
    SendPoint(index);
    PointMoved(index);
    FollowLinkedEnd(index);
    repaint();
    GetDragAutoScrollInfo().Store(mPoints[static_cast<std::size_t>(index)]->GetCentre().x, index, event);
    // The editor's listeners (the drag auto-scroll) follow the drags of its points.
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseDrag", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseDrag(this, relative); });
}

DraggablePoint* BasicMultiPointEnvelopEditor::GetDraggablePoint(int index)
{
    if (index <= 0 || index >= GetPointCount())
        return nullptr;
    return mPoints[static_cast<std::size_t>(index)].get();
}

void BasicMultiPointEnvelopEditor::PointReleased(int index, const juce::MouseEvent& event)
{
    if (index < 0 || index >= GetPointCount())
        return;
    GetParameterController(PointXId(index)).EndEdit();
    GetParameterController(PointYId(index)).EndEdit();
    if (mRemovePending)
    {
        mRemovePending = false;
        RemovePoint(index, true);
    }
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseUp", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseUp(this, relative); });
}

void BasicMultiPointEnvelopEditor::PointDoubleClicked(int index, const juce::MouseEvent&)
{
    if (index < 0 || index >= GetPointCount())
        return;
    // A double click puts the point back on the zero level (the middle line when bipolar).
    SetPointValues(index, GetPointX(index), mModel.ResetLevel());
    SendPoint(index);
    PointMoved(index);
    FollowLinkedEnd(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::PointMouseEnter(int index, const juce::MouseEvent&)
{
    if (index < 0 || index >= GetPointCount())
        return;
    mRestoreEditedPoint = mEditedPoint;
    SetEditedPoint(index, true);
}

void BasicMultiPointEnvelopEditor::PointMouseExit(int, const juce::MouseEvent&)
{
    SetEditedPoint(mRestoreEditedPoint, true);
}

void BasicMultiPointEnvelopEditor::SetEditedPoint(int index, bool notify)
{
    if (index >= 0 && index < GetPointCount())
    {
        if (DraggablePoint* previous = GetPoint(mEditedPoint))
            previous->SetCircled(false);
        const int previousIndex = mEditedPoint;
        mEditedPoint = index;
        GetPoint(index)->SetCircled(true);
        PlaceRandomnessMarker(previousIndex);
        PlaceRandomnessMarker(index);
    }
    mIsFirstPointSelected(0);
    mIsLastPointSelected(0);
    if (index == 0)
        mIsFirstPointSelected(1);
    else if (index == GetPointCount() - 1)
        mIsLastPointSelected(1);
    if (notify)
        SendEditedPointParam();
    if (isShowing() && !mUpdatingParamBlock)
    {
        SendEdited(mEditedXParamId, GetPointX(mEditedPoint));
        SendEdited(mEditedYParamId, GetPointY(mEditedPoint));
    }
}

void BasicMultiPointEnvelopEditor::SendEditedPointParam()
{
    if (mEditedPointParamId == -1)
        return;
    const int steps = GetParameterController(mEditedPointParamId).GetNbValues() - 1;
    const float value = steps > 0 ? static_cast<float>(mEditedPoint) / static_cast<float>(steps) : 0.0f;
    if (value != GetParameterController(mEditedPointParamId).GetValue())
        SetParamValue(mEditedPointParamId, value, false);
}

void BasicMultiPointEnvelopEditor::UpdateFromEditedRole(int paramId)
{
    const int last = GetPointCount() - 1;
    if (paramId == mEditedPointParamId)
    {
        int t = GetParameterController(paramId).GetDiscreteIndex();
        const bool outside = t < 0 || t > last;
        if (outside)
            t = t >= 2 ? t - 1 : 0;
        SetEditedPoint(t, false);
        mRestoreEditedPoint = t;
        if (outside)
            SendEditedPointParam();
        return;
    }
    if (!isShowing() || mEditedPoint > last)
        return;
    const int e = mEditedPoint;
    float v = GetParameterController(paramId).GetValue();
    if (paramId == mEditedXParamId)
    {
        if (e == 0)
            v = 0.0f;
        else
        {
            // The edited x stays between the neighbours; outside, the point's own x is shown again.
            const float upper = e == last ? 1.0f : GetPointX(e + 1);
            if (v < GetPointX(e - 1) || v > upper)
            {
                SendEdited(mEditedXParamId, GetPointX(e));
                v = std::clamp(v, GetPointX(e - 1), upper);
            }
        }
        SetPointValues(e, v, GetPointY(e));
        SetParamValue(PointXId(e), v, false);
    }
    else
    {
        if (mZeroFirstLast && (e == 0 || e == last))
            v = IsBipolar() ? MultiPointEnvelopeModel::kStraight : 0.0f;
        SetPointValues(e, GetPointX(e), v);
        SetParamValue(PointYId(e), v, false);
    }
    PointMoved(e);
    repaint();
}

juce::Rectangle<float> BasicMultiPointEnvelopEditor::GetPhaseMarkerBounds() const
{
    if (mPhasePoint <= 0 || mPhasePoint >= GetPointCount())
        return {};
    const juce::Point<float> a = GetPoint(mPhasePoint - 1)->GetCentre().toFloat();
    const juce::Point<float> b = GetPoint(mPhasePoint)->GetCentre().toFloat();
    const float ya = GetScaledY(a.y);
    const float yb = GetScaledY(b.y);
    const float x = a.x + (b.x - a.x) * mPhasePosition;
    float y = yb;
    if (a.x != b.x && b.x != x)
        y = x == a.x ? ya
                     : EnvelopeCurve::Value(a.x, ya, b.x, yb, x,
                                            mModel.CurvatureOf(GetSegmentCurve(mPhasePoint - 1)));
    const float d = kPhaseMarkerShare * static_cast<float>(GetPoint(0)->getHeight());
    if (mDisplayFeedbackLine)
        return {x - d / 2.0f, y, 1.0f, static_cast<float>(getHeight())};
    return {x - d / 2.0f, y - d / 2.0f, d, d};
}

void BasicMultiPointEnvelopEditor::UpdatePhase(int paramId)
{
    repaint(GetPhaseMarkerBounds().getSmallestIntegerContainer());
    if (paramId == mPhasePointParamId)
        mPhasePoint = GetParameterController(paramId).GetDiscreteIndex();
    else
        mPhasePosition = GetParameterController(paramId).GetValue();
    repaint(GetPhaseMarkerBounds().getSmallestIntegerContainer());
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool on)
{
    mModel.SetBipolar(on);
    // Pinned ends sit on the zero level: the middle line when bipolar.
    if (mZeroFirstLast && GetPointCount() > 0)
        for (const int end : {0, GetPointCount() - 1})
        {
            SetPointValues(end, GetPointX(end), mModel.ResetLevel());
            SendPoint(end);
            PointMoved(end);
        }
    repaint();
}

float BasicMultiPointEnvelopEditor::GetScaledY(float y) const
{
    const auto h = static_cast<float>(getHeight());
    if (IsBipolar())
        return (y - h / 2.0f) * mScale + h / 2.0f;
    return mScale >= 0.0f ? (y - h) * mScale + h : y * mScale + h;
}

void BasicMultiPointEnvelopEditor::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (mDisplayMode == kEditableMode)
        AddPoint(event.position.x, event.position.y, true);
}

void BasicMultiPointEnvelopEditor::FollowLinkedEnd(int movedIndex)
{
    const int last = GetPointCount() - 1;
    if (!mLinkFirstAndLast || last < 1 || (movedIndex != 0 && movedIndex != last))
        return;
    const int other = movedIndex == 0 ? last : 0;
    const float level = GetPointY(movedIndex);
    if (GetPointY(other) == level)
        return;
    SetPointValues(other, GetPointX(other), level);
    SetParamValue(PointYId(other), level, false);
    PointMoved(other);
}

// ---- Painting ------------------------------------------------------------------------------------

std::uint8_t BasicMultiPointEnvelopEditor::GridLineAlpha(std::uint8_t borderAlpha, int line, int lines) const
{
    const float factor = mSnapToGrid ? mGridSnapFactor * mGridColourAlpha : mGridColourAlpha;
    const long base = std::min(255L, std::lround(static_cast<float>(borderAlpha) * factor));
    // Every fourth line marks the beat, except the closing edge.
    const float emphasis = line % 4 == 0 && line != lines ? mGridQuarterLineFactor : 1.0f;
    return static_cast<std::uint8_t>(std::min(255L, std::lround(static_cast<float>(base) * emphasis)));
}

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& g)
{
    if (!mDisplayGrid)
        return;
    const juce::Colour colour = GetMainDrawable().GetBorderPart().GetColour();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    for (int i = 1; mGridSize > 0 && h > 0.0f && i <= mGridSize; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSize)));
        g.fillRect(juce::Rectangle<float>(
            std::trunc(static_cast<float>(i) * (w / static_cast<float>(mGridSize))), 0.0f, 1.0f, h));
    }
    for (int i = 1; mGridSizeY > 0 && w > 0.0f && i <= mGridSizeY; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSizeY)));
        g.fillRect(juce::Rectangle<float>(
            0.0f, std::trunc(static_cast<float>(i) * (h / static_cast<float>(mGridSizeY))), w, 1.0f));
    }
}

void BasicMultiPointEnvelopEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintGrid(g);
    if (mPoints.empty())
        return;
    PaintCurve(g);
    PaintPhaseMarker(g);
}

void BasicMultiPointEnvelopEditor::PaintCurve(juce::Graphics& g)
{
    if (mPoints.empty())
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (IsBipolar() && w > 0.0f)
    {
        g.setColour(mBipolarLineColour);
        g.fillRect(juce::Rectangle<float>(0.0f, std::trunc(h / 2.0f), w, 1.0f));
    }
    juce::Path curve;
    const juce::Point<float> first = ToPixels(GetPointX(0), GetPointY(0));
    curve.startNewSubPath(first.x, GetScaledY(first.y));
    float lastY = GetScaledY(first.y);
    for (int j = 0; j + 1 < GetPointCount(); ++j)
    {
        const juce::Point<float> a = ToPixels(GetPointX(j), GetPointY(j));
        const juce::Point<float> b = ToPixels(GetPointX(j + 1), GetPointY(j + 1));
        const float ya = GetScaledY(a.y);
        const float yb = GetScaledY(b.y);
        const float bend = std::clamp(mModel.CurvatureOf(GetSegmentCurve(j)),
                                      -mModel.GetSettings().mMaxTension, mModel.GetSettings().mMaxTension);
        // A bent segment is drawn through every pixel column between its ends.
        if (a.x != b.x && std::fabs(bend) >= EnvelopeCurve::kStraightCurvature)
            for (float x = std::floor(a.x) + 1.0f; x < b.x; x += 1.0f)
                curve.lineTo(x, EnvelopeCurve::Value(a.x, ya, b.x, yb, x, bend));
        curve.lineTo(b.x, yb);
        lastY = yb;
    }
    const float ratio = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    const float stroke = mSegmentThickness * ratio;
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mDisplayMode == kEditableMode && mDrawGlowAttribute && look != nullptr)
        look->DrawPathWithGlow(g, curve, stroke, stroke * kGlowFactor, mSegmentColour);
    else
    {
        g.setColour(mSegmentColour);
        g.strokePath(curve,
                     juce::PathStrokeType(stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    if (!mDrawAlphaAttribute || mDisplayMode == kBehindMode)
        return;
    // The fill: the curve closed down to the baseline beyond both sides.
    const float baseline =
        IsBipolar() ? h / 2.0f : (mFillBottom ? h : h - static_cast<float>(kPointSize / 2));
    juce::Path fill;
    fill.startNewSubPath(-kOutlineOverhang, baseline);
    fill.lineTo(-kOutlineOverhang, GetScaledY(first.y));
    fill.addPath(curve);
    fill.lineTo(w + kOutlineOverhang, lastY);
    fill.lineTo(w + kOutlineOverhang, baseline);
    fill.closeSubPath();
    const auto alpha = static_cast<std::uint8_t>(
        mFillAlpha <= 0.0f ? 0 : (mFillAlpha >= 1.0f ? 255 : std::lround(255.0f * mFillAlpha)));
    if (mPrettyAlpha)
    {
        const float fade = IsBipolar() ? 1.0f : kPrettyFadeShare;
        juce::ColourGradient gradient(mSegmentColour.withAlpha(alpha), 0.0f, 0.0f,
                                      mSegmentColour.withAlpha(IsBipolar() ? alpha : std::uint8_t{0}), 0.0f,
                                      h * fade, false);
        if (IsBipolar())
            gradient.addColour(0.5, mSegmentColour.withAlpha(std::uint8_t{0}));
        g.setGradientFill(gradient);
    }
    else
        g.setColour(mSegmentColour.withAlpha(alpha));
    g.fillPath(fill);
}

void BasicMultiPointEnvelopEditor::PaintPhaseMarker(juce::Graphics& g)
{
    const juce::Rectangle<float> marker = GetPhaseMarkerBounds();
    if (marker.isEmpty())
        return;
    const bool glowing = mDisplayMode == kEditableMode;
    g.setColour(mSegmentColour.withAlpha(glowing ? kPhaseMarkerAlpha : kFaintPhaseMarkerAlpha));
    if (mDisplayFeedbackLine)
        g.fillRect(marker);
    else
        g.fillEllipse(marker);
}

} // namespace Quenmar::JuceQuenmarLib
