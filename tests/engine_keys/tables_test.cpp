// The engine's fixed tables, over plain data.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "engine/KeyTables.h"
#include "engine/SoftKbTables.h"

namespace {

std::string Cell(const SoftKbTable& t, int layout, uint32_t vk)
{
    const int c = SoftKbCellOfKey(vk);
    return c < 0 ? std::string("<none>") : std::string(t.cell[layout][c], 2);
}

TEST(SoftKbTables, CellsHoldTheGbkBytesOfTheirCharacters)
{
    struct Case { int layout; bool shifted; uint32_t vk; const char* bytes; };
    // Expected bytes are compared over exactly two bytes. Entries written as characters instead of
    // escapes therefore match only when the execution character set is GBK; in UTF-8 the first two
    // of three bytes would be compared.
    const Case cases[] = {
        {1, false, 'A', "\xA6\xCA"},   // kappa
        {1, true, 'A', "\xA6\xAA"},    // capital kappa
        {1, false, 'L', "  "},         // empty cell in the Greek row
        {2, false, 'A', "\xA7\xDD"},   // Cyrillic el
        {2, true, 222, "\xA7\xB7"},    // capital kha on the apostrophe key
        {3, false, '0', "\xA8\xE6"},   // bopomofo er
        {4, false, 'A', "\xA8\xA5"},   // e with macron
        {5, true, '1', "\xA4\xA4"},    // hiragana i
        {6, false, 'Z', "\xA5\xDE"},   // katakana ma
        {7, false, '1', "\xA3\xAC"},   // full-width comma
        {7, false, 222, "\xA3\xAE"},   // full-width full stop
        {8, false, '0', "\xA2\xFB"},   // Roman numeral eleven
        {9, false, 'E', "\xA3\xAD"},   // full-width minus
        {10, true, '9', "\xA9\xA5"},   // heavy horizontal box line
        {11, false, 'A', "百"},
        {11, true, 'W', "壹"},
        {12, false, 'Z', "\xA3\xA3"},  // full-width number sign
        {12, true, 'Z', "  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(c.shifted ? kSoftKbShift : kSoftKbPlain, c.layout, c.vk), std::string(c.bytes, 2))
            << "layout " << c.layout << (c.shifted ? " shifted" : " plain") << " key " << c.vk;
    }
}

TEST(SoftKbTables, SpaceCellEmptyCellsAndTheUnreachedCell)
{
    // Space and Return share cell 0. The plain table holds the GBK full-width blank there, the
    // shifted table two ASCII blanks, the same bytes the other empty cells are expected to have.
    for (int layout = 0; layout < kSoftKbLayouts; ++layout) {
        EXPECT_EQ(Cell(kSoftKbPlain, layout, VK_SPACE), "\xA1\xA1") << layout;
        EXPECT_EQ(Cell(kSoftKbPlain, layout, VK_RETURN), "\xA1\xA1") << layout;
        EXPECT_EQ(Cell(kSoftKbShift, layout, VK_SPACE), "  ") << layout;
        // No key checked in KeysMapToCells leads past cell 47, so the last cell is expected to
        // hold zeros, not blanks.
        EXPECT_EQ(kSoftKbPlain.cell[layout][48][0], 0);
        EXPECT_EQ(kSoftKbShift.cell[layout][48][1], 0);
    }
    // Every non-empty cell of layouts 1 to 12 is one double-byte character.
    for (const SoftKbTable* t : {&kSoftKbPlain, &kSoftKbShift})
        for (int layout = 1; layout < kSoftKbLayouts; ++layout)
            for (int c = 0; c < 48; ++c) {
                const char* cell = t->cell[layout][c];
                if (!SoftKbCellEmpty(cell)) {
                    // The cast matters where char is signed: 0xA6 would read as -90 and fail the
                    // comparison. 0x81 is the lowest lead byte of GBK.
                    EXPECT_GE(static_cast<unsigned char>(cell[0]), 0x81) << layout << " " << c;
                }
            }
    // Layout 3 has no shifted characters. Cell 0 is left out because the loop above has already
    // checked it.
    for (int c = 1; c < 48; ++c) EXPECT_TRUE(SoftKbCellEmpty(kSoftKbShift.cell[3][c])) << c;
}

TEST(SoftKbTables, KeysMapToCells)
{
    // The keys form runs with a fixed offset: digits are the code less 47, letters less 54, 186 to
    // 192 less 149, and 219 to 222 less 175. For example 'Z' is 90 - 54 = 36. The codes expecting
    // -1 include the neighbours of these runs (47, 64, 91, 193, 223), where an off-by-one bound
    // would show.
    const std::pair<uint32_t, int> cases[] = {
        {32, 0}, {13, 0}, {'0', 1}, {'9', 10}, {'A', 11}, {'Z', 36}, {186, 37}, {191, 42},
        {192, 43}, {219, 44}, {222, 47}, {8, -1}, {47, -1}, {64, -1}, {91, -1}, {193, -1}, {223, -1}, {300, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SoftKbCellOfKey(c.first), c.second) << c.first;
}

TEST(PunctTable, TextsPerOutputMode)
{
    struct Case { char key; uint32_t mode; const char* text; };
    // The same key can differ by mode: '[' gives a full-width bracket in mode 2 and a lenticular
    // one in mode 3. Quotes appear here in mode 1 only, since in the other modes their text
    // depends on the flags.
    const Case cases[] = {
        {'!', 1, "\xA3\xA1"}, {'\\', 2, "、"}, {'[', 3, "【"}, {'$', 2, "￥"}, {'^', 2, "……"},
        {'_', 2, "——"}, {'.', 2, "。"}, {'/', 2, "、"}, {'@', 3, "·"}, {'`', 3, "｀"},
        {'\\', 3, "＼"}, {']', 3, "】"}, {'@', 2, "＠"}, {'`', 2, "·"}, {'[', 2, "［"},
        {'^', 1, "︿"}, {'.', 1, "．"}, {'"', 1, "＂"}, {'\'', 1, "＇"},
    };
    for (const Case& c : cases) {
        uint32_t dq = 0, sq = 0;
        const char* t = PunctText(static_cast<unsigned char>(c.key), c.mode, &dq, &sq);
        ASSERT_NE(t, nullptr) << c.key;
        EXPECT_STREQ(t, c.text) << c.key << " mode " << c.mode;
    }
    uint32_t dq = 0, sq = 0;
    // A letter, a byte above ASCII and a mode of 0 have no text and give null, so a caller must
    // test the result before using it.
    EXPECT_EQ(PunctText('a', 1, &dq, &sq), nullptr);
    EXPECT_EQ(PunctText(0xB0, 1, &dq, &sq), nullptr);
    EXPECT_EQ(PunctText('!', 0, &dq, &sq), nullptr);
}

TEST(PunctTable, QuotesAlternateEachWithItsOwnFlagOnlyInChineseModes)
{
    // The flags belong to the caller and carry over between calls: 0 means the next quote opens, 1
    // that it closes. Four double quotes bring dq back to 0; the later one in mode 3 leaves it at
    // 1, while two apostrophes take sq from 0 to 1 and back. Modes 2 and 3 share the flags.
    uint32_t dq = 0, sq = 0;
    const std::string doubles[] = {"“", "”", "“", "”"};
    for (const std::string& expected : doubles) EXPECT_EQ(PunctText('"', 2, &dq, &sq), expected);
    EXPECT_EQ(PunctText('\'', 3, &dq, &sq), std::string("‘"));
    EXPECT_EQ(PunctText('"', 3, &dq, &sq), std::string("“"));  // its own flag, untouched by the apostrophe
    EXPECT_EQ(PunctText('\'', 2, &dq, &sq), std::string("’"));
    // Mode 1 gives the full-width quote and leaves the flags alone.
    EXPECT_EQ(PunctText('"', 1, &dq, &sq), std::string("＂"));
    EXPECT_EQ(dq, 1u);
    EXPECT_EQ(sq, 0u);
}

TEST(KeyTables, IdleAndBusyKeys)
{
    // These keys are answered in both tables, so the busy table contains them too; the next list
    // holds keys that only the busy table answers.
    const uint32_t idleOnly[] = {16, 17, 32, '0', '9', 'A', 'Z', 186, 192, 219, 222};
    const uint32_t busyOnly[] = {8, 9, 13, 27, 33, 40, 46, 96, 101, 111};
    // Codes from 256 up must give 0 as well, so the lookup can't rely on the code fitting in a
    // byte.
    const uint32_t never[] = {0, 20, 41, 45, 91, 112, 116, 193, 218, 223, 255, 256, 0x1000, 0xFFFFFFFF};
    for (uint32_t k : idleOnly) {
        EXPECT_EQ(KeyTableAnswer(kIdleKeys, k), 1u) << k;
        EXPECT_EQ(KeyTableAnswer(kBusyKeys, k), 1u) << k;
    }
    for (uint32_t k : busyOnly) {
        EXPECT_EQ(KeyTableAnswer(kIdleKeys, k), 0u) << k;
        EXPECT_EQ(KeyTableAnswer(kBusyKeys, k), 1u) << k;
    }
    for (uint32_t k : never) {
        EXPECT_EQ(KeyTableAnswer(kIdleKeys, k), 0u) << k;
        EXPECT_EQ(KeyTableAnswer(kBusyKeys, k), 0u) << k;
    }
}

}  // namespace
