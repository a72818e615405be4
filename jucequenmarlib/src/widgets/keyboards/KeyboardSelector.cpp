#include "widgets/keyboards/KeyboardSelector.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/AColour.h"
#include "widgets/keyboards/KeyboardNotes.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr int kMaxNote = 127;
constexpr int kNoteCount = 128;
/// A press this many notes from a zone edge grabs the edge.
constexpr int kEdgeGrabNotes = 6;
constexpr int kRootGrabMargin = 5;

const std::vector<std::string> kRoleNames = {"FirstNote", "LastNote",   "RootNote",
                                             "LowFading", "HighFading", "NotePressed"};

juce::Colour Colour(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                    const DeclarativeUI::SShared& shared, juce::Colour fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr ? fallback : AColour::ParseColour(shared, attribute->value());
}

juce::Colour RequiredColour(const char* name, const rapidxml::xml_node<>& node,
                            const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                            const std::string& component)
{
    return AColour::GetRequiredColourAttribute(name, &node, style, shared, component);
}

bool Bool(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
          const DeclarativeUI::SShared& shared, bool fallback)
{
    return XMLUtils::GetBoolAttribute(name, &node, style, fallback, shared.GetDoubleConstants());
}

/// The roles' binding and, after the pressed state of the first key, one
/// parameter per further key (consecutive ids).
DeclarativeUI::IViewControlledWithParamList::ParamListArgs
Binding(std::vector<int> ids, std::vector<std::string> titles,
        DeclarativeUI::IParameterControllerGenerator* generator, int keyCount)
{
    std::vector<std::string> roles = kRoleNames;
    const auto pressed = std::find(titles.begin(), titles.end(), kRoleNames.back());
    if (pressed != titles.end() && static_cast<std::size_t>(pressed - titles.begin()) < ids.size())
    {
        const int firstKeyId = ids[static_cast<std::size_t>(pressed - titles.begin())];
        for (int key = 1; key < keyCount; ++key)
        {
            const std::string name = kRoleNames.back() + " " + std::to_string(key);
            roles.push_back(name);
            titles.push_back(name);
            ids.push_back(firstKeyId + key);
        }
    }
    return {roles, titles, ids, generator};
}

} // namespace

KeyboardSelectorAttributes KeyboardSelectorAttributes::Read(const rapidxml::xml_node<>& node,
                                                            const rapidxml::xml_node<>* style,
                                                            const DeclarativeUI::SShared& shared,
                                                            const std::string& name)
{
    const auto& constants = shared.GetDoubleConstants();
    KeyboardSelectorAttributes a;
    a.mNbKeys = XMLUtils::GetRequiredAttributeWithMax<std::uint8_t>("nb-keys", &node, style, constants, name,
                                                                    static_cast<std::uint8_t>(kNoteCount));
    a.mFirstKey = XMLUtils::GetAttributeWithMax<std::uint8_t>("first-key", &node, style, constants, 0,
                                                              static_cast<std::uint8_t>(kMaxNote));
    a.mBlackInset =
        XMLUtils::GetAttributeWithMax<std::uint8_t>("black-h-reduc", &node, style, constants, 1, 255);

    if (KeyboardNotes::IsBlack(a.mFirstKey))
        QUENMAR_THROW(name + ": first key must be white");
    const int lastKey = (a.mFirstKey + a.mNbKeys - 1) & 0xFF;
    if (KeyboardNotes::IsBlack(lastKey))
        QUENMAR_THROW(name + ": last key must be white");
    if (a.mFirstKey + a.mNbKeys > kNoteCount)
        QUENMAR_THROW(name + ": keys must be in [0,127]");

    a.mBlackHeight =
        XMLUtils::GetAttributeWithMax<float>("black-height", &node, style, constants, 0.5f, 1.0f);
    a.mBlackWidth = XMLUtils::GetAttributeWithMax<float>("black-width", &node, style, constants, 0.7f, 1.0f);
    a.mFillBlackNotes = Bool("fill-black-notes", node, style, shared, true);
    a.mBlackActiveContour = Bool("black-active-contour", node, style, shared, true);
    a.mWhiteInactive = RequiredColour("white-inactive", node, style, shared, name);
    a.mWhiteActive = RequiredColour("white-active", node, style, shared, name);
    a.mBlackInactive = RequiredColour("black-inactive", node, style, shared, name);
    a.mBlackActive = RequiredColour("black-active", node, style, shared, name);
    a.mWhitePressedActive = Colour("white-pressed-active", node, style, shared,
                                   a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.7f));
    a.mWhitePressedInactive = Colour("white-pressed-inactive", node, style, shared,
                                     a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.3f));
    a.mBlackPressedActive = Colour("black-pressed-active", node, style, shared,
                                   a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.7f));
    a.mBlackPressedInactive = Colour("black-pressed-inactive", node, style, shared,
                                     a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.3f));
    a.mRootInactive = Colour("root-inactive", node, style, shared, a.mWhiteActive);
    a.mRootActive = Colour("root-active", node, style, shared, a.mWhiteInactive);
    a.mCBorder = Colour("c-border-color", node, style, shared, juce::Colour(0x00000000u));
    a.mFading = Colour("fading-color", node, style, shared, juce::Colour(0x00FFFFFFu));
    a.mFadingBar = Colour("fading-bar-color", node, style, shared, a.mFading);
    a.mIsRealKeyboard = Bool("is-real-kbd", node, style, shared, false);
    a.mHideWhenAllAvailable = Bool("dontDisplayIfAllRangeAvailable", node, style, shared, false);
    a.mSelectorMouseInteraction = Bool("selector-mouse-interaction", node, style, shared, true);
    a.mConstantSpacedNotes = Bool("constant-spaced-notes", node, style, shared, false);
    return a;
}

KeyboardSelector::KeyboardSelector(const std::string& name, const KeyboardSelectorAttributes& attributes,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& ids, const std::vector<std::string>& titles)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(Binding(ids, titles, generator, attributes.mNbKeys), this),
      KeyboardSelectorAttributes(attributes),
      mWhiteCount(static_cast<std::uint8_t>(WhiteKeyCount(mFirstKey, mNbKeys)))
{
    if (mIsRealKeyboard && !IsBound(kNotePressed))
        QUENMAR_THROW(name + ": Can't be real kbd if no note linked");
    if (IsBound(kLowFading) != IsBound(kHighFading))
        QUENMAR_THROW(name + ": You need to provide both 2 fading parameters or none");
    if (IsBound(kLowFading))
        mTopRatio = kFadingBandRatio;
    if (IsBound(kNotePressed) && (titles.empty() || titles.back() != kRoleNames[kNotePressed]))
        QUENMAR_THROW(name + ": NotePressed must be the last parameter.");
    RegisterSignalsAndSlots();
}

std::unique_ptr<SmartComponent> KeyboardSelector::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const KeyboardSelectorAttributes attributes =
        KeyboardSelectorAttributes::Read(node, shared.GetPredefinedStyleNode(&node), shared, name);
    auto selector = std::make_unique<KeyboardSelector>(name, attributes, shared.GetParamControllerGenerator(),
                                                       binding.ids, binding.titles);
    if (selector->IsBound(kFirstNote) != selector->IsBound(kLastNote))
        QUENMAR_THROW(name +
                      ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.");
    return selector;
}

void KeyboardSelector::RegisterSignalsAndSlots()
{
    RegisterSignal("ActiveZoneDragged", mActiveZoneDragged.get());
    RegisterSignal("RootNoteDragged", mRootNoteDragged.get());
    RegisterSlot<int, int>("SetActiveZone", std::function<void(int, int)>([this](int first, int last)
                                                                          { SetActiveZone(first, last); }));
    RegisterSlot<int>("SetActiveNote",
                      std::function<void(int)>([this](int note) { SetActiveZone(note, note); }));
    auto colourSlot = [this](const char* slot, auto apply)
    {
        RegisterSlot<const std::string&>(slot, std::function<void(const std::string&)>(
                                                   [this, apply](const std::string& text)
                                                   {
                                                       apply(ColourFromHexString(text));
                                                       repaint();
                                                   }));
    };
    colourSlot("SetBlackActiveColor", [this](juce::Colour c) { mBlackActive = c; });
    colourSlot("SetWhiteActiveColor", [this](juce::Colour c) { mWhiteActive = c; });
    colourSlot(
        "SetAllPressedColor", [this](juce::Colour c)
        { mWhitePressedActive = mWhitePressedInactive = mBlackPressedActive = mBlackPressedInactive = c; });
}

int KeyboardSelector::WhiteKeyCount(int first, int count)
{
    int whites = count / KeyboardNotes::kNotesPerOctave * 7;
    for (int note = first + count / KeyboardNotes::kNotesPerOctave * KeyboardNotes::kNotesPerOctave;
         note < first + count; ++note)
        whites += KeyboardNotes::IsWhite(note) ? 1 : 0;
    return whites;
}

int KeyboardSelector::NoteOfValue(float value)
{
    return std::clamp(static_cast<int>(value * 128.0f), 0, kMaxNote);
}

int KeyboardSelector::RoleId(Role role) const
{
    const std::vector<int>& roles = GetParamList();
    return role < roles.size() ? roles[role] : -1;
}

int KeyboardSelector::RoleNote(Role role) const
{
    return NoteOfValue(GetParameterController(RoleId(role)).GetValue());
}

void KeyboardSelector::EmitActiveZone(int first, int last)
{
    Emit(mActiveZoneDragged, "ActiveZoneDragged", first, last);
}

void KeyboardSelector::EmitRootNote(int note)
{
    Emit(mRootNoteDragged, "RootNoteDragged", note);
}

void KeyboardSelector::InitAfterAllGUILoaded()
{
    EmitActiveZone(kMaxNote, 0);
}

void KeyboardSelector::LayoutChildren()
{
    ComputeKeyBounds();
    ComputeRootMarkerBounds();
    repaint();
}

void KeyboardSelector::SetActiveZone(int first, int last)
{
    const int f = first & 0xFF;
    const int l = last & 0xFF;
    mFirst = static_cast<std::uint8_t>(f > kMaxNote ? kMaxNote : f);
    mLast = static_cast<std::uint8_t>(l > kMaxNote ? 0 : l);
    const int storedFirst = mFirst;
    const int storedLast = mLast;
    if (IsBound(kFirstNote))
        SetParamValue(RoleId(kFirstNote), static_cast<float>(storedFirst) / kMaxNote, true);
    if (IsBound(kLastNote))
        SetParamValue(RoleId(kLastNote), static_cast<float>(storedLast) / kMaxNote, true);
    repaint();
}

void KeyboardSelector::UpdateViewFromModel(int paramId)
{
    if (paramId == mUpdatingId || paramId == -1)
        return;
    mUpdatingId = paramId;
    const int f = IsBound(kFirstNote) ? RoleNote(kFirstNote) : 0;
    const int l = IsBound(kLastNote) ? RoleNote(kLastNote) : 128;
    const int lf = f + (IsBound(kLowFading) ? RoleNote(kLowFading) : 0);
    const int hf = IsBound(kHighFading) ? l - RoleNote(kHighFading) : 128;
    auto refresh = [this](Role role)
    {
        if (IsBound(role))
            UpdateViewFromModel(RoleId(role));
    };
    if (paramId == RoleId(kFirstNote))
    {
        mFirst = static_cast<std::uint8_t>(f);
        if (f > l && IsBound(kLastNote))
            SetParamValue(RoleId(kLastNote), GetParameterController(paramId).GetValue(), true);
        refresh(kLowFading);
        refresh(kHighFading);
    }
    else if (paramId == RoleId(kLastNote))
    {
        mLast = static_cast<std::uint8_t>(l);
        if (f > l && IsBound(kFirstNote))
            SetParamValue(RoleId(kFirstNote), GetParameterController(paramId).GetValue(), true);
        refresh(kHighFading);
        refresh(kLowFading);
    }
    else if (paramId == RoleId(kRootNote))
    {
        mRoot = static_cast<std::uint8_t>(RoleNote(kRootNote));
        ComputeRootMarkerBounds();
    }
    else if (paramId == RoleId(kLowFading))
    {
        mLowFade = static_cast<std::uint8_t>(std::clamp(lf, 0, 255));
        if (lf > hf)
        {
            mLowFade = static_cast<std::uint8_t>(std::clamp(hf, 0, 255));
            SetParamValue(paramId, static_cast<float>(hf - f) / kMaxNote, false);
        }
        if (lf < f)
        {
            mLowFade = mFirst;
            SetParamValue(paramId, 0.0f, false);
        }
    }
    else if (paramId == RoleId(kHighFading))
    {
        mHighFade = static_cast<std::uint8_t>(std::clamp(hf, 0, 255));
        if (hf < lf)
        {
            mHighFade = static_cast<std::uint8_t>(std::clamp(lf, 0, 255));
            SetParamValue(paramId, static_cast<float>(l - lf) / kMaxNote, false);
        }
        if (hf > l)
        {
            mHighFade = mLast;
            SetParamValue(paramId, 0.0f, false);
        }
    }
    else if (IsBound(kNotePressed) && paramId >= RoleId(kNotePressed) &&
             paramId < RoleId(kNotePressed) + mNbKeys)
    {
        const int note = mFirstKey + (paramId - RoleId(kNotePressed));
        mPressed.set(static_cast<std::size_t>(note), GetParameterController(paramId).GetValue() > 0.0f);
    }
    repaint();
    mUpdatingId = -1;
}

int KeyboardSelector::NoteAt(int x) const
{
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        const juce::Rectangle<int>& key = mKeys[static_cast<std::size_t>(note)];
        if (key.getRight() < x)
            continue;
        if (KeyboardNotes::IsWhite(note) && note != LastKey() &&
            mKeys[static_cast<std::size_t>(note + 1)].getX() < x)
            return note + 1;
        return note;
    }
    return std::min(LastKey() + 1, kMaxNote);
}

bool KeyboardSelector::WriteRole(Role role, int note)
{
    const float value = static_cast<float>(note) / kMaxNote;
    const int id = RoleId(role);
    if (GetParameterController(id).GetValue() == value)
        return false;
    SetParamValue(id, value, true);
    return true;
}

int KeyboardSelector::SelectMode(int note, juce::Point<int> at, bool dragging) const
{
    const bool frozen = mMode == kModeFirstEdge || mMode == kModeLastEdge || mMode == kModeRoot ||
                        mMode == kModeLowFade || mMode == kModeHighFade || mMode == kModeMove;
    if (dragging && frozen)
        return mMode;
    if (!dragging && IsBound(kRootNote) && mRootMarker.expanded(kRootGrabMargin).contains(at))
        return kModeRoot;
    if (static_cast<float>(at.y) < static_cast<float>(getHeight()) * mTopRatio && IsBound(kLowFading) &&
        IsBound(kHighFading))
    {
        const int low = std::abs(mKeys[mLowFade & 127].getX() - at.x);
        const int high = std::abs(mKeys[mHighFade & 127].getRight() - at.x);
        return low < high ? kModeLowFade : kModeHighFade;
    }
    if (note < mFirst)
        return kModeFirstEdge;
    if (note > mLast)
        return kModeLastEdge;
    if (dragging)
        return mMode;
    const int lo = std::max<int>(mFirstKey, mFirst);
    const int hi = std::min<int>(mLast, mFirstKey + mNbKeys);
    const int dl = note - lo;
    const int dh = hi - note;
    if (dl > kEdgeGrabNotes && dh <= kEdgeGrabNotes)
        return kModeLastEdge;
    if (dl > kEdgeGrabNotes && dh > kEdgeGrabNotes)
        return kModeMove;
    if (dl <= kEdgeGrabNotes && dh > kEdgeGrabNotes)
        return kModeFirstEdge;
    const int third = (mLast - mFirst) / 3;
    if (note - mFirst <= third)
        return kModeFirstEdge;
    return third < mLast - note ? kModeMove : kModeLastEdge;
}

void KeyboardSelector::HandleSelectorMouse(const juce::MouseEvent& event, bool dragging)
{
    if (!mSelectorMouseInteraction)
        return;
    const juce::Point<int> at = event.getPosition();
    const int note = NoteAt(at.x);
    const int previous = mMode;
    mMode = SelectMode(note, at, dragging);
    switch (mMode)
    {
    case kModeFirstEdge:
    case kModeLowFade:
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
        break;
    case kModeLastEdge:
    case kModeHighFade:
        setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor);
        break;
    case kModeRoot:
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        break;
    case kModeMove:
        setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::NormalCursor);
        break;
    }
    auto isFade = [](int mode) { return mode == kModeLowFade || mode == kModeHighFade; };
    const bool repaintFade = isFade(previous) != isFade(mMode) || (isFade(previous) && previous != mMode);
    if (event.mods.isAnyMouseButtonDown())
    {
        bool written = false;
        if (mMode == kModeMove)
        {
            if (mMoveArmed && note == mLastMoveNote)
                return;
            if (mMoveArmed && IsBound(kFirstNote) && IsBound(kLastNote))
            {
                const int shift =
                    std::clamp(note - mLastMoveNote, -static_cast<int>(mFirst), kMaxNote - mLast);
                const int first = mFirst;
                const int last = mLast;
                written = WriteRole(kFirstNote, first + shift);
                written = WriteRole(kLastNote, last + shift) || written;
            }
            mLastMoveNote = static_cast<std::uint8_t>(note);
        }
        else
        {
            static constexpr Role kRoles[] = {kFirstNote, kLastNote, kRootNote, kLowFading, kHighFading};
            const Role role = kRoles[mMode];
            if (IsBound(role))
            {
                int value = note;
                if (mMode == kModeLowFade)
                    value = std::max(0, note - mFirst);
                else if (mMode == kModeHighFade)
                    value = std::max(0, mLast - note);
                written = WriteRole(role, value);
                if (!written && dragging)
                    return;
                if (mMode == kModeFirstEdge || mMode == kModeLastEdge)
                    EmitActiveZone(mFirst, mLast);
                else if (mMode == kModeRoot)
                    EmitRootNote(mRoot);
            }
        }
    }
    if (repaintFade)
        repaint();
}

void KeyboardSelector::HandleRealKeyboard(const juce::MouseEvent& event)
{
    const int note = NoteAt(event.getPosition().x);
    if (note == mHeldNote || !OnKeyboard(note))
        return;
    const int pressed = RoleId(kNotePressed);
    if (mHeldNote != kNoNote)
        SetParamValue(pressed + (mHeldNote - mFirstKey), 0.0f, true);
    mHeldNote = static_cast<std::uint8_t>(note);
    SetParamValue(pressed + (note - mFirstKey), 1.0f, true);
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    if (!mIsRealKeyboard)
        HandleSelectorMouse(event, false);
}

void KeyboardSelector::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    mMode = kModeMove;
    repaint();
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (mIsRealKeyboard)
    {
        HandleRealKeyboard(event);
        return;
    }
    HandleSelectorMouse(event, false);
    if (mMode == kModeMove)
        mMoveArmed = true;
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mIsRealKeyboard)
        HandleRealKeyboard(event);
    else
        HandleSelectorMouse(event, true);
}

void KeyboardSelector::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (mIsRealKeyboard)
    {
        if (mHeldNote != kNoNote)
            SetParamValue(RoleId(kNotePressed) + (mHeldNote - mFirstKey), 0.0f, true);
        mHeldNote = kNoNote;
        return;
    }
    if (!mSelectorMouseInteraction)
        return;
    if (mMode == kModeFirstEdge || mMode == kModeLastEdge)
        EmitActiveZone(kMaxNote, 0);
    else if (mMode == kModeRoot)
        EmitRootNote(kNoNote);
    else if (mMode == kModeMove)
    {
        mMoveArmed = false;
        EmitActiveZone(kMaxNote, 0);
    }
}

} // namespace Quenmar::JuceQuenmarLib
