#include "debug/TutoEditor/ContentWindow.h"

#include "debug/TutoEditor/TutoEditorController.h"
#include "debug/TutoEditor/TutoStepItem.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr const char* kBackground = "FF1b1b20";
constexpr juce::uint32 kGreen = 0xff008000;
constexpr juce::uint32 kDarkBlue = 0xff00008b;
constexpr int kScrollBarThickness = 5;
constexpr int kInset = 20;

/// Two children of root exchange places, the nodes between them staying
/// where they are: a screen that no step holds (one that could not be read)
/// may lie between two steps' screens, and the file must follow the list.
void ExchangePlaces(xml_tools::Node& root, xml_tools::Node* first, xml_tools::Node* second)
{
    if (first == nullptr || second == nullptr || first == second || first->parent() != &root ||
        second->parent() != &root)
        return;
    xml_tools::Node* afterFirst = first->next_sibling();
    xml_tools::Node* afterSecond = second->next_sibling();
    if (afterFirst == second)
    {
        root.remove_node(second);
        root.insert_node(first, second);
        return;
    }
    if (afterSecond == first)
    {
        root.remove_node(first);
        root.insert_node(second, first);
        return;
    }
    root.remove_node(first);
    root.remove_node(second);
    // Neither neighbour is one of the two; a null one stands for the end.
    root.insert_node(afterFirst, second);
    root.insert_node(afterSecond, first);
}
} // namespace

ContentWindow::ContentWindow(TutoEditorController* controller)
    : mController(controller), mToolbar(controller, this), mStepEditor(controller),
      mBackground(juce::Colour::fromString(kBackground))
{
    addAndMakeVisible(mListHolder);
    addAndMakeVisible(mToolbar);
    addChildComponent(mStepEditor);
    addAndMakeVisible(mListViewport);
    mListViewport.setViewedComponent(&mListHolder, false);
    mListViewport.setScrollBarThickness(kScrollBarThickness);
    mNewStep.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    mNewStep.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kGreen));
    mMoveUp.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    mMoveDown.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
    {
        button->setLookAndFeel(&mLookAndFeel);
        addChildComponent(*button);
        button->addListener(this);
    }
    if (mController != nullptr)
        mController->mObservers.push_back(this);
}

ContentWindow::~ContentWindow()
{
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
        button->setLookAndFeel(nullptr);
    mRows.clear();
    // The controller outlives this window but must not notify it any more.
    if (mController != nullptr)
    {
        auto& observers = mController->mObservers;
        observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
    }
}

void ContentWindow::UpdateFromController()
{
    // A row may be the one whose click brought us here; JUCE's buttons check
    // for their deletion after notifying, and the row touches nothing after its call.
    while (!mRows.empty())
    {
        mListHolder.removeChildComponent(mRows.back().get());
        mRows.pop_back();
    }
    if (mController == nullptr)
        return;
    const StepController* current = mController->GetCurrentStep();
    int n = 1;
    for (const StepController& step : mController->mSteps)
    {
        const bool selected = current != nullptr && step.mId == current->mId;
        mRows.push_back(std::make_unique<TutoStepItem>(
            mController, n++, juce::String::fromUTF8(step.mTitle.c_str()), step.mId, selected));
        mListHolder.addAndMakeVisible(*mRows.back());
    }
    // A tutorial made from the name prompt loads while the prompt still shows.
    mStepEditor.setVisible(mListShown && mController->mTutoLoaded);
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
        button->setVisible(mController->mTutoLoaded);
    resized();
}

void ContentWindow::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    if (button == &mNewStep)
    {
        mController->AddStep();
        UpdateFromController();
    }
    else if (button == &mMoveUp || button == &mMoveDown)
        MoveCurrentStep(button == &mMoveUp);
}

void ContentWindow::MoveCurrentStep(bool up)
{
    auto& steps = mController->mSteps;
    if (!mController->HasCurrentStep())
        return;
    const std::size_t current = mController->mCurrentStep;
    if ((up && current == 0) || (!up && current + 1 >= steps.size()))
        return;
    const std::size_t first = up ? current - 1 : current;
    if (mController->mRootNode != nullptr)
        ExchangePlaces(*mController->mRootNode, steps[first].mScreen, steps[first + 1].mScreen);
    std::swap(steps[first], steps[first + 1]);
    mController->mCurrentStep = up ? current - 1 : current + 1;
    mController->NotifyObservers();
    mController->UpdateHighlights();
}

void ContentWindow::SetListShown(bool shown)
{
    mListShown = shown;
    mListHolder.setVisible(shown);
    mListViewport.setVisible(shown);
    mStepEditor.setVisible(shown && mController != nullptr && mController->mTutoLoaded);
}

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mStepCount = mController != nullptr ? static_cast<int>(mController->mSteps.size()) : 0;
    const int b = w / 9 - kInset;
    mToolbar.setBounds(0, 0, w / 3, kToolbarHeight);
    mListViewport.setBounds(0, kToolbarHeight, w / 3 - kInset, h - 2 * kToolbarHeight);
    mListHolder.setBounds(0, kToolbarHeight, w / 3 - 2 * kInset, mStepCount * kRowHeight);
    for (int i = 0; i < mStepCount && i < static_cast<int>(mRows.size()); ++i)
        mRows[static_cast<std::size_t>(i)]->setBounds(kInset, i * kRowHeight, w / 3 - 3 * kInset, kRowHeight);
    mNewStep.setBounds(kInset, h - kButtonHeight, b, kButtonHeight);
    mMoveUp.setBounds(kInset + b, h - kButtonHeight, b, kButtonHeight);
    mMoveDown.setBounds(kInset + 2 * b, h - kButtonHeight, b, kButtonHeight);
    mStepEditor.setBounds(w / 3, 0, (2 * w) / 3, h);
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
