// Keyboards are told apart by their exact controller name; each recognised
// name must be one the known-controller list offers, or the model would
// never be selected.
#include "wrapperlib/src/Midi/HardwareOutput/KeyboardModel.h"

#include "Midi/MidiControllerNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::WrapperLib::HardwareOutput;
namespace Names = Quenmar::JuceQuenmarLib::MidiControllerNames;

TEST(KeyboardModel, ExactNamesOfTheKnownControllers)
{
    struct Case
    {
        std::string mName;
        KeyboardModel mModel;
    };
    const Case cases[] = {
        {"Tessark mk3", KeyboardModel::ThirdGeneration},
        {"Tessark Dadedevor mk3", KeyboardModel::CompactThirdGeneration},
        {"Pocketra 3", KeyboardModel::SmallThirdGeneration},
        {"tessark mk3", KeyboardModel::Other},
        {"Tessark", KeyboardModel::Other},
        {"Tessark mk3 ", KeyboardModel::Other},
        {"Generic MIDI Controller", KeyboardModel::Other},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RecogniseKeyboard(c.mName), c.mModel) << c.mName;
        if (c.mModel != KeyboardModel::Other)
            EXPECT_GE(Names::FindKnownController(c.mName), 0) << c.mName << " is not offered";
    }
}
