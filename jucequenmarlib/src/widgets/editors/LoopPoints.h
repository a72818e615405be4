#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The loop and sustain rules of a looping envelope editor, apart from its
/// points and pins: two point indexes, the loop start and the loop end (the
/// loop end doubling as the sustain point out of loop mode), kept naming the
/// same points whatever happens to the points, within two settings: whether
/// the loop may be empty (start = end) and whether it may end on the last
/// point. The editor is its Host: it reads and writes the two index
/// parameters, places the pins and highlights the sustain point.
/// Message thread only.
class LoopPoints
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual int GetPointCount() const = 0;
        /// The indexes the parameters hold now.
        virtual int ReadLoopStartParam() const = 0;
        virtual int ReadLoopEndParam() const = 0;
        virtual void WriteLoopStartParam(int index) = 0;
        virtual void WriteLoopEndParam(int index) = 0;
        virtual void PlaceStartPin() = 0;
        virtual void PlaceEndPin() = 0;
        /// Loop mode on: pins shown; off: pins hidden and the sustain point highlighted.
        virtual void ShowLoop(bool on) = 0;
        /// Only this point is highlighted (-1: none).
        virtual void HighlightSustainPoint(int index) = 0;
        virtual void LogWarning(const std::string& text) = 0;
        virtual void RepaintLoop() = 0;
    };

    struct Settings
    {
        bool supportEmptyLoop = false;
        bool loopOnLastPoint = false;
    };

    explicit LoopPoints(Host& host) : mHost(host) {}

    void SetSettings(Settings settings) { mSettings = settings; }
    const Settings& GetSettings() const { return mSettings; }
    int GetLoopStart() const { return mLoopStart; }
    int GetLoopEnd() const { return mLoopEnd; }
    bool IsLoopMode() const { return mLoopMode; }

    /// The loop start parameter changed.
    void LoopStartChanged();
    /// The loop end (sustain) parameter changed.
    void LoopEndChanged();
    void SetSustainPoint(int index, bool notify);
    void SetLoopMode(bool on);
    /// Out of loop mode a double-click makes the point the sustain point.
    void PointDoubleClicked(int index);
    /// A point was inserted at index (the editor has already inserted it).
    void PointAdded(int index, bool notify);
    /// The point at index was removed (the editor has already removed it).
    void PointRemoved(int index, bool notify);
    /// A pin (0 start, 1 end) dragged nearest to that point: the index it takes
    /// within the loop's rules; the parameter is written when it changed.
    void PinDragged(int pin, int nearestPoint);

private:
    int LastPoint() const { return mHost.GetPointCount() - 1; }
    /// The loop end may be that point.
    bool EndInRange(int index) const;

    Host& mHost;
    Settings mSettings;
    int mLoopStart = 0;
    int mLoopEnd = 1;
    bool mLoopMode = false;
};

} // namespace Quenmar::JuceQuenmarLib
