#include "PresetBrowser/SoundDesign/Views/TabUtils.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "PresetBrowser/SoundDesign/Views/UtilsTabRows.h"
#include "graphics/ColourFromHexString.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
using Controller = SoundDesignerModeController;
constexpr juce::uint32 kGreyButton = 0xff47464d;
constexpr int kSuffixId = 2;
constexpr int kRemoveId = 2;
constexpr int kAllDesignersId = 1;
constexpr const char* kDigits = "0123456789.";
constexpr float kSeparatorPosition = 0.125f;
/// The macro rows' labels start a little in from the edge.
constexpr int kMacroLabelX = 10;
constexpr std::array<const char*, TabUtils::kMacroButtons> kMacroTexts = {"All", "1", "2", "3", "4"};
} // namespace

void TabUtils::StyleButton(juce::TextButton& button, juce::Colour colour)
{
    button.setColour(juce::TextButton::buttonColourId, colour);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setLookAndFeel(&mLookAndFeel);
    button.addListener(this);
    addAndMakeVisible(button);
}

TabUtils::TabUtils(SoundDesignerModeController& controller)
    : mController(controller), mParameterName(controller), mBackground(ColourFromHexString("FF27272d"))
{
    for (juce::Label* label : {&mAffixLabel, &mFormatLabel, &mInstrumentLabel, &mResetLabel, &mRenameLabel,
                               &mParameterLabel, &mDesignersLabel})
    {
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible(*label);
    }
    addAndMakeVisible(mAffix);
    addAndMakeVisible(mParameterName);
    addAndMakeVisible(mValue);

    mPosition.addItem("Prefix", 1);
    mPosition.addItem("Suffix", kSuffixId);
    mAction.addItem("Add", 1);
    mAction.addItem("Remove", kRemoveId);
    mInstrument.setTextWhenNothingSelected("Instrument");
    for (const auto& [id, name] : InstrumentListItems())
        mInstrument.addItem(juce::String::fromUTF8(name.c_str()), id);
    mOperator.addSectionHeading("Get");
    int id = 0;
    for (const char* text : {"==", ">=", "<=", ">", "<", "!="})
        mOperator.addItem(text, ++id);
    mOperator.addSeparator();
    mOperator.addSectionHeading("Set");
    mOperator.addItem("=", ++id);
    mOperator.addItem("New", ++id);
    for (juce::ComboBox* list : {&mPosition, &mAction, &mInstrument, &mOperator})
    {
        list->setSelectedId(1, juce::dontSendNotification);
        list->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*list);
    }

    mDesigners.addItem("ALL", kAllDesignersId);
    mDesigners.addSeparator();
    RunGuardedHandler(mController, "Designers",
                      [this]
                      {
                          for (const auto& [designerId, name] :
                               DesignerListItems(mController.GetAllPresets()))
                              mDesigners.addItem(juce::String::fromUTF8(name.c_str()), designerId);
                      });
    addAndMakeVisible(mDesigners);
    mOperator.addListener(this);
    mDesigners.addListener(this);

    for (juce::TextButton* button : {&mOk, &mFormat, &mSetInstrument, &mGetSet, &mReformat})
        StyleButton(*button, juce::Colours::green);
    for (int k = 0; k < kMacroButtons; ++k)
    {
        mResetMacros[static_cast<std::size_t>(k)].setButtonText(kMacroTexts[static_cast<std::size_t>(k)]);
        mRenameMacros[static_cast<std::size_t>(k)].setButtonText(kMacroTexts[static_cast<std::size_t>(k)]);
        StyleButton(mResetMacros[static_cast<std::size_t>(k)], juce::Colours::green);
        StyleButton(mRenameMacros[static_cast<std::size_t>(k)], juce::Colours::green);
    }
    StyleButton(mCheck, juce::Colour(kGreyButton));
    StyleButton(mResetList, juce::Colours::orange);
    FollowOperatorMode();
    mController.AddObserver(this);
}

TabUtils::~TabUtils()
{
    mController.RemoveObserver(this);
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
}

void TabUtils::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    g.setColour(juce::Colours::white);
    const float y = static_cast<float>(getHeight()) * kSeparatorPosition;
    g.drawLine(0.0f, y, static_cast<float>(getWidth()), y, mSeparatorThickness);
}

void TabUtils::resized()
{
    const int width = getWidth();
    const int c = width / 5;
    const int t = width / 10;
    const int r = getHeight() / 32;
    const auto place = [this, width, r](juce::Component& component, int x, int y, int w, int h = -1)
    {
        const int height = h < 0 ? r : h;
        component.setBounds(x, y, std::max(0, std::min(w, width - x)),
                            std::max(0, std::min(height, getHeight() - y)));
    };
    place(mAffixLabel, 0, 0, c);
    place(mAffix, c, 0, c + t);
    place(mPosition, 2 * c + t, 0, c);
    place(mAction, 3 * c + t, 0, c);
    place(mOk, 4 * c + t, 0, t);
    place(mFormatLabel, 0, 2 * r, c);
    place(mFormat, 2 * c + t, 2 * r, t);
    place(mInstrumentLabel, 0, 4 * r, c);
    place(mInstrument, 2 * c + t, 4 * r, 2 * c);
    place(mSetInstrument, 4 * c + t, 4 * r, t);
    place(mResetLabel, kMacroLabelX, 8 * r, width / 4);
    place(mRenameLabel, kMacroLabelX, 10 * r, width / 4);
    for (int k = 0; k < kMacroButtons; ++k)
    {
        const int x = width / 4 + (k * t) / 2;
        place(mResetMacros[static_cast<std::size_t>(k)], x, 8 * r, width / 20);
        place(mRenameMacros[static_cast<std::size_t>(k)], x, 10 * r, width / 20);
    }
    place(mReformat, width / 4 + 3 * t, 10 * r, (3 * t) / 2);
    place(mParameterLabel, 0, 12 * r, width, r + 4);
    const int parameterTop = 13 * r + 4;
    place(mCheck, 0, parameterTop, t);
    place(mParameterName, t, parameterTop, c);
    place(mOperator, t + c, parameterTop, c);
    place(mValue, t + 2 * c, parameterTop, c);
    place(mGetSet, t + 3 * c, parameterTop, t);
    place(mResetList, 2 * t + 3 * c, parameterTop, t);
    place(mDesignersLabel, 0, 19 * r + 4, c);
    place(mDesigners, c, 19 * r + 4, c);
}

void TabUtils::Task(std::function<void(SoundDesignerModeController&)> operation)
{
    SoundDesignerModeController* controller = &mController;
    mController.RunTask([controller, operation = std::move(operation)] { operation(*controller); }, true);
}

void TabUtils::FollowOperatorMode()
{
    if (IsSetOperator(mOperator.getText().toStdString()))
    {
        mGetSet.setButtonText("SET");
        mValue.setInputFilter(nullptr, false);
        return;
    }
    mGetSet.setButtonText("GET");
    mValue.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(kValueLength, kDigits), true);
}

void TabUtils::RefreshResultList()
{
    mController.RequireBrowserController().RefreshPresetList(false, false);
}

void TabUtils::RunParameterAction()
{
    RefreshResultList();
    const std::string name = mParameterName.GetText();
    const std::string operatorText = mOperator.getText().toStdString();
    const std::string value = mValue.getText().toStdString();
    if (IsSetOperator(operatorText))
    {
        const bool create = operatorText == "New";
        Task([name, value, create](Controller& c) { c.SetParameterForAll(name, value, create); });
        return;
    }
    if (value.empty() || !IsFloatString(value))
    {
        mController.SetStatus(Controller::eStatusError, "Wrong value");
        mController.ShowInfoBar();
        mController.NotifyTaskFinished();
        return;
    }
    const std::optional<int> code = ComparisonCodeOf(operatorText);
    if (!code.has_value())
        return;
    const float number = StrToFloat(value.c_str());
    Task([name, comparison = *code, number](Controller& c)
         { c.FilterByParameter(name, comparison, number); });
}

void TabUtils::buttonClicked(juce::Button* button)
{
    RunGuardedHandler(
        mController, button->getButtonText().toStdString(),
        [this, button]
        {
            if (button == &mOk)
            {
                const bool prefix = mPosition.getSelectedId() != kSuffixId;
                const bool add = mAction.getSelectedId() != kRemoveId;
                const std::string affix = mAffix.getText().toStdString();
                Task([prefix, add, affix](Controller& c) { c.SetAffix(prefix, add, affix); });
            }
            else if (button == &mFormat)
                Task([](Controller& c) { c.CapitalizeNames(); });
            else if (button == &mSetInstrument)
            {
                const std::int32_t id = GetInstrumentIdFromName(mInstrument.getText().toStdString());
                Task([id](Controller& c) { c.SetInstrumentId(id); });
            }
            else if (button == &mReformat)
                Task([](Controller& c) { c.ReformatMacroNames(); });
            else if (button == &mCheck)
            {
                mController.CheckSameInstrument();
                if (mController.IsSameInstrument())
                    mController.SetStatus(Controller::eStatusSuccess,
                                          "All presets shared the same instrument");
                else
                    mController.SetStatus(Controller::eStatusError,
                                          "All presets doesnt share the same instrument");
                mController.ShowInfoBar();
            }
            else if (button == &mResetList)
                RefreshResultList();
            else if (button == &mGetSet)
                RunParameterAction();
            for (int k = 0; k < kMacroButtons; ++k)
            {
                const std::optional<std::uint64_t> macro = MacroIndexOfButton(k);
                Controller* controller = &mController;
                if (button == &mResetMacros[static_cast<std::size_t>(k)])
                {
                    // Runs here and now; the controller refuses it while a task runs.
                    mController.RunTask([controller, macro] { controller->ResetMacros(macro); }, false);
                }
                else if (button == &mRenameMacros[static_cast<std::size_t>(k)])
                    Task([macro](Controller& c) { c.RenameMacros(macro); });
            }
        });
}

void TabUtils::comboBoxChanged(juce::ComboBox* comboBox)
{
    if (comboBox == &mOperator)
    {
        FollowOperatorMode();
        return;
    }
    if (comboBox != &mDesigners)
        return;
    const std::string designer = mDesigners.getText().toStdString();
    RunGuardedHandler(mController, "Designers",
                      [this, designer]
                      { Task([designer](Controller& c) { c.FilterBySoundDesigner(designer); }); });
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
