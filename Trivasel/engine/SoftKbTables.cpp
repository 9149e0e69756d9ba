/*
 * Turns readable layout rows into two lookup tables while compiling, one for plain and one for
 * shifted keys, and finds the text of a punctuation key. A static_assert checks the rows, which
 * lets BuildTable split them without checks of its own. OnSoftKbKey then reads the tables by
 * layout and cell, and OnPunctKey calls PunctText, whose only changing state, the two open-quote
 * flags, belongs to the caller.
 */
#include "engine/SoftKbTables.h"
#include "GbkText.h"

namespace {

// Cells 1 to 47 of layouts 1 to 12, plain then shifted, in cell order:
// '0'-'9', 'A'-'Z', the keys 186-192 and 219-222; '_' marks an empty cell.
constexpr const char* kLayoutRows[12][2] = {
    {
        /*  1 plain   */ "_ _ _ _ _ _ _ _ _ _  κ χ υ μ γ ν ξ ο θ π ρ _ ω ψ ι _ α δ λ ε η φ β τ ζ σ  _ _ _ _ _ _ _ _ _ _ _",
        /*  1 shifted */ "_ _ _ _ _ _ _ _ _ _  Κ Χ Υ Μ Γ Ν Ξ Ο Θ Π Ρ _ Ω Ψ Ι _ Α Δ Λ Ε Η Φ Β Τ Ζ Σ  _ _ _ _ _ _ _ _ _ _ _"
    },
    {
        /*  2 plain   */ "_ _ _ _ _ _ _ _ _ _  л ъ ш н в о п р ж с т у ь ы з и а г м д ё щ б ч е ц  ф _ э _ ю я _ й _ к х",
        /*  2 shifted */ "_ _ _ _ _ _ _ _ _ _  Л Ъ Ш Н В О П Р Ж С Т У Ь Ы З И А Г М Д Ё Щ Б Ч Е Ц  Ф _ Э _ Ю Я _ Й _ К Х"
    },
    {
        /*  3 plain   */ "ㄦ ㄉ _ _ ㄓ _ _ ㄚ ㄞ ㄢ  ㄇ ㄖ ㄏ ㄎ ㄍ ㄑ ㄕ ㄘ ㄛ ㄨ ㄜ ㄠ ㄩ ㄙ ㄟ ㄣ ㄆ ㄐ ㄋ ㄔ ㄧ ㄒ ㄊ _ ㄗ ㄈ  ㄤ _ ㄝ _ ㄡ ㄥ ㄅ _ _ _ _",
        /*  3 shifted */ "_ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _"
    },
    {
        /*  4 plain   */ "_ _ _ _ _ _ _ _ _ _  ē _ ǔ ě ǎ è _ ī ǒ í ǐ ì ǘ ǖ ò _ ā à é _ ó ù á ú ō ū  _ _ ǚ _ ǜ ü _ ê _ _ _",
        /*  4 shifted */ "_ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _"
    },
    {
        /*  5 plain   */ "_ ぃ ぅ ぇ ぉ か き く け こ  な も む ぬ す ね の は つ ひ ふ へ ゅ ゃ っ て さ せ に そ ち め し み た ま  ほ _ ょ ん ゎ を ぁ と _ ゐ ゑ",
        /*  5 shifted */ "_ い う え お が ぎ ぐ げ ご  ぱ ろ る ぷ ず ぺ ぽ ぼ づ び ぶ べ ゆ や _ で ざ ぜ ぴ ぞ ぢ れ じ り だ ら  ぼ _ よ _ わ _ あ ど _ _ _"
    },
    {
        /*  6 plain   */ "ケ ィ ゥ ヴ ェ ォ カ ヵ キ ク  ナ モ ム ヌ ス ネ ノ ハ ツ ヒ フ ヘ ュ ャ ッ テ サ セ ニ ソ チ メ シ ミ タ マ  ホ コ ョ ヶ ヮ ヲ ァ ト ン ヰ ヱ",
        /*  6 shifted */ "ゲ イ ウ _ エ オ ガ _ ギ グ  パ ロ ル プ ズ ペ ポ バ ヅ ビ ブ ベ ユ ヤ _ デ ザ ゼ ピ ゾ ヂ レ ジ リ ダ ラ  ボ ゴ ヨ _ ワ _ ア ド _ _ _"
    },
    {
        /*  7 plain   */ "ˉ ， 、 ； ： ？ ！ … — ·  〔 （ 【 〈 “ 〉 《 》 ∶ 「 」 『 ［ ） ＂ ＇ ‘ ” 〕 々 ‖ 】 ’ 〗 ～ 〖  』 ¨ ］ ˇ ｛ ｝ 。 ｀ 〃 ｜ ．",
        /*  7 shifted */ "_ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _"
    },
    {
        /*  8 plain   */ "Ⅺ Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ Ⅶ Ⅷ Ⅸ Ⅹ  ㈠ ⑸ ⑶ ㈢ ⒊ ㈣ ㈤ ㈥ ⒏ ㈦ ㈧ ㈨ ⑺ ⑹ ⒐ ⒑ ⒈ ⒋ ㈡ ⒌ ⒎ ⑷ ⒉ ⑵ ⒍ ⑴  ㈩ _ ⑻ Ⅻ ⑼ ⑽ Ⅰ _ _ _ _",
        /*  8 shifted */ "_ _ _ _ _ _ _ _ _ _  ① ⒂ ⒀ ③ ⒔ ④ ⑤ ⑥ ⒙ ⑦ ⑧ ⑨ ⒄ ⒃ ⒚ ⒛ ⒒ ⒕ ② ⒖ ⒘ ⒁ ⒓ ⑿ ⒗ ⑾  ⑩ _ ⒅ _ ⒆ ⒇ _ _ _ _ _"
    },
    {
        /*  9 plain   */ "_ ≡ ≠ ＝ ≤ ≥ ＜ ＞ ≮ ≯  ∧ ⊙ ∠ ∑ － ∏ ∪ ∩ ∫ ∈ _ ∵ ∽ ≌ ∮ ∝ ± × ∨ ÷ _ ⌒ ＋ ∥ ／ ⊥  ∴ _ _ ∷ √ _ ≈ ∞ _ _ _",
        /*  9 shifted */ "_ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _"
    },
    {
        /* 10 plain   */ "┄ ┍ ┎ ┏ ┐ ┑ ┒ ┓ _ ─  ┬ ╀ ┾ ┮ ┞ ┯ ┰ ┱ ┣ ┲ ┳ _ ╂ ╁ _ │ ├ ┟ ┭ ┠ ┢ ┿ ┝ ┽ ┡ ┼  _ _ ╃ ┈ _ _ ┌ ┆ _ ┊ _",
        /* 10 shifted */ "┅ ┕ ┖ ┗ ┘ ┙ ┚ ┛ _ ━  ┴ ╈ ╆ ┶ ┦ ┷ ┸ ┹ ┫ ┺ ┻ _ ╊ ╉ _ ┃ ┤ ┧ ┵ ┨ ┪ ╇ ┥ ╅ ┩ ╄  _ _ ╋ ┉ _ _ └ ┇ _ ┋ _"
    },
    {
        /* 11 plain   */ "¤ ° ′ ″ ＄ ￡ ￥ ‰ ％ ℃  百 _ 毫 万 二 亿 兆 吉 七 太 拍 艾 _ _ 八 九 ○ 三 千 四 六 微 一 厘 五 分  _ _ _ ￠ _ _ _ 十 _ _ _",
        /* 11 shifted */ "_ _ _ _ _ _ _ _ _ _  佰 _ _ _ 贰 _ _ _ 柒 _ _ _ _ _ 捌 玖 零 叁 仟 肆 陆 _ 壹 _ 伍 _  _ _ _ _ _ _ _ 拾 _ _ _"
    },
    {
        /* 12 plain   */ "_ _ _ _ _ _ _ _ _ _  ■ ＾ ＠ ▲ ☆ ※ → ← ◇ ↑ ↓ 〓 ￣ ＿ ◆ □ § ★ △ ○ ◎ ＼ № ＆ ● ＃  _ _ _ _ _ _ _ _ _ _ _",
        /* 12 shifted */ "_ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ _"
    },
};

constexpr bool IsBlank(char c) { return c == ' '; }

// Every row holds 47 cells, each '_' or one double-byte character.
constexpr bool RowValid(const char* s)
{
    int cells = 0;
    int i = 0;
    while (s[i]) {
        // Splitting at blanks is sound because a GBK trail byte is never 0x20.
        if (IsBlank(s[i])) { ++i; continue; }
        int n = 0;
        while (s[i + n] && !IsBlank(s[i + n])) ++n;
        // With another execution character set such as UTF-8, the three-byte characters of the
        // rows would fail this test and stop the build.
        if (!(n == 1 && s[i] == '_') && !(n == 2 && GbkIsLeadByte(static_cast<unsigned char>(s[i])))) return false;
        ++cells;
        i += n;
    }
    // Two of the 49 cells are not in the rows: cell 0, for Space and Enter, and cell 48.
    return cells == kSoftKbCells - 2;
}

constexpr bool AllRowsValid()
{
    for (const auto& layout : kLayoutRows)
        for (const char* row : layout)
            if (!RowValid(row)) return false;
    return true;
}
static_assert(AllRowsValid(), "every soft-keyboard row holds 47 cells of one GBK character or '_'");

// Blanks cells 0 to 47 first and then lays the rows over them, so a '_' merely skips a cell.
// Layout 0 has no row; OnSoftKbKey accepts layouts 1 to 12 only.
constexpr SoftKbTable BuildTable(int shifted)
{
    SoftKbTable t{};
    for (int layout = 0; layout < kSoftKbLayouts; ++layout) {
        for (int c = 0; c < kSoftKbCells - 1; ++c) {
            t.cell[layout][c][0] = ' ';
            t.cell[layout][c][1] = ' ';
        }
        // The shifted table keeps two blanks here, so when just one of Shift and Caps Lock is on,
        // Space and Enter make OnSoftKbKey beep and cancel the input.
        if (!shifted) {  // the full-width blank on Space and Enter
            t.cell[layout][0][0] = static_cast<char>(0xA1);
            t.cell[layout][0][1] = static_cast<char>(0xA1);
        }
    }
    for (int layout = 1; layout < kSoftKbLayouts; ++layout) {
        // Key 'A' is 65 and its cell is 65 - 54 = 11. In layout 1 ten '_' use up cells 1 to 10, so
        // the next character, κ, lands in cell 11.
        const char* s = kLayoutRows[layout - 1][shifted];
        int c = 1;
        int i = 0;
        while (s[i]) {
            if (IsBlank(s[i])) { ++i; continue; }
            // Only the first byte of a character is compared with '_'. A GBK trail byte may also
            // be 0x5F, but the step of two below passes over it.
            if (s[i] == '_') {
                ++i;
            } else {
                t.cell[layout][c][0] = s[i];
                t.cell[layout][c][1] = s[i + 1];
                i += 2;
            }
            ++c;
        }
    }
    return t;
}

}  // namespace

// constexpr forces the build to run in the compiler, where an index outside the table is an error.
// The const copies below get external linkage from the extern declarations in the header.
constexpr SoftKbTable kSoftKbPlainData = BuildTable(0);
constexpr SoftKbTable kSoftKbShiftData = BuildTable(1);
const SoftKbTable kSoftKbPlain = kSoftKbPlainData;
const SoftKbTable kSoftKbShift = kSoftKbShiftData;

// The columns are the key, then the texts for output modes 1, 2 and 3. Rows 17 and 28 must stay
// the double quote and the apostrophe, because PunctText recognises them by index.
const PunctEntry kPunctTable[kPunctCount] = {
    {"~", "～", "～", "～"},  // 0: 0x7E
    {"!", "！", "！", "！"},  // 1: 0x21
    {"@", "＠", "＠", "·"},  // 2: 0x40
    {"#", "＃", "＃", "＃"},  // 3: 0x23
    {"$", "＄", "￥", "￥"},  // 4: 0x24
    {"%", "％", "％", "％"},  // 5: 0x25
    {"^", "︿", "……", "……"},  // 6: 0x5E
    {"&", "＆", "＆", "＆"},  // 7: 0x26
    {"*", "＊", "×", "×"},  // 8: 0x2A
    {"(", "（", "（", "（"},  // 9: 0x28
    {")", "）", "）", "）"},  // 10: 0x29
    {"_", "＿", "——", "——"},  // 11: 0x5F
    {"+", "＋", "＋", "＋"},  // 12: 0x2B
    {"|", "｜", "｜", "｜"},  // 13: 0x7C
    {"{", "｛", "｛", "｛"},  // 14: 0x7B
    {"}", "｝", "｝", "｝"},  // 15: 0x7D
    {":", "：", "：", "："},  // 16: 0x3A
    {"\"", "＂", "“", "“"},  // 17: 0x22
    {"<", "＜", "《", "《"},  // 18: 0x3C
    {">", "＞", "》", "》"},  // 19: 0x3E
    {"?", "？", "？", "？"},  // 20: 0x3F
    {"`", "｀", "·", "｀"},  // 21: 0x60
    {"-", "－", "－", "－"},  // 22: 0x2D
    {"=", "＝", "＝", "＝"},  // 23: 0x3D
    {"\\", "＼", "、", "＼"},  // 24: 0x5C
    {"[", "［", "［", "【"},  // 25: 0x5B
    {"]", "］", "］", "】"},  // 26: 0x5D
    {";", "；", "；", "；"},  // 27: 0x3B
    {"\'", "＇", "‘", "‘"},  // 28: 0x27
    {",", "，", "，", "，"},  // 29: 0x2C
    {".", "．", "。", "。"},  // 30: 0x2E
    {"/", "／", "、", "、"},  // 31: 0x2F
};

// Scans the records for the one whose key is ch; letters, digits and the blank match none and give
// null.
const char* PunctText(unsigned char ch, uint32_t mode, uint32_t* pDoubleQuoteOpen, uint32_t* pSingleQuoteOpen)
{
    if (mode < 1 || mode > 3 || ch == 0) return nullptr;
    for (int r = 0; r < kPunctCount; ++r) {
        const PunctEntry& e = kPunctTable[r];
        if (static_cast<unsigned char>(e.key[0]) != ch) continue;
        // Returns before the quote flags are touched, so a full-width quote does not change which
        // form comes next in modes 2 and 3.
        if (mode == 1) return e.fullWidth;
        const char* text = mode == 2 ? e.chinese : e.both;
        if (r == kPunctDoubleQuote && pDoubleQuoteOpen) {
            // With the flag at 0 the record's “ is returned and the flag becomes 1; the next call
            // gives ” and sets it back to 0. A null pointer gives the opening form each time.
            if (*pDoubleQuoteOpen) text = "”";
            *pDoubleQuoteOpen = !*pDoubleQuoteOpen;
        } else if (r == kPunctApostrophe && pSingleQuoteOpen) {
            if (*pSingleQuoteOpen) text = "’";
            *pSingleQuoteOpen = !*pSingleQuoteOpen;
        }
        return text;
    }
    return nullptr;
}
