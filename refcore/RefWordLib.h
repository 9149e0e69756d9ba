// The reference core's word libraries: the fixture compiled in from
// fixtures/wordlib/wordlib.txt (its header documents the format and the
// stored-code encoding), or real dictionaries in the plain-text dictionary
// format of Debian's input-method data (a YAML header ended by "...", then
// one entry a line: text TAB code TAB weight, '#' starting a comment):
//   - a pinyin dictionary (code = syllables joined by blanks) as the pinyin
//     library, its words ordered by weight; such a dictionary has no tones,
//     so each syllable takes tone '1' (the neutral tone) for learning;
//   - a code dictionary (code = letters) as library 1, its texts carrying
//     their code letters, a query answered by the entries whose code begins
//     with it, heaviest first, at most kMaxCodeAnswers;
//   - the fixture's phrases as library 2.
// Texts are converted from UTF-8 to GBK; entries with a character outside
// GBK are skipped. All texts are GBK.
//
// Stored syllables are two bytes: 'A' + (n mod 191), then '-', '+' or '*'
// for a syllable typed in full (n / 191 = 0, 1, 2) or '<' for one
// abbreviated to its first letter (then n names the first syllable of the
// table with that letter). Below 191 syllables (the fixture) this is the
// fixture's form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct RefSyllable {
    std::string pinyin;
    std::string keys;   // double-pinyin keys
};

struct RefPyWord {
    std::string text;
    std::vector<int> syllables;
    std::string tones;   // one ASCII digit per syllable
    int64_t weight = 0;
    std::string stored;  // the stored code (real dictionaries: made at load)
};

struct RefLibWord {
    int lib;             // 1 or 2
    std::string code;
    std::string text;    // stored text
    int64_t weight = 0;
};

// One pinyin query's answer: the parallel elements of PyCandData, as groups.
struct RefPyAnswer {
    std::vector<std::vector<std::string>> text, code, pinyin, tones;
};

class RefWordLib {
public:
    static const RefWordLib& Fixture();
    explicit RefWordLib(const char* fixtureText);
    // The real dictionaries (paths as the program opens them); null with
    // problem set to one line saying what is missing or malformed.
    static std::unique_ptr<RefWordLib> FromDictionaries(const std::string& pinyinPath, const std::string& codePath,
                                                        std::string& problem);
    // The word libraries of the main job and the benchmarks: the real
    // dictionaries of dictDir ("pinyin_simp.dict.yaml", "wubi86.dict.yaml";
    // empty: where Debian installs them, seen through drive Z:), or the
    // fixture when asked for or when a dictionary is missing or malformed.
    // line says in one line which, and why.
    static const RefWordLib& Choose(bool fixture, const std::string& dictDir, std::string& line);
    static constexpr size_t kMaxCodeAnswers = 54;
    static constexpr size_t kMaxWordsPerCount = 54;
    bool Real() const { return real_; }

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

private:
    struct Token {
        int syllable;   // >= 0: a full syllable
        char letter;    // else: an abbreviation by this letter (or first key)
    };
    RefWordLib() = default;
    std::vector<Token> Split(const std::string& input, bool doublePinyin) const;
    void BuildIndex();
    int Abbreviated(int syllable) const;   // the syllable stored for its first letter
    RefPyAnswer QueryPinyinIndexed(const std::string& input, bool doublePinyin) const;
    std::vector<std::string> QueryCodes(const std::string& key) const;

    bool real_ = false;
    std::unordered_map<std::string, int> bySyllable_;
    std::vector<std::vector<int>> byFirstSyllable_;   // word indexes, in word order
    std::vector<int> byLetter_[26];
    int firstOfLetter_[26] = {};
    std::vector<int> codeOrder_;                      // lib 1 entries by code
    std::vector<int> phraseOrder_;                    // lib 2 entries
    std::unordered_map<std::string, std::vector<int>> shortPrefix_;   // answers of 1- and 2-letter keys
};
