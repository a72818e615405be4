#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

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
#include "math/mapping/IPotardMapping.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/envelopes/MultiPointEnvelopeRoles.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The fill's opacity in the editable look and in the display looks (times "alpha-multiplier").
constexpr float kEditFillAlpha = 0.1f;
constexpr float kDisplayFillAlpha = 0.2f;
/// The playback marker: a dot (or line) 0.4 of a point's height across.
constexpr float kPhaseMarkerShare = 0.4f;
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
    : IMultiPointEnvelopeEditor(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSignalsAndSlots();
}

BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor()
{
    // The children go before the components that own them.
    removeAllChildren();
}

void BasicMultiPointEnvelopEditor::AddEnvelopeListener(EnvelopeListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void BasicMultiPointEnvelopEditor::RemoveEnvelopeListener(EnvelopeListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void BasicMultiPointEnvelopEditor::RegisterSignalsAndSlots()
{
    RegisterSlot<int>("ShowRandom", std::function<void(int)>([this](int on) { SetShowRandom(on != 0); }));
    RegisterSignal<double>(kSendLastPtPositionSignal, &mSendLastPtPosition);
    RegisterSlot<>("LastPtPositionAsked", std::function<void()>([this] { SendLastPointPosition(); }));
    RegisterSignal<int>(kIsFirstPointSelectedSignal, &mIsFirstPointSelected);
    RegisterSignal<int>(kIsLastPointSelectedSignal, &mIsLastPointSelected);
    RegisterSlot<int, int>("Status", std::function<void(int, int)>(
                                         [this](int index, int status)
                                         {
                                             // Editors sharing one signal each answer to their own "index".
                                             if (mStatusIndex == index + 1)
                                                 SetStatus(status);
                                         }));
    RegisterSlot<double, double>("SetGridSize", std::function<void(double, double)>(
                                                    [this](double x, double)
                                                    {
                                                        mGridSize = MultiPointEnvelopeRoles::GridDivisions(x);
                                                        repaint();
                                                    }));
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
    // The point style and the attributes every multipoint editor shares.
    ReadEnvelopeAttributes(node, shared);
    // Every editor on this binding (the looping and drawing ones too) groups the
    // writes of an added or removed point in the plug-in's undo system.
    mPresetManager = shared.GetPresetManager();
    const std::optional<int> maxPoints = XMLUtils::GetOptionalAttributeWithMax<int>(
        "max-points", &node, style, numbers, std::numeric_limits<int>::max());
    if (!maxPoints)
        XMLUtils::Detail::ThrowRequiredNotDefined("max-points", getName().toStdString());
    mMaxPoints = *maxPoints;
    mWithLevel = !XMLUtils::GetBoolAttribute("without-level", &node, style, false, numbers);
    mHasTension = XMLUtils::GetBoolAttribute("has-tension", &node, style, true, numbers);
    BuildParamIndexLists();
    const int pointParams = mWithLevel ? 2 * mMaxPoints : mMaxPoints;
    if (static_cast<int>(mIds.size()) < pointParams)
        QUENMAR_THROW(getName().toStdString() + ": " + std::to_string(pointParams) +
                      " point parameters needed, " + std::to_string(mIds.size()) + " given");
    ReadRoles(names);
    // Without their attributes the faint looks are transparent black: the
    // behind look then shows a dark shade, not a light one.
    const auto lookColour = [&](const char* name)
    {
        const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute(name, &node, style);
        return colour != nullptr ? AColour::ParseColour(shared, colour->value()) : juce::Colour(0u);
    };
    mHighlightColour = lookColour("hl-color");
    mEditColour = mSegmentColour;
    mDisplayColour = lookColour("display-color");
    mStatusIndex = static_cast<int>(XMLUtils::GetFloatAttributeWithMax("index", &node, style, 1.0f, numbers,
                                                                       std::numeric_limits<float>::max()));
    mSustainPointImage =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("sustain-point-img", &node, style, ""));
    mZeroLastY = XMLUtils::GetBoolAttribute("zero-last-y", &node, style, false, numbers);
    mDisplayFeedbackLine = XMLUtils::GetBoolAttribute("display-feedback-line", &node, style, false, numbers);
    mSegmentThickness =
        XMLUtils::GetFloatAttributeWithMax("segment-thickness", &node, style, kDefaultSegmentThickness,
                                           numbers, std::numeric_limits<float>::max());
    mAlphaMultiplier = XMLUtils::GetFloatAttributeWithMax("alpha-multiplier", &node, style, 1.0f, numbers,
                                                          std::numeric_limits<float>::max());
    mAlpha = kEditFillAlpha * mAlphaMultiplier;
    mDrawAlphaAttribute = XMLUtils::GetBoolAttribute("draw-alpha", &node, style, true, numbers);
    mPrettyAlpha =
        mDrawAlphaAttribute && XMLUtils::GetBoolAttribute("pretty-alpha", &node, style, false, numbers);
    mDrawGlowAttribute = XMLUtils::GetBoolAttribute("draw-glow", &node, style, true, numbers);
    ApplyStatusDrawing();
    mShowRandom = XMLUtils::GetBoolAttribute("show-random", &node, style, false, numbers);
    mSetValueOnMouseUp = XMLUtils::GetBoolAttribute("set-value-on-mouse-up", &node, style, false, numbers);
    MultiPointEnvelopeModel::Settings settings = PointModel().GetSettings();
    settings.mMaxPoints = mMaxPoints;
    settings.mMinPoints = XMLUtils::GetIntAttributeWithMax("min-points", &node, style, kMinPoints, numbers,
                                                           std::numeric_limits<int>::max());
    settings.mHasTension = mHasTension;
    settings.mWithLevel = mWithLevel;
    settings.mUsingRates = XMLUtils::GetBoolAttribute("using-rates", &node, style, false, numbers);
    settings.mInvertedRates = XMLUtils::GetBoolAttribute("inverted-rates", &node, style, false, numbers);
    settings.mXRelative = XMLUtils::GetBoolAttribute("x-relative", &node, style, false, numbers);
    settings.mForceRelativeMove =
        XMLUtils::GetBoolAttribute("force-relative-move", &node, style, false, numbers);
    PointModel().Configure(settings);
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
        XMLUtils::Detail::ThrowRequiredNotDefined("grid-size", {});
    mGridSize = *grid;
    mGridSizeY = XMLUtils::GetIntAttributeWithMax("grid-size-y", &node, style, -1, numbers,
                                                  std::numeric_limits<int>::max());
    // An editor opened after a preset load shows the snapping in force.
    mSnapToGrid = GetParameterController(mSnapParamId).GetValue() > 0.0f;
}

void BasicMultiPointEnvelopEditor::BuildParamIndexLists()
{
    if (mMaxPoints < kMinPoints)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
    mPointParamIndexes.clear();
    for (int k = 0; k < (mWithLevel ? 2 * mMaxPoints : mMaxPoints); ++k)
        mPointParamIndexes.push_back(k);
    mSegmentParamIndexes.clear();
    for (int j = 0; mHasTension && j < mMaxPoints - 1; ++j)
        mSegmentParamIndexes.push_back(MultiPointEnvelopeRoles::SegmentIndex(j, mMaxPoints));
    if (mHasTension && mSegmentParamIndexes.empty())
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 1 segment");
}

void BasicMultiPointEnvelopEditor::BindRandomness(const std::string& name, int id)
{
    const MultiPointEnvelopeRoles::Parsed parsed = MultiPointEnvelopeRoles::Parse(name, mWithLevel);
    if (mRandIds.empty())
        mRandIds.assign(static_cast<std::size_t>(mWithLevel ? 2 * mMaxPoints : mMaxPoints), -1);
    if (const int entry = MultiPointEnvelopeRoles::RandListIndex(parsed, mWithLevel, mMaxPoints); entry >= 0)
        mRandIds[static_cast<std::size_t>(entry)] = id;
}

bool BasicMultiPointEnvelopEditor::IsRoleName(const std::string& name) const
{
    return MultiPointEnvelopeRoles::Parse(name, mWithLevel).mRole != MultiPointEnvelopeRoles::Role::None;
}

void BasicMultiPointEnvelopEditor::ReadRoles(const std::vector<std::string>& names)
{
    mNames = names;
    using MultiPointEnvelopeRoles::Role;
    for (std::size_t i = 0; i < names.size() && i < mIds.size(); ++i)
    {
        const int id = mIds[i];
        switch (MultiPointEnvelopeRoles::Parse(names[i], mWithLevel).mRole)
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

void BasicMultiPointEnvelopEditor::SyncModel()
{
    PointModel().SetGeometry({getWidth(), getHeight(), GetPointSize()});
    PointModel().SetGrid({mSnapToGrid, mGridSize, mGridSizeY, mMagnetism});
}

int BasicMultiPointEnvelopEditor::PointXId(int index) const
{
    const auto at = static_cast<std::size_t>(MultiPointEnvelopeRoles::PointXIndex(index, mWithLevel));
    return index >= 0 && at < mIds.size() ? mIds[at] : -1;
}

int BasicMultiPointEnvelopEditor::PointYId(int index) const
{
    // Without level the points have no level parameter.
    const auto at = static_cast<std::size_t>(MultiPointEnvelopeRoles::PointYIndex(index));
    return mWithLevel && index >= 0 && at < mIds.size() ? mIds[at] : -1;
}

float BasicMultiPointEnvelopEditor::GetDefaultX(int index) const
{
    return mMaxPoints > 1 ? static_cast<float>(index) / static_cast<float>(mMaxPoints - 1) : 0.0f;
}

float BasicMultiPointEnvelopEditor::PixelToNormX(int x, int previous) const
{
    return PointModel().PixelToNormX(x, previous);
}

int BasicMultiPointEnvelopEditor::GetNumPoints() const
{
    if (mPointCountParamId == -1)
        return mMaxPoints;
    // A count without steps of its own (a macro's response curve) is read on
    // the editor's own steps, the ones SendNumPoints writes it on.
    const DeclarativeUI::IParameterController& count = GetParameterController(mPointCountParamId);
    const int index = count.GetNbValues() > 0 ? count.GetDiscreteIndex()
                                              : MappingTools::NormalizedToIndex(count.GetValue(), mMaxPoints);
    return index + 1;
}

float BasicMultiPointEnvelopEditor::GetPointX(int index) const
{
    const int id = PointXId(index);
    return id != -1 ? GetXParamValue(id) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetPointY(int index) const
{
    const int id = PointYId(index);
    return id != -1 ? GetYParamValue(id) : MultiPointEnvelopeModel::kStraight;
}

float BasicMultiPointEnvelopEditor::GetSegmentCurve(int segment) const
{
    const int id = SegmentId(segment);
    return id != -1 ? GetParameterController(id).GetValue() : MultiPointEnvelopeModel::kStraight;
}

float BasicMultiPointEnvelopEditor::PixelToNormY(int y) const
{
    return PointModel().PixelToNormY(y);
}

int BasicMultiPointEnvelopEditor::GetPointPixelX(int index) const
{
    return PointModel().CentreX(index);
}

int BasicMultiPointEnvelopEditor::GetPointPixelY(int index) const
{
    return PointModel().CentreY(index);
}

// ---- Points and parameters -----------------------------------------------------------------------

std::unique_ptr<DraggablePoint> BasicMultiPointEnvelopEditor::MakePoint(int index)
{
    auto point =
        std::make_unique<DraggablePoint>("Point " + std::to_string(index), *this, index, juce::Point<int>());
    point->setSize(GetPointSize(), GetPointSize());
    addAndMakeVisible(*point);
    point->setVisible(mEditable);
    point->setEnabled(mEditable);
    return point;
}

void BasicMultiPointEnvelopEditor::RebuildPoints(bool sendLastPoint)
{
    PointComponents().clear();
    const int count = PointModel().LimitCount(GetNumPoints());
    PointModel().SetNumPoints(count);
    SyncModel();
    for (int index = 0; index < count; ++index)
        PointComponents().push_back(MakePoint(index));
    ReadPointsFromParameters();
    if (mBipolarParamId != -1)
        PointModel().SetBipolar(GetParameterController(mBipolarParamId).GetValue() > 0.0f);
    if (mScaleParamId != -1)
        mScale = 2.0f * GetParameterController(mScaleParamId).GetValue() - 1.0f;
    SendPinnedLastPoint(sendLastPoint);
    SetEditedPoint(0, !mKeepEditedPointParam);
    SyncSegmentHandles();
    SyncRandomnessMarkers();
}

int BasicMultiPointEnvelopEditor::RandId(std::size_t entry) const
{
    return entry < mRandIds.size() ? mRandIds[entry] : -1;
}

float BasicMultiPointEnvelopEditor::GetRandX(int index) const
{
    const int id = index >= 0 ? RandId(static_cast<std::size_t>(mWithLevel ? 2 * index : index)) : -1;
    return id != -1 ? GetParameterController(id).GetValue() : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetRandY(int index) const
{
    const int id = index >= 0 && mWithLevel ? RandId(static_cast<std::size_t>(2 * index + 1)) : -1;
    return id != -1 ? GetParameterController(id).GetValue() : 0.0f;
}

int BasicMultiPointEnvelopEditor::RandPointOf(int paramId, bool& y) const
{
    for (std::size_t entry = 0; entry < mRandIds.size(); ++entry)
        if (mRandIds[entry] == paramId && paramId != -1)
        {
            y = mWithLevel && entry % 2 == 1;
            return static_cast<int>(mWithLevel ? entry / 2 : entry);
        }
    return -1;
}

void BasicMultiPointEnvelopEditor::SetShowRandom(bool on)
{
    if (on == mShowRandom)
        return;
    mShowRandom = on;
    // The points are made anew with their markers, from the parameters.
    RebuildPoints(false);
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
    // A quarter of the editor wide and half of it high, centred on its point,
    // whose size (which follows the GUI scale) it leaves undrawn.
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->SetCoreSize(GetPointSize());
    marker->setCentrePosition(point->GetCentre());
    marker->SetRanges(GetRandX(index), GetRandY(index));
    marker->SetHighlighted(index == mEditedPoint);
}

std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment>
BasicMultiPointEnvelopEditor::CreateSegment(const std::string& name, int segment)
{
    // A segment without a curve parameter keeps an inert handle: it is drawn straight.
    if (SegmentId(segment) == -1)
        return std::make_unique<NotBendableSegment>(name, *this, segment);
    std::unique_ptr<BendableSegment> handle = IMultiPointEnvelopeEditor::CreateSegment(name, segment);
    handle->setVisible(mEditable);
    handle->setEnabled(mEditable);
    return handle;
}

void BasicMultiPointEnvelopEditor::UpdateCurveFromSegment(int index)
{
    IMultiPointEnvelopeEditor::UpdateCurveFromSegment(index);
    // Bending a segment makes its first point the edited one.
    mRestoreEditedPoint = index;
    SetEditedPoint(index, true);
}

void BasicMultiPointEnvelopEditor::RenumberPoints()
{
    for (int index = 0; index < GetPointCount(); ++index)
    {
        DraggablePoint& point = *PointComponents()[static_cast<std::size_t>(index)];
        point.SetIndex(index);
        point.setName("Point " + std::to_string(index));
        // The ring belongs to the edited index, not to the component that moved along the list:
        // otherwise an insertion or removal before it leaves two points ringed.
        point.SetCircled(index == mEditedPoint);
    }
}

void BasicMultiPointEnvelopEditor::SetPointValues(int index, float x, float y)
{
    // An index past the model (a count or index from outside) is refused.
    if (index < 0 || index >= mMaxPoints)
        return;
    PointModel().SetX(index, std::clamp(x, 0.0f, 1.0f));
    PointModel().SetY(index, mWithLevel ? std::clamp(y, 0.0f, 1.0f) : MultiPointEnvelopeModel::kStraight);
    UpdatePointPosition(index);
}

void BasicMultiPointEnvelopEditor::ReadPointsFromParameters()
{
    for (int index = 0; index < GetPointCount(); ++index)
    {
        // A pinned last point stands on the right edge whatever its parameter says.
        const float x = PointModel().PlacedX(index, GetPointX(index));
        PointModel().SetRand(index, GetRandX(index), GetRandY(index));
        SetPointValues(index, x, GetPointY(index));
    }
    for (int j = 0; j < mMaxPoints - 1; ++j)
        if (SegmentId(j) != -1)
            PointModel().SetCurve(j, GetSegmentCurve(j));
    UpdateSegmentHandlesFrom(0);
}

void BasicMultiPointEnvelopEditor::UpdatePointPosition(int index)
{
    IMultiPointEnvelopeEditor::UpdatePointPosition(index);
    PlaceRandomnessMarker(index);
    if (DraggablePoint* point = GetPoint(index))
        for (EnvelopeListener* listener : mListeners)
            listener->PointMoved(point, index);
}

void BasicMultiPointEnvelopEditor::SendPoint(int index)
{
    if (index < 0 || index >= GetPointCount())
        return;
    SetParamValue(PointXId(index), PointX(index), false);
    if (mWithLevel)
        SetParamValue(PointYId(index), PointY(index), false);
    if (index == mEditedPoint)
    {
        SendEditedXParam();
        SendEditedYParam();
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

void BasicMultiPointEnvelopEditor::SendEditedXParam()
{
    if (mEditedXParamId != -1)
        SetParamValue(mEditedXParamId, PointX(mEditedPoint), false);
}

void BasicMultiPointEnvelopEditor::SendEditedYParam()
{
    if (mEditedYParamId != -1)
        SetParamValue(mEditedYParamId, PointY(mEditedPoint), false);
}

float BasicMultiPointEnvelopEditor::GetXParamValue(int paramId) const
{
    return GetParameterController(paramId).GetValue();
}

float BasicMultiPointEnvelopEditor::GetYParamValue(int paramId) const
{
    return GetParameterController(paramId).GetValue();
}

void BasicMultiPointEnvelopEditor::SendRandomness(int index)
{
    if (index < 0 || index >= GetPointCount())
        return;
    const auto entry = static_cast<std::size_t>(mWithLevel ? 2 * index : index);
    if (const int id = RandId(entry); id != -1)
        SetParamValue(id, PointModel().GetRandX(index), false);
    if (const int id = mWithLevel ? RandId(entry + 1) : -1; id != -1)
        SetParamValue(id, PointModel().GetRandY(index), false);
}

void BasicMultiPointEnvelopEditor::SendAddedPoint(int index)
{
    SendPointChange(mAddedPointParamId, index);
}

void BasicMultiPointEnvelopEditor::SendRemovedPoint(int index)
{
    SendPointChange(mRemovedPointParamId, index);
}

void BasicMultiPointEnvelopEditor::OnPointAdded(int index)
{
    InUndoTransaction(" : Adding Point", [&] { IMultiPointEnvelopeEditor::OnPointAdded(index); });
}

void BasicMultiPointEnvelopEditor::OnPointRemoved(int index)
{
    InUndoTransaction(" : Removing Point", [&] { IMultiPointEnvelopeEditor::OnPointRemoved(index); });
}

void BasicMultiPointEnvelopEditor::SendNumPoints()
{
    // On the editor's steps, whatever the parameter counts: a count without
    // steps of its own would otherwise always be written as one point.
    if (mPointCountParamId != -1)
        SetParamValue(mPointCountParamId, MappingTools::IndexToNormalized(GetPointCount() - 1, mMaxPoints),
                      false);
}

void BasicMultiPointEnvelopEditor::SendSegmentCurve(int segment)
{
    if (const int id = SegmentId(segment); id != -1 && segment < GetPointCount() - 1)
        SetParamValue(id, PointModel().GetCurve(segment), false);
}

int BasicMultiPointEnvelopEditor::AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify)
{
    if (GetPointCount() >= mMaxPoints)
        return -1;
    SyncModel();
    const int at = PointModel().AddPoint(x, y, leftCurve, rightCurve);
    if (at < 0)
        return -1;
    PointComponents().insert(PointComponents().begin() + at, MakePoint(at));
    // The points stay stacked in index order: where two overlap, the later one takes the click.
    if (at + 1 < GetPointCount())
        PointComponents()[static_cast<std::size_t>(at)]->toBehind(
            PointComponents()[static_cast<std::size_t>(at + 1)].get());
    RenumberPoints();
    SyncSegmentHandles();
    SyncRandomnessMarkers();
    for (EnvelopeListener* listener : mListeners)
        listener->PointAdded(at);
    for (int i = std::max(0, at - 1); i < GetPointCount(); ++i)
        UpdatePointPosition(i);
    if (notify)
        OnPointAdded(at);
    repaint();
    return at;
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint() const
{
    return !PointModel().GetSettings().mConstrainedLastPoint && !mLinkFirstAndLast && !mZeroFirstLast &&
           !mZeroLastY;
}

void BasicMultiPointEnvelopEditor::RemovePoint(int index, bool notify)
{
    const int last = GetPointCount() - 1;
    // The first point may go too: a count lowered to one point (with "min-points" 1)
    // removes it and keeps the last. A right press never asks for it.
    if (index < 0 || index > last || GetPointCount() <= PointModel().GetSettings().mMinPoints)
        return;
    if (index == last && !CanRemoveLastPoint())
        return;
    // The listeners hear of a removal only when it happens.
    for (EnvelopeListener* listener : mListeners)
        if (!listener->CanRemovePoint(index))
            return;
    if (!PointModel().RemovePoint(index, CanRemoveLastPoint()))
        return;
    // The removed point's component may be the one whose release asked for the
    // removal: it is kept, out of the editor, until the next removal.
    mRetiredPoint = std::move(PointComponents()[static_cast<std::size_t>(index)]);
    mRetiredPoint->SetCircled(false);
    removeChildComponent(mRetiredPoint.get());
    PointComponents().erase(PointComponents().begin() + index);
    RenumberPoints();
    SyncSegmentHandles();
    SyncRandomnessMarkers();
    for (int i = std::max(index - 1, 0); i < GetPointCount(); ++i)
        UpdatePointPosition(i);
    // Without a point before it, the one that took the removed point's place is edited.
    SetEditedPoint(std::max(index - 1, 0), !mKeepEditedPointParam);
    if (notify)
        OnPointRemoved(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::SetNumPoints(int count)
{
    count = PointModel().LimitCount(count);
    if (count == GetPointCount())
        return;
    SyncModel();
    while (GetPointCount() < count)
    {
        // New points come after the last one; their values are read below.
        const int last = GetPointCount() - 1;
        if (AddPoint(getWidth() + 1, 0, SegmentCurve(last), SegmentCurve(last + 1), false) < 0)
            break;
    }
    while (GetPointCount() > count)
    {
        const int before = GetPointCount();
        RemovePoint(GetPointCount() - 2, false);
        if (GetPointCount() == before)
            break;
    }
    ReadPointsFromParameters();
}

void BasicMultiPointEnvelopEditor::SetEditable(bool editable)
{
    mEditable = editable;
    for (const auto& point : PointComponents())
    {
        point->setEnabled(editable);
        point->setVisible(editable);
    }
    for (const auto& handle : SegmentComponents())
        if (dynamic_cast<NotBendableSegment*>(handle.get()) == nullptr)
        {
            handle->setEnabled(editable);
            handle->setVisible(editable);
        }
    for (const auto& marker : mRandomnessMarkers)
    {
        marker->setEnabled(editable);
        marker->setVisible(editable);
    }
}

void BasicMultiPointEnvelopEditor::SetStatus(int mode)
{
    mStatus = mode;
    if (mode == kBehindMode)
        toBack();
    else
        toFront(false);
    const bool editable = mode == kEditableMode;
    SetEditable(editable);
    ApplyStatusDrawing();
    if (mode == kBehindMode)
        mSegmentColour = mHighlightColour.withAlpha(kBehindAlpha);
    else if (mode == kHighlightMode)
        mSegmentColour = mHighlightColour;
    else if (mode == kEditableMode)
        mSegmentColour = mEditColour;
    else if (mode == 1)
        mSegmentColour = mDisplayColour;
    if (mode == 1 || mode == kHighlightMode)
        mAlpha = kDisplayFillAlpha * mAlphaMultiplier;
    else if (mode == kEditableMode)
        mAlpha = kEditFillAlpha * mAlphaMultiplier;
    // Only the editable look takes clicks; the others let them through to what lies below.
    setInterceptsMouseClicks(editable, editable);
    repaint();
}

void BasicMultiPointEnvelopEditor::ApplyStatusDrawing()
{
    // The attributes allow the glow and the fill; the status decides whether they show.
    mDrawGlow = mDrawGlowAttribute && mStatus == kEditableMode;
    mDrawAlpha = mDrawAlphaAttribute && mStatus != kBehindMode;
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    if ((mStatus != kHighlightMode && mStatus != kEditableMode) || !isVisible() || getWidth() <= 0 ||
        PointComponents().empty())
        return;
    const DraggablePoint& last = *PointComponents().back();
    mSendLastPtPosition(static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(getWidth()));
}

// ---- Lifecycle and model -------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading()
{
    if (!mBound)
        QUENMAR_THROW(getName().toStdString() + ": parameters not bound");
    // Strokes keep their thickness relative to the height the editor was loaded at.
    const juce::ScopedValueSetter<bool> keep(mKeepEditedPointParam, true);
    IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading();
}

void BasicMultiPointEnvelopEditor::LayoutChildren()
{
    // The point pixels follow the new size.
    SyncModel();
    IMultiPointEnvelopeEditor::LayoutChildren();
}

void BasicMultiPointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mPointCountParamId)
    {
        const DeclarativeUI::IParameterController& count = GetParameterController(paramId);
        const juce::ScopedValueSetter<bool> keep(mKeepEditedPointParam,
                                                 count.IsApplyingState() || count.IsLoadingPreset());
        SetNumPoints(GetNumPoints());
        repaint();
        return;
    }
    const DeclarativeUI::IParameterController& changed = GetParameterController(paramId);
    // While a state is applied the values arrive in any order: the edited-point
    // roles and the point rules wait for the state to be whole.
    const bool applyingState = changed.IsApplyingState();
    if (paramId == mEditedPointParamId || paramId == mEditedXParamId || paramId == mEditedYParamId)
    {
        if (!applyingState)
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
        SetBipolar(changed.GetValue() > 0.0f);
        return;
    }
    if (paramId == mScaleParamId)
    {
        const float scale = 2.0f * changed.GetValue() - 1.0f;
        if (scale != mScale)
        {
            mScale = scale;
            UpdateSegmentHandlesFrom(0);
            UpdateCurvePath();
        }
        return;
    }
    bool randY = false;
    if (const int k = RandPointOf(paramId, randY); k != -1)
    {
        // The pinned points have no x randomness: a value from outside is put back
        // to 0 before the points take it, so none of it is sent on later.
        const bool pinned =
            k == 0 || (k == GetPointCount() - 1 && PointModel().GetSettings().mConstrainedLastPoint);
        if (!randY && pinned && GetRandX(k) != 0.0f)
            SetParamValue(paramId, 0.0f, false);
        PointModel().SetRand(k, GetRandX(k), GetRandY(k));
        if (randY)
            FollowLinkedRandY(k);
        PlaceRandomnessMarker(k);
        return;
    }
    if (const int segment = SegmentOfParam(paramId); segment != -1)
    {
        PointModel().SetCurve(segment, changed.GetValue());
        // The parameters cover every segment the editor may have, shown or not.
        if (segment + 1 < GetPointCount())
            UpdateSegmentHandle(segment);
        return;
    }
    if (paramId == mSnapParamId)
    {
        mSnapToGrid = changed.GetValue() > 0.0f;
        repaint();
        return;
    }
    if (paramId == mLinkParamId)
    {
        const bool link = (changed.GetValue() > 0.0f) != mInvertLinkParam;
        if (link && !mLinkFirstAndLast)
        {
            mLinkFirstAndLast = true;
            FollowLinkedRandY(0);
            FollowLinkedEnd(0, !applyingState && !changed.IsLoadingPreset());
        }
        mLinkFirstAndLast = link;
        return;
    }
    for (int index = 0; index < GetPointCount(); ++index)
        if (paramId == PointXId(index) || paramId == PointYId(index))
        {
            UpdatePointFromParameter(index, paramId == PointXId(index), applyingState,
                                     changed.IsLoadingPreset());
            return;
        }
}

void BasicMultiPointEnvelopEditor::UpdatePointFromParameter(int index, bool xChanged, bool applyingState,
                                                            bool loadingPreset)
{
    const MultiPointEnvelopeModel::Settings& settings = PointModel().GetSettings();
    const int last = GetPointCount() - 1;
    float x = GetPointX(index);
    float y = GetPointY(index);
    if (!applyingState)
    {
        // A point from outside that falls behind its predecessor is put back on it.
        const bool absolute = !settings.mXRelative && !settings.mUsingRates;
        if (absolute && settings.mConstrainedLastPoint && index > 0 && index < last && PointX(index - 1) > x)
        {
            x = PointX(index - 1);
            SetParamValue(PointXId(index), x, false);
        }
        if (mWithLevel && mZeroLastY && index == last && y != 0.0f)
        {
            y = 0.0f;
            SetParamValue(PointYId(index), y, false);
        }
    }
    SetPointValues(index, x, y);
    // The knobs of the edited point follow a change from elsewhere, but not a block write
    // nor a state or preset being applied.
    const bool echoEdited = !mUpdatingParamBlock && !applyingState && !loadingPreset;
    if (!xChanged)
        FollowLinkedEnd(index, echoEdited);
    EmitPointMoved(index);
    // Relative x values carry the later points along.
    if (settings.mUsingRates || settings.mXRelative)
        for (int later = index + 1; later < GetPointCount(); ++later)
            UpdatePointPosition(later);
    if (index == mEditedPoint && echoEdited)
    {
        const int role = xChanged ? mEditedXParamId : mEditedYParamId;
        const float value = xChanged ? PointX(index) : PointY(index);
        if (role != -1 && GetParameterController(role).GetValue() != value)
        {
            if (xChanged)
                SendEditedXParam();
            else
                SendEditedYParam();
        }
    }
    repaint();
}

// ---- Mouse ---------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::mouseDown(const juce::MouseEvent& event)
{
    // The model's geometry and grid, for the point a background press may add.
    SyncModel();
    IMultiPointEnvelopeEditor::mouseDown(event);
}

void BasicMultiPointEnvelopEditor::PointPressed(DraggablePoint& point, int index, juce::Point<int> centre,
                                                const juce::MouseEvent& event)
{
    // An unknown index has no parameters: the controller look-up would fall back on the first entry.
    if (index < 0 || index >= GetPointCount())
        return;
    IMultiPointEnvelopeEditor::PointPressed(point, index, centre, event);
    GetParameterController(PointXId(index)).BeginEdit();
    if (mWithLevel)
        GetParameterController(PointYId(index)).BeginEdit();
}

void BasicMultiPointEnvelopEditor::PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                                                const juce::MouseEvent& event)
{
    if (mStatus != kEditableMode)
        return;
    IMultiPointEnvelopeEditor::PointDragged(point, index, centre, event);
}

void BasicMultiPointEnvelopEditor::MovePoint(int x, int y, int index, bool send, bool relative)
{
    const int last = GetPointCount() - 1;
    if (index < 0 || index > last || (mZeroFirstLast && (index == 0 || index == last)))
        return;
    SyncModel();
    IMultiPointEnvelopeEditor::MovePoint(x, y, index, send, relative);
    // The last point's level is held at zero before the first one follows it:
    // linked ends keep sharing one level.
    if (mWithLevel && mZeroLastY && index == last && PointY(index) != 0.0f)
    {
        SetPointValues(index, PointX(index), 0.0f);
        SetParamValue(PointYId(index), 0.0f, false);
    }
    FollowLinkedEnd(index, true);
    repaint();
}

DraggablePoint* BasicMultiPointEnvelopEditor::GetDraggablePoint(int index)
{
    if (index <= 0 || index >= GetPointCount())
        return nullptr;
    return PointComponents()[static_cast<std::size_t>(index)].get();
}

void BasicMultiPointEnvelopEditor::PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                                                 const juce::MouseEvent& event)
{
    if (index < 0 || index >= GetPointCount())
        return;
    const int xId = PointXId(index);
    const int yId = mWithLevel ? PointYId(index) : -1;
    // The value written on release and a pending removal belong to the gesture.
    IMultiPointEnvelopeEditor::PointReleased(point, index, centre, event);
    GetParameterController(xId).EndEdit();
    if (yId != -1)
        GetParameterController(yId).EndEdit();
}

void BasicMultiPointEnvelopEditor::PointDoubleClicked(DraggablePoint& /*point*/, int index,
                                                      const juce::MouseEvent&)
{
    if (index < 0 || index >= GetPointCount())
        return;
    // A double click puts the point back on the zero level (the middle line when bipolar).
    SetPointValues(index, PointX(index), PointModel().ResetLevel());
    SendPoint(index);
    EmitPointMoved(index);
    FollowLinkedEnd(index, true);
    repaint();
}

void BasicMultiPointEnvelopEditor::SetEditedPoint(int index, bool notify)
{
    if (index >= 0 && index < GetPointCount())
    {
        const int previousIndex = mEditedPoint;
        IMultiPointEnvelopeEditor::SetEditedPoint(index, notify);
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
        SendEditedXParam();
        SendEditedYParam();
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
    // Widgets connected to the view (a point number display) follow the edited point.
    EmitDiscreteParameterValueChanged(mEditedPoint);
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
    const bool editedX = paramId == mEditedXParamId;
    float v = editedX ? GetXParamValue(paramId) : GetYParamValue(paramId);
    if (editedX)
    {
        const MultiPointEnvelopeModel::Settings& settings = PointModel().GetSettings();
        // Rates are lengths of their own segments: they need no ordering.
        const bool rates = settings.mUsingRates && settings.mXRelative;
        if (e == 0)
            v = 0.0f;
        else if (e == last && settings.mConstrainedLastPoint)
            v = 1.0f; // the pinned last point stays on the right edge
        else if (!rates)
        {
            // The edited x stays between the neighbours; outside, the point's own x is shown again.
            const float upper = e == last ? 1.0f : PointX(e + 1);
            if (v < PointX(e - 1) || v > upper)
            {
                SendEditedXParam();
                v = std::clamp(v, PointX(e - 1), upper);
            }
        }
        SetPointValues(e, v, PointY(e));
        SetParamValue(PointXId(e), v, false);
        // The later points stand on this one's rate.
        if (rates)
            for (int later = e + 1; later <= last; ++later)
                UpdatePointPosition(later);
    }
    else
    {
        // Without level the points have no level parameter to write.
        if (!mWithLevel)
            return;
        if (mZeroFirstLast && (e == 0 || e == last))
            v = IsBipolar() ? MultiPointEnvelopeModel::kStraight : 0.0f;
        SetPointValues(e, PointX(e), v);
        SetParamValue(PointYId(e), v, false);
    }
    EmitPointMoved(e);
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
                                            PointModel().CurvatureOf(SegmentCurve(mPhasePoint - 1)));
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
    IMultiPointEnvelopeEditor::SetBipolar(on);
    // Pinned ends sit on the zero level: the middle line when bipolar.
    if (mZeroFirstLast && GetPointCount() > 0)
        for (const int end : {0, GetPointCount() - 1})
        {
            SetPointValues(end, PointX(end), PointModel().ResetLevel());
            SendPoint(end);
            EmitPointMoved(end);
        }
    repaint();
}

void BasicMultiPointEnvelopEditor::FollowLinkedEnd(int movedIndex, bool echoEdited)
{
    const int last = GetPointCount() - 1;
    if (!mLinkFirstAndLast || last < 1 || (movedIndex != 0 && movedIndex != last))
        return;
    if (!mWithLevel)
        return;
    const int other = movedIndex == 0 ? last : 0;
    const float level = PointY(movedIndex);
    if (PointY(other) == level)
        return;
    SetPointValues(other, PointX(other), level);
    SetParamValue(PointYId(other), level, false);
    // The level knob showing the other end follows it.
    if (echoEdited && other == mEditedPoint)
        SendEditedYParam();
    EmitPointMoved(other);
}

void BasicMultiPointEnvelopEditor::FollowLinkedRandY(int movedIndex)
{
    const int last = GetPointCount() - 1;
    if (!mLinkFirstAndLast || !mWithLevel || last < 1 || (movedIndex != 0 && movedIndex != last))
        return;
    const int other = movedIndex == 0 ? last : 0;
    const float randY = PointModel().GetRandY(movedIndex);
    if (PointModel().GetRandY(other) == randY)
        return;
    PointModel().SetRand(other, PointModel().GetRandX(other), randY);
    SendRandomness(other);
    UpdatePointPosition(other);
}

} // namespace Quenmar::JuceQuenmarLib
