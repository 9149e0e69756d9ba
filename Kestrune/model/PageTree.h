// Where each page line goes in the page tree, worked out without recursion so
// that a chain of any depth cannot exhaust the stack.
#pragma once
#include <string>
#include <vector>

// One tree item per page line, in page order: the item inserted k-th is page
// k and shows icon k.
struct PageTreeItem {
    int nParent = -1;     // page index of the parent item, -1 at the top level
    int nImage = 0;       // icon and selected icon: the insertion count
    std::string strText;  // the page line after its leading TABs
};

// Each line goes under the nearest preceding line of smaller depth (number of
// leading TABs), or to the top level when there is none: so also a first line
// that begins with a TAB, empty lines and lines of TABs only.
std::vector<PageTreeItem> BuildPageTree(const std::vector<std::string>& pages);

// The page an item stands for: its text after one TAB per ancestor, looked up
// as the first equal page line; -1 when there is none.
int PageIndexOfItem(const std::vector<std::string>& pages, const std::string& itemText, int ancestorCount);

// The page selected at the start: the first child of the first top-level item, or -1.
int FirstChildOfTopPage(const std::vector<PageTreeItem>& items);
