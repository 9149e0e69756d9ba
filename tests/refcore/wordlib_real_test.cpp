// The reference core's real word libraries, read from small dictionaries in
// the real files' format: entries by weight, characters outside GBK skipped,
// codes looked up by prefix, stored syllables beyond one byte's range, and
// one clear line with the fixture for a missing or malformed dictionary.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "refcore/RefCore.h"
#include "refcore/RefWordLib.h"

namespace {

// Flattens the groups in engine order, the last group first with its entries in place: {{c}, {a,
// b}} reads a, b, c.
std::vector<std::string> Walk(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<std::string> out;
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) out.insert(out.end(), g->begin(), g->end());
    return out;
}

// A scratch folder in the temporary directory that lives as long as the object. The name holds
// only the process id, so two objects alive at once in one process would share the folder, and the
// first to go would delete the other's files.
class DictDir {
public:
    DictDir()
    {
        char tmp[MAX_PATH];
        // The path returned already ends in a backslash, so the folder name is appended directly.
        GetTempPathA(MAX_PATH, tmp);
        path_ = std::string(tmp) + "trv_dict_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~DictDir()
    {
        // RemoveDirectoryA fails on a folder that is not empty, so the files go first. A test that
        // writes a file under another name must add it to this list, or the folder stays behind.
        // Deleting a file that was never written merely fails.
        for (const char* f : {"pinyin_simp.dict.yaml", "wubi86.dict.yaml"}) DeleteFileA((path_ + f).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    // Contents in UTF-8 (the sources are GBK literals: written from UTF-8 hex escapes where it matters).
    void Write(const char* name, const std::string& text) const
    {
        // Binary mode keeps each line end as a single \n; text mode would write \r\n.
        FILE* f = std::fopen((path_ + name).c_str(), "wb");
        // A failed assertion returns from Write only, and the calling test carries on.
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The line of three dots ends the header, and entries follow it as text, code and weight separated
// by tabs.
const std::string kHeader = "# dictionary\n---\nname: test\nsort: by_weight\n...\n\n";
// UTF-8 of 你 好 呢 拟 中 国 and one character outside GBK (U+1F600).
const std::string kNi = "\xE4\xBD\xA0", kHao = "\xE5\xA5\xBD", kNe = "\xE5\x91\xA2", kNi3 = "\xE6\x8B\x9F",
                  kZhong = "\xE4\xB8\xAD", kGuo = "\xE5\x9B\xBD", kSmile = "\xF0\x9F\x98\x80";

TEST(RealWordLib, PinyinByWeightCodesByPrefixOutsideGbkSkipped)
{
    DictDir d;
    // Five of the eight lines count as words. The character outside GBK has the highest weight,
    // 1000, so if it were let in it would come before every other "ni" and spoil the order checked
    // below.
    d.Write("pinyin_simp.dict.yaml", kHeader + kNi + "\tni\t10\n" + kNe + "\tne\t5\n" + kNi3 + "\tni\t90\n" +
                                         kSmile + "\tni\t1000\n" + "# " + kHao + "\thao\t3\n" + kNi + kHao +
                                         "\tni hao\t50\n" + kZhong + kGuo + "\tzhong guo\t7\n" + "broken line\n");
    // One character is listed under two codes, l at weight 9 and lgyi at 20, to show that each
    // code makes its own entry.
    d.Write("wubi86.dict.yaml", kHeader + kZhong + "\tk\t5\n" + kGuo + "\tl\t9\n" + kZhong + kGuo + "\tkhlg\t3\n" +
                                    kNi + "\twq\t8\n" + kNi + kHao + "\twqvb\t1\n" + kGuo + "\tlgyi\t20\n");
    std::string line;
    const RefWordLib& lib = RefWordLib::Choose(false, d.path(), line);
    // Choose falls back to the fixture when a dictionary cannot be used, and the checks below
    // would then test other data; line holds the reason.
    ASSERT_TRUE(lib.Real()) << line;
    EXPECT_NE(line.find("5 pinyin words"), std::string::npos) << line;   // the comment, the smile and the broken line skipped

    // Longest words first, then by weight within a length.
    const std::vector<std::string> nihao = Walk(lib.QueryPinyin("nihao", false).text);
    // The two-syllable word comes first although its weight, 50, is below the 90 of a single
    // character. The two readings of "ni" follow at 90 and 10, and the entry for "ne" stays out.
    ASSERT_EQ(nihao.size(), 3u);
    EXPECT_EQ(nihao[0], "你好");
    EXPECT_EQ(nihao[1], "拟");
    EXPECT_EQ(nihao[2], "你");
    RefPyAnswer zg = lib.QueryPinyin("zg", false);
    ASSERT_EQ(Walk(zg.text).size(), 1u);
    EXPECT_EQ(Walk(zg.text)[0], "中国");
    EXPECT_EQ(Walk(zg.tones)[0], "11") << "no tones in the dictionary: the neutral tone for each syllable";
    std::string out;
    // The pinyin element remembers what was typed, so it converts to "z g ". The code element of
    // the same candidate holds the whole syllables and converts to "zhong guo ".
    EXPECT_EQ(lib.Convert(Walk(zg.pinyin)[0].c_str(), out, 1, false), 2u);
    EXPECT_EQ(out, "z g ");
    EXPECT_EQ(lib.Convert(Walk(zg.code)[0].c_str(), out, 2, false), 2u);
    EXPECT_EQ(out, "zhong guo ");

    // Codes: every entry whose code begins with the key, heaviest first, code letters after the text.
    EXPECT_EQ(lib.QueryLib(1, "l"), (std::vector<std::string>{"国lgyi", "国l"}));
    // A key longer than a code does not match it: "wqv" finds the entry coded wqvb but not the one
    // coded wq.
    EXPECT_EQ(lib.QueryLib(1, "wqv"), (std::vector<std::string>{"你好wqvb"}));
    // The apostrophe is ignored in the lookup, so this finds the entry coded khlg.
    EXPECT_EQ(lib.QueryLib(1, "kh'lg"), (std::vector<std::string>{"中国khlg"}));
    EXPECT_TRUE(lib.QueryLib(1, "x").empty());
    // The phrases are the fixture's.
    EXPECT_EQ(lib.QueryLib(2, "nihao"), RefWordLib::Fixture().QueryLib(2, "nihao"));
}

TEST(RealWordLib, SyllablesBeyondOneBytesRangeAreStoredAndConvertedBack)
{
    // 26 x 12 made-up syllables "qaa" .. "qzl", and "xa": more than one byte's worth.
    std::string dict = kHeader;
    // The loops give 26 x 12 = 312 syllables, and "xa" makes 313, more than the 256 values of a
    // single byte.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'l'; ++b) dict += kNi + "\tq" + std::string(1, a) + b + "\t1\n";
    // The first word joins two syllables from the end of the range, the second joins one from the
    // middle to "xa", which begins with another letter.
    dict += kNi + kHao + "\tqzl qyk\t9\n" + kNi + kHao + "\tqmk xa\t3\n" + kHao + "\txa\t2\n";
    DictDir d;
    d.Write("pinyin_simp.dict.yaml", dict);
    d.Write("wubi86.dict.yaml", kHeader + kNi + "\twq\t8\n");
    std::string problem;
    // Unlike Choose, this gives the caller a library of its own, or null with the reason in
    // problem, and does not fall back to the fixture.
    std::unique_ptr<RefWordLib> lib =
        RefWordLib::FromDictionaries(d.path() + "pinyin_simp.dict.yaml", d.path() + "wubi86.dict.yaml", problem);
    ASSERT_TRUE(lib) << problem;
    ASSERT_GT(lib->syllables.size(), 300u);
    struct Case {
        const char* input;
        const char* full;
    } cases[] = {{"qzlqyk", "qzl qyk "}, {"qzlq", "qzl qyk "}, {"qmkxa", "qmk xa "}};
    for (const Case& c : cases) {
        RefPyAnswer a = lib->QueryPinyin(c.input, false);
        ASSERT_FALSE(Walk(a.text).empty()) << c.input;
        EXPECT_EQ(Walk(a.text)[0], "你好") << c.input;
        std::string typed, full;
        // For "qzlq" the second syllable is abbreviated, so the typed form is "qzl q " while the
        // code still gives "qzl qyk ". With the spaces taken out below, the typed form must equal
        // the input again.
        EXPECT_EQ(lib->Convert(Walk(a.pinyin)[0].c_str(), typed, 2, false), 2u) << c.input;
        lib->Convert(Walk(a.code)[0].c_str(), full, 1, false);
        std::string joined;
        for (char ch : typed)
            if (ch != ' ') joined += ch;
        EXPECT_EQ(joined, c.input) << "the typed form of what matched is the input";
        EXPECT_EQ(full, c.full);
    }
}

TEST(RealWordLib, MissingOrMalformedDictionariesGiveOneLineAndTheFixture)
{
    DictDir d;
    std::string line;
    const RefWordLib& missing = RefWordLib::Choose(false, d.path(), line);
    // The addresses are compared: the fixture is one shared object, so equality proves the
    // fallback itself and not just similar contents.
    EXPECT_EQ(&missing, &RefWordLib::Fixture());
    EXPECT_NE(line.find("pinyin_simp.dict.yaml is missing; using the fixture"), std::string::npos) << line;
    // The report is printed as one line, so it may hold no line break.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    d.Write("pinyin_simp.dict.yaml", "no header at all\n你\tni\t1\n");
    // The second dictionary is well formed, which leaves the first as the only cause of the
    // message.
    d.Write("wubi86.dict.yaml", kHeader + kNi + "\twq\t8\n");
    EXPECT_EQ(&RefWordLib::Choose(false, d.path(), line), &RefWordLib::Fixture());
    EXPECT_NE(line.find("malformed"), std::string::npos) << line;

    // A sound header with nothing but comments after it is told apart from a malformed file and
    // gets a message of its own.
    d.Write("pinyin_simp.dict.yaml", kHeader + "# only comments\n\n");
    EXPECT_EQ(&RefWordLib::Choose(false, d.path(), line), &RefWordLib::Fixture());
    EXPECT_NE(line.find("no entries"), std::string::npos) << line;

    // True asks for the fixture outright, so the state of the dictionaries no longer shows in the
    // line.
    EXPECT_EQ(&RefWordLib::Choose(true, d.path(), line), &RefWordLib::Fixture());
    EXPECT_EQ(line, "word libraries: the fixture");
}

TEST(RealWordLib, TheCoreAnswersFromTheLibrariesItIsGiven)
{
    DictDir d;
    d.Write("pinyin_simp.dict.yaml", kHeader + kNi + "\tni\t10\n" + kNi3 + "\tni\t90\n");
    d.Write("wubi86.dict.yaml", kHeader + kNi + "\tnia\t8\n");
    std::string line;
    const RefWordLib& lib = RefWordLib::Choose(false, d.path(), line);
    ASSERT_TRUE(lib.Real()) << line;
    RefCoreSetup setup;
    setup.wordLib = &lib;
    RefCore core(setup);
    // Despite the method's name the answer comes from the library in the setup: the order is by
    // weight, 90 before 10, as the dictionary above has it.
    core.FillFromFixture(0, "ni", 0);
    EXPECT_EQ(Walk(core.PyElement(PYDATA_TEXT)), (std::vector<std::string>{"拟", "你"}));
    // Position 1 is the first non-pinyin list, hence ListCandidates(0). The key "ni" is a prefix
    // of the code "nia", whose letters follow the text.
    core.FillFromFixture(1, "ni", 0);
    EXPECT_EQ(core.ListCandidates(0), (std::vector<std::string>{"你nia"}));
    // A core built without a setup answers from the fixture.
    RefCore plain;
    plain.FillFromFixture(0, "ni", 0);
    EXPECT_EQ(Walk(plain.PyElement(PYDATA_TEXT)), Walk(RefWordLib::Fixture().QueryPinyin("ni", false).text));
}

TEST(RealWordLib, AnAnswerKeptForItsQueryEqualsTheOneBuiltAnew)
{
    DictDir d;
    d.Write("pinyin_simp.dict.yaml", kHeader + kNi + "\tni\t10\n" + kNi3 + "\tni\t90\n" + kNi + kHao +
                                         "\tni hao\t50\n" + kZhong + kGuo + "\tzhong guo\t7\n");
    d.Write("wubi86.dict.yaml", kHeader + kNi + "\twq\t8\n");
    std::string line;
    const RefWordLib& real = RefWordLib::Choose(false, d.path(), line);
    ASSERT_TRUE(real.Real()) << line;
    for (const RefWordLib* lib : {&real, &RefWordLib::Fixture()}) {
        RefCoreSetup setup;
        setup.wordLib = lib;
        RefCore core(setup);
        // Taken before the first query, so the check inside the loop covers all ten refills: they
        // must change the contents without moving the array.
        const PyCandData handedOut = core.PyData().get();
        // Repeats, a text between them, the double-pinyin setting changed under a kept text, and an
        // element replaced by hand before its text comes back.
        const struct {
            const char* input;
            bool doublePinyin;
        } queries[] = {{"ni", false}, {"nihao", false}, {"ni", false}, {"zg", false},    {"nihao", false},
                       {"vs", false}, {"vs", true},     {"ni", false}, {"x", false},     {"nihao", false}};
        for (size_t q = 0; q < sizeof(queries) / sizeof(queries[0]); ++q) {
            const uint32_t options = queries[q].doublePinyin ? OPT_DOUBLEPINYIN : 0;
            // Set before the fill, because the answer depends on it. Queries 5 and 6 have the same
            // text "vs" and differ only in this setting, so an answer kept by text alone would be
            // wrong for the second.
            core.options = options;
            // Query 7 brings back "ni", last asked at query 2. The stale text put in here must be
            // overwritten even if the answer was kept.
            if (q == 7) core.SetPyElement(PYDATA_TEXT, {{"stale"}});
            core.FillFromFixture(0, queries[q].input, 0);
            // A new core has no earlier queries to reuse, so its answer serves as the measure for
            // every element.
            RefCore fresh(setup);
            fresh.options = options;
            fresh.FillFromFixture(0, queries[q].input, 0);
            for (uint32_t e = 0; e < PYDATA_ELEMENTS; ++e)
                EXPECT_EQ(core.PyElement(e), fresh.PyElement(e)) << queries[q].input << " query " << q << " element " << e;
            EXPECT_EQ(core.PyData().get(), handedOut) << "the engine keeps the array it was given";
        }
        // Repeats are counted too: ten queries give ten, whether or not an answer was kept.
        EXPECT_EQ(core.pinyinQueries, 10u);
    }
}

}  // namespace
