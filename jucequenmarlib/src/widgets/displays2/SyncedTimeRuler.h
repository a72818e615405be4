#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/TimeRuler.h"

namespace Quenmar::JuceQuenmarLib
{

/// The musical form of the zoomable time ruler ("syncedtimeruler"): a grid
/// of steps at a rhythmic resolution (4 to 32 steps per bar of four beats)
/// whose tick lines and bar.beat.step labels get finer as room allows. The
/// ruler's visible length counts steps. Message thread only.
class SyncedTimeRuler : public TimeRuler
{
public:
    static constexpr int kLevels = 5;
    /// Pixels each tick level needs per tick, within 70 % of the width.
    static constexpr int kTickSpacing = 30;

    SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution, int length);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;

    /// 0 bar, 1 beat, 2 other step of 6 or 8, 3 subdivision, 4 finer subdivision.
    static int StepLevel(int step, int resolution);
    std::string StepLabel(int step) const;
    void UpdateLabelFlags();
    void UpdateTickFlags(int resolution, int steps, int width);

    int GetResolution() const { return mResolution; }
    void SetResolution(int resolution);
    float GetStepsShown() const { return GetMaxTime(); }
    const std::array<bool, kLevels>& GetLabelFlags() const { return mLabelFlags; }
    const std::array<bool, kLevels>& GetTickFlags() const { return mTickFlags; }

protected:
    void PaintSynced(juce::Graphics& g);
    void UpdateFlags();
    int mLength;

private:
    int mResolution;
    std::array<bool, kLevels> mLabelFlags{};
    std::array<bool, kLevels> mTickFlags{};
};

/// A synced ruler whose resolution follows a discrete parameter (32, 24, 16,
/// 12, 8, 6, 4 for its indexes 0..6); its length counts 32nds.
class SyncedTimeRulerControlled : public SyncedTimeRuler,
                                  public DeclarativeUI::SmartViewOwner,
                                  public DeclarativeUI::IViewControlled
{
public:
    SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom, int length,
                              DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    void UpdateViewFromModel(int paramId) override;

private:
    int mParamId;
};

/// A synced ruler bound to a list of parameters: the first switches between
/// the bar.beat display and the plain time display.
class SyncableTimeRuler : public SyncedTimeRuler,
                          public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled
{
public:
    SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution, int length,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    bool IsSynced() const { return mSynced; }

private:
    std::vector<int> mIds;
    bool mSynced = false;
};

} // namespace Quenmar::JuceQuenmarLib
