#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "math/ExpressionConstants.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A value a GUI description computes from parameters, constants, values
/// sent by other components and the results of other expressions, sent as
/// its "Result" signal whenever an input changes (or on "Evaluate" only).
/// Numeric expressions are arithmetic over the variables; string expressions
/// are templates whose "${name}" references are replaced by the variables'
/// texts. Expressions that feed each other must not form a loop: a loop is
/// a CException naming it when the GUI is built, and an evaluation that
/// comes back into itself at run time is skipped and logged. Message thread.
class Expression : public DeclarativeUI::Signals,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled
{
public:
    using Node = rapidxml::xml_node<>;
    enum Type
    {
        kBool = 0,
        kInt = 1,
        kDouble = 2,
        kString = 3,
    };
    enum ParamKind
    {
        kNormalized = 0,
        kMapped = 1,
        kData = 2,
    };
    struct ParamReference
    {
        int mParamId = kNoParam;
        int mKind = kNormalized;
    };
    struct Variable
    {
        double mDefaultNumber = 0.0;
        std::string mDefaultText;
        std::string mSource;
        std::string mSignal;
        int mType = kInt;
    };
    struct Definition
    {
        std::string mTitle;
        std::string mText;
        int mType = kDouble;
        std::unordered_map<std::string, ParamReference> mParams;
        std::map<std::string, Variable> mVariables;
        std::vector<std::pair<std::string, std::string>> mExpressionReferences;
    };

    Expression(Definition definition, DeclarativeUI::SShared& registry);
    ~Expression() override;
    /// Reads the element and connects the result to its destination.
    static std::unique_ptr<Expression> Create(const Node& node, const std::string& title,
                                              DeclarativeUI::SShared& registry);
    static int ParseType(const std::string& text);
    /// Replaces every "${name}" by its text, inner references first. An
    /// unknown name, or references that never end, are a CException.
    static std::string SubstituteTemplate(const std::string& text,
                                          const std::unordered_map<std::string, std::string>& variables);

    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    /// Evaluates now and sends the result (logged and nothing sent on failure).
    void Evaluate();
    bool SetNumber(const std::string& name, double value, bool isDouble);
    bool SetText(const std::string& name, const std::string& text);
    void SetEvaluateOnChange(bool on) { mEvaluateOnChange = on; }
    bool GetEvaluateOnChange() const { return mEvaluateOnChange; }
    const std::string& GetTitle() const { return mDefinition.mTitle; }
    /// Makes dependent receive this expression's result in its variable. A
    /// dependent that already feeds this expression would close a loop: the
    /// CException names the loop.
    void AddDependent(Expression& dependent, const std::string& variable);
    const ExpressionHashConstants& GetNumbers() const { return mNumbers; }
    const std::unordered_map<std::string, std::string>& GetTexts() const { return mTexts; }

private:
    void ReadParameter(int paramId);
    void ConnectSources(const std::map<std::string, Variable>& variables, bool final);
    void SetFromSetter(const std::string& name, double value, bool isDouble);
    void SetFromSetter(const std::string& name, const std::string& text);
    /// The chain from this expression to target along the dependents; empty when none.
    bool FindPath(const Expression& target, std::vector<const Expression*>& path, int depth) const;

    Definition mDefinition;
    DeclarativeUI::SShared& mRegistry;
    bool mEvaluateOnChange = true;
    bool mEvaluating = false;
    std::map<std::string, Variable> mPending;
    ExpressionHashConstants mNumbers;
    std::unordered_map<std::string, std::string> mTexts;
    std::vector<std::pair<Expression*, std::string>> mDependents;
    /// The expressions this one is a dependent of (they forget it when it goes).
    std::vector<Expression*> mFeeders;
    boost::signals2::signal<void(int)> mResultInt;
    boost::signals2::signal<void(double)> mResultDouble;
    boost::signals2::signal<void(const std::string&)> mResultString;
};

} // namespace Quenmar::JuceQuenmarLib
