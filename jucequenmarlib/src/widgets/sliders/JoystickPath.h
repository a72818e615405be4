#pragma once

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

class JoystickPath;

/// One draggable point of a joystick path: a round handle that reports its
/// presses, drags and double clicks to the path.
class JoystickPathPoint : public juce::Component
{
public:
    static constexpr int kBaseSize = 80;

    JoystickPathPoint(JoystickPath& owner, int index);

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    /// Centres the point on a position of the path.
    void SetCentrePosition(int x, int y);

    int mIndex = 0;
    juce::Colour mFillColour{0xffd3d3d3u};
    bool mOutline = false;
    bool mUseImage = false;
    juce::Image mImage;

private:
    JoystickPath& mOwner;
    juce::Point<int> mCentreAtPress;
};

/// A path of points in the unit square (Y up), each with X, Y and two rate
/// parameters, with the number of active points, the edited point and its
/// mirror parameters, and the playback feedback of the sound engine.
/// A click adds a point, a right click removes the last one; "ResetPath"
/// and "GenerateRandomPath" are slots.
class JoystickPath : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled
{
public:
    /// Positions of the roles after the four blocks of N.
    enum Role : int
    {
        kLastActive = 0,
        kFeedbackNext = 1,
        kFeedbackPosition = 2,
        kEditedPoint = 3,
        kEditedX = 4,
        kEditedY = 5,
        kEditedSynced = 6,
        kEditedFree = 7,
        kRoleCount = 8,
    };
    enum Block : int
    {
        kX = 0,
        kY = 1,
        kSynced = 2,
        kFree = 3,
        kBlockCount = 4,
    };
    /// Distance under which a dragged point closes the path on point 0.
    static constexpr float kSnapDistance = 0.05f;
    static constexpr float kFeedbackMarkerSize = 25.0f;
    static constexpr float kLineThickness = 4.0f;
    /// Most points a path may have.
    static constexpr int kMaxPoints = 256;

    JoystickPath(int nbPoints, const std::string& name,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~JoystickPath() override;

    /// The creator of the "joystick-path" tag.
    static std::unique_ptr<JoystickPath> Create(const rapidxml::xml_node<>& element, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    /// The 4N + 8 ids of the roles, found by the parameters' names.
    static std::vector<int> BuildParamIds(int nbPoints,
                                          const std::vector<std::pair<int, std::string>>& named);

    // ---- Point callbacks ------------------------------------------------------------
    void OnPointPressed(int index, const juce::MouseEvent& event);
    void OnPointDragged(int index, juce::Point<int> centre, const juce::MouseEvent& event);
    void OnPointDoubleClicked(int index);

    // ---- Slots ----------------------------------------------------------------------
    void ResetPath();
    void GenerateRandomPath();

    void mouseDown(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    int GetPointSize() const;
    static void ClampPosition(float& x, float& y);
    /// The id of a role (kNoParam when unbound).
    int RoleId(Role role) const { return mParamIds[static_cast<std::size_t>(mRoleBase + role)]; }
    int BlockId(Block block, int point) const
    {
        return mParamIds[static_cast<std::size_t>(block * mNbPoints + point)];
    }
    /// Seeds the path's own generator (tests replay a path with it).
    void SeedRandom(unsigned int seed) { mRandom.seed(seed); }

    int mNbPoints = 0;
    int mMinPoints = 1;
    int mLastActive = 0;
    int mEditedPoint = 0;
    int mFeedbackNextPoint = 0;
    float mFeedbackPosition = 0.0f;
    juce::Colour mSegmentColour{0xff358abeu};
    std::vector<std::unique_ptr<JoystickPathPoint>> mPoints;
    std::vector<int> mParamIds;
    float mPointScale = 1.0f;

private:
    float Value(int id) const;
    int IndexValue(int id) const;
    void Set(int id, float value, bool notify);
    void SetIndex(int id, int index, bool notify);
    void PlacePoint(int index, float x, float yFlipped);
    void RemoveLastPoint();
    bool CanRemovePoint() const;
    void SetEditedOutline(int index);
    juce::Point<float> CentreOf(int index) const;

    int mRoleBase = 0;
    std::mt19937 mRandom;
};

} // namespace Quenmar::JuceQuenmarLib
