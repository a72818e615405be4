// The product word list of the spell checker: every listed word is one that
// the en_US dictionary rejects and that the list makes acceptable, and the
// instrument catalogue's names all spell.
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/SoundDesign/HunspellSpellChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using SoundDesignManager::HunspellSpellChecker;

const std::string kProductList = std::string(TARVEX_SOURCE_DIR) + "/resources/dictionary/en_US_quenmar.dic";

std::vector<std::string> TableWords()
{
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/tools/dictionary/product-words.txt");
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            words.push_back(line);
    return words;
}

TEST(SoundDesignWordList, ListedWordsAreNeededAndAccepted)
{
    HunspellSpellChecker plain(TARVEX_HUNSPELL_EN_US_AFF, TARVEX_HUNSPELL_EN_US_DIC);
    HunspellSpellChecker product(TARVEX_HUNSPELL_EN_US_AFF, TARVEX_HUNSPELL_EN_US_DIC);
    ASSERT_TRUE(product.AddDictionary(kProductList));
    const std::vector<std::string> words = TableWords();
    ASSERT_GE(words.size(), 40u);
    std::size_t redundant = 0;
    for (const std::string& word : words)
    {
        redundant += plain.Spell(word) ? 1 : 0;
        EXPECT_FALSE(plain.Spell(word)) << word << " is in en_US already";
        EXPECT_TRUE(product.Spell(word)) << word;
    }
    EXPECT_EQ(redundant, 0u);
    // The list widens the dictionary without blinding it to misspellings.
    for (const std::string& wrong : {"wavetabel", "arpegiator", "Tarvx", "detunned"})
        EXPECT_FALSE(product.Spell(wrong)) << wrong;
}

TEST(SoundDesignWordList, CatalogueNamesAndTypicalCommentsSpell)
{
    HunspellSpellChecker product(TARVEX_HUNSPELL_EN_US_AFF, TARVEX_HUNSPELL_EN_US_DIC);
    ASSERT_TRUE(product.AddDictionary(kProductList));
    for (const InstrumentRow& row : GetInstrumentCatalogueRows())
    {
        std::istringstream words{std::string(row.mTableName)};
        for (std::string word; words >> word;)
            EXPECT_TRUE(product.Spell(word)) << word;
    }
    std::istringstream comment(
        "A detuned supersaw through the Tarvex VCF with an arpeggiated LFO and aftertouch");
    for (std::string word; comment >> word;)
        EXPECT_TRUE(product.Spell(word)) << word;
}

} // namespace
