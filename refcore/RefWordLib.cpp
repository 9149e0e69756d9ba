#include "refcore/RefWordLib.h"
#include <sstream>

extern const char kRefWordLibText[];

namespace {
constexpr size_t kGroupChunk = 4;

struct Token {
    int syllable;   // >= 0: a full syllable
    char letter;    // else: an abbreviation by this letter (or first key)
};

std::string StripApostrophes(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\'')
            out += c;
    return out;
}
}

const RefWordLib& RefWordLib::Fixture()
{
    static const RefWordLib lib(kRefWordLibText);
    return lib;
}

RefWordLib::RefWordLib(const char* fixtureText)
{
    std::istringstream in(fixtureText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind;
        if (!(ls >> kind) || kind[0] == '#')
            continue;
        if (kind == "syl") {
            RefSyllable s;
            if (ls >> s.pinyin >> s.keys)
                syllables.push_back(s);
        } else if (kind == "py") {
            RefPyWord w;
            std::string syl;
            if (!(ls >> w.text >> syl >> w.tones))
                continue;
            std::istringstream ss(syl);
            std::string one;
            while (std::getline(ss, one, '\'')) {
                for (size_t i = 0; i < syllables.size(); ++i)
                    if (syllables[i].pinyin == one)
                        w.syllables.push_back(static_cast<int>(i));
            }
            if (!w.syllables.empty() && w.syllables.size() == w.tones.size())
                words.push_back(w);
        } else if (kind == "lib1" || kind == "lib2") {
            RefLibWord w;
            w.lib = kind[3] - '0';
            if (ls >> w.code >> w.text)
                libWords.push_back(w);
        }
    }
}

std::string RefWordLib::Stored(const std::vector<int>& syl, const std::vector<bool>& abbreviated)
{
    std::string s;
    for (size_t i = 0; i < syl.size(); ++i) {
        s += static_cast<char>('A' + syl[i]);
        s += (i < abbreviated.size() && abbreviated[i]) ? '<' : '-';
    }
    return s;
}

uint32_t RefWordLib::Convert(const char* stored, std::string& out, uint32_t mode, bool doublePinyin) const
{
    out.clear();
    uint32_t count = 0;
    for (const char* p = stored; p[0] && p[1]; p += 2) {
        int n = p[0] - 'A';
        if (n < 0 || n >= static_cast<int>(syllables.size()) || (p[1] != '-' && p[1] != '<'))
            break;
        const std::string& form = (mode == 2 && doublePinyin) ? syllables[n].keys : syllables[n].pinyin;
        out += p[1] == '<' ? form.substr(0, 1) : form;
        out += ' ';
        ++count;
    }
    return count;
}

RefPyAnswer RefWordLib::QueryPinyin(const std::string& input, bool doublePinyin) const
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < input.size();) {
        if (input[i] == '\'') {
            ++i;
            continue;
        }
        int best = -1;
        size_t bestLen = 0;
        for (size_t n = 0; n < syllables.size(); ++n) {
            const std::string& form = doublePinyin ? syllables[n].keys : syllables[n].pinyin;
            if (form.size() > bestLen && input.compare(i, form.size(), form) == 0) {
                best = static_cast<int>(n);
                bestLen = form.size();
            }
        }
        if (best >= 0) {
            tokens.push_back({best, 0});
            i += bestLen;
            continue;
        }
        bool starts = false;
        for (const RefSyllable& s : syllables)
            starts = starts || (doublePinyin ? s.keys[0] : s.pinyin[0]) == input[i];
        if (!starts)
            break;
        tokens.push_back({-1, input[i]});
        ++i;
    }

    RefPyAnswer a;
    for (size_t count = 1; count <= tokens.size(); ++count) {
        std::vector<const RefPyWord*> found;
        for (const RefPyWord& w : words) {
            if (w.syllables.size() != count)
                continue;
            bool ok = true;
            for (size_t k = 0; k < count && ok; ++k) {
                const RefSyllable& s = syllables[w.syllables[k]];
                ok = tokens[k].syllable >= 0 ? tokens[k].syllable == w.syllables[k]
                                             : (doublePinyin ? s.keys[0] : s.pinyin[0]) == tokens[k].letter;
            }
            if (ok)
                found.push_back(&w);
        }
        // Chunks of this count, in reverse so that the walk from the last group meets them in order.
        std::vector<std::vector<const RefPyWord*>> chunks;
        for (size_t i = 0; i < found.size(); i += kGroupChunk)
            chunks.emplace_back(found.begin() + i, found.begin() + std::min(found.size(), i + kGroupChunk));
        if (chunks.empty())
            chunks.emplace_back();
        for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
            std::vector<std::string> text, code, pinyin, tones;
            for (const RefPyWord* w : *c) {
                std::vector<bool> abbr;
                for (size_t k = 0; k < count; ++k)
                    abbr.push_back(tokens[k].syllable < 0);
                text.push_back(w->text);
                code.push_back(Stored(w->syllables, {}));
                pinyin.push_back(Stored(w->syllables, abbr));
                tones.push_back(w->tones);
            }
            a.text.push_back(text);
            a.code.push_back(code);
            a.pinyin.push_back(pinyin);
            a.tones.push_back(tones);
        }
    }
    return a;
}

std::vector<std::string> RefWordLib::QueryLib(int lib, const std::string& input) const
{
    std::vector<std::string> out;
    std::string key = StripApostrophes(input);
    if (key.empty())
        return out;
    for (const RefLibWord& w : libWords)
        if (w.lib == lib && w.code.compare(0, key.size(), key) == 0)
            out.push_back(w.text);
    return out;
}
