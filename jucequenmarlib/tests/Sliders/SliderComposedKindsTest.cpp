// Every slider kind, view by view: made from a small element, checked for its
// feature set and attribute table, dragged once with the mouse in a real
// window, and destroyed. A feature set of the table without a case here
// fails with its name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "SliderImagesTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/Tooltip.h"
#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/Sliders.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::SliderXml;

constexpr int kPanelWidth = 460;
constexpr int kPanelHeight = 140;
constexpr float kStartValue = 0.5f;
/// Where each slider under test sits in the window.
const juce::Rectangle<int> kSliderBounds{20, 10, 40, 110};

// ---- What the test knows of each mix-in ------------------------------------------------------

/// A mix-in: its sub-object in a slider (null when the slider has none) and
/// the attribute rows it adds.
struct MixinProbe
{
    std::function<const void*(const ISlider&)> mFind;
    std::vector<std::string> mRows;
};

template <class Mixin> std::function<const void*(const ISlider&)> Finder()
{
    return [](const ISlider& slider) -> const void* { return dynamic_cast<const Mixin*>(&slider); };
}

const std::map<std::string, MixinProbe>& MixinProbes()
{
    static const std::map<std::string, MixinProbe> probes = {
        {"WithNoFeature", {Finder<WithNoFeature>(), {}}},
        {"WithFader", {Finder<WithFader>(), {"fader-size", "fader-hit-box-expand"}}},
        {"WithSecondaryParam", {Finder<WithSecondaryParam>(), {"show-both-params", "secondary-color"}}},
        {"WithModulationDisplay",
         {Finder<WithModulationDisplay>(), {"feedback-color", "mod-color", "mod-dead-zone"}}},
        {"WithFeedback", {Finder<WithFeedback>(), {"feedback-color"}}},
        {"WithGhost", {Finder<WithGhost>(), {"ghost-color"}}},
        {"WithDiscretization", {Finder<WithDiscretization>(), {"steps", "apply-discretization-only-on"}}},
        {"WithMagnetism", {Finder<WithMagnetism>(), {}}},
        {"WithHideOnDefaultValue", {Finder<WithHideOnDefaultValue>(), {"hidding-color"}}},
        {"WithVaryingColor", {Finder<WithVaryingColor>(), {"min-alpha", "negative-color"}}},
        {"WithMappedSensitivity", {Finder<WithMappedSensitivity>(), {"bipolar-sensitivity"}}},
        {"WithParamConstrainer", {Finder<WithParamConstrainer>(), {"constrain-upper-margin"}}},
        {"WithCustomResetValue", {Finder<WithCustomResetValue>(), {"custom-reset-value"}}},
        {"WithSwitch", {Finder<WithSwitch>(), {"switch-sensitivity", "tooltip-off"}}},
        {"WithHighlightedRegion", {Finder<WithHighlightedRegion>(), {"highlight-color"}}},
        {"WithNotifyOnMouseUp", {Finder<WithNotifyOnMouseUp>(), {}}},
        {"WithMouseDownParam", {Finder<WithMouseDownParam>(), {}}},
        {"WithFaderRandom", {Finder<WithFaderRandom>(), {}}},
        {"WithFaderRandomAndTooltip", {Finder<WithFaderRandomAndTooltip>(), {}}},
        {"WithParamSum", {Finder<WithParamSum>(), {}}},
        {"WithAutoFade", {Finder<WithAutoFade>(), {"fade-in-time-ms", "hide-when-transparent"}}},
        {"WithAutoFoldFader", {Finder<WithAutoFoldFader>(), {"fader-size", "fold-animation-duration-ms"}}},
    };
    return probes;
}

std::vector<std::string> SplitMixins(const std::string& list)
{
    std::vector<std::string> names;
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ','))
    {
        name.erase(0, name.find_first_not_of(' '));
        names.push_back(name);
    }
    return names;
}

// ---- The element of each kind ------------------------------------------------------------------

/// What an element of a kind carries beside its view, type and main
/// parameter: attributes and child elements (the titled parameters and
/// the zones its mix-ins need). `required` is a part without which the
/// kind's configuration fails.
struct KindCase
{
    std::string mAttributes;
    std::string mChildren;
    bool mChildrenRequired = true;
};

const std::string kFader = R"( fader-size="10" fader-color="ffe0e0e0")";
const std::string kSecondary = R"(<multiple_params param="Second" title="secondary"/>)";
const std::string kModulation = R"(<multiple_params param="ModAmount" title="mod-amount"/>)";
const std::string kFeedback = R"(<multiple_params param="Fb" title="feedback"/>)";
const std::string kZone = R"(<zone val="0.5" size="0.06"/>)";
const std::string kSwitch = R"(<multiple_params param="Sw" title="Switch"/>)";
const std::string kConstrain = R"(<multiple_params param="Upper" title="constrain-upper"/>)";
const std::string kRegion = R"(<multiple_params param="Region" title="highlighted-region"/>)";

/// One case per feature set of the table, by tag name.
const std::map<std::string, KindCase>& KindCases()
{
    static const std::map<std::string, KindCase> cases = {
        {"NoFeature", {"", "", false}},
        {"Fader", {kFader, "", false}},
        {"Double", {"", kSecondary}},
        {"Modulation", {"", kModulation}},
        {"Feedback", {"", kFeedback, false}},
        {"FaderFeedback", {kFader, kFeedback, false}},
        {"Ghost", {"", "", false}},
        {"GhostFader", {kFader + R"( steps="11")", "", false}},
        {"Magnetic", {"", kZone}},
        {"DoubleMagnetic", {"", kSecondary + kZone}},
        {"MagneticFader", {kFader, kZone}},
        {"MagneticModulation", {"", kZone + kModulation}},
        {"MagneticModFader", {kFader, kZone + kModulation}},
        {"HiddenAndVarying", {"", "", false}},
        {"MagneticHiddenAndVarying", {"", kZone}},
        {"MappedSensitivity", {R"( min-sensitivity="0.002" max-sensitivity="0.01")", "", false}},
        {"DoubleAndModulation", {"", kModulation + kSecondary}},
        {"ModulationFader", {kFader, kModulation}},
        {"DoubleModulationFader", {kFader, kModulation + kSecondary}},
        {"Constrained", {"", kConstrain}},
        {"CustomReset", {"", "", false}},
        {"CustomResetFader", {kFader, "", false}},
        {"Switch", {"", kSwitch}},
        {"Discretized", {R"( steps="9")", "", false}},
        {"DiscretizedMappedSensitivity", {R"( steps="9")", "", false}},
        {"Highlight", {"", kRegion}},
        {"ModulationHighlight", {"", kModulation + kRegion}},
        {"ModulationHighlightDiscretized", {"", kModulation + kRegion}},
        {"MagneticModulationHighlightDiscretized", {"", kModulation + kRegion + kZone}},
        {"MagneticModulationHighlight", {"", kZone + kModulation + kRegion}},
        {"MouseUpNotifier", {"", kSecondary}},
        {"MagneticSwitch", {"", kZone + kSwitch}},
        {"MagneticFaderSwitch", {kFader, kZone + kSwitch}},
        {"ModulationDiscretized", {"", kModulation}},
        {"MouseDownParam", {"", R"(<multiple_params param="MouseDown" title="mouse-down-param"/>)"}},
        {"RandomFader", {kFader, R"(<multiple_params param="RandAmount" title="rand-amount"/>)", false}},
        {"MagneticRandomFader", {kFader, kZone}},
        {"RandomFaderAndTooltip",
         {kFader, R"(<multiple_params param="Deviation" title="deviation"/>)", false}},
        {"ParameterSum",
         {"",
          R"(<multiple_params param="SumBase" title="sum-base"/><multiple_params param="SumOffset" title="sum-offset"/>)"}},
        {"MagneticDiscretized", {"", kZone}},
        {"MagneticFeedback", {"", kZone + kFeedback}},
        {"MagneticHiddenAndVaryingFeedback", {"", kZone + kFeedback}},
        {"ConstrainedFader", {kFader, kConstrain}},
        {"MagneticConstrainedFader", {kFader, kZone + kConstrain}},
        {"AutoFade", {R"( fade-in-time-ms="0")", "", false}},
        {"AutoFold", {kFader + R"( fader-padding-fold-height="4")", "", false}},
    };
    return cases;
}

/// The view's own attributes that its element needs.
std::string ViewAttributes(std::string_view view)
{
    if (view == "imageslider" || view == "imagetextslider")
        return R"( image="knob_32.png")";
    if (view == "softimageknob")
        return R"( center-image="centre.png" center-image-x="10" center-image-y="10")";
    return {};
}

std::string ElementOf(std::string_view view, std::string_view type, const KindCase& kind, bool withChildren)
{
    std::string element = "<" + std::string(view) + R"( param="Level")";
    if (!type.empty())
        element += R"( type=")" + std::string(type) + "\"";
    element += ViewAttributes(view) + kind.mAttributes + ">";
    if (withChildren)
        element += kind.mChildren;
    return element + "</" + std::string(view) + ">";
}

// ---- Fixture ---------------------------------------------------------------------------------------

class SliderComposedKindsTest : public Testing::SliderFixture
{
protected:
    SliderComposedKindsTest()
    {
        int id = 10;
        for (const char* name : {"Second", "ModAmount", "Fb", "Sw", "MouseDown", "RandAmount", "Deviation",
                                 "SumBase", "SumOffset"})
            mModel.Add(id++, name).value = 0.5f;
        mModel.Add(id++, "Upper").value = 1.0f;
        Testing::FakeParam& region = mModel.Add(id++, "Region");
        region.isData = true;
        const float none[2] = {-1.0f, -1.0f};
        region.data.resize(sizeof(none));
        std::memcpy(region.data.data(), none, sizeof(none));
        mFolder.WriteStrip("knob_32", 32, 48, 48,
                           [](juce::Graphics& g, int frame, int count)
                           { Testing::DrawKnobFrame(g, frame, count, 48, juce::Colour(0xff3070c0u)); });
        juce::Image centre(juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g(centre);
            g.setColour(juce::Colour(0xffe0e0e0u));
            g.fillEllipse(0.0f, 0.0f, 20.0f, 20.0f);
        }
        mFolder.Write("centre.png", centre);
        mRegistry.SetTooltipManager(&mTooltips);

        mWindow.setBounds(40, 420, kPanelWidth, kPanelHeight);
        mWindow.setOpaque(true);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mPanel = std::make_unique<DeclarativeUI::SmartComponent>("Panel");
        mPanel->setBounds(0, 0, kPanelWidth, kPanelHeight);
        mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xff202428u));
        mWindow.addAndMakeVisible(mPanel.get());
    }

    ~SliderComposedKindsTest() override
    {
        for (auto& slider : mShown)
            mPanel->removeChildComponent(slider.get());
        mShown.clear();
        mWindow.removeChildComponent(mPanel.get());
        mWindow.removeFromDesktop();
        mRegistry.SetTooltipManager(nullptr);
    }

    std::unique_ptr<ISlider> Make(const std::string& element, const std::string& name)
    {
        mXmls.push_back(std::make_unique<SliderXml>(element));
        return CreateSlider(mXmls.back()->Root(), name, nullptr, mRegistry);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mWindow, position, mods, mTime += kEventSpacingMs);
    }

    /// One drag in the window: press at the slider's centre, up by the
    /// distance in small steps, release; then the pointer leaves.
    void DragUp(ISlider& slider, float distance)
    {
        const juce::Point<float> centre = slider.getBounds().getCentre().toFloat();
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
        const juce::ModifierKeys none;
        SendMouse(centre, none);
        SendMouse(centre, left);
        constexpr int kSteps = 6;
        for (int step = 1; step <= kSteps; ++step)
            SendMouse(centre.translated(0.0f, -distance * static_cast<float>(step) / kSteps), left);
        SendMouse(centre.translated(0.0f, -distance), none);
        SendMouse({static_cast<float>(kPanelWidth) - 5.0f, static_cast<float>(kPanelHeight) - 5.0f}, none);
    }

    void Show(std::unique_ptr<ISlider> slider, juce::Rectangle<int> bounds)
    {
        slider->GetBackground().SetColour(juce::Colour(0xff3a4048u));
        slider->GetOverlay().SetColour(juce::Colour(0xff40c0ffu));
        mPanel->addAndMakeVisible(slider.get());
        slider->setBounds(bounds);
        slider->UpdateAfterChildrenLoading();
        mShown.push_back(std::move(slider));
    }

    static constexpr std::int64_t kEventSpacingMs = 20;

    Testing::ResourceFolder mFolder;
    Tooltip mTooltipDisplay;
    ParamTooltipManager mTooltips{&mTooltipDisplay};
    juce::Component mWindow;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPanel;
    std::vector<std::unique_ptr<SliderXml>> mXmls;
    std::vector<std::unique_ptr<ISlider>> mShown;
    std::int64_t mTime = 1000;
};

TEST_F(SliderComposedKindsTest, EveryKindIsMadeCheckedDraggedAndDestroyed)
{
    const auto& sets = GetSliderFeatureSets();
    const auto& views = GetSliderViewKeys();
    const std::size_t viewsBefore = mModel.mViews.size();
    for (const SliderFeatureSet& set : sets)
    {
        const auto found = KindCases().find(set.mTagName);
        if (found == KindCases().end())
        {
            ADD_FAILURE() << "slider kind " << set.mTagName << " has no case in this test";
            continue;
        }
        const KindCase& kind = found->second;
        const std::vector<std::string> mixins = SplitMixins(set.mMixins);
        for (std::string_view view : views)
        {
            SCOPED_TRACE(std::string(set.mTagName) + " on " + std::string(view));
            mModel.Get(kLevel).value = kStartValue;
            mModel.Get(kLevel).beginEdits = mModel.Get(kLevel).endEdits = 0;
            mModel.Get(kLevel).writes.clear();
            const std::string element = ElementOf(view, set.mTypeKey, kind, true);
            std::unique_ptr<ISlider> slider;
            try
            {
                slider = Make(element, "Kind");
            }
            catch (const std::exception& error)
            {
                ADD_FAILURE() << element << " failed: " << error.what();
                continue;
            }
            ASSERT_NE(slider, nullptr);

            // The feature set: the type and view keys, each listed mix-in in
            // template order, and the two interfaces that only some carry.
            EXPECT_EQ(slider->GetTypeKey(), set.mTypeKey);
            EXPECT_EQ(slider->GetViewKey(), view);
            const char* previous = reinterpret_cast<const char*>(static_cast<const ISlider*>(slider.get()));
            bool modulation = false;
            bool highlight = false;
            for (const std::string& mixin : mixins)
            {
                const auto probe = MixinProbes().find(mixin);
                ASSERT_NE(probe, MixinProbes().end()) << "unknown mix-in " << mixin;
                const char* part = static_cast<const char*>(probe->second.mFind(*slider));
                ASSERT_NE(part, nullptr) << mixin;
                EXPECT_GT(part, previous) << mixin << " is out of template order";
                previous = part;
                modulation = modulation || mixin == "WithModulationDisplay";
                highlight = highlight || mixin == "WithHighlightedRegion";
            }
            EXPECT_EQ(dynamic_cast<ModulationManagerDest*>(slider.get()) != nullptr, modulation);
            EXPECT_EQ(dynamic_cast<Highlightable*>(slider.get()) != nullptr, highlight);

            // The attribute table: named by the view, its read-only "type"
            // row with the set's key, the view's rows and the mix-ins' rows.
            const AttributeTable& table = slider->GetAttributeTable();
            EXPECT_EQ(table.GetName(), view);
            const AttributeDesc* type = table.Find("type");
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->mGetter(*slider).AsString(), set.mTypeKey);
            EXPECT_NE(type->mFlags & AttributeDesc::kReadOnly, 0);
            EXPECT_NE(table.Find("reverse"), nullptr);
            for (const std::string& mixin : mixins)
                for (const std::string& row : MixinProbes().at(mixin).mRows)
                    EXPECT_NE(table.Find(row), nullptr) << mixin << " row " << row;
            const bool randomOnly =
                std::find(mixins.begin(), mixins.end(), "WithFader") == mixins.end() &&
                std::find(mixins.begin(), mixins.end(), "WithAutoFoldFader") == mixins.end();
            if (randomOnly)
                EXPECT_EQ(table.Find("fader-size"), nullptr) << "the random faders add no fader rows";
            EXPECT_EQ(mTooltips.GetComponentCount(), 1u);

            // One drag on the main parameter, in one gesture.
            ISlider& shown = *slider;
            Show(std::move(slider), kSliderBounds);
            mWindow.repaint();
            DeclarativeUI::Testing::PumpMessages(5);
            DragUp(shown, 45.0f);
            const Testing::FakeParam& level = mModel.Get(kLevel);
            EXPECT_NE(level.value, kStartValue)
                << "the drag did not move the value; writes " << ::testing::PrintToString(level.writes);
            EXPECT_GE(level.beginEdits, 1);
            EXPECT_EQ(level.openGestures, 0) << "a gesture stayed open";

            // Destroyed: gone from the tooltip manager and the parameter model.
            mPanel->removeChildComponent(&shown);
            mShown.clear();
            EXPECT_EQ(mTooltips.GetComponentCount(), 0u);
            EXPECT_EQ(mModel.mViews.size(), viewsBefore);
            mModel.Get(kLevel).openGestures = 0;
        }
    }
}

TEST_F(SliderComposedKindsTest, AKindWhoseConfigurationFailsLeavesNothingRegistered)
{
    const std::size_t viewsBefore = mModel.mViews.size();
    int failing = 0;
    for (const SliderFeatureSet& set : GetSliderFeatureSets())
    {
        const auto found = KindCases().find(set.mTagName);
        if (found == KindCases().end() || !found->second.mChildrenRequired)
            continue;
        for (std::string_view view : GetSliderViewKeys())
        {
            const std::string element = ElementOf(view, set.mTypeKey, found->second, false);
            SCOPED_TRACE(element);
            const std::string message = Testing::ThrownMessage([&] { Make(element, "Broken"); });
            EXPECT_NE(message.find("Broken"), std::string::npos) << message;
            // Registered with the tooltip manager and bound to its parameters
            // before its features were configured: all of it is undone.
            EXPECT_EQ(mTooltips.GetComponentCount(), 0u);
            EXPECT_EQ(mModel.mViews.size(), viewsBefore);
            ++failing;
        }
    }
    EXPECT_GT(failing, 0);
}

TEST_F(SliderComposedKindsTest, ComposedKindsDrawTheirFeaturesInAWindow)
{
    mModel.Get(kLevel).value = 0.6f;
    mModel.Get(11).value = 0.8f; // the modulation amount
    const float range[2] = {0.2f, 0.45f};
    std::memcpy(mModel.Get(20).data.data(), range, sizeof(range));
    auto add = [&](const std::string& element, juce::Rectangle<int> bounds)
    { Show(Make(element, "Shown" + std::to_string(mShown.size())), bounds); };
    add(R"(<softbar param="Level" type="modfader" mod-assign-always-on="1" mod-color="ffe88723")" + kFader +
            ">" + kModulation + "</softbar>",
        {10, 10, 30, 120});
    add(R"(<softknob param="Level" type="highlight" highlight-color="ffffff00">)" + kRegion + "</softknob>",
        {60, 30, 80, 80});
    add(R"(<softknob param="Level" type="magneticmodulation" mod-assign-always-on="1">)" + kZone +
            kModulation + "</softknob>",
        {160, 30, 80, 80});
    add(R"(<softbar param="Level" type="ghostfader" horizontal="1")" + kFader + "/>", {260, 55, 180, 30});
    mShown.back()->OnParamValueNotice(kLevel, 0.9f);
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    const std::filesystem::path built = std::filesystem::current_path() / "sliders-composed-kinds.png";
    {
        juce::File file(built.string());
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    auto isModColour = [](juce::Colour c)
    { return c.getRed() > 200 && c.getGreen() > 100 && c.getGreen() < 170 && c.getBlue() < 80; };
    auto isYellow = [](juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80; };
    auto count = [&](juce::Rectangle<int> area, const std::function<bool(juce::Colour)>& match)
    {
        int found = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                found += match(picture.getPixelAt(x, y)) ? 1 : 0;
        return found;
    };
    // The modulation amount shows on the bar and on the magnetic knob, the
    // highlighted range on the other knob.
    EXPECT_GT(count({10, 10, 30, 120}, isModColour), 20) << built;
    EXPECT_GT(count({160, 30, 80, 80}, isModColour), 20) << built;
    EXPECT_GT(count({60, 30, 80, 80}, isYellow), 20) << built;
    EXPECT_EQ(count({260, 10, 180, 40}, isYellow), 0) << built;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
