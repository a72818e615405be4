#pragma once

// Fixture of the older velocity editors' tests: the legacy product's
// secondary slot (where "velocitycurveeditor" builds the older editor), its
// parameter ids, a profiles folder of the test's own, and mouse events.

#include <filesystem>
#include <fstream>
#include <string>

#include "../Editors/EditorWidgetsSupport.h"
#include "DeclarativeUI/TagCreators.h"
#include "resources/Resources.h"
#include "widgets/pianov1/BrowsableVelocityEditor.h"
#include "widgets/pianov1/DeprecatedVelocityCurveEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class VelocityEditorsFixture : public EditorWidgetsFixture
{
protected:
    static constexpr int kFeedback = 100; // 100..227
    static constexpr int kCount = 300;
    static constexpr int kPairs = 400; // x, y, x, y...
    static constexpr int kPairCount = 4;
    // An editor of 240 by 140 pixels with handles of 40: 200 by 100 of travel.
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 140;

    VelocityEditorsFixture()
    {
        mRegistry.SetSlotIndex(1);
        mBuilder.SetProductName(DeclarativeUI::TagCreators::kLegacySlotProduct);
        mModel.Discrete(kCount, kPairCount + 1, 0.5f);
        StoreDiagonal();
        // The delete mark of the user profiles is a glyph of the icon font.
        std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                                   mResources / "fonts" / "Quenmar.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(mTop);
        // The resource folders of these tests: deleting a user profile looks
        // its file up there, as the instrument looks it up in its own.
        mProfileResources.AddNewResourcesPath(mTop.string());
    }

    void TearDown() override
    {
        mRoot->DeleteAllSmartChildren();
        std::filesystem::remove_all(mTop);
        EditorWidgetsFixture::TearDown();
    }

    /// The stored curve: the diagonal's two handles.
    void StoreDiagonal()
    {
        mModel.mParams[kCount].value = 0.5f;
        for (int i = 0; i < 2 * kPairCount; ++i)
            mModel.mParams[kPairs + i].value = i == 2 || i == 3 ? 1.0f : 0.0f;
    }

    static std::string Params(int first, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<multiple_params param=\"" + std::to_string(first + i) + "\"/>";
        return text;
    }

    static std::string EditorElement(const std::string& name, const std::string& extra = "",
                                     int pairs = kPairCount)
    {
        return "<velocitycurveeditor title=\"" + name +
               R"(" x="0" y="0" w="240" h="140" bg-color="ff40a0ff" )" + extra + ">" +
               Params(kFeedback, 128) + Params(kCount, 1) + Params(kPairs, 2 * pairs) +
               "</velocitycurveeditor>";
    }

    DeprecatedVelocityCurveEditor& Editor(const std::string& extra = "")
    {
        const std::string name = "vel" + std::to_string(mCount++);
        StoreDiagonal();
        return BuildNamed<DeprecatedVelocityCurveEditor>(EditorElement(name, extra), name);
    }

    float Value(int id) { return mModel.mParams[id].value; }

    static juce::MouseEvent Mouse(juce::Component& target, juce::Point<float> at, juce::Point<float> down,
                                  int modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = at.x;
        spec.mY = at.y;
        spec.mMouseDownX = down.x;
        spec.mMouseDownY = down.y;
        spec.mEventComponent = &target;
        spec.mModifiers = modifiers;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    void WriteFile(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = mFolder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    static std::string Profile(const std::string& points)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + points + "</rootnode>\n";
    }

    /// The profiles of the browser: the test's own, and found by its own resource folders.
    void UseTestProfiles(BrowsableVelocityEditor& browser)
    {
        browser.SetProfiles(VelocityProfiles(mFolder.string(), &mProfileResources));
        browser.RefreshProfileList();
    }

    // A folder of this process's own: CTest runs the cases side by side.
    std::filesystem::path mTop = std::filesystem::temp_directory_path() /
                                 ("velocity-profiles-test-" + juce::Uuid().toString().toStdString());
    /// The profiles folder as the resource folders reach it.
    std::filesystem::path mFolder = mTop / "resources" / "vel_profiles";
    /// No library folder and an application data folder inside the test's
    /// folder: only the test's folders are searched.
    Resources mProfileResources{(mTop / "appdata").string(), ""};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
