// The reference core's word libraries, read from the fixture compiled in from
// fixtures/wordlib/wordlib.txt (its header documents the format and the
// stored-code encoding). All texts are GBK.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RefSyllable {
    std::string pinyin;
    std::string keys;   // double-pinyin keys
};

struct RefPyWord {
    std::string text;
    std::vector<int> syllables;
    std::string tones;   // one ASCII digit per syllable
};

struct RefLibWord {
    int lib;             // 1 or 2
    std::string code;
    std::string text;    // stored text
};

// One pinyin query's answer: the parallel elements of PyCandData, as groups.
struct RefPyAnswer {
    std::vector<std::vector<std::string>> text, code, pinyin, tones;
};

class RefWordLib {
public:
    static const RefWordLib& Fixture();
    explicit RefWordLib(const char* fixtureText);

    // Stored form of syllables: two bytes each ('A' + number, then '-' or '<').
    static std::string Stored(const std::vector<int>& syllables, const std::vector<bool>& abbreviated);
    // ConvertCode: mode 1 display form, mode 2 typed-key form; each syllable
    // followed by one blank. Returns the number of syllables converted.
    uint32_t Convert(const char* stored, std::string& out, uint32_t mode, bool doublePinyin) const;

    RefPyAnswer QueryPinyin(const std::string& input, bool doublePinyin) const;
    std::vector<std::string> QueryLib(int lib, const std::string& input) const;

    std::vector<RefSyllable> syllables;
    std::vector<RefPyWord> words;
    std::vector<RefLibWord> libWords;
};
