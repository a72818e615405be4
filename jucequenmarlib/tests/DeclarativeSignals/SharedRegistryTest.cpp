#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include "SignalTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeCore/ConstantAliases.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Testing::Widget;

/// Parses one element from text kept alive with the document.
class Element
{
public:
    explicit Element(std::string text) : mText(std::move(text)) { mDocument.parse<0>(mText.data()); }
    rapidxml::xml_node<>* Get() { return mDocument.first_node(); }

private:
    std::string mText;
    rapidxml::xml_document<> mDocument;
};

/// An action that only receives.
class Receiver : public Slots, public ISignalSlotHolder
{
public:
    Signals* GetSignalsPart() override { return nullptr; }
    Slots* GetSlotsPart() override { return this; }
};

/// The message a call throws, or "no exception".
std::string Thrown(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return Quenmar::Testing::MessageOf(error);
    }
    return "no exception";
}

class SharedRegistryTest : public ::testing::Test
{
protected:
    SharedRegistryTest()
    {
        mShared.GetComponents()["knob"] = &mKnob;
        mShared.GetComponents()["both"] = &mKnob;
        mShared.GetActions()["both"] = &mAction;
        mShared.GetActions()["action"] = &mAction;
        mShared.GetActions()["receiver"] = &mReceiver;
        mShared.AddNamedObject("memory", &mMemory);
    }

    SShared mShared;
    Widget mKnob;
    Widget mAction;
    Receiver mReceiver;
    Widget mMemory;
};

TEST_F(SharedRegistryTest, LookupsPreferComponentsThenActionsThenNamedObjects)
{
    EXPECT_EQ(static_cast<Signals*>(&mKnob), mShared.GetSignalsOf("both"));
    EXPECT_EQ(static_cast<Slots*>(&mKnob), mShared.GetSlotsOf("both"));
    EXPECT_EQ(static_cast<Signals*>(&mAction), mShared.GetSignalsOf("action"));
    EXPECT_EQ(static_cast<Signals*>(&mMemory), mShared.GetSignalsOf("memory"));
    EXPECT_EQ(static_cast<Slots*>(&mReceiver), mShared.GetSlotsOf("receiver"));

    EXPECT_EQ("Action 'receiver' can't send signals.", Thrown([&] { mShared.GetSignalsOf("receiver"); }));
    EXPECT_EQ("'memory' not found in components and actions.", Thrown([&] { mShared.GetSlotsOf("memory"); }));
    EXPECT_EQ("'ghost' not found in components and actions.", Thrown([&] { mShared.GetSignalsOf("ghost"); }));
}

TEST_F(SharedRegistryTest, ConnectionDeclarationsFindBothEnds)
{
    mShared.SetSyntaxVersion(2);
    mShared.AddStringConstant("TARGET", "action", false);
    mShared.AddStringConstant("EMPTY", "", false);
    const struct
    {
        std::string mXml;
        Signals* mSource;
        Slots* mDestination;
        std::string mSignal, mSrc, mSlot, mDest;
    } cases[] = {
        {"<connect/>", nullptr, nullptr, "", "", "", ""},
        {"<connect src='knob' signal='IntChanged' dest='${TARGET}' slot='SetInt(3)'/>", &mKnob, &mAction,
         "IntChanged", "knob", "SetInt(3)", "action"},
        {"<connect src='both' signal='Clicked'/>", &mKnob, nullptr, "Clicked", "both", "", ""},
        {"<connect dest='receiver' slot='X'/>", nullptr, &mReceiver, "", "", "X", "receiver"},
        // A value that substitutes to nothing counts as absent.
        {"<connect signal='${EMPTY}' src='${EMPTY}'/>", nullptr, nullptr, "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        Element element(c.mXml);
        std::string signal = "old", src = "old", slot = "old", dest = "old";
        EXPECT_EQ(c.mSource, mShared.GetConnectorSource(element.Get(), signal, src));
        EXPECT_EQ(c.mDestination, mShared.GetConnectorDestination(element.Get(), slot, dest));
        EXPECT_EQ(c.mSignal, signal);
        EXPECT_EQ(c.mSrc, src);
        EXPECT_EQ(c.mSlot, slot);
        EXPECT_EQ(c.mDest, dest);
    }
}

TEST_F(SharedRegistryTest, IncompleteOrUnknownConnectionDeclarationsFailWithTheirTag)
{
    const struct
    {
        std::string mXml;
        bool mSource;
        std::string mMessage;
    } cases[] = {
        {"<connect signal='Clicked'/>", true, "connect: can't have attribute signal without attribute src."},
        {"<connect src='knob'/>", true, "connect: can't have attribute src without attribute signal."},
        {"<multi src='ghost' signal='Clicked'/>", true, "'ghost' not found in components and actions."},
        {"<connect src='receiver' signal='Clicked'/>", true, "Action 'receiver' can't send signals."},
        {"<connect dest='knob'/>", false, "connect: can't have attribute dest without attribute slot."},
        {"<connect slot='SetInt'/>", false, "connect: can't have attribute slot without attribute dest."},
        {"<connect dest='ghost' slot='SetInt'/>", false, "'ghost' not found in components and actions."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        Element element(c.mXml);
        std::string first, second;
        EXPECT_EQ(c.mMessage, Thrown(
                                  [&]
                                  {
                                      if (c.mSource)
                                          mShared.GetConnectorSource(element.Get(), first, second);
                                      else
                                          mShared.GetConnectorDestination(element.Get(), first, second);
                                  }));
    }
}

TEST_F(SharedRegistryTest, ADeclarationWiresAComponentToAnAction)
{
    Element element("<connect src='knob' signal='Moved' dest='action' slot='Swap($2, 10)'/>");
    std::string signal, src, slot, dest;
    Signals* source = mShared.GetConnectorSource(element.Get(), signal, src);
    Slots* destination = mShared.GetConnectorDestination(element.Get(), slot, dest);
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, destination);
    ASSERT_TRUE(SignalConnector(*source, *destination).Connect(signal, slot));
    mKnob.mMoved(1, 2);
    EXPECT_EQ(std::vector<std::string>{"Swap(2,10)"}, mAction.Calls());
}

class Special : public Widget
{
};

TEST_F(SharedRegistryTest, RequiredComponentsReportMissingAndWrongTypes)
{
    Special special;
    mShared.GetComponents()["special"] = &special;
    mShared.GetComponents()["null"] = nullptr;
    EXPECT_EQ(&special, mShared.GetRequiredComponentAs<Special>("special", "", ""));
    EXPECT_EQ("Mandatory component knob has wrong type.",
              Thrown([&] { mShared.GetRequiredComponentAs<Special>("knob", "", ""); }));
    EXPECT_EQ(
        "[Browser] Mandatory component knob has wrong type. needed for presets",
        Thrown([&] { mShared.GetRequiredComponentAs<Special>("knob", "Browser", "needed for presets"); }));
    EXPECT_EQ("Mandatory component ghost not found.",
              Thrown([&] { mShared.GetRequiredComponent("ghost", "", ""); }));
    EXPECT_EQ("[ctx] Mandatory component null not found. more",
              Thrown([&] { mShared.GetRequiredComponent("null", "ctx", "more"); }));
}

TEST_F(SharedRegistryTest, PlaylistsAreUsedUnlessTheConstantSaysOtherwise)
{
    EXPECT_TRUE(mShared.IsUsingPlaylists());
    const struct
    {
        double mValue;
        bool mUsing;
    } cases[] = {{1.0, true}, {0.0, false}, {2.0, false}, {std::nan(""), true}};
    for (const auto& c : cases)
    {
        mShared.SetDoubleConstant("IS_USING_PLAYLISTS", c.mValue);
        EXPECT_EQ(c.mUsing, mShared.IsUsingPlaylists()) << c.mValue;
    }
}

TEST_F(SharedRegistryTest, PredefinedStylesAndAttributeLists)
{
    Element style("<style extend='1, 2,3'/>");
    mShared.GetStyles()["round"] = style.Get();
    mShared.AddStringConstant("STYLE", "round", false);
    Element styled("<knob predefined-style='STYLE'/>");
    Element missing("<knob predefined-style='square'/>");
    Element plain("<knob extend='4;5'/>");
    EXPECT_EQ(style.Get(), mShared.GetPredefinedStyleNode(styled.Get()));
    EXPECT_EQ(nullptr, mShared.GetPredefinedStyleNode(plain.Get()));
    EXPECT_EQ(nullptr, mShared.GetPredefinedStyleNode(nullptr));
    EXPECT_EQ("Style square not existing", Thrown([&] { mShared.GetPredefinedStyleNode(missing.Get()); }));

    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}),
              mShared.GetAttributeAsList(styled.Get(), style.Get(), "extend", ", "));
    EXPECT_EQ((std::vector<std::string>{"4", "5"}),
              mShared.GetAttributeAsList(plain.Get(), style.Get(), "extend", ";"));
    EXPECT_TRUE(mShared.GetAttributeAsList(plain.Get(), nullptr, "absent", ",").empty());
}

// ---- Constants ------------------------------------------------------------------

TEST(SharedConstantsRulesTest, AddRulesInBothSyntaxes)
{
    const struct
    {
        int mVersion;
        std::string mExisting;
        std::string mNew;
        bool mKeep;
        std::string mMessage; // empty: accepted
    } cases[] = {
        {1, "WIDTH", "W", false, "Conflict in constant names (one is a substring of the other): W vs WIDTH "},
        {1, "W", "WIDTH", true, "Conflict in constant names (one is a substring of the other): WIDTH vs W "},
        {1, "W", "W", false, "String constant W already exists !"},
        {1, "W", "W", true, ""},
        {1, "W", "H", false, ""},
        {2, "WIDTH", "W", false, ""},
        {2, "W", "W", false, "String constant W already exists !"},
        {2, "W", "W", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mVersion) + " " + c.mExisting + " + " + c.mNew);
        SShared shared;
        shared.SetSyntaxVersion(c.mVersion);
        shared.AddStringConstant(c.mExisting, "old", false);
        const std::string message = c.mMessage.empty() ? "no exception" : c.mMessage;
        EXPECT_EQ(message, Thrown([&] { shared.AddStringConstant(c.mNew, "new", c.mKeep); }));
        EXPECT_EQ("old", shared.GetStringConstants().at(c.mExisting));
    }

    SShared shared;
    shared.AddDoubleConstant("W", 1.0, false);
    shared.AddColourConstant("C", 0xFF000000, false);
    EXPECT_EQ("Double constant Walready exists !",
              Thrown([&] { shared.AddDoubleConstant("W", 2.0, false); }));
    EXPECT_EQ("Color constant C already exists !", Thrown([&] { shared.AddColourConstant("C", 0, false); }));
    EXPECT_EQ("no exception", Thrown(
                                  [&]
                                  {
                                      shared.AddDoubleConstant("W", 2.0, true);
                                      shared.AddColourConstant("C", 0, true);
                                      // Colour and double names may overlap freely.
                                      shared.AddDoubleConstant("WIDTH", 3.0, false);
                                  }));
    EXPECT_EQ(1.0, shared.GetDoubleConstants().at("W"));
}

TEST(SharedConstantsRulesTest, ResolutionInBothSyntaxes)
{
    SShared bare;
    bare.AddStringConstant("A", "B", false);
    bare.GetStringConstants()["B"] = "7";
    SShared braced;
    braced.SetSyntaxVersion(2);
    braced.AddStringConstant("W", "10", false);
    braced.AddStringConstant("N", "W", false);
    const struct
    {
        const SShared* mShared;
        std::string mText;
        std::string mResult;
    } cases[] = {
        {&bare, "A+1", "7+1"},       {&bare, "A", "B"},          {&braced, "${W}", "10"},
        {&braced, "x${W}y", "x10y"}, {&braced, "${${N}}", "10"}, {&braced, "W", "W"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mResult, c.mShared->ResolveConstants(c.mText)) << c.mText;
    EXPECT_EQ("In string \"${Q}\", constant not found: Q", Thrown([&] { braced.ResolveConstants("${Q}"); }));
    EXPECT_EQ("Brackets mismatch in string: ${W", Thrown([&] { braced.ResolveConstants("${W"); }));
}

TEST(SharedConstantsRulesTest, AliasesOverwriteDeclaredConstantsInKeyOrder)
{
    SShared shared;
    shared.SetSyntaxVersion(2);
    shared.AddStringConstant("A_NAME", "placeholder", false);
    shared.AddStringConstant("C_NAME", "placeholder", false);
    shared.AddStringConstant("INDEX", "3", false);
    AliasMap aliases;
    aliases.GetAliases() = {{"A_NAME", "knob${INDEX}"}, {"B_UNDECLARED", "x"}, {"C_NAME", "y"}};
    EXPECT_EQ("Constant B_UNDECLARED has not been defined in string constants",
              Thrown([&] { aliases.ApplyAliasMap(shared.GetStringConstants(), true); }));
    EXPECT_EQ("knob3", GetConstStringAlias(shared, "A_NAME"));
    EXPECT_EQ("placeholder", GetConstStringAlias(shared, "C_NAME"));
    EXPECT_EQ("String constant is missing : B_UNDECLARED",
              Thrown([&] { GetConstStringAlias(shared, "B_UNDECLARED"); }));

    SShared bare;
    bare.AddStringConstant("$NAME", "placeholder", false);
    bare.AddStringConstant("IDX", "4", false);
    AliasMap bareAliases;
    bareAliases.GetAliases() = {{"$NAME", "knobIDX"}};
    bareAliases.ApplyAliasMap(bare.GetStringConstants(), false);
    EXPECT_EQ("knob4", GetConstStringAlias(bare, "$NAME"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
