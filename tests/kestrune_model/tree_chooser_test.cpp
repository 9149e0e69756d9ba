// The page tree's places and the skin chooser's arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Kestrune/model/PageTree.h"
#include "Kestrune/model/SkinChooser.h"

namespace {

using Fields = std::vector<std::string>;

std::vector<int> Parents(const Fields& pages)
{
    std::vector<int> out;
    int k = 0;
    for (const auto& item : BuildPageTree(pages)) {
        EXPECT_EQ(k++, item.nImage);
        out.push_back(item.nParent);
    }
    return out;
}

TEST(PageTree, EachLineUnderTheNearestPrecedingLineOfSmallerDepth)
{
    struct { Fields pages; std::vector<int> parents; } cases[] = {
        {{"Root", "\tA", "\t\tB", "\tC"}, {-1, 0, 1, 0}},
        {{"Root", "\t\tX", "\tY"}, {-1, 0, 0}},                   // two TABs deeper: still the line's child
        {{"R", "\tA", "\t\t\tB", "\t\tC", "\tD"}, {-1, 0, 1, 1, 0}},
        {{"\tA", "B", "\tC"}, {-1, -1, 1}},                       // a first line with a TAB: top level
        {{"Root", "", "\t", "\t\t", "\tA"}, {-1, -1, 1, 2, 1}},   // empty and TAB-only lines
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.parents, Parents(c.pages));
    auto items = BuildPageTree({"Root", "\t\tX", "\t"});
    EXPECT_EQ("Root", items[0].strText);
    EXPECT_EQ("X", items[1].strText);
    EXPECT_EQ("", items[2].strText);
}

// The recursive insertion the tree replaces: a level inserts lines of its own
// depth, hands deeper lines to a level under its last item, stops at a
// shallower one.
size_t InsertLevelReference(const Fields& pages, size_t at, int parent, size_t depth, std::vector<int>& parents)
{
    int last = parent;
    while (at < pages.size()) {
        size_t d = pages[at].find_first_not_of('\t');
        if (d == std::string::npos) d = pages[at].size();
        if (d == depth) {
            parents.push_back(parent);
            last = static_cast<int>(at++);
        } else if (d > depth) {
            at = InsertLevelReference(pages, at, last, d, parents);
        } else {
            break;
        }
    }
    return at;
}

TEST(PageTree, SameTreeAsLevelByLevelInsertion)
{
    uint32_t seed = 99;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 200; ++round) {
        Fields pages{"Root"};
        size_t depth = 0;
        for (int k = 0, n = next(40); k < n; ++k) {
            depth = 1 + next(depth + 2);  // below the root, up to two levels deeper each time
            pages.push_back(std::string(depth, '\t') + "P");
        }
        std::vector<int> expected;
        InsertLevelReference(pages, 0, -1, 0, expected);
        EXPECT_EQ(expected, Parents(pages));
    }
}

TEST(PageTree, TenThousandLevelsDeep)
{
    Fields pages;
    for (int k = 0; k < 10000; ++k) pages.push_back(std::string(k, '\t') + "P");
    auto items = BuildPageTree(pages);
    ASSERT_EQ(10000u, items.size());
    for (int k = 0; k < 10000; ++k) ASSERT_EQ(k - 1, items[k].nParent);
    EXPECT_EQ(1, FirstChildOfTopPage(items));
    EXPECT_EQ(9999, PageIndexOfItem(pages, "P", 9999));
}

TEST(PageTree, SelectedItemsNameTheFirstEqualPageLine)
{
    const Fields pages{"Root", "\tA", "\t\tX", "\tB", "\t\tX", "\t\tY"};
    struct { const char* text; int ancestors; int page; } cases[] = {
        {"Root", 0, 0}, {"A", 1, 1}, {"X", 2, 2}, {"Y", 2, 5}, {"X", 1, -1}, {"Root", 1, -1}, {"Z", 0, -1}, {"A", -1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.page, PageIndexOfItem(pages, c.text, c.ancestors)) << c.text << c.ancestors;

    EXPECT_EQ(1, FirstChildOfTopPage(BuildPageTree(pages)));
    EXPECT_EQ(-1, FirstChildOfTopPage(BuildPageTree({"Root"})));
    EXPECT_EQ(-1, FirstChildOfTopPage(BuildPageTree({})));
    EXPECT_EQ(-1, FirstChildOfTopPage(BuildPageTree({"R", "S", "\tT"})));  // only the first top item counts
}

TEST(SkinChooser, LastFoundFirstAndEntriesThatAreNoSkinsSkipped)
{
    const std::vector<SkinFolderEntry> entries{
        {".", true, true},          {"..", true, true},         {"first", true, true},
        {"file.txt", false, true},  {"second", true, true},     {"noPreview", true, false},
        {"third", true, true},      {std::string(256, 's'), true, true}, {std::string(255, 's'), true, true},
    };
    auto items = ChooserItems(entries);
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(std::string(255, 's'), items[0].strName);
    EXPECT_EQ(3, items[0].nImage);
    EXPECT_EQ("third", items[1].strName);
    EXPECT_EQ(2, items[1].nImage);
    EXPECT_EQ("second", items[2].strName);
    EXPECT_EQ(1, items[2].nImage);
    EXPECT_EQ("first", items[3].strName);
    EXPECT_EQ(0, items[3].nImage);
    EXPECT_TRUE(ChooserItems({}).empty());

    PixelSize spacing = ChooserIconSpacing({100, 60});
    EXPECT_EQ(130, spacing.cx);
    EXPECT_EQ(85, spacing.cy);
}

// A w x h picture whose pixel (x, y) is magenta in the given columns and
// (x << 8 | y) elsewhere.
std::vector<uint32_t> Picture(int w, int h, int magentaBelowX)
{
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = x < magentaBelowX ? kMagentaPixel : static_cast<uint32_t>(x << 8 | y);
    return p;
}

TEST(SkinChooser, PreviewsOfOtherSizesFitOneImageWithMagentaExact)
{
    // The same size: unchanged.
    auto same = Picture(100, 60, 10);
    EXPECT_EQ(same, FitPreview(same.data(), 100, 60, 100, 60));

    // Twice as large: every other pixel, the magenta half stays magenta, nothing else becomes it.
    auto big = Picture(200, 120, 100);
    auto half = FitPreview(big.data(), 200, 120, 100, 60);
    ASSERT_EQ(6000u, half.size());
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t p = half[y * 100 + x];
            if (x < 50) EXPECT_EQ(kMagentaPixel, p);
            else EXPECT_EQ(static_cast<uint32_t>((2 * x + 1) << 8 | (2 * y + 1)), p);
        }

    // Half as large: each pixel becomes a 2 x 2 block.
    auto small = Picture(50, 30, 0);
    auto doubled = FitPreview(small.data(), 50, 30, 100, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(small[(y / 2) * 50 + x / 2], doubled[y * 100 + x]);

    // Another shape: centred, the rest transparent.
    auto square = Picture(100, 100, 0);
    auto fitted = FitPreview(square.data(), 100, 100, 100, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(x < 20 || x >= 80, IsMagentaPixel(fitted[y * 100 + x])) << x << "," << y;
    auto wide = Picture(200, 60, 0);
    auto banded = FitPreview(wide.data(), 200, 60, 100, 60);
    for (int y = 0; y < 60; ++y) EXPECT_EQ(y < 15 || y >= 45, IsMagentaPixel(banded[y * 100 + 50])) << y;

    // Near-magenta is another colour; the top byte is not part of the colour.
    const uint32_t pixels[2] = {0x00FE00FF, 0xFFFF00FF};
    auto kept = FitPreview(pixels, 2, 1, 2, 1);
    EXPECT_FALSE(IsMagentaPixel(kept[0]));
    EXPECT_TRUE(IsMagentaPixel(kept[1]));

    // Degenerate sizes.
    EXPECT_EQ(std::vector<uint32_t>(6000, kMagentaPixel), FitPreview(nullptr, 0, 0, 100, 60));
    EXPECT_TRUE(FitPreview(same.data(), 100, 60, 0, 60).empty());
    auto thin = Picture(1, 10000, 0);
    EXPECT_EQ(6000u, FitPreview(thin.data(), 1, 10000, 100, 60).size());
}

} // namespace
