// One JUCE session for the whole program: the builder makes components.

#include <memory>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

class GuiSession : public ::testing::Environment
{
public:
    void SetUp() override { mSession = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mSession;
};

::testing::Environment* const sGuiSession = ::testing::AddGlobalTestEnvironment(new GuiSession());

} // namespace
