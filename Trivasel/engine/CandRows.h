// Row and paging arithmetic of the candidate rows, over plain data.
#pragma once
#include <cstdint>
#include <vector>

// Directions of J_KbEngine::TurnPage (the hotkeys HK_PAGE_PREV to HK_PAGE_LAST in this order).
enum PageTurn : uint32_t { PAGE_PREV = 1, PAGE_NEXT = 2, PAGE_FIRST = 3, PAGE_LAST = 4 };

namespace candrows {

// The display order as the engine reads it: entry i is the list id of row i.
struct ListOrder {
    const uint32_t* ids = nullptr;
    uint32_t count = 0;   // entries that are rows: never more than the row count

    uint32_t Find(uint32_t id) const
    {
        for (uint32_t i = 0; i < count; ++i)
            if (ids[i] == id) return i;
        return count;
    }
};

// One step to the next (forward) or previous row's list id, wrapping at the
// ends; an id that is not in the order stays as it is.
inline uint32_t NextListId(const ListOrder& order, bool forward, uint32_t id)
{
    uint32_t pos = order.Find(id);
    if (pos >= order.count) return id;
    if (forward)
        pos = (pos + 1 == order.count) ? 0 : pos + 1;
    else
        pos = (pos == 0) ? order.count - 1 : pos - 1;
    return order.ids[pos];
}

// Walks from start in one direction until hasCands(id) or the id comes back to
// stop. A repeated id in the order can make the walk cycle without ever
// meeting stop again, so it takes at most one step per row and keeps start
// when it found nothing.
template <class HasCands>
uint32_t WalkToListWithCands(const ListOrder& order, bool forward, uint32_t start, uint32_t stop,
                             HasCands hasCands)
{
    uint32_t id = start;
    for (uint32_t step = 0; step < order.count; ++step) {
        id = NextListId(order, forward, id);
        if (hasCands(id) || id == stop) return id;
    }
    return start;
}

// Row of a list id: its first place in the order, or the id itself when the
// order does not hold it.
inline uint32_t RowOfList(const ListOrder& order, uint32_t id)
{
    uint32_t pos = order.Find(id);
    return pos < order.count ? pos : id;
}

struct ShownRows {
    uint32_t nShowRows;
    uint32_t bAllRows;
};

// rowHasCands[i] for the rows that exist; curRow may lie beyond them.
inline ShownRows RowsToShow(const std::vector<bool>& rowHasCands, uint32_t curRow, uint32_t maxRows,
                            bool allRowsMode, uint32_t listCount)
{
    uint32_t emptyBefore = 0;
    for (uint32_t i = 0; i < curRow && i < rowHasCands.size(); ++i)
        if (!rowHasCands[i]) ++emptyBefore;
    uint32_t v = curRow - emptyBefore;
    ShownRows r;
    r.nShowRows = (uint64_t(v) + 1 > maxRows || allRowsMode) ? listCount : maxRows;
    r.bAllRows = r.nShowRows == listCount ? 1 : 0;
    return r;
}

// Page turning; any other direction keeps the page.
inline uint32_t TurnedPage(uint32_t page, uint32_t lastPage, uint32_t direction)
{
    switch (direction) {
    case PAGE_PREV: return page > 0 ? page - 1 : page;
    case PAGE_NEXT: return page < lastPage ? page + 1 : page;
    case PAGE_FIRST: return 0;
    case PAGE_LAST: return lastPage;
    default: return page;
    }
}

inline uint32_t LastPageOf(uint64_t total, uint32_t pageSize)
{
    if (total == 0 || pageSize == 0) return 0;
    return static_cast<uint32_t>((total - 1) / pageSize);
}

// Position k (1-based) on the mixed page: the list entry of that candidate and
// its 1-based place among that list's candidates on the page. Returns false
// when k is not on the page.
inline bool MixedPlace(const std::vector<uint32_t>& mixedLists, uint32_t k, uint32_t& entry,
                       uint32_t& place)
{
    if (k == 0 || k > mixedLists.size()) return false;
    entry = mixedLists[k - 1];
    place = 0;
    for (uint32_t i = 0; i < k; ++i)
        if (mixedLists[i] == entry) ++place;
    return true;
}

} // namespace candrows
