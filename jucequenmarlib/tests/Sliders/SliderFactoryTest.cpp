#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

#include "SliderTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/Slider.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/Tooltip.h"
#include "widgets/sliders/SliderComposer.h"
#include "widgets/sliders/SliderKinds.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"
#include "widgets/sliders/views/TextSlider.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::SliderXml;

class SliderFactoryTest : public Testing::SliderFixture
{
protected:
    std::unique_ptr<ISlider> Make(const std::string& element, std::set<std::string>* used = nullptr)
    {
        mXml = std::make_unique<SliderXml>(element);
        return CreateSlider(mXml->Root(), "Knob", nullptr, mRegistry, used);
    }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Make(element); });
    }

    std::unique_ptr<SliderXml> mXml;
};

TEST_F(SliderFactoryTest, TheTagViewAndTypeChooseTheView)
{
    struct Case
    {
        const char* element;
        const char* viewKey;
        bool (*isView)(const ISlider&);
    };
    const Case cases[] = {
        {R"(<slider param="Level"/>)", "slider",
         [](const ISlider& s) { return typeid(s) != typeid(SoftKnob); }},
        {R"(<slider param="Level" view="slider"/>)", "slider", nullptr},
        {R"(<slider param="Level" view="softknob"/>)", "softknob",
         [](const ISlider& s) { return dynamic_cast<const SoftKnob*>(&s) != nullptr; }},
        {R"(<slider param="Level" view="softknob" type="slider"/>)", "softknob", nullptr},
        {R"(<softknob param="Level" type=""/>)", "softknob", nullptr},
        {R"(<softknob param="Level" view="softbar"/>)", "softknob",
         [](const ISlider& s) { return dynamic_cast<const SoftKnob*>(&s) != nullptr; }},
        {R"(<softbar param="Level"/>)", "softbar",
         [](const ISlider& s) { return dynamic_cast<const SoftBar*>(&s) != nullptr; }},
        {R"(<slider param="Level" view="softbar"/>)", "softbar", nullptr},
        {R"(<textslider param="Level"/>)", "textslider",
         [](const ISlider& s) { return dynamic_cast<const TextSlider*>(&s) != nullptr; }},
        {R"(<curveslopeslider param="Level"/>)", "curveslopeslider",
         [](const ISlider& s) { return dynamic_cast<const CurveSlopeSlider*>(&s) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ISlider> slider = Make(c.element);
        ASSERT_NE(slider, nullptr) << c.element;
        EXPECT_EQ(slider->GetViewKey(), c.viewKey) << c.element;
        EXPECT_EQ(slider->GetTypeKey(), "") << c.element;
        EXPECT_EQ(slider->GetAttributeTable().GetName(), c.viewKey) << c.element;
        if (c.isView != nullptr)
            EXPECT_TRUE(c.isView(*slider)) << c.element;
    }
}

TEST_F(SliderFactoryTest, ViewAndTypeGivenByAStyleOrAConstantCountLikeTheElementsOwn)
{
    SliderXml style(R"(<style name="Knobs" view="softknob"/>)");
    mRegistry.GetStyles()["Knobs"] = &style.Root();
    EXPECT_EQ(Make(R"(<slider param="Level" predefined-style="Knobs"/>)")->GetViewKey(), "softknob");
    mRegistry.AddStringConstant("BAR", "softbar", false);
    mRegistry.SetSyntaxVersion(2);
    EXPECT_EQ(Make(R"(<slider param="Level" view="${BAR}"/>)")->GetViewKey(), "softbar");
}

TEST_F(SliderFactoryTest, UnknownViewsAndTypesAreReported)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<slider param="Level" view="dial"/>)", "ISlider: view unknown:'dial'"},
        {R"(<slider param="Level" view=""/>)", "ISlider: view unknown:''"},
        {R"(<slider param="Level" view="dial" type="fader"/>)",
         "ISlider: slider unknown. view:'dial', type='fader'"},
        {R"(<softbar param="Level" type="Fader"/>)", "ISlider: slider unknown. view:'softbar', type='Fader'"},
        {R"(<softbar param="Level" type=" fader"/>)",
         "ISlider: slider unknown. view:'softbar', type=' fader'"},
        {R"(<softknob param="Level" type="randomfaderandtooltip"/>)",
         "ISlider: slider unknown. view:'softknob', type='randomfaderandtooltip'"},
        {R"(<softknob param="Level" type="mappedsensitivity"/>)",
         "ISlider: slider unknown. view:'softknob', type='mappedsensitivity'"},
        {R"(<softknob param="Level" type="doubleandmodulation"/>)",
         "ISlider: slider unknown. view:'softknob', type='doubleandmodulation'"},
        // Known keys: the kind is found, and its element lacks what it needs.
        {R"(<softknob param="Level" type="modulation"/>)",
         "(Knob) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<imageslider param="Level" type="autofade"/>)", "Knob: Attribute (image) required not defined"},
        {R"(<softknob param="Level" type="radomfaderandtooltip"/>)",
         "Fader Knob needs a fader-image or a fader-size"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.element), c.message) << c.element;
}

TEST_F(SliderFactoryTest, TheFeatureTableListsTheFortySixSetsWithTheirKeysAsWritten)
{
    const auto& sets = GetSliderFeatureSets();
    std::set<std::string_view> keys;
    for (const SliderFeatureSet& set : sets)
        keys.insert(set.mTypeKey);
    EXPECT_EQ(keys.size(), kSliderFeatureCount);
    EXPECT_EQ(sets[0].mTypeKey, "");
    EXPECT_EQ(sets[7].mTypeKey, "ghostfader");
    EXPECT_STREQ(sets[7].mMixins, "WithGhost, WithFader, WithDiscretization");
    EXPECT_EQ(sets[15].mTypeKey, "mapped_sensitivity");
    EXPECT_EQ(sets[37].mTypeKey, "radomfaderandtooltip");
    EXPECT_EQ(sets[45].mTypeKey, "autofold");
    // Every built view has its class without feature.
    for (std::size_t view = 0; view < kSliderViewCount; ++view)
        EXPECT_NE(sets[0].mMakers[view], nullptr) << GetSliderViewKeys()[view];
    EXPECT_TRUE(IsSliderViewTag("curveslopeslider"));
    EXPECT_FALSE(IsSliderViewTag("slider"));
    EXPECT_FALSE(IsSliderViewTag("softbar"));
}

TEST_F(SliderFactoryTest, UsageRecordingNotesTheSliderAndItsKind)
{
    std::set<std::string> used;
    Make(R"(<slider param="Level" view="softknob" type="slider"/>)", &used);
    Make(R"(<softbar param="Level"/>)", &used);
    EXPECT_EQ(used, (std::set<std::string>{"ISlider", "slider_softknob", "softbar"}));
}

TEST_F(SliderFactoryTest, TheComposedTableHasTheViewsRowsAndAReadOnlyType)
{
    std::unique_ptr<ISlider> knob = Make(R"(<softknob param="Level"/>)");
    std::unique_ptr<ISlider> other = Make(R"(<softknob param="Cutoff"/>)");
    const AttributeTable& table = knob->GetAttributeTable();
    EXPECT_EQ(&table, &other->GetAttributeTable());
    EXPECT_NE(&table, &SoftKnob::GetKnobTable());
    const AttributeDesc* type = table.Find("type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->mGetter(*knob).AsString(), "");
    EXPECT_NE(type->mFlags & AttributeDesc::kReadOnly, 0);
    ASSERT_NE(table.Find("angle"), nullptr);
    ASSERT_NE(table.Find("reverse"), nullptr);
    // The settings rows reach the record inside the composed slider.
    table.Find("reverse")->mSetter(*knob, AttributeValue(true));
    EXPECT_TRUE(knob->mReverse);
    EXPECT_TRUE(table.Find("reverse")->mGetter(*knob).AsBool());
}

// ---- Composition of mix-ins ----------------------------------------------------------------------------

struct TestTag
{
    static constexpr const char* kTypeKey = "test";
};

/// A mix-in whose answers the test sets.
template <int Tag> class Probe : public SliderFeature
{
public:
    static void AddToAttributeTable(AttributeTable& table)
    {
        table.Add("probe-" + std::to_string(Tag), AttributeDesc(AttributeValue(Tag)));
    }
    float GetSensitivity(const juce::MouseEvent&, int) { return mSensitivity; }
    NewValue ComputeNewValue(float, float, int) { return mNewValue; }
    bool HitTest(int, int)
    {
        ++mHitTests;
        return mHit;
    }
    juce::Point<int> GetPopupPosition() const override { return mPopup; }
    void UpdateViewFromModel(int id) { mUpdates.push_back(id); }
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
    {
        for (const int id : mEntries)
        {
            entries.emplace_back();
            entries.back().paramId = id;
        }
    }

    int mHitTests = 0;
    std::vector<int> mEntries;
    float mSensitivity = kNoSensitivity;
    NewValue mNewValue{kNoValue, false};
    bool mHit = true;
    juce::Point<int> mPopup{INT_MAX, INT_MAX};
    std::vector<int> mUpdates;
};

using TwoProbes = SliderComposer<ISlider, TestTag, Probe<1>, Probe<2>>;

TEST_F(SliderFactoryTest, MixInAnswersCombineInTemplateOrder)
{
    SliderXml xml(R"(<slider param="Level"/>)");
    std::unique_ptr<ISlider> built = TwoProbes::Create(xml.Root(), "Probes", nullptr, mRegistry);
    auto& slider = dynamic_cast<TwoProbes&>(*built);
    slider.setBounds(0, 0, 40, 100);
    Probe<1>& first = slider;
    Probe<2>& second = slider;
    EXPECT_EQ(first.mUpdates, std::vector<int>{kLevel});
    EXPECT_EQ(second.mUpdates, std::vector<int>{kLevel});
    const juce::MouseEvent event = Testing::MouseAt(slider, 1, 1);

    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), ISlider::kNoSensitivity);
    second.mSensitivity = 0.01f;
    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), 0.01f);
    first.mSensitivity = 0.02f;
    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), 0.02f);

    EXPECT_FLOAT_EQ(slider.ComputeNewValue(0.3f, 0.1f, kLevel).mValue, 0.4f);
    second.mNewValue = {0.9f, true};
    EXPECT_FLOAT_EQ(slider.ComputeNewValue(0.3f, 0.1f, kLevel).mValue, 0.9f);
    EXPECT_TRUE(slider.ComputeNewValue(0.3f, 0.1f, kLevel).mReanchor);

    // NaN answers are no answers, like 1000 and -1.
    first.mSensitivity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), 0.01f);
    second.mSensitivity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), ISlider::kNoSensitivity);
    first.mSensitivity = -ISlider::kNoSensitivity;
    EXPECT_FLOAT_EQ(slider.GetSensitivity(event, kLevel), -ISlider::kNoSensitivity);
    first.mNewValue = {std::numeric_limits<float>::quiet_NaN(), true};
    EXPECT_FLOAT_EQ(slider.ComputeNewValue(0.3f, 0.1f, kLevel).mValue, 0.9f);
    second.mNewValue = {std::numeric_limits<float>::quiet_NaN(), true};
    const NewValue plain = slider.ComputeNewValue(0.9f, 0.2f, kLevel);
    EXPECT_FLOAT_EQ(plain.mValue, 1.1f);
    EXPECT_FALSE(plain.mReanchor);

    // Every part is asked, even after a refusal; without alpha hit testing
    // none is asked and every point is the slider's.
    EXPECT_TRUE(slider.hitTest(5, 5));
    first.mHit = false;
    EXPECT_FALSE(slider.hitTest(5, 5));
    EXPECT_EQ(second.mHitTests, 2);
    slider.mAlphaHitTestOff = true;
    EXPECT_TRUE(slider.hitTest(5, 5));
    EXPECT_EQ(first.mHitTests, 2);
    EXPECT_EQ(second.mHitTests, 2);
    slider.mAlphaHitTestOff = false;

    // The first entry of the current parameter is marked, no later one.
    first.mEntries = {kCutoff, kLevel};
    second.mEntries = {kCutoff};
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    for (const auto& entry : entries)
        EXPECT_EQ(entry.reserved, 0);
    slider.mCurrentParamId = kCutoff;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].paramId, kCutoff);
    EXPECT_EQ(entries[1].reserved, 1);
    EXPECT_EQ(entries[3].paramId, kCutoff);
    EXPECT_EQ(entries[3].reserved, 0);

    slider.SetPopupPosition({7, 8});
    EXPECT_EQ(slider.GetPopupPosition(), juce::Point<int>(7, 8));
    first.mPopup = {10, 20};
    second.mPopup = {30, 40};
    EXPECT_EQ(slider.GetPopupPosition(), juce::Point<int>(30, 40));

    // A plain slider draws its component's look in every display state.
    slider.SetBackgroundColour(juce::Colour(0xffff0000));
    for (const int state : {0, 1})
    {
        slider.mMainValueDisplayState = state;
        juce::Image image(juce::Image::ARGB, 40, 100, true);
        {
            juce::Graphics g(image);
            slider.paintEntireComponent(g, false);
        }
        EXPECT_EQ(image.getPixelAt(20, 50).getARGB(), 0xffff0000u) << "display state " << state;
    }
    slider.mMainValueDisplayState = 0;

    const AttributeTable& table = slider.GetAttributeTable();
    EXPECT_EQ(table.Find("type")->mGetter(slider).AsString(), "test");
    EXPECT_NE(table.Find("probe-1"), nullptr);
    EXPECT_NE(table.Find("probe-2"), nullptr);
    EXPECT_EQ(slider.GetTypeKey(), "test");
}

// ---- A mix-in whose configuration fails ----------------------------------------------------------------

int gConfigureCalls = 0;

class ThrowingFeature : public SliderFeature
{
public:
    void Configure(const rapidxml::xml_node<>&, const std::string& name, DeclarativeUI::SShared&,
                   const DeclarativeUI::ParametersAttributes&)
    {
        ++gConfigureCalls;
        QUENMAR_THROW("(" + name + ") ThrowingFeature: Missing required parameter secondary.");
    }
};

using ThrowingSlider = SliderComposer<SoftKnob, TestTag, ThrowingFeature>;

TEST_F(SliderFactoryTest, AFailingConfigurationLeavesNoSliderRegisteredAnywhere)
{
    Tooltip display;
    ParamTooltipManager manager(&display);
    mRegistry.SetTooltipManager(&manager);
    SliderXml xml(R"(<softknob param="Level"/>)");
    const std::size_t viewsBefore = mModel.mViews.size();
    const std::string message =
        Testing::ThrownMessage([&] { ThrowingSlider::Create(xml.Root(), "Broken", nullptr, mRegistry); });
    EXPECT_EQ(message, "(Broken) ThrowingFeature: Missing required parameter secondary.");
    EXPECT_EQ(gConfigureCalls, 1);
    // The slider was registered before its configuration: it is gone from
    // the tooltip manager and from the parameter model's views.
    EXPECT_EQ(manager.GetComponentCount(), 0u);
    EXPECT_EQ(mModel.mViews.size(), viewsBefore);
    mRegistry.SetTooltipManager(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{
namespace
{

TEST_F(SliderFactoryTest, TheNodeBuilderBuildsTheSliderTagsThroughTheFactory)
{
    SliderXml xml(R"(<components>
        <softknob title="Dial" x="0" y="0" w="60" h="60" param="Level"/>
        <slider title="Bar" x="60" y="0" w="100" h="20" view="softbar" param="Cutoff" horizontal="1"/>
        <knob title="Old" x="0" y="60" w="40" h="40" param="Level"/>
        <fader title="Fader" x="40" y="60" w="20" h="100" style="kVerticalBar" param="Level"/>
        <joystick title="Stick" x="100" y="60" w="60" h="60" param="Level"><multiple_params param="Cutoff"/></joystick>
      </components>)");
    Testing::LearningManager midiOwner;
    mRegistry.SetMidiAssignmentManager(&midiOwner);
    DeclarativeUI::NodeBuilder builder(mRegistry, DeclarativeUI::ComposedTagTable());
    builder.SetRecordUsedTags(true);
    std::unique_ptr<DeclarativeUI::SmartComponent> root =
        builder.BuildComponentTree(xml.Root(), "root", 200, 200);
    EXPECT_NE(dynamic_cast<SoftKnob*>(root->FindChild("Dial", false)), nullptr);
    auto* bar = dynamic_cast<SoftBar*>(root->FindChild("Bar", false));
    ASSERT_NE(bar, nullptr);
    // The composed sliders' learn handles know the build's MIDI-assignment
    // owner.
    EXPECT_EQ(dynamic_cast<ISlider&>(*root->FindChild("Dial", false)).GetMidiAssignable(kLevel).GetManager(),
              &midiOwner);
    EXPECT_EQ(bar->GetMidiAssignable(kCutoff).GetManager(), &midiOwner);
    auto* stick = dynamic_cast<Joystick*>(root->FindChild("Stick", false));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->GetMidiAssignable(kCutoff).GetManager(), &midiOwner);
    EXPECT_NE(dynamic_cast<Slider*>(root->FindChild("Old", false)), nullptr);
    auto* fader = dynamic_cast<Slider*>(root->FindChild("Fader", false));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->mSettings.mStyle, kVerticalBar);
    EXPECT_EQ(builder.GetUsedTags().count("ISlider"), 1u);
    EXPECT_EQ(builder.GetUsedTags().count("softknob"), 1u);
    root.reset();
    mRegistry.SetMidiAssignmentManager(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
