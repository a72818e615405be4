// A small GUI description built by the GUI builder into a root view, shown in
// a real window drawn through OpenGL: software-painted panels, an
// OpenGL-rendered panel whose child lives in its texture, and a broken
// description that brings up the loading-error screen.

#include <fstream>

#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/UIBuilder.h"
#include "DeclarativeCore/IParameterController.h"
#include "Editor/Views/UIBuilderLink.h"
#include "widgets/buttons/WindowResizerButton.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

/// The builder of the editor: no parameters in these descriptions.
class EditorBuilder : public UIBuilder
{
public:
    explicit EditorBuilder(SmartComponent* root) : UIBuilder(ComposedTagTable(), nullptr, root, 0) {}
    std::unique_ptr<IParameterController> CreateParamController(int, IViewOwner*, IViewControlled*) override
    {
        return nullptr;
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
};

constexpr const char* kDescription = R"(<gui syntax_version="1">
  <constants><double name="PanelW" value="200"/></constants>
  <components>
    <smartcomponent title="Header" x="0" y="0" w="600" h="12" bg-color="FFE0E0E0"/>
    <smartcomponent title="Red" x="20" y="20" w="PanelW" h="100" bg-color="FFD02020"/>
    <opengl-smartcomponent title="GLPanel" x="300" y="20" w="PanelW" h="100" bg-color="FF2040D0">
      <smartcomponent title="Child" x="5" y="5" w="10" h="10" bg-color="FF20C040"/>
    </opengl-smartcomponent>
    <smartcomponent title="Footer" x="20" y="200" w="560" h="60" bg-color="FF20A0A0"/>
  </components>
</gui>)";

class EndToEndTest : public ViewsTest
{
protected:
    /// Builds the description into a new root view shown by a new base view.
    bool BuildEditor(const std::string& description)
    {
        const std::filesystem::path file = mResources / "gui_xml" / "main_gui.xml";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << description;
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<EditorBuilder>(mRoot.get());
        const bool loaded = mUIBuilder->BuildUI(file.string(), "", "", false, nullptr);
        mLink = std::make_unique<UIBuilderLink>(*mUIBuilder);
        mBase = std::make_unique<TestBaseView>(mLink.get(), mRoot.get(), loaded);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        mRoot->InitRenderContext();
        return loaded;
    }

    void TearDown() override
    {
        CloseEditor();
        mUIBuilder.reset();
        mLink.reset();
    }

    std::unique_ptr<EditorBuilder> mUIBuilder;
    std::unique_ptr<UIBuilderLink> mLink;
};

TEST_F(EndToEndTest, ASmallDescriptionIsBuiltIntoTheRootViewAndDrawnThroughOpenGL)
{
    ASSERT_TRUE(BuildEditor(kDescription)) << mUIBuilder->GetLastError();
    auto* gl = dynamic_cast<OpenGLRenderedSmartComponent*>(mRoot->FindChild("GLPanel", true));
    ASSERT_NE(gl, nullptr) << "the tag makes the OpenGL-rendered widget";
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_TRUE(mBase->IsGuiLoaded());
    ASSERT_NE(gl->GetCachedTexture(), nullptr);
    EXPECT_TRUE(mRoot->GetRenderContext().HasCachedProgram("common/Texture"));
    EXPECT_EQ(mSmartLog.LinesWith("Found OpenGl version : "), 1);

    const juce::Image shot = Screenshot("views-end-to-end.png");
    ASSERT_TRUE(shot.isValid());
    struct Expectation
    {
        juce::Point<int> mAt;
        juce::uint32 mColour;
    };
    for (const Expectation& e : {Expectation{{300, 6}, 0xFFE0E0E0}, Expectation{{120, 70}, 0xFFD02020},
                                 Expectation{{400, 70}, 0xFF2040D0}, Expectation{{310, 30}, 0xFF20C040},
                                 Expectation{{300, 230}, 0xFF20A0A0}})
        EXPECT_TRUE(NearColour(shot.getPixelAt(e.mAt.x, e.mAt.y), juce::Colour(e.mColour)))
            << e.mAt.toString() << " is " << shot.getPixelAt(e.mAt.x, e.mAt.y).toDisplayString(true);
    // Between the panels: the root view's own background.
    EXPECT_TRUE(NearColour(shot.getPixelAt(260, 150), juce::Colour(0xFF272727), 12));
}

TEST_F(EndToEndTest, ABrokenDescriptionBringsUpTheLoadingErrorScreen)
{
    EXPECT_FALSE(BuildEditor("<gui syntax_version=\"1\"><components><smartcomponent title=\"A\" x=\"oops(\"/>"
                             "</components></gui>"));
    EXPECT_FALSE(mUIBuilder->GetLastError().empty());
    EXPECT_FALSE(mBase->IsGuiLoaded());
    EXPECT_EQ(mBase->GetErrorText(), mUIBuilder->GetLastError());
    ASSERT_TRUE(WaitForFrames(2));
    const juce::Image shot = Screenshot("views-end-to-end-error.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(kWidth / 2, kHeight * 3 / 4 - 10), juce::Colours::black));
    EXPECT_TRUE(NearColour(shot.getPixelAt(kWidth / 4, kHeight / 2), juce::Colours::white, 40));
}

TEST_F(EndToEndTest, AWindowResizerButtonGrowsAndShrinksTheRootView)
{
    ASSERT_TRUE(BuildEditor(R"(<gui syntax_version="1"><components>
        <smartcomponent title="Panel" x="0" y="0" w="600" h="200" bg-color="FF303030"/>
        <windowresizerbutton title="More" x="10" y="10" w="40" h="20" height-resize="80" width-resize="30"/>
      </components></gui>)"))
        << mUIBuilder->GetLastError();
    auto* button = dynamic_cast<WindowResizerButton*>(mRoot->FindChild("More", true));
    ASSERT_NE(button, nullptr);
    button->InitAfterAllGUILoaded();
    const juce::Rectangle<int> before = mRoot->getBounds();
    button->SetToggleState(true);
    EXPECT_FALSE(button->IsPending()) << "the root view is reached through its render context";
    EXPECT_EQ(mRoot->getWidth(), before.getWidth() + 30);
    EXPECT_EQ(mRoot->GetRequestedHeight(), before.getHeight() + 80);
    button->SetToggleState(false);
    EXPECT_EQ(mRoot->getWidth(), before.getWidth());
    EXPECT_EQ(mRoot->GetRequestedHeight(), before.getHeight());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
