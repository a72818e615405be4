// The maker's instrument catalogue: 105 rows indexed by instrument id. Preset
// files, the preset database, tags and playlists store these ids, so a row
// never moves; new instruments take new rows.
//
// Columns: table name, version, key, category, suffix, second key.
// Categories: 0 none, 1 analog synthesizers, 2 digital synthesizers,
// 3 pianos, 4 organs, 5 vocals, 6 strings, 7 samplers, 8 other, 9 effects,
// 10 companion.

#include "Preset/Catalogue/InstrumentCatalogue.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

// clang-format off
constexpr InstrumentRows kRows = {{
    /*   0 */ {"",          0, "",          0, "",   ""},
    /*   1 */ {"Corvane",   4, "corvane",  10, " V", "corvane-4"},
    /*   2 */ {"Halvorn",   1, "halvorn",   1, " V", "halvorn"},
    /*   3 */ {"Mirelle",   1, "mirelle",   2, " V", "mirelle"},
    /*   4 */ {"Quadrix",   1, "quadrix",   1, " V", "quadrix"},
    /*   5 */ {"Tarvex",    3, "tarvex",    1, "",   "tarvex-3"},
    /*   6 */ {"Solenne",   1, "solenne",   3, " V", "solenne"},
    /*   7 */ {"Duvane",    1, "duvane",    4, " V", "duvane"},
    /*   8 */ {"Orvelle",   1, "orvelle",   2, " V", "orvelle"},
    /*   9 */ {"Brenmor",   1, "brenmor",   1, " V", "brenmor"},
    /*  10 */ {"Caldris",   1, "caldris",   2, " V", "caldris"},
    /*  11 */ {"Ylvane",    1, "ylvane",    5, " V", "ylvane"},
    /*  12 */ {"Stravik",   1, "stravik",   6, " V", "stravik"},
    /*  13 */ {"Dodecan",   1, "dodecan",   1, " V", "dodecan"},
    /*  14 */ {"Fennick",   1, "fennick",   7, " V", "fennick"},
    /*  15 */ {"Velstrom",  1, "velstrom",  9, "",   "velstrom"},
    /*  16 */ {"Pianeth",   1, "pianeth",   3, " V", "pianeth"},
    /*  17 */ {"Zelvar",    1, "zelvar",    2, " V", "zelvar"},
    /*  18 */ {"Obrenn",    1, "obrenn",    4, " V", "obrenn"},
    /*  19 */ {"Thessin",   1, "thessin",   1, " V", "thessin"},
    /*  20 */ {"Vantrel",   1, "vantrel",   2, " V", "vantrel"},
    /*  21 */ {"Aumira",    1, "aumira",    8, " V", "aumira"},
    /*  22 */ {"Lumeris",   1, "lumeris",   9, "",   "lumeris"},
    /*  23 */ {"Korvath",   1, "korvath",   1, " V", "korvath"},
    /*  24 */ {"Nimbrel",   1, "nimbrel",   2, " V", "nimbrel"},
    /*  25 */ {"Rastel",    1, "rastel",    7, " V", "rastel"},
    /*  26 */ {"Decavox",   1, "decavox",   5, " V", "decavox"},
    /*  27 */ {"Ulvenne",   1, "ulvenne",   6, " V", "ulvenne"},
    /*  28 */ {"Pianeth",   2, "pianeth",   3, " V", "pianeth-2"},
    /*  29 */ {"Harthe",    1, "harthe",    1, " V", "harthe"},
    /*  30 */ {"Istrova",   1, "istrova",   2, " V", "istrova"},
    /*  31 */ {"Belmarch",  1, "belmarch",  4, " V", "belmarch"},
    /*  32 */ {"Wendris",   1, "wendris",   1, " V", "wendris"},
    /*  33 */ {"Sablon",    1, "sablon",    2, " V", "sablon"},
    /*  34 */ {"Trevane",   1, "trevane",   7, " V", "trevane"},
    /*  35 */ {"Ondrel",    1, "ondrel",    8, " V", "ondrel"},
    /*  36 */ {"Fyrrel",    1, "fyrrel",    1, " V", "fyrrel"},
    /*  37 */ {"Gaveth",    1, "gaveth",    2, " V", "gaveth"},
    /*  38 */ {"Obrenn",    2, "obrenn",    4, " V", "obrenn-2"},
    /*  39 */ {"Mellis",    1, "mellis",    3, " V", "mellis"},
    /*  40 */ {"Arkelle",   1, "arkelle",   2, " V", "arkelle"},
    /*  41 */ {"Tovren",    1, "tovren",    1, " V", "tovren"},
    /*  42 */ {"Lysvar",    1, "lysvar",    6, " V", "lysvar"},
    /*  43 */ {"Pellor",    1, "pellor",    7, " V", "pellor"},
    /*  44 */ {"Sarvenne",  1, "sarvenne",  5, " V", "sarvenne"},
    /*  45 */ {"Cedrova",   1, "cedrova",   2, " V", "cedrova"},
    /*  46 */ {"Dravell",   1, "dravell",   1, " V", "dravell"},
    /*  47 */ {"Elspin",    1, "elspin",    8, " V", "elspin"},
    /*  48 */ {"Vorhalle",  1, "vorhalle",  9, "",   "vorhalle"},
    /*  49 */ {"Grennic",   1, "grennic",   2, " V", "grennic"},
    /*  50 */ {"Corvane",   3, "corvane",  10, " V", "corvane-3"},
    /*  51 */ {"Hollin",    1, "hollin",    1, " V", "hollin"},
    /*  52 */ {"Imbrel",    1, "imbrel",    3, " V", "imbrel"},
    /*  53 */ {"Jorsa",     1, "jorsa",     2, " V", "jorsa"},
    /*  54 */ {"Kelvane",   1, "kelvane",   4, " V", "kelvane"},
    /*  55 */ {"Lorrec",    1, "lorrec",    7, " V", "lorrec"},
    /*  56 */ {"Mavrin",    1, "mavrin",    1, " V", "mavrin"},
    /*  57 */ {"Nessin",    1, "nessin",    2, " V", "nessin"},
    /*  58 */ {"Duvane",    2, "duvane",    4, " V", "duvane-2"},
    /*  59 */ {"Zelvar",    2, "zelvar",    2, " V", "zelvar-2"},
    /*  60 */ {"Corvane",   5, "corvane",  10, "",   "corvane"},
    /*  61 */ {"Ostrel",    1, "ostrel",    1, " V", "ostrel"},
    /*  62 */ {"Parvin",    1, "parvin",    2, " V", "parvin"},
    /*  63 */ {"Quillam",   1, "quillam",   6, " V", "quillam"},
    /*  64 */ {"Drifton",   1, "drifton",   9, "",   "drifton"},
    /*  65 */ {"Hazeline",  1, "hazeline",  9, "",   "hazeline"},
    /*  66 */ {"Spirel",    1, "spirel",    9, "",   "spirel"},
    /*  67 */ {"Brakko",    1, "brakko",    9, "",   "brakko"},
    /*  68 */ {"Solenne",   2, "solenne",   3, " V", "solenne-2"},
    /*  69 */ {"Cindra",    1, "cindra",    9, "",   "cindra"},
    /*  70 */ {"Velmire",   1, "velmire",   9, "",   "velmire"},
    /*  71 */ {"Tessiva",   1, "tessiva",   9, "",   "tessiva"},
    /*  72 */ {"Quadrix",   2, "quadrix",   1, " V", "quadrix-2"},
    /*  73 */ {"Pianeth",   3, "pianeth",   3, " V", "pianeth-3"},
    /*  74 */ {"Morvel",    1, "morvel",    9, "",   "morvel"},
    /*  75 */ {"Nuvara",    1, "nuvara",    9, "",   "nuvara"},
    /*  76 */ {"Ombrel",    1, "ombrel",    9, "",   "ombrel"},
    /*  77 */ {"Pressa",    1, "pressa",    9, "",   "pressa"},
    /*  78 */ {"Rillen",    1, "rillen",    9, "",   "rillen"},
    /*  79 */ {"Sarrow",    1, "sarrow",    9, "",   "sarrow"},
    /*  80 */ {"Tindle",    1, "tindle",    9, "",   "tindle"},
    /*  81 */ {"Umbrast",   1, "umbrast",   9, "",   "umbrast"},
    /*  82 */ {"Varlo",     1, "varlo",     9, "",   "varlo"},
    /*  83 */ {"Wexley",    1, "wexley",    9, "",   "wexley"},
    /*  84 */ {"Xandrel",   1, "xandrel",   9, "",   "xandrel"},
    /*  85 */ {"Yessel",    1, "yessel",    1, " V", "yessel"},
    /*  86 */ {"Zephine",   1, "zephine",   9, "",   "zephine"},
    /*  87 */ {"Abrin",     1, "abrin",     2, " V", "abrin"},
    /*  88 */ {"Brenmor",   2, "brenmor",   1, " V", "brenmor-2"},
    /*  89 */ {"Calvet",    1, "calvet",    7, " V", "calvet"},
    /*  90 */ {"Derrin",    1, "derrin",    1, " V", "derrin"},
    /*  91 */ {"Evrast",    1, "evrast",    5, " V", "evrast"},
    /*  92 */ {"Falvane",   1, "falvane",   2, " V", "falvane"},
    /*  93 */ {"Gorrim",    1, "gorrim",    1, " V", "gorrim"},
    /*  94 */ {"Mirelle",   2, "mirelle",   2, " V", "mirelle-2"},
    /*  95 */ {"Hessavar",  1, "hessavar",  8, " V", "hessavar"},
    /*  96 */ {"Ilvera",    1, "ilvera",    9, "",   "ilvera"},
    /*  97 */ {"Jastrel",   1, "jastrel",   1, " V", "jastrel"},
    /*  98 */ {"Korrin",    1, "korrin",    2, " V", "korrin"},
    /*  99 */ {"Lunavar",   1, "lunavar",   3, " V", "lunavar"},
    /* 100 */ {"Mostrel",   1, "mostrel",  10, " V", "mostrel"},
    /* 101 */ {"Nerilla",   1, "nerilla",   9, "",   "nerilla"},
    /* 102 */ {"Ovenna",    1, "ovenna",    6, " V", "ovenna"},
    /* 103 */ {"Orvelle",   2, "orvelle",   2, " V", "orvelle-2"},
    /* 104 */ {"Pastrel",   1, "pastrel",   1, " V", "pastrel"},
}};
// clang-format on

InstrumentVariation StereoMono()
{
    return {"Variations", {"Stereo", "Mono"}, false};
}

InstrumentVariation StereoMonoToStereoMono()
{
    return {"Variations", {"Stereo", "MonoToStereo", "Mono"}, false};
}

InstrumentVariation StereoMonoToStereo()
{
    return {"Variations", {"Stereo", "MonoToStereo"}, false};
}

} // namespace

const InstrumentRows& GetInstrumentCatalogueRows()
{
    return kRows;
}

const InstrumentAliasTable& GetInstrumentAliasTableData()
{
    // Seven rows of the stomp-box effect line, which show short names in
    // compact lists, and the three editions of the preset host.
    static const InstrumentAliasTable aliases = {
        {1, "Corvane Legacy"},  {15, "Strom"},  {22, "Lumen"}, {48, "Halle"}, {50, "Corvane Classic"},
        {60, "Corvane Studio"}, {66, "Spiral"}, {71, "Tessa"}, {77, "Press"}, {78, "Rill"},
    };
    return aliases;
}

const InstrumentVariationTable& GetInstrumentVariationTableData()
{
    // Row 0 stands for "no instrument": its one variation names the unknown.
    static const InstrumentVariationTable variations = {
        {0, {"", {"Undefined"}, false}},
        {15, StereoMono()},
        {22, StereoMonoToStereoMono()},
        {40, {"Model", {"Classic", "Classic", "Classic"}, false}},
        {48, StereoMonoToStereo()},
        {64, StereoMono()},
        {65, StereoMono()},
        {66, StereoMonoToStereoMono()},
        {67, StereoMono()},
        {69, StereoMono()},
        {70, StereoMono()},
        {71, StereoMono()},
        {74, StereoMono()},
        {75, StereoMono()},
        {76, StereoMono()},
        {77, StereoMonoToStereo()},
        {78, StereoMono()},
        {79, StereoMono()},
        {80, StereoMono()},
        {82, StereoMono()},
        {84, StereoMonoToStereoMono()},
        {86, StereoMono()},
        {96, StereoMono()},
        {101, StereoMonoToStereo()},
    };
    return variations;
}

} // namespace Quenmar::JuceQuenmarLib
