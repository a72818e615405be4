#include "PresetBrowser/SoundDesign/PresetNameCase.h"

#include "Preset/Validation/ValidationTables.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (std::getline(stream, word, ' '))
        if (!word.empty())
            words.push_back(word);
    return words;
}

/// A word that keeps its case.
bool IsExempt(const std::string& word)
{
    return word.empty() || IsDigit(word[0]) || ValidationTables::GetSmallWords().count(word) != 0;
}
} // namespace

std::string CapitalizeWords(const std::string& name)
{
    std::string result;
    for (std::string word : SplitAtSpaces(name))
    {
        if (!IsExempt(word))
        {
            if (word[0] == '(')
            {
                if (word.size() > 1 && !stlutils::IsAsciiUpper(word[1]))
                    word[1] = stlutils::ToUpperAscii(word[1]);
            }
            else
            {
                word[0] = stlutils::ToUpperAscii(word[0]);
            }
        }
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

bool AreWordsCapitalized(const std::string& name)
{
    for (const std::string& word : SplitAtSpaces(name))
    {
        if (IsExempt(word))
            continue;
        const bool capital =
            stlutils::IsAsciiUpper(word[0]) ||
            (word[0] == '(' && word.size() > 1 && (stlutils::IsAsciiUpper(word[1]) || IsDigit(word[1])));
        if (!capital)
            return false;
    }
    return true;
}

std::string LowerCapitalsInsideWords(const std::string& name)
{
    std::string result = name;
    bool insideWord = false;
    for (char& c : result)
    {
        if (stlutils::IsAsciiUpper(c))
        {
            if (insideWord)
                c = stlutils::ToLowerAscii(c);
            insideWord = true;
        }
        else if (c == ' ' || c == '_')
        {
            insideWord = false;
        }
    }
    return result;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
