/*
 * Answers pinyin and code queries for the reference core, from a fixture text linked into the
 * program or from dictionary files. Choose picks the source and falls back to the fixture when the
 * files cannot be used. FromDictionaries fills the syllable and word tables, sorts the words by
 * falling weight and lets BuildIndex derive its lookups. Those hold positions in the tables, so
 * the tables must not be reordered afterwards. QueryPinyin cuts the input with Split and answers
 * in groups per syllable count, while QueryLib matches code prefixes. Syllables travel as byte
 * pairs, written by Stored and read back by Convert.
 */
#include "refcore/RefWordLib.h"
#include "refcore/GbkUtf8.h"
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

extern const char kRefWordLibText[];

namespace {
constexpr size_t kGroupChunk = 4;
// From 65 to 255 inclusive makes 191 values, so one byte can tell 191 syllables apart.
constexpr int kSyllableSpan = 191;              // 'A' .. 0xFF
const char kFullMarks[] = "-+*";                // syllable number / 191
// Three marks times 191 values: numbers 0 to 572 can be stored.
constexpr int kMaxSyllables = 3 * kSyllableSpan;

int MarkIndex(char c)
{
    // The bound of 3 leaves out the string's closing zero byte. The abbreviation mark '<' is not
    // in the table and gives -1, so Convert tests for it separately.
    for (int i = 0; i < 3; ++i)
        if (kFullMarks[i] == c)
            return i;
    return -1;
}

// The entries of a dictionary file: text, code, weight per line after the
// header. False with a reason when the file is missing or has no entry.
struct DictLine {
    std::string text, code;
    int64_t weight;
};
bool ReadDictionary(const std::string& path, std::vector<DictLine>& out, std::string& problem)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        problem = path + " is missing";
        return false;
    }
    std::string line;
    bool body = false;
    size_t skipped = 0;
    while (std::getline(f, line)) {
        // The file is opened in binary mode, so a CR before the line feed is still there and would
        // otherwise end up in the last field or hide the "..." line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!body) {
            body = line == "...";
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        const size_t t1 = line.find('\t');
        // A line needs a tab with some text before it; one without is passed over and does not
        // fail the file.
        if (t1 == std::string::npos || t1 == 0) {
            ++skipped;
            continue;
        }
        const size_t t2 = line.find('\t', t1 + 1);
        DictLine d;
        // With tabs at positions 2 and 9 the code is the 9 - 2 - 1 = 6 bytes between them, such as
        // "ni hao". Without a second tab it runs to the end of the line and the weight is 0.
        d.code = line.substr(t1 + 1, t2 == std::string::npos ? std::string::npos : t2 - t1 - 1);
        d.weight = t2 == std::string::npos ? 0 : std::strtoll(line.c_str() + t2 + 1, nullptr, 10);
        // An entry whose text the GBK conversion refuses is left out, because the library's texts
        // are handed on as GBK.
        if (d.code.empty() || !Utf8ToGbkExact(line.substr(0, t1), d.text)) {
            ++skipped;
            continue;
        }
        out.push_back(std::move(d));
    }
    // Tested before the empty list: without the "..." line the whole file was read as header, and
    // this reason is the more exact one.
    if (!body) {
        problem = path + " is malformed (no \"...\" line ends its header)";
        return false;
    }
    if (out.empty()) {
        problem = path + " is malformed (no entries)";
        return false;
    }
    return true;
}


std::string StripApostrophes(const std::string& s)
{
    // Codes are compared as plain letter runs, so "ni'hao" has to search as "nihao".
    std::string out;
    for (char c : s)
        if (c != '\'')
            out += c;
    return out;
}
}

const RefWordLib& RefWordLib::Fixture()
{
    // Built on the first call and kept to the program's end, so references to it stay valid.
    static const RefWordLib lib(kRefWordLibText);
    return lib;
}

// Reads one record per line, its first word giving the kind. "syl" lines must come before the "py"
// lines that use them, because a word's syllables are looked up in the table as filled so far.
// Records with missing fields are dropped without notice.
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
            // A word's syllables are joined by apostrophes: "ni'hao" becomes the table positions
            // of "ni" and "hao".
            while (std::getline(ss, one, '\'')) {
                for (size_t i = 0; i < syllables.size(); ++i)
                    if (syllables[i].pinyin == one)
                        w.syllables.push_back(static_cast<int>(i));
            }
            // There must be one tone character per syllable. This also drops words with an unknown
            // syllable: "ni'xx" with tones "33" finds one syllable against two tones.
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

// Writes two bytes per syllable: the number within its span, then the mark of the span. Number 2
// gives "C-"; number 200 is 9 in span 1 and gives "J+". An abbreviated syllable has '<' in place
// of the mark, so its span is lost. Positions past the end of abbreviated count as full, so an
// empty vector means no abbreviations.
std::string RefWordLib::Stored(const std::vector<int>& syl, const std::vector<bool>& abbreviated)
{
    std::string s;
    for (size_t i = 0; i < syl.size(); ++i) {
        s += static_cast<char>('A' + syl[i] % kSyllableSpan);
        s += (i < abbreviated.size() && abbreviated[i]) ? '<' : kFullMarks[(syl[i] / kSyllableSpan) % 3];
    }
    return s;
}

// Reverses Stored, writing a blank after every syllable, and returns how many pairs it read. It
// stops at the terminator, at an unknown mark or at a number outside the table, and what was read
// until then stays in out.
uint32_t RefWordLib::Convert(const char* stored, std::string& out, uint32_t mode, bool doublePinyin) const
{
    out.clear();
    uint32_t count = 0;
    for (const char* p = stored; p[0] && p[1]; p += 2) {
        const int mark = MarkIndex(p[1]);
        if (mark < 0 && p[1] != '<')
            break;
        // The cast matters where char is signed: bytes from 0x80 up would come out negative. "J+"
        // gives 74 - 65 + 191 = 200. For '<' the mark is -1 and nothing is added.
        const int n = static_cast<unsigned char>(p[0]) - 'A' + (mark > 0 ? mark * kSyllableSpan : 0);
        if (n < 0 || n >= static_cast<int>(syllables.size()))
            break;
        const std::string& form = (mode == 2 && doublePinyin) ? syllables[n].keys : syllables[n].pinyin;
        // An abbreviation shows just the first letter of its syllable, so any syllable with that
        // letter reads back the same.
        out += p[1] == '<' ? form.substr(0, 1) : form;
        out += ' ';
        ++count;
    }
    return count;
}

std::vector<RefWordLib::Token> RefWordLib::Split(const std::string& input, bool doublePinyin) const
{
    // Longest syllable first (the real dictionaries by table lookups); a letter
    // that starts a syllable but is none is an abbreviation; any other ends it.
    std::vector<Token> tokens;
    // The loop header does not advance: each branch moves i by what it used up, or leaves the
    // loop.
    for (size_t i = 0; i < input.size();) {
        // An apostrophe makes no token but bounds a syllable: with "xian", "xi" and "an" all in
        // the table, "xian" is one token and "xi'an" two.
        if (input[i] == '\'') {
            ++i;
            continue;
        }
        int best = -1;
        size_t bestLen = 0;
        if (real_) {
            // Tries six letters first, the length of "zhuang", or fewer near the end of the input,
            // and stops at the first hit, which is therefore the longest.
            for (size_t len = std::min<size_t>(6, input.size() - i); len > 0 && best < 0; --len) {
                auto at = bySyllable_.find(input.substr(i, len));
                if (at != bySyllable_.end()) {
                    best = at->second;
                    bestLen = len;
                }
            }
        } else {
            for (size_t n = 0; n < syllables.size(); ++n) {
                const std::string& form = doublePinyin ? syllables[n].keys : syllables[n].pinyin;
                // Strictly longer, so of two equal forms the earlier in the table wins, and an
                // empty form is never chosen. Near the end compare sees just the letters left, so
                // a longer form cannot match.
                if (form.size() > bestLen && input.compare(i, form.size(), form) == 0) {
                    best = static_cast<int>(n);
                    bestLen = form.size();
                }
            }
        }
        if (best >= 0) {
            tokens.push_back({best, 0});
            i += bestLen;
            continue;
        }
        bool starts = false;
        if (real_) {
            const int letter = input[i] - 'a';
            // The range test comes first because the input may hold other characters, which would
            // index outside the 26 letters.
            starts = letter >= 0 && letter < 26 && firstOfLetter_[letter] >= 0;
        } else {
            for (const RefSyllable& s : syllables)
                starts = starts || (doublePinyin ? s.keys[0] : s.pinyin[0]) == input[i];
        }
        if (!starts)
            break;
        // Syllable -1 marks an abbreviation and the letter says which one: "nih" gives the
        // syllable "ni" and then the letter 'h'.
        tokens.push_back({-1, input[i]});
        ++i;
    }
    return tokens;
}

RefPyAnswer RefWordLib::QueryPinyin(const std::string& input, bool doublePinyin) const
{
    if (real_)
        return QueryPinyinIndexed(input, doublePinyin);
    const std::vector<Token> tokens = Split(input, doublePinyin);
    RefPyAnswer a;
    // Each count is answered on its own: words of exactly that many syllables that fit the first
    // tokens. For "nihao" these are the words for "ni", then those for "ni hao". A reader walking
    // back from the last group meets the longest words first.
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
        // Six words make chunks of four and two. They are appended as the two and then the four,
        // so a reader coming from the back gets words 1 to 4 before 5 and 6.
        for (size_t i = 0; i < found.size(); i += kGroupChunk)
            chunks.emplace_back(found.begin() + i, found.begin() + std::min(found.size(), i + kGroupChunk));
        // A count without words still gets one empty group, so every count is present in the
        // answer.
        if (chunks.empty())
            chunks.emplace_back();
        for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
            std::vector<std::string> text, code, pinyin, tones;
            for (const RefPyWord* w : *c) {
                std::vector<bool> abbr;
                for (size_t k = 0; k < count; ++k)
                    abbr.push_back(tokens[k].syllable < 0);
                text.push_back(w->text);
                // The code keeps every syllable in full, while the pinyin marks those the user
                // abbreviated.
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
    // An empty key is a prefix of every code and would return the whole library.
    if (key.empty())
        return out;
    if (real_ && lib == 1)
        return QueryCodes(key);
    if (real_) {
        // Phrases keep their order in the table, with no ranking and no limit, unlike the codes.
        for (int i : phraseOrder_)
            if (libWords[size_t(i)].code.compare(0, key.size(), key) == 0) out.push_back(libWords[size_t(i)].text);
        return out;
    }
    for (const RefLibWord& w : libWords)
        if (w.lib == lib && w.code.compare(0, key.size(), key) == 0)
            out.push_back(w.text);
    return out;
}

// Builds a library from the two files, or returns null with the reason in problem. The steps
// depend on each other: syllables are numbered before words refer to them, and words are sorted
// before the index takes their positions.
std::unique_ptr<RefWordLib> RefWordLib::FromDictionaries(const std::string& pinyinPath, const std::string& codePath,
                                                         std::string& problem)
{
    std::vector<DictLine> py, codes;
    if (!ReadDictionary(pinyinPath, py, problem) || !ReadDictionary(codePath, codes, problem))
        return nullptr;
    std::unique_ptr<RefWordLib> lib(new RefWordLib());
    lib->real_ = true;

    // The syllable table: the first syllable of each letter first (so that an
    // abbreviation is always stored within the first span), then the rest.
    std::set<std::string> all;
    // Runs parallel to py. An empty entry marks a word that cannot be used, and the later loop
    // skips it.
    std::vector<std::vector<std::string>> split(py.size());
    for (size_t i = 0; i < py.size(); ++i) {
        std::istringstream ss(py[i].code);
        std::string one;
        while (ss >> one) {
            bool letters = true;
            // One syllable with a character outside a to z rejects the whole word. BuildIndex
            // relies on this when it turns first letters into array positions without a test.
            for (char c : one) letters = letters && c >= 'a' && c <= 'z';
            if (!letters) {
                split[i].clear();
                break;
            }
            split[i].push_back(one);
        }
        // Done after the check, so a rejected word adds no syllables to the table.
        for (const std::string& one : split[i]) all.insert(one);
    }
    std::vector<std::string> order;
    char last = 0;
    // The set is sorted, so syllables with the same first letter stand together. From a, ai, ba,
    // bai this loop takes a and ba, and the next appends ai and bai. There are at most 26 firsts,
    // well inside the span of 191.
    for (const std::string& one : all)
        if (one[0] != last) {
            order.push_back(one);
            last = one[0];
        }
    for (const std::string& one : all)
        if (std::find(order.begin(), order.end(), one) == order.end()) order.push_back(one);
    // Beyond this limit Stored would wrap round: number 573 would be written just like number 0.
    if (order.size() > size_t(kMaxSyllables)) {
        problem = pinyinPath + " is malformed (more than " + std::to_string(kMaxSyllables) + " syllables)";
        return nullptr;
    }
    for (const std::string& one : order) {
        lib->bySyllable_[one] = int(lib->syllables.size());
        lib->syllables.push_back(RefSyllable{one, one});   // no double-pinyin keys: the pinyin itself
    }
    for (size_t i = 0; i < py.size(); ++i) {
        if (split[i].empty()) continue;
        RefPyWord w;
        w.text = py[i].text;
        for (const std::string& one : split[i]) w.syllables.push_back(lib->bySyllable_[one]);
        // Every syllable gets the tone '1', which keeps the rule of one tone character per
        // syllable.
        w.tones.assign(w.syllables.size(), '1');
        w.weight = py[i].weight;
        // Worked out once here, so that queries can copy it instead of encoding the word again.
        w.stored = Stored(w.syllables, {});
        lib->words.push_back(std::move(w));
    }
    // Stable, so words of equal weight keep the file's order. The indexed query takes the first
    // matches it meets and would lose the heavy words without this sort.
    std::stable_sort(lib->words.begin(), lib->words.end(),
                     [](const RefPyWord& a, const RefPyWord& b) { return a.weight > b.weight; });

    for (const DictLine& d : codes) {
        bool letters = true;
        for (char c : d.code) letters = letters && c >= 'a' && c <= 'z';
        // The code letters are appended to the text itself, so an answer shows how the word is
        // typed.
        if (letters) lib->libWords.push_back(RefLibWord{1, d.code, d.text + d.code, d.weight});
    }
    // The dictionary files supply no phrases, so these are copied from the fixture.
    for (const RefLibWord& w : Fixture().libWords)
        if (w.lib == 2) lib->libWords.push_back(w);
    if (lib->words.empty() || lib->libWords.empty()) {
        problem = (lib->words.empty() ? pinyinPath : codePath) + " is malformed (no usable entries)";
        return nullptr;
    }
    lib->BuildIndex();
    return lib;
}

void RefWordLib::BuildIndex()
{
    byFirstSyllable_.assign(syllables.size(), {});
    // -1 means that no syllable starts with the letter, which is how Split tells a possible
    // abbreviation from other input.
    for (int& f : firstOfLetter_) f = -1;
    for (size_t n = 0; n < syllables.size(); ++n) {
        const int letter = syllables[n].pinyin[0] - 'a';
        if (letter >= 0 && letter < 26 && firstOfLetter_[letter] < 0) firstOfLetter_[letter] = int(n);
    }
    // Positions are added in rising order, so each bucket inherits the weight order of words. A
    // word goes into two buckets, by its first syllable and by that syllable's first letter, to
    // serve full and abbreviated input.
    for (size_t i = 0; i < words.size(); ++i) {
        const int first = words[i].syllables[0];
        byFirstSyllable_[size_t(first)].push_back(int(i));
        byLetter_[syllables[size_t(first)].pinyin[0] - 'a'].push_back(int(i));
    }
    for (size_t i = 0; i < libWords.size(); ++i)
        (libWords[i].lib == 1 ? codeOrder_ : phraseOrder_).push_back(int(i));
    // Sorting by code brings all codes with a common prefix together, which the binary search in
    // QueryCodes needs.
    std::stable_sort(codeOrder_.begin(), codeOrder_.end(),
                     [this](int a, int b) { return libWords[size_t(a)].code < libWords[size_t(b)].code; });
    // The answers of the short keys, whose ranges are long, are made once.
    std::unordered_map<std::string, std::vector<int>> ranges;
    for (int i : codeOrder_) {
        const std::string& code = libWords[size_t(i)].code;
        // A code "abcd" is entered under "a" and "ab"; the one-letter code "a" under "a" alone.
        ranges[code.substr(0, 1)].push_back(i);
        if (code.size() >= 2) ranges[code.substr(0, 2)].push_back(i);
    }
    for (auto& r : ranges) {
        std::vector<int>& v = r.second;
        std::stable_sort(v.begin(), v.end(),
                         [this](int a, int b) { return libWords[size_t(a)].weight > libWords[size_t(b)].weight; });
        // Cut after sorting by weight, so the heaviest answers are the ones kept.
        if (v.size() > kMaxCodeAnswers) v.resize(kMaxCodeAnswers);
        shortPrefix_[r.first] = std::move(v);
    }
}

int RefWordLib::Abbreviated(int syllable) const
{
    // The '<' mark leaves no room for the span, so a number from 191 up would read back as another
    // syllable. It is replaced by the first syllable with the same letter, whose number is below
    // 26. The reader shows one letter, so the result looks the same.
    if (syllable < kSyllableSpan) return syllable;
    const int letter = syllables[size_t(syllable)].pinyin[0] - 'a';
    return letter >= 0 && letter < 26 && firstOfLetter_[letter] >= 0 ? firstOfLetter_[letter] : syllable;
}

RefPyAnswer RefWordLib::QueryPinyinIndexed(const std::string& input, bool /*doublePinyin*/) const
{
    const std::vector<Token> tokens = Split(input, false);
    RefPyAnswer a;
    if (tokens.empty())
        return a;
    // Just the words that can fit the first token are walked. The letter is a safe index because
    // Split makes letter tokens from a to z alone here.
    const std::vector<int>& bucket = tokens[0].syllable >= 0 ? byFirstSyllable_[size_t(tokens[0].syllable)]
                                                              : byLetter_[tokens[0].letter - 'a'];
    // One slot more than there are tokens, so that the syllable count itself is the index; slot 0
    // stays empty.
    std::vector<std::vector<const RefPyWord*>> found(tokens.size() + 1);
    size_t full = 0;   // counts whose answer is complete; the bucket is in weight order
    for (int i : bucket) {
        // Ends early once every count has its full number of words. If one count stays short, the
        // whole bucket is walked.
        if (full == tokens.size())
            break;
        const RefPyWord& w = words[size_t(i)];
        const size_t count = w.syllables.size();
        if (count > tokens.size() || found[count].size() >= kMaxWordsPerCount)
            continue;
        bool ok = true;
        for (size_t k = 0; k < count && ok; ++k)
            ok = tokens[k].syllable >= 0 ? tokens[k].syllable == w.syllables[k]
                                         : syllables[size_t(w.syllables[k])].pinyin[0] == tokens[k].letter;
        if (ok) {
            found[count].push_back(&w);
            // Adds 1 at the moment a list reaches its limit. Full lists are skipped above, so each
            // count is added once.
            full += found[count].size() == kMaxWordsPerCount;
        }
    }
    bool anyAbbreviated = false;
    for (const Token& t : tokens) anyAbbreviated = anyAbbreviated || t.syllable < 0;
    for (size_t count = 1; count <= tokens.size(); ++count) {
        const std::vector<const RefPyWord*>& all = found[count];
        // Chunks of this count, in reverse so that the walk from the last group meets them in order.
        const size_t chunks = std::max<size_t>(1, (all.size() + kGroupChunk - 1) / kGroupChunk);
        // Tests before it decrements, so two chunks give c = 1, then 0, and the unsigned counter
        // ends the loop without going below zero.
        for (size_t c = chunks; c-- > 0;) {
            std::vector<std::string> text, code, pinyin, tones;
            for (size_t i = c * kGroupChunk; i < all.size() && i < (c + 1) * kGroupChunk; ++i) {
                const RefPyWord* w = all[i];
                text.push_back(w->text);
                code.push_back(w->stored);
                // Without abbreviations the pinyin equals the full code, so the stored string
                // serves for both.
                if (!anyAbbreviated) {
                    pinyin.push_back(w->stored);
                } else {
                    std::vector<bool> abbr;
                    std::vector<int> shown = w->syllables;
                    for (size_t k = 0; k < count; ++k) {
                        abbr.push_back(tokens[k].syllable < 0);
                        // Changed in a copy, since the word's real syllables are still needed for
                        // its code and for later queries.
                        if (abbr.back()) shown[k] = Abbreviated(shown[k]);
                    }
                    pinyin.push_back(Stored(shown, abbr));
                }
                tones.push_back(w->tones);
            }
            a.text.push_back(std::move(text));
            a.code.push_back(std::move(code));
            a.pinyin.push_back(std::move(pinyin));
            a.tones.push_back(std::move(tones));
        }
    }
    return a;
}

std::vector<std::string> RefWordLib::QueryCodes(const std::string& key) const
{
    std::vector<std::string> out;
    std::vector<int> picked;
    auto shortAt = shortPrefix_.find(key);
    // Keys of one or two letters have their ranked answers ready. Such a key that is not found has
    // no codes, and the result stays empty.
    if (shortAt != shortPrefix_.end()) {
        picked = shortAt->second;
    } else if (key.size() > 2) {
        // Finds the first code not below the key; the matches follow it without a gap. For "abc"
        // among abb, abc, abcd, abd the walk starts at abc and stops at abd.
        auto lo = std::lower_bound(codeOrder_.begin(), codeOrder_.end(), key, [this](int i, const std::string& k) {
            return libWords[size_t(i)].code < k;
        });
        for (auto it = lo; it != codeOrder_.end() && libWords[size_t(*it)].code.compare(0, key.size(), key) == 0; ++it)
            picked.push_back(*it);
        // The range is in code order, so it is ranked by weight before the cut; equal weights stay
        // in code order.
        std::stable_sort(picked.begin(), picked.end(),
                         [this](int a, int b) { return libWords[size_t(a)].weight > libWords[size_t(b)].weight; });
        if (picked.size() > kMaxCodeAnswers) picked.resize(kMaxCodeAnswers);
    }
    for (int i : picked) out.push_back(libWords[size_t(i)].text);
    return out;
}

// Returns the library to use and puts a sentence about the choice into line. A failed dictionary
// load is no error to the caller: the reason goes into line and the fixture is returned.
const RefWordLib& RefWordLib::Choose(bool fixture, const std::string& dictDir, std::string& line)
{
    if (fixture) {
        line = "word libraries: the fixture";
        return Fixture();
    }
    std::string dir = dictDir.empty() ? std::string("Z:\\usr\\share\\rime-data\\") : dictDir;
    if (dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    // Every library loaded stays for the program's life: the callers keep references.
    static std::vector<std::unique_ptr<RefWordLib>> loaded;
    std::string problem;
    std::unique_ptr<RefWordLib> lib = FromDictionaries(dir + "pinyin_simp.dict.yaml", dir + "wubi86.dict.yaml", problem);
    if (!lib) {
        line = "word libraries: " + problem + "; using the fixture";
        return Fixture();
    }
    // The vector may move its pointers when it grows, but the libraries they own stay where they
    // are, so earlier references hold. Each successful call loads and keeps another library.
    loaded.push_back(std::move(lib));
    const RefWordLib* real = loaded.back().get();
    size_t codes = 0;
    for (const RefLibWord& w : real->libWords) codes += w.lib == 1;
    line = "word libraries: " + std::to_string(real->words.size()) + " pinyin words of " + dir +
           "pinyin_simp.dict.yaml, " + std::to_string(codes) + " codes of " + dir +
           "wubi86.dict.yaml, the fixture's phrases";
    return *real;
}
