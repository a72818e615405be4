#pragma once

// What a node builder's test builds with, whatever the tags it is given: a
// registry for one build, descriptions parsed from text, the library's log
// captured, and a root component to build into. The tests need a JUCE GUI
// session (Xvfb).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "basictools/tests/SingletonLogCapture.h"
#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

inline constexpr const char* kNodeLogConfiguration =
    "LogInRelease 1\ngui debug\ninternal debug\ndescription debug\n";

class NodeBuildFixture : public ::testing::Test
{
protected:
    using Node = rapidxml::xml_node<>;

    NodeBuildFixture() { mRoot->setSize(kRootWidth, kRootHeight); }

    /// Parses a description; the element stays valid for the test.
    Node& Parse(const std::string& text)
    {
        mBuffers.push_back(std::make_unique<std::vector<char>>(text.begin(), text.end()));
        mBuffers.back()->push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mBuffers.back()->data());
        return *mDocuments.back()->first_node();
    }

    /// The text of the CException that the call raises (the message, then the
    /// place of the throw in parentheses); empty when none.
    template <class Call> static std::string ErrorOf(Call&& call)
    {
        try
        {
            call();
        }
        catch (const CException& error)
        {
            return error.what();
        }
        return {};
    }

    SmartComponent* Component(const std::string& name)
    {
        const auto found = mRegistry.GetComponents().find(name);
        return found == mRegistry.GetComponents().end() ? nullptr
                                                        : dynamic_cast<SmartComponent*>(found->second);
    }

    double Constant(const std::string& name) { return mRegistry.GetDoubleConstants().at(name); }

    bool Logged(const std::string& part) const
    {
        const std::vector<std::string> messages = mLog.Messages();
        return std::any_of(messages.begin(), messages.end(),
                           [&part](const std::string& message)
                           { return message.find(part) != std::string::npos; });
    }

    static constexpr int kRootWidth = 400;
    static constexpr int kRootHeight = 300;

    Quenmar::Testing::SingletonLogCapture mLog{kNodeLogConfiguration};
    std::vector<std::unique_ptr<std::vector<char>>> mBuffers;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    SShared mRegistry;
    std::unique_ptr<SmartComponent> mRoot = std::make_unique<SmartComponent>("root");
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
