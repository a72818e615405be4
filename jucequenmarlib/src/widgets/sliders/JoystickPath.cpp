#include "widgets/sliders/JoystickPath.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

/// The names that give a bound parameter its role, in the order they are tested.
struct RoleName
{
    const char* text;
    bool block;
    int position;
};
constexpr std::array<RoleName, 12> kRoleNames = {{
    {"First Point X", true, JoystickPath::kX},
    {"First Point Y", true, JoystickPath::kY},
    {"First Point Rate Synced", true, JoystickPath::kSynced},
    {"First Point Rate UnSynced", true, JoystickPath::kFree},
    {"Last Active Point Index", false, JoystickPath::kLastActive},
    {"Edited Point", false, JoystickPath::kEditedPoint},
    {"Edited X", false, JoystickPath::kEditedX},
    {"Edited Y", false, JoystickPath::kEditedY},
    {"Edited Rate Synced", false, JoystickPath::kEditedSynced},
    {"Edited Rate UnSynced", false, JoystickPath::kEditedFree},
    {"Feedback Next Point", false, JoystickPath::kFeedbackNext},
    {"Feedback Position In Segment", false, JoystickPath::kFeedbackPosition},
}};

constexpr juce::uint32 kCrossColour = 0x59d3d3d3u;
constexpr float kUnit = 1.0f;

} // namespace

// ---- Points -----------------------------------------------------------------------------------------

JoystickPathPoint::JoystickPathPoint(JoystickPath& owner, int index) : mIndex(index), mOwner(owner)
{
    setName(std::to_string(index));
    setInterceptsMouseClicks(true, true);
    setSize(kBaseSize, kBaseSize);
}

void JoystickPathPoint::paint(juce::Graphics& g)
{
    const juce::Rectangle<float> area = getLocalBounds().toFloat().reduced(getWidth() * 0.3f);
    if (mUseImage && mImage.isValid())
    {
        g.drawImage(mImage, area, juce::RectanglePlacement::centred);
        return;
    }
    g.setColour(mFillColour);
    g.fillEllipse(area);
    if (mOutline)
    {
        g.setColour(juce::Colours::white);
        g.drawEllipse(area.expanded(2.0f), 2.0f);
    }
}

void JoystickPathPoint::SetCentrePosition(int x, int y)
{
    setCentrePosition(x, y);
}

void JoystickPathPoint::mouseDown(const juce::MouseEvent& event)
{
    mCentreAtPress = getBounds().getCentre();
    mOwner.OnPointPressed(mIndex, event);
}

void JoystickPathPoint::mouseDrag(const juce::MouseEvent& event)
{
    const juce::Point<float> moved = event.getOffsetFromDragStart().toFloat() *
                                     (event.mods.isCtrlDown() || event.mods.isCommandDown() ? 0.25f : 1.0f);
    juce::Point<int> centre = mCentreAtPress + moved.roundToInt();
    if (const juce::Component* parent = getParentComponent())
        centre = parent->getLocalBounds().getConstrainedPoint(centre);
    mOwner.OnPointDragged(mIndex, centre, event);
}

void JoystickPathPoint::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    mOwner.OnPointDoubleClicked(mIndex);
}

// ---- Building ---------------------------------------------------------------------------------------

std::vector<int> JoystickPath::BuildParamIds(int nbPoints,
                                             const std::vector<std::pair<int, std::string>>& named)
{
    const int n = nbPoints;
    const int base = kBlockCount * n;
    std::vector<int> ids(static_cast<std::size_t>(base + kRoleCount), kNoParam);
    for (const auto& [id, name] : named)
        for (const RoleName& role : kRoleNames)
        {
            if (name.find(role.text) == std::string::npos)
                continue;
            if (role.block)
                for (int i = 0; i < n; ++i)
                    ids[static_cast<std::size_t>(role.position * n + i)] = id + i;
            else
                ids[static_cast<std::size_t>(base + role.position)] = id;
            break;
        }
    for (int i = 0; i < n; ++i)
        if (ids[static_cast<std::size_t>(kX * n + i)] == kNoParam ||
            ids[static_cast<std::size_t>(kY * n + i)] == kNoParam)
            QUENMAR_THROW("JoystickPath mandatory X or Y param missing");
    if (ids[static_cast<std::size_t>(base + kFeedbackNext)] == kNoParam ||
        ids[static_cast<std::size_t>(base + kFeedbackPosition)] == kNoParam)
        QUENMAR_THROW("JoystickPath mandatory feedback param missing");
    // Every add, remove, reset and random path reads and writes it.
    if (ids[static_cast<std::size_t>(base + kLastActive)] == kNoParam)
        QUENMAR_THROW("JoystickPath mandatory last active point param missing");
    return ids;
}

JoystickPath::JoystickPath(int nbPoints, const std::string& name,
                           DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mNbPoints(nbPoints), mParamIds(ids),
      mRoleBase(kBlockCount * nbPoints), mRandom(std::random_device{}())
{
    for (int i = 0; i < mNbPoints; ++i)
    {
        auto point = std::make_unique<JoystickPathPoint>(*this, i);
        point->setVisible(false);
        addChildComponent(point.get());
        mPoints.push_back(std::move(point));
    }
    RegisterSlot<>("ResetPath", std::function<void()>([this] { ResetPath(); }));
    RegisterSlot<>("GenerateRandomPath", std::function<void()>([this] { GenerateRandomPath(); }));
}

JoystickPath::~JoystickPath()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
}

std::unique_ptr<JoystickPath> JoystickPath::Create(const Node& element, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    const auto& constants = shared.GetDoubleConstants();
    const int n = XMLUtils::GetIntAttributeWithMax("nb-points", &element, style, 0, constants, INT_MAX);
    if (n < 0 || n > kMaxPoints)
        QUENMAR_THROW("JoystickPath " + name + ": nb-points must be between 0 and " +
                      std::to_string(kMaxPoints));
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
    std::vector<std::pair<int, std::string>> named;
    std::vector<int> bound{binding.id};
    bound.insert(bound.end(), binding.ids.begin(), binding.ids.end());
    if (DeclarativeUI::IParameterControllerGenerator* generator = shared.GetParamControllerGenerator())
        for (const int id : bound)
            if (id != kNoParam)
                if (auto controller = generator->CreateParamController(id, nullptr, nullptr))
                    named.emplace_back(id, controller->GetName());
    auto path = std::make_unique<JoystickPath>(n, name, shared.GetParamControllerGenerator(),
                                               BuildParamIds(n, named));
    path->mMinPoints = XMLUtils::GetIntAttributeWithMax("min-points", &element, style, 1, constants, INT_MAX);
    if (const auto* index = XMLUtils::FindAttribute("pt-img-index", &element, style))
    {
        const int k =
            XMLUtils::GetIntAttributeWithMax("pt-img-index", &element, style, 0, constants, INT_MAX);
        // The index names one of the points; anything else is a description error.
        if (k < 0 || k >= n)
            QUENMAR_THROW("JoystickPath " + name + ": pt-img-index " + std::string(index->value()) +
                          " is not a point (0 to " + std::to_string(n - 1) + ")");
        if (const auto* image = XMLUtils::FindAttribute("pt-img", &element, style))
        {
            const std::string imagePath = XMLUtils::ResolveConstants(shared, std::string(image->value()));
            if (path->SetImagePath("bg-image-point", imagePath, 1))
                path->mPoints[static_cast<std::size_t>(k)]->mImage = path->GetImage("bg-image-point");
        }
        path->mPoints[static_cast<std::size_t>(k)]->mUseImage = true;
    }
    if (const auto* colour = XMLUtils::FindAttribute("segment-color", &element, style))
        path->mSegmentColour = AColour::ColourFromXmlAttribute(colour, shared);
    return path;
}

// ---- Values -----------------------------------------------------------------------------------------

float JoystickPath::Value(int id) const
{
    return id == kNoParam ? 0.0f : GetParameterController(id).GetValue();
}

int JoystickPath::IndexValue(int id) const
{
    if (id == kNoParam)
        return 0;
    const DeclarativeUI::IParameterController& controller = GetParameterController(id);
    const int count = controller.GetNbValues();
    // A continuous parameter counts in steps of 1 / (N - 1), as it is written.
    const int index = count > 0
                          ? controller.GetDiscreteIndex()
                          : static_cast<int>(std::lround(controller.GetValue() * std::max(mNbPoints - 1, 0)));
    return std::clamp(index, 0, std::max(mNbPoints - 1, 0));
}

void JoystickPath::Set(int id, float value, bool notify)
{
    if (id != kNoParam)
        GetParameterController(id).SetValue(value, notify);
}

void JoystickPath::SetIndex(int id, int index, bool notify)
{
    Set(id, mNbPoints > 1 ? static_cast<float>(index) / static_cast<float>(mNbPoints - 1) : 0.0f, notify);
}

void JoystickPath::ClampPosition(float& x, float& y)
{
    x = x > 0.0f ? std::min(x, kUnit) : 0.0f;
    y = y > 0.0f ? std::min(y, kUnit) : 0.0f;
}

int JoystickPath::GetPointSize() const
{
    return static_cast<int>(mPointScale * static_cast<float>(JoystickPathPoint::kBaseSize));
}

void JoystickPath::PlacePoint(int index, float x, float yFlipped)
{
    const int size = GetPointSize();
    const float w = static_cast<float>(getWidth() - size);
    const float h = static_cast<float>(getHeight() - size);
    mPoints[static_cast<std::size_t>(index)]->SetCentrePosition(static_cast<int>(w * x + size / 2.0f),
                                                                static_cast<int>(h * yFlipped + size / 2.0f));
}

juce::Point<float> JoystickPath::CentreOf(int index) const
{
    const juce::Rectangle<int> b = mPoints[static_cast<std::size_t>(index)]->getBounds();
    return {static_cast<float>(b.getX() + b.getWidth() / 2), static_cast<float>(b.getY() + b.getWidth() / 2)};
}

void JoystickPath::SetEditedOutline(int index)
{
    for (auto& point : mPoints)
    {
        const bool outline = point->mIndex == index;
        if (point->mOutline != outline)
        {
            point->mOutline = outline;
            point->repaint();
        }
    }
}

// ---- Editing ----------------------------------------------------------------------------------------

void JoystickPath::RemoveLastPoint()
{
    mLastActive = std::max(mLastActive - 1, 0);
    SetIndex(RoleId(kLastActive), mLastActive, true);
    SetIndex(RoleId(kEditedPoint), mLastActive, true);
}

bool JoystickPath::CanRemovePoint() const
{
    // Compared as unsigned: "min-points" 0 keeps every point.
    return static_cast<unsigned int>(mLastActive) > static_cast<unsigned int>(mMinPoints - 1);
}

void JoystickPath::OnPointPressed(int index, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        if (CanRemovePoint())
            RemoveLastPoint();
        return;
    }
    if (event.mods.isLeftButtonDown())
        SetIndex(RoleId(kEditedPoint), index, true);
}

void JoystickPath::OnPointDragged(int index, juce::Point<int> centre, const juce::MouseEvent& event)
{
    const float size = static_cast<float>(GetPointSize());
    const float w = static_cast<float>(getWidth()) - size;
    const float h = static_cast<float>(getHeight()) - size;
    if (w <= 0.0f || h <= 0.0f)
        return;
    float x = (static_cast<float>(centre.x) - size / 2.0f) / w;
    float y = kUnit - (static_cast<float>(centre.y) - size / 2.0f) / h;
    const float x0 = Value(BlockId(kX, 0));
    const float y0 = Value(BlockId(kY, 0));
    if (index != 0 && !event.mods.isShiftDown() && std::abs(x0 - x) < kSnapDistance &&
        std::abs(y0 - y) < kSnapDistance)
    {
        x = x0;
        y = y0;
    }
    else
        ClampPosition(x, y);
    Set(BlockId(kX, index), x, true);
    Set(BlockId(kY, index), y, true);
}

void JoystickPath::OnPointDoubleClicked(int index)
{
    if (index != 0)
        return;
    Set(BlockId(kX, 0), 0.5f, true);
    Set(BlockId(kY, 0), 0.5f, true);
}

void JoystickPath::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && CanRemovePoint())
    {
        RemoveLastPoint();
        return;
    }
    if (mLastActive >= mNbPoints - 1 || !event.mods.isLeftButtonDown())
        return;
    const float size = static_cast<float>(GetPointSize());
    const float w = static_cast<float>(getWidth()) - size;
    const float h = static_cast<float>(getHeight()) - size;
    if (w <= 0.0f || h <= 0.0f)
        return;
    ++mLastActive;
    float x = (event.position.x - size / 2.0f) / w;
    float y = kUnit - (event.position.y - size / 2.0f) / h;
    SetIndex(RoleId(kEditedPoint), mLastActive, true);
    SetIndex(RoleId(kLastActive), mLastActive, true);
    ClampPosition(x, y);
    Set(BlockId(kX, mLastActive), x, true);
    Set(BlockId(kY, mLastActive), y, true);
}

void JoystickPath::ResetPath()
{
    SetIndex(RoleId(kLastActive), std::max(mMinPoints - 1, 0), true);
    for (const Block block : {kFree, kSynced})
    {
        const int first = mNbPoints > 0 ? BlockId(block, 0) : kNoParam;
        if (first == kNoParam)
            continue;
        const float reset = GetParameterController(first).GetDefaultValue();
        for (int i = 0; i < mNbPoints; ++i)
            Set(BlockId(block, i), reset, false);
    }
}

void JoystickPath::GenerateRandomPath()
{
    // A path needs a second point to go anywhere.
    if (mNbPoints < 2)
        return;
    std::uniform_int_distribution<int> count(1, mNbPoints - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int k = count(mRandom);
    SetIndex(RoleId(kLastActive), k, true);
    for (int i = 1; i <= k; ++i)
    {
        Set(BlockId(kX, i), unit(mRandom), true);
        Set(BlockId(kY, i), unit(mRandom), true);
        const float rate = unit(mRandom);
        Set(BlockId(kSynced, i), rate, true);
        Set(BlockId(kFree, i), rate, true);
    }
}

// ---- Model ------------------------------------------------------------------------------------------

void JoystickPath::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    if (paramId == kNoParam || found == mParamIds.end())
    {
        repaint();
        return;
    }
    const int b = static_cast<int>(found - mParamIds.begin());
    const int n = mNbPoints;
    if (b == mRoleBase + kLastActive)
    {
        mLastActive = std::max(mMinPoints - 1, IndexValue(paramId));
        mLastActive = std::min(mLastActive, std::max(n - 1, 0));
        for (int i = 0; i < n; ++i)
            mPoints[static_cast<std::size_t>(i)]->setVisible(i <= mLastActive);
        if (RoleId(kEditedPoint) != kNoParam)
        {
            if (mLastActive == 0)
                SetIndex(RoleId(kEditedPoint), 0, true);
            else if (mEditedPoint == 0)
                SetIndex(RoleId(kEditedPoint), 1, true);
        }
    }
    else if (b == mRoleBase + kEditedPoint)
    {
        const int v = IndexValue(paramId);
        if (mLastActive != 0 && v > mLastActive)
        {
            SetIndex(paramId, mLastActive, true);
            return;
        }
        if (mLastActive == 0 && v != 0)
        {
            SetIndex(paramId, 0, true);
            return;
        }
        if (v != mEditedPoint)
        {
            SetEditedOutline(v);
            mEditedPoint = v;
            const std::array<std::pair<Role, Block>, 4> mirrors = {
                {{kEditedX, kX}, {kEditedY, kY}, {kEditedSynced, kSynced}, {kEditedFree, kFree}}};
            for (const auto& [role, block] : mirrors)
                if (RoleId(role) != kNoParam && BlockId(block, v) != kNoParam)
                    Set(RoleId(role), Value(BlockId(block, v)), false);
        }
    }
    else if (b >= mRoleBase + kEditedX && b <= mRoleBase + kEditedFree)
    {
        const Block block = static_cast<Block>(b - mRoleBase - kEditedX);
        if (mEditedPoint < n)
            Set(BlockId(block, mEditedPoint), Value(paramId), true);
    }
    else if (b == mRoleBase + kFeedbackNext)
        mFeedbackNextPoint = IndexValue(paramId);
    else if (b == mRoleBase + kFeedbackPosition)
        mFeedbackPosition = Value(paramId);
    else if (b < mRoleBase)
    {
        const Block block = static_cast<Block>(b / std::max(n, 1));
        const int i = b % std::max(n, 1);
        if (block == kX || block == kY)
        {
            float x = Value(BlockId(kX, i));
            float y = kUnit - Value(BlockId(kY, i));
            ClampPosition(x, y);
            PlacePoint(i, x, y);
            const Role mirror = block == kX ? kEditedX : kEditedY;
            if (i == mEditedPoint && RoleId(mirror) != kNoParam)
                Set(RoleId(mirror), Value(paramId), false);
        }
        else
        {
            const Role mirror = block == kSynced ? kEditedSynced : kEditedFree;
            if (i == mEditedPoint && RoleId(mirror) != kNoParam)
                Set(RoleId(mirror), Value(paramId), false);
        }
    }
    repaint();
}

void JoystickPath::LayoutChildren()
{
    mPointScale = GetComponentScale();
    const int size = GetPointSize();
    for (int i = 0; i < mNbPoints; ++i)
    {
        mPoints[static_cast<std::size_t>(i)]->setSize(size, size);
        float x = Value(BlockId(kX, i));
        float y = kUnit - Value(BlockId(kY, i));
        ClampPosition(x, y);
        PlacePoint(i, x, y);
    }
    repaint();
}

void JoystickPath::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const float s = GetComponentScale();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float thickness = kLineThickness * s;
    g.setColour(juce::Colour(kCrossColour));
    g.drawLine(w / 2.0f, 0.0f, w / 2.0f, h, thickness);
    g.drawLine(0.0f, h / 2.0f, w, h / 2.0f, thickness);
    g.setColour(mSegmentColour);
    for (int i = 0; i < mLastActive && i + 1 < mNbPoints; ++i)
        g.drawLine(juce::Line<float>(CentreOf(i), CentreOf(i + 1)), thickness);
    const int k = mFeedbackNextPoint;
    const float t = mFeedbackPosition;
    if (k <= 0 || k >= mNbPoints || (k == 1 && t == 0.0f))
        return;
    const juce::Point<float> centre = CentreOf(k - 1) * (kUnit - t) + CentreOf(k) * t;
    const float d = s * kFeedbackMarkerSize;
    g.fillEllipse(juce::Rectangle<float>(d, d).withCentre(centre));
}

} // namespace Quenmar::JuceQuenmarLib
