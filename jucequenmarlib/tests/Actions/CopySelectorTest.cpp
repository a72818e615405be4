// The copy selector on a row of real copy icons and a parameter model: the
// selection and lit parameters a click writes, the signals and the undo
// transaction of a copy and a paste, the labels and looks of the icons, and
// the descriptions it refuses.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "actions/CopySelector.h"
#include "widgets/displays/CopyIcon.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kSelection = 1;
constexpr int kLit = 10;
constexpr int kGroup = 20;
constexpr int kItems = 3;

/// An undo history that records the transactions opened and closed.
class TransactionLog : public UndoHistory
{
public:
    void BeginTransaction(const std::string& name, bool) override
    {
        mLog.push_back("begin " + name);
        mOpen = true;
    }
    void EndTransaction(bool) override
    {
        mLog.push_back("end");
        mOpen = false;
    }
    bool IsTransactionOpen() const override { return mOpen; }
    std::vector<std::string> mLog;
    bool mOpen = false;
};

const char* const kBinding =
    R"(param="selection"><multiple_params param="lit1"/><multiple_params param="lit2"/>)"
    R"(<multiple_params param="lit3"/><multiple_params param="group1"/>)"
    R"(<multiple_params param="group2"/><multiple_params param="group3"/>)";
const char* const kIcons = R"(<component name="icon1"/><component name="icon2"/><component name="icon3"/>)";
const char* const kLabels = R"( copy-text="C" copied-text="X" paste-text="P")";

class CopySelectorTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    CopySelectorTest()
    {
        mModel.Float(kSelection, "selection", 0.0f).items = {"none", "1", "2", "3"};
        for (int item = 1; item <= kItems; ++item)
        {
            mModel.Float(kLit + item, "lit" + std::to_string(item), 0.0f);
            mModel.Float(kGroup + item, "group" + std::to_string(item), 0.0f);
        }
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mPresets.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mPresets);
        mRegistry.GetComponents()["View Component"] = mRoot.get();
        for (int item = 1; item <= kItems; ++item)
        {
            const std::string name = "icon" + std::to_string(item);
            auto* icon = static_cast<CopyIcon*>(mRoot->AddSmartChild(std::make_unique<CopyIcon>(name, item)));
            icon->SetTooltips("copy", "paste");
            mIcons.push_back(icon);
            mRegistry.GetComponents()[name] = icon;
        }
        mRegistry.GetComponents()["plain"] = mRoot->AddSmartChild(std::make_unique<SmartComponent>("plain"));
    }
    ~CopySelectorTest() override
    {
        mConnections.clear();
        mAction.reset();
        mRegistry.GetComponents().clear();
    }

    CopySelector& Build(const std::string& attributes, const std::string& binding = kBinding,
                        const std::string& icons = kIcons)
    {
        Node& element = Parse("<copyselector nb-components=\"3\" " + attributes + " " + binding + icons +
                              "</copyselector>");
        mConnections.clear();
        mAction = mBuilder.CreateAction(element, "copyselector", "copier");
        auto* selector = dynamic_cast<CopySelector*>(mAction.get());
        if (selector == nullptr)
            throw std::runtime_error("no selector");
        for (const char* name : {CopySelector::kCopySignal, CopySelector::kPasteSignal})
        {
            SignalSlotEntry entry;
            if (!selector->GetSignal(name, entry))
                throw std::runtime_error(name);
            const std::string word(name);
            mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                          ->connect([this, word] { mHeard.push_back(word); }));
        }
        return *selector;
    }
    void Click(CopySelector& selector, int item)
    {
        selector.onSmartComponentClicked(mIcons[static_cast<std::size_t>(item - 1)],
                                         DeclarativeUI::MakeMouseEvent({}));
    }
    std::vector<float> Lit() const
    {
        std::vector<float> lit;
        for (int item = 1; item <= kItems; ++item)
            lit.push_back(mModel.mParams.at(kLit + item).value);
        return lit;
    }
    float Selection() const { return mModel.mParams.at(kSelection).value; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (CopyIcon* icon : mIcons)
            texts.push_back(icon->GetText());
        return texts;
    }

    ParamModel mModel;
    TransactionLog mUndo;
    UndoPresetManager mPresets;
    std::vector<CopyIcon*> mIcons;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(CopySelectorTest, ACopyThenAPasteInOneTransaction)
{
    auto& selector = Build(std::string(R"(transaction_name="Paste onto @")") + kLabels);
    EXPECT_THAT(Texts(), ElementsAre("C", "C", "C"));
    Click(selector, 2);
    EXPECT_FLOAT_EQ(Selection(), 2.0f / 3.0f);
    EXPECT_THAT(Lit(), ElementsAre(0.0f, 1.0f, 0.0f));
    EXPECT_THAT(mHeard, ElementsAre("TrigCopy"));
    EXPECT_TRUE(selector.IsCopyHeld());
    EXPECT_THAT(Texts(), ElementsAre("P", "X", "P"));
    EXPECT_TRUE(mIcons[1]->IsPulsing());
    EXPECT_EQ(mIcons[0]->GetCopyMode(), CopyIcon::kPaste);

    Click(selector, 3);
    EXPECT_THAT(mHeard, ElementsAre("TrigCopy", "TrigPaste"));
    EXPECT_THAT(mUndo.mLog, ElementsAre("begin Paste onto 3"));
    EXPECT_THAT(Lit(), ElementsAre(0.0f, 0.0f, 1.0f));

    SignalSlotEntry slot;
    ASSERT_TRUE(selector.GetSlot(CopySelector::kPasteDoneSlot, slot));
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_THAT(mUndo.mLog, ElementsAre("begin Paste onto 3", "end"));
    EXPECT_FALSE(selector.IsCopyHeld());
    EXPECT_FLOAT_EQ(Selection(), 0.0f);
    EXPECT_THAT(Lit(), ElementsAre(0.0f, 0.0f, 0.0f));
    EXPECT_THAT(Texts(), ElementsAre("C", "C", "C"));
    EXPECT_EQ(mIcons[0]->GetCopyMode(), CopyIcon::kIdle);
    EXPECT_TRUE(mIcons[2]->IsPulsing());
}

TEST_F(CopySelectorTest, TransactionNamesAndOpenTransactions)
{
    struct Case
    {
        const char* attributes;
        bool alreadyOpen;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {R"(transaction_name="Paste @ and @")", false, {"begin Paste 1 and @", "end"}},
        {R"(transaction_name="Paste")", false, {"begin Paste", "end"}},
        {"", false, {"begin copier", "end"}},
        // Someone else's transaction stays theirs.
        {"", true, {}},
    };
    for (const Case& row : cases)
    {
        mUndo.mLog.clear();
        mUndo.mOpen = row.alreadyOpen;
        auto& selector = Build(row.attributes);
        Click(selector, 2);
        Click(selector, 1);
        selector.PasteDone();
        EXPECT_EQ(mUndo.mLog, row.log) << row.attributes;
        EXPECT_EQ(mUndo.mOpen, row.alreadyOpen) << row.attributes;
    }
    // Without an undo system the paste goes on alone.
    mPresets.mUndo = nullptr;
    mHeard.clear();
    auto& selector = Build("");
    Click(selector, 1);
    Click(selector, 2);
    selector.PasteDone();
    EXPECT_THAT(mHeard, ElementsAre("TrigCopy", "TrigPaste"));
}

TEST_F(CopySelectorTest, AGroupLightsTogether)
{
    auto& selector = Build(R"(reset-to-first-index="0")");
    mModel.Change(kGroup + 1, 1.0f);
    mModel.Change(kGroup + 3, 1.0f);
    // Idle, a click lights the clicked icon alone.
    Click(selector, 1);
    EXPECT_THAT(Lit(), ElementsAre(1.0f, 0.0f, 0.0f));
    // Held, an icon of the group lights the whole group; another lights alone.
    Click(selector, 3);
    EXPECT_THAT(Lit(), ElementsAre(1.0f, 0.0f, 1.0f));
    Click(selector, 2);
    EXPECT_THAT(Lit(), ElementsAre(0.0f, 1.0f, 0.0f));
    Click(selector, 1);
    selector.PasteDone();
    EXPECT_TRUE(mIcons[0]->IsPulsing());
    EXPECT_TRUE(mIcons[2]->IsPulsing());
    // Without the reset the selection stays on the pasted icon.
    EXPECT_EQ(selector.GetSelected(), 1u);
    EXPECT_FLOAT_EQ(Selection(), 1.0f / 3.0f);
}

TEST_F(CopySelectorTest, ShowOnCopyShowsEveryIconUntilThePasteEnds)
{
    auto& selector = Build(R"(show-on-copy="1")");
    for (CopyIcon* icon : mIcons)
        icon->setVisible(false);
    Click(selector, 1);
    for (CopyIcon* icon : mIcons)
        EXPECT_TRUE(icon->isVisible());
    Click(selector, 2);
    selector.PasteDone();
    EXPECT_FALSE(mIcons[0]->isVisible());
    EXPECT_TRUE(mIcons[1]->isVisible());
    EXPECT_FALSE(mIcons[2]->isVisible());
}

TEST_F(CopySelectorTest, LabelsNeedAllThree)
{
    Click(Build(R"(copy-text="C" copied-text="X")"), 1);
    EXPECT_THAT(Texts(), ElementsAre("", "", ""));
    // "PasteDone" with nothing selected only returns to idle.
    auto& fresh = Build(kLabels);
    fresh.PasteDone();
    EXPECT_THAT(Texts(), ElementsAre("C", "C", "C"));
    EXPECT_FALSE(fresh.IsCopyHeld());
}

TEST_F(CopySelectorTest, RefusesBadDescriptions)
{
    struct Case
    {
        const char* attributes;
        std::string binding;
        std::string icons;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"", kBinding, R"(<component name="gone"/>)", "[Copy Selector] Component gone does not exist."},
        {"", kBinding, R"(<component name="plain"/>)", "[Copy Selector] Component plain is not an CopyIcon."},
        {"", kBinding, R"(<component/>)", "[Copy Selector] A component child has no name."},
        {"", kBinding, R"(<component name="icon1"/><component name="icon2"/>)", "needs 3 icons, got 2."},
        {"", kBinding, R"(<component name="icon2"/><component name="icon1"/><component name="icon3"/>)",
         "icon 1 (icon2) carries the number 2."},
        {"", R"(param="selection"><multiple_params param="lit1"/>)", kIcons,
         "needs a selection, 3 lit and 3 group parameters, got 2 parameters."},
        {R"(nb-components="x")", kBinding, kIcons, "nb-components is not a number: x"},
    };
    for (const Case& row : cases)
    {
        const std::string attributes = row.attributes;
        const std::string error = ErrorOf(
            [&]
            {
                Node& element = Parse("<copyselector " +
                                      (attributes.empty() ? std::string("nb-components=\"3\"") : attributes) +
                                      " " + row.binding + row.icons + "</copyselector>");
                mAction = mBuilder.CreateAction(element, "copyselector", "copier");
            });
        EXPECT_THAT(error, HasSubstr(row.error)) << row.icons;
    }
}

TEST_F(CopySelectorTest, TheIconFollowsItsStatusAndCopyMode)
{
    CopyIcon& icon = *mIcons[2];
    icon.SetShowOnCopy(true);
    icon.SetColours({juce::Colour(0xff111111u), juce::Colour(0xff222222u), juce::Colour(0xff333333u),
                     juce::Colour(0xff444444u), juce::Colour(0xff6688aau)});
    icon.setVisible(false);
    icon.UpdateStatus(1, CopyIcon::kActive);
    EXPECT_FALSE(icon.isVisible());
    icon.UpdateStatus(2, CopyIcon::kActive);
    EXPECT_TRUE(icon.isVisible());
    EXPECT_EQ(icon.GetCurrentCircleColour(), juce::Colour(0xff4e6882u));
    icon.SetCopyMode(CopyIcon::kPaste);
    EXPECT_EQ(icon.GetTooltip(), CopyIcon::kCancelTooltip);
    EXPECT_TRUE(icon.IsInCancelState());
    // In paste mode a status change keeps it shown.
    icon.UpdateStatus(2, CopyIcon::kSelected);
    EXPECT_TRUE(icon.isVisible());
    EXPECT_EQ(icon.GetCurrentCircleColour(), juce::Colour(0xff4e6882u));
    icon.SetCopyMode(CopyIcon::kIdle);
    EXPECT_EQ(icon.GetTooltip(), "copy");
    EXPECT_EQ(icon.GetStatus(), CopyIcon::kDefault);
    // Three pulses of 26 ticks, then the current colours again.
    icon.StartPulse();
    for (int tick = 0; tick < 3 * 26 && icon.IsPulsing(); ++tick)
        icon.timerCallback();
    EXPECT_FALSE(icon.IsPulsing());
    EXPECT_EQ(icon.GetBackground().GetColour(), juce::Colour(0xff444444u));
}

TEST_F(CopySelectorTest, IconsDrawTheirCircleAndLabel)
{
    auto& selector = Build(kLabels);
    for (int item = 0; item < kItems; ++item)
    {
        CopyIcon& icon = *mIcons[static_cast<std::size_t>(item)];
        icon.setBounds(40 * item, 0, 40, 40);
        icon.setVisible(true);
        icon.SetColours({juce::Colour(0xffffffffu), juce::Colour(0xffffff00u), juce::Colour(0xff00ff00u),
                         juce::Colour(0xff3060c0u), juce::Colour(0xffc03030u)});
        icon.UpdateColours();
    }
    Click(selector, 2);
    juce::Image shot(juce::Image::ARGB, 3 * 40, 40, true);
    {
        juce::Graphics g(shot);
        for (int item = 0; item < kItems; ++item)
        {
            CopyIcon& icon = *mIcons[static_cast<std::size_t>(item)];
            g.drawImageAt(icon.createComponentSnapshot(icon.getLocalBounds(), true, 1.0f), 40 * item, 0);
        }
    }
    if (const char* state = std::getenv("XDG_STATE_HOME"))
    {
        const juce::File file = juce::File(state).getChildFile("copy-icons.png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shot, out);
    }
    // The corners stay clear; the idle icons show their default circle.
    EXPECT_EQ(shot.getPixelAt(1, 1).getAlpha(), 0);
    EXPECT_EQ(shot.getPixelAt(8, 20), juce::Colour(0xff3060c0u));
    EXPECT_EQ(shot.getPixelAt(88, 20), juce::Colour(0xff3060c0u));
    // The held icon's label crosses its centre.
    EXPECT_NE(shot.getPixelAt(60, 20), juce::Colour(0xff3060c0u));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
