/*
 * Converts page lines indented by TABs into parent links, finds the page line a tree item came
 * from, and picks the starting page. Page index, item index and icon number are the same k.
 * FirstChildOfTopPage depends on this when it compares nParent with an item's position.
 */
#include "Kestrune/model/PageTree.h"

#include <utility>

#include "Kestrune/model/AttribData.h"

std::vector<PageTreeItem> BuildPageTree(const std::vector<std::string>& pages)
{
    std::vector<PageTreeItem> items(pages.size());
    // The open chain of ancestors: (depth, page index), depths strictly rising.
    std::vector<std::pair<size_t, int>> chain;
    for (size_t k = 0; k < pages.size(); ++k) {
        const size_t depth = J_AttribData::PageDepth(pages[k]);
        while (!chain.empty() && chain.back().first >= depth) chain.pop_back();
        // With depths not below this one popped, the parent is on top: depths 0, 2, 1 give parents
        // -1, 0, 0.
        items[k].nParent = chain.empty() ? -1 : chain.back().second;
        items[k].nImage = static_cast<int>(k);
        items[k].strText = pages[k].substr(depth);
        chain.emplace_back(depth, static_cast<int>(k));
    }
    return items;
}

int PageIndexOfItem(const std::vector<std::string>& pages, const std::string& itemText, int ancestorCount)
{
    if (ancestorCount < 0) return -1;
    const size_t tabs = static_cast<size_t>(ancestorCount);
    for (size_t k = 0; k < pages.size(); ++k) {
        const std::string& p = pages[k];
        // The last test demands that the skipped prefix is all TABs; a line of TABs only gives
        // npos and passes.
        if (p.size() == tabs + itemText.size() && p.compare(tabs, std::string::npos, itemText) == 0 &&
            p.find_first_not_of('\t') >= tabs)
            return static_cast<int>(k);
    }
    return -1;
}

int FirstChildOfTopPage(const std::vector<PageTreeItem>& items)
{
    int top = -1;
    for (size_t k = 0; k < items.size(); ++k) {
        if (top < 0) {
            if (items[k].nParent == -1) top = static_cast<int>(k);
        } else if (items[k].nParent == top) {
            return static_cast<int>(k);
        }
    }
    return -1;
}
