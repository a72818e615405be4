#pragma once

#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The points of a multipoint envelope editor and the rules that keep them
/// ordered, without any component: normalised x, level and randomness per
/// point, a normalised curve per segment (0.5 straight), and the pixel
/// geometry the editor lays its point centres out on. The editor owns one,
/// turns mouse positions into calls here and writes to its parameters the
/// points these calls report as changed. The vectors always hold the
/// maximum number of points; only the first GetNumPoints() are in use.
/// Message thread only.
class MultiPointEnvelopeModel
{
public:
    static constexpr float kStraight = 0.5f;
    static constexpr float kDefaultMaxTension = 10.0f;

    struct Settings
    {
        int mMinPoints = 2;
        int mMaxPoints = 2;
        float mMaxTension = kDefaultMaxTension;
        bool mConstrainedLastPoint = true;
        bool mUsingRates = false;
        bool mInvertedRates = false;
        bool mXRelative = false;
        bool mWithLevel = true;
        bool mHasTension = true;
        bool mForceRelativeMove = false;
        bool mBipolar = false;
    };

    /// Snapping of x (and, with a y grid, of levels) to grid lines.
    struct Grid
    {
        bool mSnap = false;
        int mSize = -1;
        int mSizeY = -1;
        float mMagnetism = 0.2f;
    };

    /// The editor's size and its points' (square) size, in pixels.
    struct Geometry
    {
        int mWidth = 0;
        int mHeight = 0;
        int mPointSize = 0;
    };

    /// What a move changed besides the moved point: the later points whose
    /// values changed (to be written and announced), and whether every point
    /// from the moved one on must be re-placed.
    struct MoveResult
    {
        std::vector<int> mOthers;
        bool mRelayoutFollowing = false;
    };

    /// Where an editor lays the points out and how it reads pixels back, when
    /// that differs from this model's own mapping (an editor with its own
    /// margins or direction of levels). The moves then follow the editor.
    class PixelMapping
    {
    public:
        virtual ~PixelMapping() = default;
        virtual int MappedCentreX(int index) const = 0;
        virtual float MappedNormX(int x, int previous) const = 0;
        virtual float MappedNormY(int y) const = 0;
    };

    MultiPointEnvelopeModel();
    explicit MultiPointEnvelopeModel(const Settings& settings);

    /// New settings; the vectors are resized to the maximum and the count kept within it.
    void Configure(const Settings& settings);
    const Settings& GetSettings() const { return mSettings; }
    void SetBipolar(bool on) { mSettings.mBipolar = on; }
    void SetGeometry(const Geometry& geometry) { mGeometry = geometry; }
    const Geometry& GetGeometry() const { return mGeometry; }
    void SetGrid(const Grid& grid) { mGrid = grid; }
    const Grid& GetGrid() const { return mGrid; }

    int GetNumPoints() const { return mNumPoints; }
    int GetLast() const { return mNumPoints - 1; }
    /// A point count from outside, limited to the minimum and the maximum.
    int LimitCount(int count) const;
    /// Uses `count` points (limited); the values stay as they are.
    void SetNumPoints(int count);

    /// Values of points and segments; 0 outside the vectors (straight for a curve).
    float GetX(int index) const;
    float GetY(int index) const;
    float GetRandX(int index) const;
    float GetRandY(int index) const;
    float GetCurve(int segment) const;
    /// Setters ignore indexes outside the vectors.
    void SetX(int index, float x);
    void SetY(int index, float y);
    void SetRand(int index, float randX, float randY);
    void SetCurve(int segment, float curve);

    /// A segment curve (0..1) as a curvature in -T..T (0 when T is 0).
    float CurvatureOf(float curve) const;

    // ---- Pixels ----------------------------------------------------------------------------------
    /// The pixel x and y that the point's values map to.
    int GetPointPixelX(int index) const;
    int GetPointPixelY(int index) const;
    /// Where the point's centre sits: the first on the left edge, a
    /// constrained last one on the right edge, the others on their pixels.
    int CentreX(int index) const;
    int CentreY(int index) const { return GetPointPixelY(index); }
    /// The x a point read from outside takes: a pinned last point (not the
    /// only one) stands on the right edge, x = 1, whatever it was given.
    float PlacedX(int index, float x) const;
    float PixelToNormX(int x, int previous) const;
    float PixelToNormY(int y) const;
    /// The index of the first point right of x, minus one (-1 left of the first point).
    int FindSegmentAt(int x, const PixelMapping* mapping = nullptr) const;

    // ---- Editing ---------------------------------------------------------------------------------
    /// Makes room for a point at index k (0 < k <= count, below the maximum):
    /// the values from k on move one place up, and so do the curves of the
    /// segments after the one that ends at k; the new point has no randomness.
    void InsertPointAt(int k);
    /// Takes point index out: the later values move one place down, and the
    /// segment before it takes over the merged span.
    void ErasePointAt(int index);
    /// Inserts a point at pixel (x, y) after the segment holding x (pixels
    /// as `mapping` reads them; this model's own without one); its index, or
    /// -1 when the model is full.
    int AddPoint(int x, int y, float leftCurve, float rightCurve, const PixelMapping* mapping = nullptr);
    /// Removes point index; false when it may not go (the minimum reached,
    /// the last point while it is pinned or `canRemoveLast` is false).
    bool RemovePoint(int index, bool canRemoveLast);
    /// The centre x point index may take for a wanted x (centres as `mapping`
    /// lays them out; this model's own without one).
    int ClampPointX(int index, int x, bool relative, const PixelMapping* mapping = nullptr) const;
    /// The farthest right centre x a drag without Shift can take point index to.
    int RightmostCentreX(int index, const PixelMapping* mapping = nullptr) const;
    /// The centre y after snapping levels to the y grid.
    int ClampPointY(int index, int y) const;
    /// Moves point index towards pixel (x, y) within the rules.
    MoveResult MovePoint(int x, int y, int index, bool relative, const PixelMapping* mapping = nullptr);
    /// The level a double click gives: the middle line when bipolar or without level, else 0.
    float ResetLevel() const;

private:
    int HalfPoint() const { return mGeometry.mPointSize / 2; }
    int MappedCentreX(int index, const PixelMapping* mapping) const;
    /// Whether a move bounds x as a Shift move does (the later points may ride along).
    bool BoundsAsRelative(bool relative) const;
    int SnapPixel(int pixel, int extent, int divisions) const;
    /// An absolute x for point index kept from its previous point and, when
    /// asked, from its next one.
    float KeptInOrder(int index, float x, bool stopAtNext) const;
    float SnapNorm(float e) const;
    static float Clamp01(float v);

    Settings mSettings;
    Geometry mGeometry;
    Grid mGrid;
    int mNumPoints = 0;
    std::vector<float> mX;
    std::vector<float> mY;
    std::vector<float> mRandX;
    std::vector<float> mRandY;
    std::vector<float> mCurves;
};

} // namespace Quenmar::JuceQuenmarLib
