#include "widgets/functions/FunctionEditor.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Samples/ISamplesManager.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "stlutils/NumberText.h"
#include "widgets/filebrowser/MiniFileBrowser.h"
#include "widgets/undo/CopyBlockComponent.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

const std::vector<std::string>& FunctionEditor::RoleNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> roles = DeclarativeUI::GetFunctionEditorRoles();
        const std::vector<std::string>& data = DeclarativeUI::GetFunctionDataRoles();
        roles.insert(roles.end(), data.begin(), data.end());
        return roles;
    }();
    return names;
}

namespace
{
constexpr const char* kSource = "widgets/FunctionEditor";
constexpr int kPhaseAdditionalLine = 103;
constexpr int kNextAdditionalLine = 106;
constexpr int kEnvelopeModeLine = 237;
constexpr int kLoopableModeLine = 239;
constexpr float kOnThreshold = 0.5f;
constexpr float kBipolarLevel = 0.5f;
constexpr unsigned kDefaultColumns = 16;
constexpr unsigned kDefaultRows = 1;
constexpr int kCurveThickness = 2;
/// Near the points limit a draw gesture only changes levels: a step adds up to four points.
constexpr std::size_t kStepPoints = 4;
constexpr int kDrawRampUp = 2;
constexpr int kDrawRampDown = 3;
/// The draw cursor: a pencil glyph of the symbol font filling a square image.
constexpr int kDrawCursorSize = 30;
constexpr const char* kPencilGlyph = "\xee\xa7\xbe";

std::vector<std::uint8_t> DefaultColumns()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32};
}

std::vector<std::uint8_t> DefaultRows()
{
    std::vector<std::uint8_t> rows;
    for (std::uint8_t i = 1; i <= 24; ++i)
        rows.push_back(i);
    return rows;
}

DeclarativeUI::IViewControlledWithParamList::ParamListArgs
Binding(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto parsed = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = FunctionEditor::RoleNames();
    args.titles = parsed.titles;
    args.ids = parsed.ids;
    args.generator = shared.GetParamControllerGenerator();
    return args;
}
} // namespace

FunctionEditor::FunctionEditor(const rapidxml::xml_node<>& node, const std::string& name,
                               DeclarativeUI::SShared& shared)
    : SmartComponent(name), FunctionEditorAttributes(FunctionEditorAttributes::Read(node, shared)),
      SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(Binding(node, name, shared), this),
      mPoints(mPointSize, mSegmentHandleSize), mPointContainer(name + "PtsContainer"),
      mColumnChoices(DefaultColumns()), mRowChoices(DefaultRows()), mSustainColour(mPointColour),
      mLoopStartColour(mPointColour), mBipolar(mResetValue == kBipolarLevel)
{
    const auto margin = static_cast<float>(mPointSize) / 2.0f;
    SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    mPoints.SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    // Until the first layout gives the real size, the tolerances are fixed pixels.
    mPoints.SetSnapTolerance(FunctionPoints::kDefaultSnapTolerance, FunctionPoints::kDefaultSnapTolerance);
    mPoints.SetGrid(kDefaultColumns, kDefaultRows);
    mPoints.SetLoop(mEdgeContinuity);
    mPoints.SetMaxTension(mMaxTension);
    ReadPointStyle(node, shared);
    mIsOpenGLRendered = true;
    addAndMakeVisible(mPointContainer);
    mPointContainer.setInterceptsMouseClicks(false, true);
    setWantsKeyboardFocus(true);
    const auto readChoices = [&](Role role, std::vector<std::uint8_t>& choices)
    {
        if (!IsDeclared(role))
            return;
        choices.clear();
        for (const std::string& text : GetParamTextArray(ParamOf(role)))
            choices.push_back(static_cast<std::uint8_t>(Stoi(text)));
    };
    readChoices(kHorizontalGrid, mColumnChoices);
    readChoices(kVerticalGrid, mRowChoices);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    if (mStereoFeedback && !IsDeclared(kFeedbackPhaseAdditional))
        throw CException(std::string("Mandatory param ") + RoleNames()[kFeedbackPhaseAdditional] +
                             " not found ",
                         kSource, kPhaseAdditionalLine);
    if (mStereoFeedback && !IsDeclared(kFeedbackNextSegmentAdditional))
        throw CException(std::string("Mandatory param ") + RoleNames()[kFeedbackNextSegmentAdditional] +
                             " not found ",
                         kSource, kNextAdditionalLine);
    mPresetBaseFolder = mIsSamplePath && shared.GetSamplesManager() != nullptr
                            ? shared.GetSamplesManager()->GetSamplesFolder()
                            : shared.GetGuiFolder();
    mPins[0] = std::make_unique<LooperPin>(name + "StartPin", 0, *this);
    mPins[1] = std::make_unique<LooperPin>(name + "EndPin", 1, *this);
    RegisterSlots();
}

FunctionEditor::~FunctionEditor()
{
    mPoints.Clear();
}

void FunctionEditor::RegisterSlots()
{
    RegisterSlot<>("DoubleCurve", std::function<void()>([this] { DoubleCurve(); }));
    if (mEdgeContinuity)
        RegisterSlot<int>("Shift", std::function<void(int)>([this](int direction) { Shift(direction); }));
    RegisterSlot<>("Clear", std::function<void()>([this] { ResetFunction(true); }));
    RegisterSlot<int>("SetFunctionMode",
                      std::function<void(int)>([this](int mode) { SetFunctionMode(mode); }));
    RegisterSlot<>("MirrorVertical", std::function<void()>([this] { MirrorVertical(); }));
    RegisterSlot<>("MirrorHorizontal", std::function<void()>([this] { MirrorHorizontal(); }));
    RegisterSlot<const std::string&>(
        "SetCurrentPresetRelativeToPresetRootFolder",
        std::function<void(const std::string&)>([this](const std::string& relative)
                                                { SetCurrentPresetRelativeToPresetRootFolder(relative); }));
    const auto colourSlot = [this](const char* name, std::function<void(juce::Colour)> apply)
    {
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this, apply](const std::string& text)
                                                   {
                                                       apply(ColourFromHexString(text));
                                                       repaint();
                                                   }));
    };
    colourSlot("SetCurveColor",
               [this](juce::Colour c)
               {
                   mCurveColour = c;
                   for (std::size_t i = 0; i < mPoints.size(); ++i)
                       mPoints[i].segment->SetColour(c);
               });
    colourSlot("SetPointColor",
               [this](juce::Colour c)
               {
                   mPointColour = c;
                   SetFunctionMode(static_cast<int>(mMode));
               });
    colourSlot("SetSpecificPointColor",
               [this](juce::Colour c)
               {
                   mPointSpecificColour = c;
                   SetFunctionMode(static_cast<int>(mMode));
               });
    colourSlot("SetLoopColor", [this](juce::Colour c) { mLoopColour = c; });
    colourSlot("SetPinColor", [this](juce::Colour c) { mPinColour = c; });
    RegisterSignal("FunctionReset", mFunctionReset.get());
}

void FunctionEditor::SetCurrentPresetRelativeToPresetRootFolder(const std::string& relative)
{
    if (!IsDeclared(kCurrentPresetPath))
        return;
    const juce::File base(juce::String::fromUTF8(mPresetBaseFolder.c_str()));
    const juce::String path =
        juce::File::isAbsolutePath(base.getFullPathName())
            ? base.getChildFile(juce::String::fromUTF8(relative.c_str())).getFullPathName()
            : juce::String::fromUTF8((mPresetBaseFolder + "/" + relative).c_str());
    SetParamDataValueFromString(ParamOf(kCurrentPresetPath), path.toStdString(), false);
}

void FunctionEditor::ApplyGeometry()
{
    const float scale = GetRenderScale();
    const float margin = scale * static_cast<float>(mPointSize) / 2.0f;
    SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    mPoints.SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
}

void FunctionEditor::BuildDrawCursor()
{
    juce::Image image(juce::Image::ARGB, kDrawCursorSize, kDrawCursorSize, true);
    juce::Font font(static_cast<float>(kDrawCursorSize));
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        font = look->GetSymbolFont();
    const juce::String glyph = juce::String::fromUTF8(kPencilGlyph);
    font.setHeight(static_cast<float>(kDrawCursorSize));
    juce::GlyphArrangement measure;
    measure.addLineOfText(font, glyph, 0.0f, 0.0f);
    const auto box = measure.getBoundingBox(0, -1, true);
    const float extent = std::max(box.getWidth(), box.getHeight());
    if (extent > 0.0f)
        font.setHeight(font.getHeight() * static_cast<float>(kDrawCursorSize) / extent);
    juce::Graphics g(image);
    g.setColour(juce::Colours::black);
    g.setFont(font);
    g.drawSingleLineText(glyph, 0, kDrawCursorSize);
    mDrawCursor = juce::MouseCursor(image, 0, kDrawCursorSize - 1);
}

void FunctionEditor::UpdateAfterChildrenLoading()
{
    ApplyGeometry();
    BuildDrawCursor();
    const int pin = static_cast<int>(UsableHeight() * mPinSize);
    for (auto& p : mPins)
    {
        p->setSize(pin, pin);
        addChildComponent(*p);
        p->setVisible(true);
        p->toBack();
    }
    SetFunctionMode(static_cast<int>(mMode));
}

void FunctionEditor::LayoutChildren()
{
    ApplyGeometry();
    const float scale = GetRenderScale();
    mPoints.SetScale(scale);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        const int pointPixels = static_cast<int>(static_cast<float>(mPointSize) * scale);
        const int handlePixels = static_cast<int>(static_cast<float>(mSegmentHandleSize) * scale);
        mPoints[i].point->setSize(pointPixels, pointPixels);
        mPoints[i].segment->setSize(handlePixels, handlePixels);
        mPoints[i].SetNormalizedPosition(mPoints[i].x, mPoints[i].y);
    }
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints.UpdateSegmentHandle(i);
    mPointContainer.SetRenderContext(FindRenderContext());
    mPointContainer.setBounds(0, 0, getWidth(), getHeight());
    SmartComponent::LayoutChildren();
    if (!mPoints.empty())
        MarkPathDirty();
    const int pin = static_cast<int>(UsableHeight() * mPinSize);
    for (auto& p : mPins)
        p->setSize(pin, pin);
    PlacePins();
    repaint();
}

void FunctionEditor::PropagateVisibility(bool showing)
{
    SmartComponent::PropagateVisibility(showing);
    if (showing)
        mPointContainer.repaint();
}

unsigned FunctionEditor::Choice(const std::vector<std::uint8_t>& choices, Role role) const
{
    if (choices.empty())
        return 1;
    const int count = static_cast<int>(choices.size());
    const float value = GetParameterController(ParamOf(role)).GetValue();
    const int position = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
    return std::max<unsigned>(1, choices[static_cast<std::size_t>(position)]);
}

void FunctionEditor::UpdateViewFromModel(int paramId)
{
    const bool was = mUpdatingFromModel;
    mUpdatingFromModel = true;
    for (std::size_t role = 0; role < kRoleCount; ++role)
        if (GetParamList()[role] == paramId && paramId != -1)
            UpdateRole(static_cast<Role>(role));
    mUpdatingFromModel = was;
}

void FunctionEditor::UpdateRole(Role role)
{
    const auto value = [this, role] { return GetParameterController(ParamOf(role)).GetValue(); };
    switch (role)
    {
    case kHorizontalGrid:
        mPoints.SetGrid(Choice(mColumnChoices, role), mPoints.GetGridY());
        repaint();
        break;
    case kVerticalGrid:
        mPoints.SetGrid(mPoints.GetGridX(), Choice(mRowChoices, role));
        repaint();
        break;
    case kSnapToGrid:
        mPoints.SetSnap(value() >= kOnThreshold);
        break;
    case kTensionMode:
        mPoints.SetTensionMode(value() > kOnThreshold);
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            mPoints.UpdateSegmentHandle(i);
        MarkPathDirty();
        repaint();
        break;
    case kFeedbackPhase:
    case kFeedbackNextSegment:
    case kFeedbackPhaseAdditional:
    case kFeedbackNextSegmentAdditional:
    {
        const bool second = role == kFeedbackPhaseAdditional || role == kFeedbackNextSegmentAdditional;
        if (second && !mStereoFeedback)
            break;
        const Role phase = second ? kFeedbackPhaseAdditional : kFeedbackPhase;
        const Role segment = second ? kFeedbackNextSegmentAdditional : kFeedbackNextSegment;
        const std::size_t at = second ? 1 : 0;
        if (IsDeclared(phase))
            mPlaybackPhase[at] = GetParameterController(ParamOf(phase)).GetValue();
        if (IsDeclared(segment))
            mPlaybackSegment[at] = GetParameterController(ParamOf(segment)).GetDiscreteIndex();
        // The playback moves many times a second: only the OpenGL frame is
        // drawn again, unless the software painting shows the feedback.
        if (IsDrawnInOpenGL())
            RepaintRenderCache();
        else
            repaint();
        break;
    }
    case kBipolar:
        mBipolar = value() >= kOnThreshold;
        repaint();
        break;
    case kSustainPoint:
    case kLoopStartPoint:
        UpdateIndexFromParameter(role);
        break;
    case kDrawMode:
        mDrawMode = GetParameterController(ParamOf(role)).GetDiscreteIndex();
        setMouseCursor(mDrawMode != 0 ? mDrawCursor : juce::MouseCursor(juce::MouseCursor::NormalCursor));
        break;
    default:
        break;
    }
}

void FunctionEditor::SetFunctionMode(int mode)
{
    const Mode wanted = static_cast<Mode>(std::clamp(mode, 0, 2));
    if (wanted == Mode::Envelope && !IsDeclared(kSustainPoint))
        throw CException(std::string("[FunctionEditor] Must declare parameter ") +
                             RoleNames()[kSustainPoint] + " to use the envelope mode",
                         kSource, kEnvelopeModeLine);
    if (wanted == Mode::LoopableEnvelope && (!IsDeclared(kSustainPoint) || !IsDeclared(kLoopStartPoint)))
        throw CException(std::string("[FunctionEditor] Must declare parameters ") +
                             RoleNames()[kSustainPoint] + " and " + RoleNames()[kLoopStartPoint] +
                             " to use the loopable envelope mode",
                         kSource, kLoopableModeLine);
    mMode = wanted;
    mSustainColour = mMode != Mode::Function ? mPointSpecificColour : mPointColour;
    mLoopStartColour = mMode == Mode::LoopableEnvelope ? mPointSpecificColour : mPointColour;
    UpdatePointColours();
    for (auto& p : mPins)
        p->setVisible(mMode == Mode::LoopableEnvelope);
    repaint();
}

void FunctionEditor::WriteIndex(Role role, unsigned index)
{
    const float value =
        mPointsLimit <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mPointsLimit - 1);
    EditParamValue(ParamOf(role), value, false);
}

void FunctionEditor::SetSustainIndex(unsigned index)
{
    if (index >= mPointsLimit || !IsDeclared(kSustainPoint))
        return;
    mSustainIndex = index;
    WriteIndex(kSustainPoint, index);
    PlacePins();
    repaint();
    if (mLoopStartIndex >= index && !mUpdatingFromModel)
        SetLoopStartIndex(index == 0 ? 0 : index - 1);
    UpdatePointColours();
}

void FunctionEditor::SetLoopStartIndex(unsigned index)
{
    if (index >= mPointsLimit || !IsDeclared(kLoopStartPoint))
        return;
    if (mMode == Mode::LoopableEnvelope && index > mSustainIndex)
    {
        mLoopStartIndex = mSustainIndex;
        SetSustainIndex(index);
    }
    else
        mLoopStartIndex = index;
    WriteIndex(kLoopStartPoint, mLoopStartIndex);
    PlacePins();
    repaint();
    UpdatePointColours();
}

void FunctionEditor::UpdateIndexFromParameter(Role role)
{
    if (!IsDeclared(role))
        return;
    const auto index =
        static_cast<unsigned>(std::max(0, GetParameterController(ParamOf(role)).GetDiscreteIndex()));
    (role == kSustainPoint ? mSustainIndex : mLoopStartIndex) = index;
    PlacePins();
    repaint();
    UpdatePointColours();
}

void FunctionEditor::PlacePins()
{
    const int top = static_cast<int>(mMargin);
    if (mLoopStartIndex < mPoints.size() && mPins[0] != nullptr)
        mPins[0]->setTopLeftPosition(static_cast<int>(mPoints[mLoopStartIndex].screenX), top);
    if (mSustainIndex < mPoints.size() && mPins[1] != nullptr)
        mPins[1]->setTopLeftPosition(static_cast<int>(mPoints[mSustainIndex].screenX) - mPins[1]->getWidth(),
                                     top);
}

juce::Colour FunctionEditor::OutlineOf(std::size_t index) const
{
    if (index == mSustainIndex)
        return mSustainColour;
    if (index == mLoopStartIndex)
        return mLoopStartColour;
    return mPointColour;
}

void FunctionEditor::UpdatePointColours()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        DraggablePoint::PointStyle style = mPoints[i].point->GetStyle();
        style.mColour = OutlineOf(i);
        style.mFill = true;
        style.mFillColour = mUnselectedFillColour;
        style.mBorderThickness = mPointBorderSize;
        mPoints[i].point->ApplyStyle(style);
    }
}

void FunctionEditor::Adopt(const FunctionPointPairs& pairs, juce::Colour pointColour)
{
    for (const auto& [point, segment] : pairs)
    {
        DraggablePoint::PointStyle style = mPointStyle;
        style.mColour = pointColour;
        point->ApplyStyle(style);
        segment->SetColour(mCurveColour);
        mPointContainer.addAndMakeVisible(point);
        mPointContainer.addChildComponent(segment);
        segment->toBack();
    }
    // The wrap segment's handle shows only where the list says so.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        if (i + 1 < mPoints.size() || (mPoints.IsLoop() && mPoints.size() >= 2))
            mPoints[i].segment->setVisible(true);
    MarkPathDirty();
}

void FunctionEditor::AddPointAt(float sx, float sy, bool noSnap)
{
    if (mPoints.size() >= PointRoom())
    {
        mCurrentPoint = nullptr;
        return;
    }
    const auto pair = mPoints.AddPoint(sx, sy, *this, *this, noSnap || mUpdatingFromModel);
    mCurrentPoint = pair.first;
    Adopt({pair}, mPointColour);
    if (mUpdatingFromModel)
        return;
    const auto index = static_cast<unsigned>(pair.first->GetIndex());
    if (mSustainIndex >= index && mPoints.size() > 1)
        SetSustainIndex(mSustainIndex + 1);
    if (mLoopStartIndex >= index && mPoints.size() > 1)
        SetLoopStartIndex(mLoopStartIndex + 1);
    if (!mBulkUpdate)
        WriteFunction();
}

bool FunctionEditor::IsSelected(const DraggablePoint* point) const
{
    return std::find(mSelectedPoints.begin(), mSelectedPoints.end(), point) != mSelectedPoints.end();
}

void FunctionEditor::DeletePoint(std::size_t index)
{
    if (index >= mPoints.size())
        return;
    if (!mEdgeContinuity && (index == 0 || index + 1 == mPoints.size()))
        return;
    DraggablePoint* point = mPoints[index].point.get();
    mPointContainer.removeChildComponent(point);
    mPointContainer.removeChildComponent(mPoints[index].segment.get());
    if (mPoints.size() == 1)
    {
        mSelectedPoints.clear();
        ResetFunction(true);
        return;
    }
    if (mCurrentPoint == point)
        mCurrentPoint = nullptr;
    mDragOrigins.erase(std::remove_if(mDragOrigins.begin(), mDragOrigins.end(),
                                      [point](const auto& origin) { return origin.first == point; }),
                       mDragOrigins.end());
    mSelectedPoints.erase(std::remove(mSelectedPoints.begin(), mSelectedPoints.end(), point),
                          mSelectedPoints.end());
    mSelectedSegments.erase(
        std::remove(mSelectedSegments.begin(), mSelectedSegments.end(), mPoints[index].segment.get()),
        mSelectedSegments.end());
    mPoints.RemovePoint(index);
    const auto i = static_cast<unsigned>(index);
    const bool loopEndPasses = mMode == Mode::LoopableEnvelope && i == mSustainIndex &&
                               i == mLoopStartIndex + 1 && i < mPoints.size();
    const bool sustainMoves = mSustainIndex != 0 && !(mSustainIndex < i) && !loopEndPasses;
    const unsigned sustain = sustainMoves ? mSustainIndex - 1 : mSustainIndex;
    // The loop start moves first: moving the sustain onto it pulls it back
    // by one already, and a second step would leave it off its point.
    if (sustain != 0 && mLoopStartIndex >= i && mLoopStartIndex > 0)
        SetLoopStartIndex(mLoopStartIndex - 1);
    if (sustainMoves)
        SetSustainIndex(sustain);
    if (!mBulkUpdate)
    {
        WriteFunction();
        MarkPathDirty();
    }
    PlacePins();
    repaint();
}

void FunctionEditor::DeleteSelectedPoints()
{
    const std::vector<DraggablePoint*> selected = mSelectedPoints;
    for (DraggablePoint* point : selected)
    {
        if (mPoints.Find(*point) != nullptr)
            DeletePoint(static_cast<std::size_t>(point->GetIndex()));
    }
    ClearSelection();
}

void FunctionEditor::ClearSelection()
{
    for (BendableSegment* segment : mSelectedSegments)
    {
        segment->SetColour(mCurveColour);
        segment->SetArrowsOnHoverOnly(true);
    }
    for (DraggablePoint* point : mSelectedPoints)
        point->SetCircled(false);
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    UpdatePointColours();
}

void FunctionEditor::ResetFunction(bool withPoints)
{
    mDragOrigins.clear();
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    mPointContainer.removeAllChildren();
    mPoints.Clear();
    mCurrentPoint = nullptr;
    if (!withPoints)
        return;
    float level = mResetValue;
    if (level == 0.0f && IsDeclared(kBipolar) &&
        GetParameterController(ParamOf(kBipolar)).GetValue() > kOnThreshold)
        level = kBipolarLevel;
    if (mMidiCurve)
        level = 0.0f;
    const auto y = [this](float b)
    { return static_cast<float>(static_cast<int>(UsableHeight() * (1.0f - b) + mMargin)); };
    AddPointAt(mEdgeContinuity ? static_cast<float>(static_cast<int>(mWidth / 2.0f)) : 0.0f, y(level), false);
    if (!mEdgeContinuity)
        AddPointAt(static_cast<float>(static_cast<int>(mWidth)), y(mMidiCurve ? 1.0f : level), false);
    if (!mUpdatingFromModel)
    {
        SetSustainIndex(0);
        SetLoopStartIndex(0);
    }
    UpdatePointColours();
    WriteFunction();
    mPoints.UpdateWrapSegment();
}

void FunctionEditor::DoubleCurve()
{
    if (mPoints.size() > PointRoom() / 2)
        return;
    Adopt(mPoints.DoubleCurve(*this, *this), mPointColour);
    UpdatePointColours();
    WriteFunction();
    MarkPathDirty();
    repaint();
}

void FunctionEditor::Shift(int direction)
{
    const int wraps = mPoints.Shift(direction == -1);
    const int n = static_cast<int>(mPoints.size());
    if (n > 0)
    {
        // The indexes follow their points and are written, so the sound keeps
        // its sustain and loop on the same points; the flag keeps the one
        // from pulling the other along.
        const auto rotated = [n, wraps](unsigned index)
        { return static_cast<unsigned>(((static_cast<int>(index) + n + wraps) % n + n) % n); };
        const unsigned sustain = rotated(mSustainIndex);
        const unsigned loopStart = rotated(mLoopStartIndex);
        const bool was = mUpdatingFromModel;
        mUpdatingFromModel = true;
        SetSustainIndex(sustain);
        SetLoopStartIndex(loopStart);
        mUpdatingFromModel = was;
    }
    UpdatePointColours();
    WriteFunction();
    MarkPathDirty();
    PlacePins();
    repaint();
}

void FunctionEditor::MirrorHorizontal()
{
    mPoints.MirrorHorizontal();
    WriteFunction();
    MarkPathDirty();
    repaint();
}

void FunctionEditor::MirrorVertical()
{
    mPoints.MirrorVertical();
    WriteFunction();
    MarkPathDirty();
    repaint();
}

bool FunctionEditor::DraggingSnaps(const juce::MouseEvent& event) const
{
    if (!IsDeclared(kSnapToGrid))
        return false;
    return (GetParameterController(ParamOf(kSnapToGrid)).GetValue() >= kOnThreshold) !=
           event.mods.isShiftDown();
}

void FunctionEditor::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    // The listeners hear of every press, also one that starts a rubber band.
    SmartComponent::mouseDown(event);
    if (mMenuOpen || event.mods.isCommandDown())
        return;
    if (event.mods.isRightButtonDown())
    {
        ShowMenu(BuildBackgroundMenu(), [this](int result) { ApplyBackgroundMenuResult(result); });
        return;
    }
    if (!mSelectedPoints.empty() || !mSelectedSegments.empty())
    {
        ClearSelection();
        mCurrentPoint = nullptr;
        mSelectionClearedByClick = true;
        return;
    }
    if (mDrawMode != 0)
    {
        PaintStep(event);
        return;
    }
    AddPointAt(event.position.x, event.position.y, false);
    if (mCurrentPoint != nullptr)
    {
        mPoints.MovePoint(*mCurrentPoint, event.position.x, event.position.y, false);
        // The same gesture drags the new point.
        mCurrentPoint->mouseDown(event.getEventRelativeTo(mCurrentPoint));
        DraggablePoint::PointStyle style = mCurrentPoint->GetStyle();
        style.mFill = true;
        style.mFillColour = OutlineOf(static_cast<std::size_t>(mCurrentPoint->GetIndex()));
        mCurrentPoint->ApplyStyle(style);
        if (mSelectedPointCircleAround)
            mCurrentPoint->SetCircled(true);
    }
}

void FunctionEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse() || event.mods.isRightButtonDown())
        return;
    SmartComponent::mouseDrag(event);
    if (event.mods.isCommandDown())
    {
        SelectInRubberBand(event);
        return;
    }
    if (mDrawMode != 0)
        PaintStep(event);
    else if (mCurrentPoint != nullptr)
        mCurrentPoint->mouseDrag(event.getEventRelativeTo(mCurrentPoint));
}

void FunctionEditor::mouseUp(const juce::MouseEvent& event)
{
    mSelectionClearedByClick = false;
    if (IsDisabledForMouse())
        return;
    SmartComponent::mouseUp(event);
    if (mCurrentPoint != nullptr && mDrawMode == 0)
    {
        mCurrentPoint->mouseUp(event.getEventRelativeTo(mCurrentPoint));
        // Under the mouse the point keeps its hover circle.
        if (!mCurrentPoint->isMouseOver())
            mCurrentPoint->SetCircled(IsSelected(mCurrentPoint));
    }
    mRubberBand = {};
    mDrawing = false;
    mLastColumn = -1;
    repaint();
}

void FunctionEditor::SelectInRubberBand(const juce::MouseEvent& event)
{
    const juce::Point<int> from = event.mouseDownPosition.roundToInt();
    const juce::Point<int> to{static_cast<int>(event.position.x), static_cast<int>(event.position.y)};
    mRubberBand = {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                   std::abs(to.y - from.y)};
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    const auto inside = [this](juce::Component& c)
    {
        const int x = c.getX() + c.getWidth() / 2;
        const int y = c.getY() + c.getWidth() / 2;
        return mRubberBand.getX() <= x && x < mRubberBand.getRight() && mRubberBand.getY() <= y &&
               y < mRubberBand.getBottom();
    };
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        DraggablePoint& point = *mPoints[i].point;
        const bool in = inside(point);
        if (in)
            mSelectedPoints.push_back(&point);
        point.SetCircled(in && mSelectedPointCircleAround);
        BendableSegment& segment = *mPoints[i].segment;
        const bool handleIn = inside(segment);
        if (handleIn)
            mSelectedSegments.push_back(&segment);
        segment.SetArrowsOnHoverOnly(!handleIn);
        point.repaint();
        segment.repaint();
    }
    repaint();
}

void FunctionEditor::ShowMenu(const std::vector<MenuItem>& items, std::function<void(int)> apply)
{
    juce::PopupMenu menu;
    for (const MenuItem& item : items)
        menu.addItem(item.id, item.text);
    ShowMenu(std::move(menu), std::move(apply));
}

CopyBlockComponent* FunctionEditor::FindCopyBlock() const
{
    for (juce::Component* child : getChildren())
        if (auto* copy = dynamic_cast<CopyBlockComponent*>(child))
            return copy;
    return nullptr;
}

MiniFileBrowser* FunctionEditor::FindPresetBrowser() const
{
    for (juce::Component* child : getChildren())
        if (auto* browser = dynamic_cast<MiniFileBrowser*>(child))
            return browser;
    return nullptr;
}

juce::PopupMenu FunctionEditor::BuildBackgroundMenu() const
{
    juce::PopupMenu menu;
    for (const MenuItem& item : BackgroundMenuItems())
        menu.addItem(item.id, item.text);
    if (const CopyBlockComponent* copy = FindCopyBlock(); copy != nullptr && mSelectedPoints.empty())
    {
        juce::PopupMenu copyTo;
        copy->FillCopyMenu(copyTo, kMenuCopyFirstId, "");
        menu.addSubMenu("Copy to", copyTo);
    }
    return menu;
}

void FunctionEditor::ShowMenu(juce::PopupMenu menu, std::function<void(int)> apply)
{
    for (juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (c->isColourSpecified(0) || &c->getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel())
        {
            menu.setLookAndFeel(&c->getLookAndFeel());
            break;
        }
    mMenuOpen = true;
    const juce::Component::SafePointer<FunctionEditor> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                       [self, apply](int result)
                       {
                           if (self == nullptr)
                               return;
                           self->mMenuOpen = false;
                           apply(result);
                       });
}

std::vector<FunctionEditor::MenuItem> FunctionEditor::BackgroundMenuItems() const
{
    if (!mSelectedPoints.empty())
        return {{kMenuDeleteSelected, "Delete selected points"}};
    std::vector<MenuItem> items = {{kMenuReset, "Reset"},
                                   {kMenuDuplicate, "Duplicate"},
                                   {kMenuHorizontalFlip, "Horizontal Flip"},
                                   {kMenuVerticalFlip, "Vertical Flip"}};
    // Only a browser with its own "save_as" entry has the name pop-up and a writable folder:
    // another would take the item and save nothing.
    if (const MiniFileBrowser* browser = FindPresetBrowser(); browser != nullptr && browser->CanSaveAs())
        items.push_back({kMenuSaveAs, "Save as..."});
    return items;
}

void FunctionEditor::ApplyBackgroundMenuResult(int result)
{
    if (result == kMenuSaveAs)
    {
        if (MiniFileBrowser* browser = FindPresetBrowser())
            browser->SaveAs(kSaveAsExtension);
        return;
    }
    if (result >= kMenuCopyFirstId)
    {
        // The copy-block child refuses ids of no block.
        if (CopyBlockComponent* copy = FindCopyBlock())
            copy->PerformCopy(result, kMenuCopyFirstId);
        return;
    }
    switch (result)
    {
    case kMenuReset:
        ResetFunction(true);
        (*mFunctionReset)();
        break;
    case kMenuDuplicate:
        DoubleCurve();
        break;
    case kMenuHorizontalFlip:
        MirrorHorizontal();
        break;
    case kMenuVerticalFlip:
        MirrorVertical();
        break;
    case kMenuDeleteSelected:
        DeleteSelectedPoints();
        break;
    default:
        break;
    }
}

std::vector<FunctionEditor::MenuItem> FunctionEditor::PointMenuItems(std::size_t index) const
{
    if (index >= mPoints.size())
        return {};
    if (IsSelected(mPoints[index].point.get()))
        return {{kPointMenuDeleteSelected, "Delete selected points"}};
    std::vector<MenuItem> items;
    const bool end = index == 0 || index + 1 == mPoints.size();
    if (!end || mEdgeContinuity)
        items.push_back({kPointMenuDelete, "Delete point"});
    if (mMode == Mode::Envelope)
        items.push_back({kPointMenuSustain, "Set sustain"});
    if (mMode == Mode::LoopableEnvelope)
    {
        if (index <= mSustainIndex)
            items.push_back({kPointMenuLoopStart, "Set loop start"});
        if (index >= mLoopStartIndex)
            items.push_back({kPointMenuSustain, "Set loop end"});
    }
    return items;
}

void FunctionEditor::ApplyPointMenuResult(std::size_t index, int result)
{
    switch (result)
    {
    case kPointMenuSustain:
        SetSustainIndex(static_cast<unsigned>(index));
        break;
    case kPointMenuLoopStart:
        SetLoopStartIndex(static_cast<unsigned>(index));
        break;
    case kPointMenuDelete:
        DeletePoint(index);
        break;
    case kPointMenuDeleteSelected:
        DeleteSelectedPoints();
        break;
    default:
        break;
    }
}

void FunctionEditor::PaintStep(const juce::MouseEvent& event)
{
    if (mSelectionClearedByClick)
        return;
    const int columns = static_cast<int>(std::max(1u, mPoints.GetGridX()));
    const float u = UnitFraction(event.position.x - mMargin, UsableWidth());
    const int k = std::clamp(static_cast<int>(std::floor(static_cast<float>(columns) * u)), 0, columns - 1);
    auto type = FunctionPoints::StepType::Flat;
    if (mDrawMode == kDrawRampUp)
        type = FunctionPoints::StepType::RampUp;
    else if (mDrawMode == kDrawRampDown)
        type = FunctionPoints::StepType::RampDown;
    const float level = 1.0f - UnitFraction(event.position.y - mMargin, UsableHeight());
    const auto edge = [columns](int column)
    { return static_cast<float>(column) / static_cast<float>(columns); };
    if ((mDrawing && k == mLastColumn) || PointRoom() < mPoints.size() + kStepPoints)
    {
        mPoints.SetStepLevel(edge(k), edge(k + 1), level, type);
        WriteFunction();
        MarkPathDirty();
        repaint();
        return;
    }
    mBulkUpdate = true;
    int from = k;
    int to = k;
    if (mDrawing && k < mLastColumn)
        to = mLastColumn - 1;
    else if (mDrawing && k > mLastColumn)
        from = mLastColumn + 1;
    for (int j = from; j <= to; ++j)
    {
        const float x0 = edge(j);
        const float x1 = edge(j + 1);
        // With fewer than two points the step replaces them all: they leave the
        // gesture and the selection (a rubber band may hold them) before they go.
        if (mPoints.size() < 2)
        {
            mDragOrigins.clear();
            mCurrentPoint = nullptr;
            ClearSelection();
        }
        const FunctionPointPairs pairs = mPoints.InsertStep(x0, x1, level, type, *this, *this);
        // A cell painted before adds no points, but it is still cleared inside
        // and its handles follow the new level.
        if (!pairs.empty())
            AdoptStep(pairs);
        for (std::size_t i = mPoints.size(); i-- > 0;)
            if (i < mPoints.size() && mPoints[i].x > x0 && mPoints[i].x < x1)
                DeletePoint(i);
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            UpdateSegment(static_cast<int>(i));
    }
    mBulkUpdate = false;
    UpdatePointColours();
    WriteFunction();
    MarkPathDirty();
    repaint();
    mDrawing = true;
    mLastColumn = k;
}

void FunctionEditor::AdoptStep(const FunctionPointPairs& pairs)
{
    mCurrentPoint = pairs.back().first;
    Adopt(pairs, mPointColour);
    const auto added = static_cast<unsigned>(pairs.size());
    const auto lowest =
        static_cast<unsigned>(std::min_element(pairs.begin(), pairs.end(),
                                               [](const auto& a, const auto& b)
                                               { return a.first->GetIndex() < b.first->GetIndex(); })
                                  ->first->GetIndex());
    if (lowest <= mSustainIndex)
        SetSustainIndex(mSustainIndex + added);
    if (lowest <= mLoopStartIndex)
        SetLoopStartIndex(mLoopStartIndex + added);
}

bool FunctionEditor::keyPressed(const juce::KeyPress& key)
{
    // The platform's own codes: Delete is 65582 on Windows but another code under X11.
    const int code = key.getKeyCode();
    if ((code != juce::KeyPress::backspaceKey && code != juce::KeyPress::deleteKey) ||
        mSelectedPoints.empty())
        return false;
    DeleteSelectedPoints();
    return true;
}

void FunctionEditor::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                                  const juce::MouseEvent& event)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mPoints.size() || event.mods.isRightButtonDown() ||
        mMenuOpen)
        return;
    const bool wasSnap = mPoints.IsSnap();
    mPoints.SetSnap(DraggingSnaps(event));
    mPoints.MovePoint(*mPoints[static_cast<std::size_t>(index)].point, static_cast<float>(centre.x),
                      static_cast<float>(centre.y), event.mods.isCommandDown());
    mPoints.SetSnap(wasSnap);
    if (!mForwarding)
    {
        // The other selected points follow the same travel from where they were taken.
        mForwarding = true;
        const DraggablePoint* dragged = mPoints[static_cast<std::size_t>(index)].point.get();
        const juce::Point<int> travel = centre - dragged->GetDragAnchor();
        for (const auto& [other, origin] : mDragOrigins)
            if (other != dragged && mPoints.Find(*other) != nullptr)
            {
                const juce::Point<int> to = origin + travel;
                mPoints.MovePoint(*other, static_cast<float>(to.x), static_cast<float>(to.y),
                                  event.mods.isCommandDown());
            }
        mForwarding = false;
    }
    PlacePins();
    WriteFunction();
    MarkPathDirty();
    repaint();
}

void FunctionEditor::PointReleased(DraggablePoint& /*point*/, int, juce::Point<int>, const juce::MouseEvent&)
{
    UpdatePointColours();
}

void FunctionEditor::PointPressed(DraggablePoint& /*point*/, int index, juce::Point<int>,
                                  const juce::MouseEvent& event)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mPoints.size())
        return;
    DraggablePoint* point = mPoints[static_cast<std::size_t>(index)].point.get();
    if (event.mods.isRightButtonDown())
    {
        if (!mMenuOpen)
        {
            // A preset or an undo may rebuild the points while the menu is open:
            // the choice applies to the point it was opened on, where that point
            // is now, and to nothing once it has gone.
            const juce::Component::SafePointer<DraggablePoint> pressed(point);
            ShowMenu(PointMenuItems(static_cast<std::size_t>(index)),
                     [this, pressed](int result)
                     {
                         if (pressed == nullptr)
                             return;
                         if (const FunctionPoint* now = mPoints.Find(*pressed))
                             ApplyPointMenuResult(now->index, result);
                     });
        }
        return;
    }
    bool deselected = false;
    if (event.mods.isCommandDown())
    {
        if (IsSelected(point))
        {
            mSelectedPoints.erase(std::remove(mSelectedPoints.begin(), mSelectedPoints.end(), point),
                                  mSelectedPoints.end());
            point->SetCircled(false);
            deselected = true;
        }
        else
        {
            mSelectedPoints.push_back(point);
            point->SetCircled(mSelectedPointCircleAround);
        }
    }
    else if (!IsSelected(point))
        ClearSelection();
    DraggablePoint::PointStyle style = point->GetStyle();
    style.mColour = OutlineOf(static_cast<std::size_t>(index));
    style.mFill = true;
    // Taken out of the selection, the point looks unselected at once.
    style.mFillColour = deselected ? mUnselectedFillColour : mSelectedFillColour;
    point->ApplyStyle(style);
    mDragOrigins.clear();
    for (DraggablePoint* selected : mSelectedPoints)
    {
        mDragOrigins.emplace_back(selected, selected->GetCentre());
        DraggablePoint::PointStyle selectedStyle = selected->GetStyle();
        selectedStyle.mFill = true;
        selectedStyle.mFillColour = mSelectedFillColour;
        selected->ApplyStyle(selectedStyle);
    }
}

void FunctionEditor::PointDoubleClicked(DraggablePoint& /*point*/, int index, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || index < 0)
        return;
    const bool selected = static_cast<std::size_t>(index) < mPoints.size() &&
                          IsSelected(mPoints[static_cast<std::size_t>(index)].point.get());
    DeletePoint(static_cast<std::size_t>(index));
    if (!selected)
        ClearSelection();
}

void FunctionEditor::PointMouseEnter(DraggablePoint& /*point*/, int index, const juce::MouseEvent&)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mPoints.size())
        mPoints[static_cast<std::size_t>(index)].point->SetCircled(mSelectedPointCircleAround);
}

void FunctionEditor::PointMouseExit(DraggablePoint& /*point*/, int index, const juce::MouseEvent&)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mPoints.size() &&
        !IsSelected(mPoints[static_cast<std::size_t>(index)].point.get()))
        mPoints[static_cast<std::size_t>(index)].point->SetCircled(false);
}

int FunctionEditor::GetSegmentPointY(int index) const
{
    if (mPoints.empty() || index < 0)
        return 0;
    return static_cast<int>(mPoints[static_cast<std::size_t>(index) % mPoints.size()].screenY);
}

void FunctionEditor::ApplySegmentBend(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mPoints.size())
        return;
    FunctionPoint& p = mPoints[static_cast<std::size_t>(index)];
    p.curve = FunctionPoint::CurveFromBend(p.segment->GetBend());
    p.segment->SetBend(p.segment->GetBend());
}

void FunctionEditor::UpdateSegment(int index)
{
    if (index < 0)
        return;
    mPoints.UpdateSegmentHandle(static_cast<std::size_t>(index));
    if (!mBulkUpdate)
    {
        WriteFunction();
        MarkPathDirty();
        repaint();
    }
}

void FunctionEditor::OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>,
                                      const juce::MouseEvent& event)
{
    const auto step = static_cast<float>(std::lround(event.position.y - event.mouseDownPosition.y));
    const bool fine = event.mods.isCommandDown() || event.mods.isRightButtonDown();
    segment.UpdateBendFromDrag(step, fine);
    if (!mForwarding)
    {
        mForwarding = true;
        for (BendableSegment* other : mSelectedSegments)
            if (other != &segment)
            {
                other->UpdateBendFromDrag(step, fine);
                ApplySegmentBend(other->GetIndex());
                UpdateSegment(other->GetIndex());
            }
        mForwarding = false;
    }
    ApplySegmentBend(index);
    UpdateSegment(index);
}

void FunctionEditor::OnSegmentPressed(BendableSegment& segment, int, juce::Point<int>,
                                      const juce::MouseEvent& event)
{
    const auto found = std::find(mSelectedSegments.begin(), mSelectedSegments.end(), &segment);
    if (event.mods.isCommandDown())
    {
        if (found == mSelectedSegments.end())
        {
            mSelectedSegments.push_back(&segment);
            segment.SetArrowsOnHoverOnly(false);
        }
        else
        {
            mSelectedSegments.erase(found);
            segment.SetArrowsOnHoverOnly(true);
        }
        segment.repaint();
    }
    else if (found == mSelectedSegments.end())
        ClearSelection();
    const auto reference = static_cast<float>(std::lround(event.position.y - event.mouseDownPosition.y));
    for (BendableSegment* selected : mSelectedSegments)
        selected->SetLastDragY(reference);
    segment.SetLastDragY(reference);
}

void FunctionEditor::PinPressed(int index)
{
    if (mDraggedPin == -1)
        mDraggedPin = index;
}

void FunctionEditor::PinReleased(int index)
{
    if (mDraggedPin == index)
        mDraggedPin = -1;
}

void FunctionEditor::PinDragged(int index, juce::Point<int> position)
{
    if (index != mDraggedPin || mPoints.empty())
        return;
    const auto x = static_cast<float>(position.x);
    std::size_t n = mPoints.size() - 1;
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        if (mPoints[i].screenX >= x)
        {
            n = i;
            break;
        }
    if (n > 0 && std::fabs(mPoints[n - 1].screenX - x) < std::fabs(mPoints[n].screenX - x))
        --n;
    const auto nearest = static_cast<unsigned>(n);
    if (index == 0)
    {
        if (nearest == mLoopStartIndex)
            return;
        const unsigned bound = mSupportEmptyLoop ? mSustainIndex : mSustainIndex - 1u;
        SetLoopStartIndex(std::min(nearest, bound));
        return;
    }
    if (nearest == mSustainIndex)
        return;
    const auto count = static_cast<unsigned>(mPoints.size());
    // The loop ends before the last point unless it may end on it; a lone
    // point is the only end there is.
    const unsigned last = mLoopOnLastPoint || count < 2 ? count - 1 : count - 2;
    const unsigned first = mSupportEmptyLoop ? mLoopStartIndex : mLoopStartIndex + 1;
    SetSustainIndex(std::min(last, std::max(nearest, first)));
}

void FunctionEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const unsigned columns = std::max(1u, mPoints.GetGridX());
    const unsigned rows = std::max(1u, mPoints.GetGridY());
    const auto faded = [this](float factor) { return GridEmphasis::ScaleAlpha(mGridColour, factor); };
    // Every line is the outline of a rectangle two pixels thick.
    const auto line = [&g](float x, float y, float w, float h) { g.drawRect(x, y, w, h, 1.0f); };
    const float uw = UsableWidth();
    const float uh = UsableHeight();
    juce::Colour last = mGridColour;
    for (unsigned i = 0; i <= columns; ++i)
    {
        last = faded(GridEmphasis::ColumnFactor(i, columns));
        g.setColour(last);
        line(static_cast<float>(i) * uw / static_cast<float>(columns) + mMargin, mMargin, 2.0f, uh);
    }
    g.setColour(last);
    line(mMargin, mMargin, uw, 2.0f);
    line(mMargin, uh + mMargin, uw, 2.0f);
    if (mBipolar)
        line(mMargin, uh / 2.0f + mMargin, uw, 2.0f);
    g.setColour(faded(GridEmphasis::kFaint));
    for (unsigned j = 1; j < rows; ++j)
        line(mMargin, static_cast<float>(j) * uh / static_cast<float>(rows) + mMargin, uw, 2.0f);
    if (!IsDrawnInOpenGL())
        PaintCurve(g);
}

void FunctionEditor::PaintCurve(juce::Graphics& g)
{
    // Without a live OpenGL context the curve is stroked from the same cached polyline (y-up space).
    if (mPathDirty)
        RebuildVertexList();
    juce::Path path;
    for (int i = 0; i < mVertexCount; ++i)
    {
        const auto k = static_cast<std::size_t>(2 * i);
        const juce::Point<float> p{mVertices[k], mHeight - mVertices[k + 1]};
        if (i == 0)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
    }
    g.setColour(mCurveColour);
    g.strokePath(path, juce::PathStrokeType(static_cast<float>(kCurveThickness)));
}

std::optional<juce::Point<float>> FunctionEditor::PlaybackPosition(std::size_t which) const
{
    const int k = mPlaybackSegment[which];
    const auto count = static_cast<int>(mPoints.size());
    if (k < 1 || k > count)
        return std::nullopt;
    const FunctionPoint& start = mPoints[static_cast<std::size_t>(k - 1)];
    const FunctionPoint& end = mPoints[static_cast<std::size_t>(k % count)];
    const float endX = k == count ? end.screenX + UsableWidth() : end.screenX;
    const float x = start.screenX + (endX - start.screenX) * mPlaybackPhase[which];
    float y = 0.0f;
    if (start.screenX == endX || x == endX)
        y = end.screenY;
    else if (x == start.screenX)
        y = start.screenY;
    else
        y = mPoints.GetCurveValue(start.screenX, start.screenY, endX, end.screenY, x,
                                  std::clamp(start.segment->GetBend(), -GetMaxBend(), GetMaxBend()));
    float shown = x;
    if (shown > std::ceil(mWidth - mMargin))
        shown -= UsableWidth();
    else if (shown < mMargin)
        shown += UsableWidth();
    return juce::Point<float>{shown, y};
}

void FunctionEditor::PaintOverlays(juce::Graphics& g)
{
    if (!IsDrawnInOpenGL())
        PaintFeedbackAndRubberBand(g);
    if (mMode == Mode::Envelope && mPins[1] != nullptr)
    {
        const float x = static_cast<float>(mPins[1]->getX()) + mMargin - std::max(mPinLineSize / 2.0f, 1.0f);
        g.setColour(mPinColour);
        g.drawLine(x, mMargin, x, mHeight - mMargin, mPinLineSize);
    }
    else if (mMode == Mode::LoopableEnvelope && mPins[0] != nullptr && mPins[1] != nullptr)
        PaintLoop(g, mPins[0]->getBounds(), mPins[1]->getBounds(), static_cast<int>(mHeight - 2.0f * mMargin),
                  static_cast<int>((2.0f * mMargin - static_cast<float>(mPins[0]->getHeight())) / 2.0f));
}

void FunctionEditor::PaintFeedbackAndRubberBand(juce::Graphics& g)
{
    const float scale = GetRenderScale();
    for (std::size_t which = 0; which < (mStereoFeedback ? 2u : 1u); ++which)
    {
        const auto at = PlaybackPosition(which);
        if (!at)
            continue;
        if (mFeedbackType == FeedbackType::Point)
        {
            const float r = scale * static_cast<float>(mFeedbackPointSize) / 2.0f;
            g.setColour(mCurveColour);
            g.fillEllipse(at->x - r, at->y - r, 2.0f * r, 2.0f * r);
        }
        else
        {
            g.setColour(mFeedbackColour);
            g.drawLine(at->x, mMargin, at->x, mHeight - mMargin, std::max(1.0f, scale));
        }
    }
    if (mRubberBand.getWidth() > 0 && mRubberBand.getHeight() > 0)
    {
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.fillRect(mRubberBand);
    }
}

} // namespace Quenmar::JuceQuenmarLib
