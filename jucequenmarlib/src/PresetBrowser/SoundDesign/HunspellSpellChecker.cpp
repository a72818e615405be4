#include "PresetBrowser/SoundDesign/HunspellSpellChecker.h"

#include <hunspell.hxx>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

HunspellSpellChecker::HunspellSpellChecker(const std::string& affixPath, const std::string& dictionaryPath)
    : mHunspell(std::make_unique<Hunspell>(affixPath.c_str(), dictionaryPath.c_str()))
{
}

HunspellSpellChecker::~HunspellSpellChecker() = default;

bool HunspellSpellChecker::AddDictionary(const std::string& path)
{
    // Hunspell answers 0 when the list was added.
    return mHunspell->add_dic(path.c_str()) == 0;
}

bool HunspellSpellChecker::Spell(const std::string& word)
{
    return mHunspell->spell(word);
}

std::vector<std::string> HunspellSpellChecker::Suggest(const std::string& word)
{
    return mHunspell->suggest(word);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
