/*
 * Rebuilds the candidate rows, moves between pages and chooses the current list for the engine.
 * RefreshCandLists either mixes all lists into row 0 or gives each list its own row, and ends both
 * ways by telling the core that the lists are done. Turning a page only changes page numbers, so a
 * refresh must follow before the rows show it. The mixed refresh also records which list each
 * entry came from, and MapMixedIndex depends on that record.
 */
#include "engine/CandRows.h"
#include "engine/KbEngine.h"

namespace {

// The display order as far as it names rows: rows past a short order stay
// empty rather than repeating a library. Without any order vector row i shows list i.
struct OrderSnapshot {
    std::vector<uint32_t> ids;
    candrows::ListOrder View() const
    {
        // The view borrows the id array, so it is valid only while the snapshot exists and is
        // unchanged.
        candrows::ListOrder o;
        o.ids = ids.data();
        o.count = static_cast<uint32_t>(ids.size());
        return o;
    }
};

} // namespace

static OrderSnapshot TakeOrder(const J_KbEngine& e)
{
    OrderSnapshot s;
    uint32_t entries = e.cfg.nListCount;
    // The smallest of three counts wins: 8 configured lists, 6 rows and an order of 5 give 5
    // entries. This keeps the row index within vecCandRows.
    if (entries > e.vecCandRows.size()) entries = static_cast<uint32_t>(e.vecCandRows.size());
    if (e.cfg.pListOrder && e.cfg.pListOrder->size() < entries)
        entries = static_cast<uint32_t>(e.cfg.pListOrder->size());
    s.ids.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) s.ids.push_back(e.GetListOrderAt(i));
    return s;
}

uint32_t J_KbEngine::RefreshCandLists()
{
    // The fill methods append, so old entries would otherwise stay in front of the new ones.
    for (CandRow& row : vecCandRows) row.clear();

    const uint32_t opts = g_callFuc.GetOptions();
    const uint32_t conversion = g_callFuc.GetConversion();
    const uint32_t cutCode = GetCodeMode() == CODEMODE_CUT ? 1 : 0;
    const uint32_t traditional = (conversion & CMODE_TRADITIONAL) ? 1 : 0;
    const OrderSnapshot order = TakeOrder(*this);
    const uint32_t rows = static_cast<uint32_t>(order.ids.size());   // rows past them stay empty

    if (opts & OPT_MIXEDPAGE) {
        vecMixedLists.clear();
        const uint32_t pageSize = GetPageSize();
        // Counts candidates across all lists. On page 1 with 5 per page, lists of 3 and 4
        // candidates leave skip at 2 after the first list, so filling starts at candidate 2 of the
        // second.
        uint64_t skip = uint64_t(nMixedPage) * pageSize;
        if (rows > 0) {
            CandRow& row0 = vecCandRows[0];
            for (uint32_t i = 0; i < rows; ++i) {
                // A row of the current list is that list now: looked up later as
                // the current list, it would name the first candidate's list instead.
                const uint32_t e = order.ids[i] == LIST_CURRENT ? GetCurListValue() : order.ids[i];
                J_CandList* list = GetCandList(e);
                const uint32_t n = list ? list->GetCount() : 0;
                // A missing list counts as 0, so this test always passes it over before list is
                // dereferenced.
                if (skip >= n) {
                    skip -= n;
                    continue;
                }
                const uint32_t added = list->FillRange(static_cast<uint32_t>(skip), pageSize, row0, 1, cutCode,
                                                       traditional);
                // One id per entry added, which keeps vecMixedLists parallel to row 0.
                vecMixedLists.insert(vecMixedLists.end(), added, e);
                if (row0.size() >= pageSize) break;
                // Only the first list that contributes starts part-way; the following ones start
                // at their first candidate.
                skip = 0;
            }
        }
        nCurRow = 0;
        nShowRows = 1;
        bAllRows = 1;
        bPerListRows = 0;
        g_callFuc.CandListDone();
        return 1;
    }

    SetCurListValue(nLastList);
    uint32_t setsWidth = 1, widthSet = 0, width = 0;
    std::vector<bool> rowHasCands(rows, false);
    for (uint32_t i = 0; i < rows; ++i) {
        const uint32_t e = order.ids[i];
        J_CandList* list = GetCandList(e);
        const uint32_t placed =
            list ? list->FillPage(setsWidth, &widthSet, &width, 0, vecCandRows[i], cutCode, traditional) : 0;
        // The first list that places something sets the width; lists after it are fitted to that
        // width.
        if (placed) setsWidth = 0;
        rowHasCands[i] = !vecCandRows[i].empty();

        // Read again for each row, because the walk below can change the current list during the
        // loop. If the new one lies further down, its own row then sets nCurRow.
        const uint32_t cur = GetCurListValue();
        if (e != cur) continue;
        if (placed) {
            nCurRow = i;
            continue;
        }
        // The current library has nothing: the next one in display order that
        // has candidates becomes current.
        const uint32_t next = candrows::WalkToListWithCands(order.View(), true, cur, cur, [this](uint32_t id) {
            J_CandList* l = GetCandList(id);
            return l && l->GetCount() > 0;
        });
        SetCurListValue(next);
        nCurRow = candrows::RowOfList(order.View(), next);
    }

    // Empty rows above the current one do not count against the maximum. With the current row at 4
    // and two empty rows before it, three rows are needed: a maximum of 3 is kept, while 2
    // switches to all rows.
    const candrows::ShownRows shown = candrows::RowsToShow(rowHasCands, nCurRow, GetMaxRows(),
                                                           (conversion & CMODE_ALLROWS) != 0, cfg.nListCount);
    nShowRows = shown.nShowRows;
    bAllRows = shown.bAllRows;

    // Runs after the loop, when the current list is final. It passes the width already found, so
    // the core gets the same page as the row shows; none stays empty because entries go to the
    // core.
    if (J_CandList* current = GetCandList(LIST_CURRENT)) {
        CandRow none;
        current->FillPage(0, &widthSet, &width, 1, none, cutCode, traditional);
    }
    bPerListRows = 1;
    g_callFuc.CandListDone();
    return 1;
}

uint32_t J_KbEngine::TurnPage(uint32_t direction)
{
    if (g_callFuc.GetOptions() & OPT_MIXEDPAGE) {
        uint64_t total = 0;
        for (uint32_t i = 0; i < cfg.nListCount; ++i)
            if (J_CandList* list = GetCandList(i)) total += list->GetCount();
        // The limit comes from the total of all lists: 11 candidates with 5 per page make 2 the
        // last page.
        nMixedPage = candrows::TurnedPage(nMixedPage, candrows::LastPageOf(total, GetPageSize()), direction);
        return 1;
    }
    // Each list is bounded by its own last page, so a short list stays there while longer ones
    // move on.
    for (uint32_t i = 0; i < cfg.nListCount; ++i)
        if (J_CandList* list = GetCandList(i))
            list->SetPage(candrows::TurnedPage(list->GetPage(), list->GetLastPage(), direction));
    return 1;
}

void J_KbEngine::OnPageKey(uint32_t vk)
{
    uint32_t direction;
    switch (vk) {
    case VK_PRIOR: direction = PAGE_PREV; break;
    case VK_NEXT: direction = PAGE_NEXT; break;
    case VK_HOME: direction = PAGE_FIRST; break;
    case VK_END: direction = PAGE_LAST; break;
    // Other keys leave without a refresh.
    default: return;
    }
    TurnPage(direction);
    RefreshCandLists();
    UpdateCompStr(1);
}

// Steps to the neighbouring row whether or not its list has candidates; SwitchList looks for one
// that has.
void J_KbEngine::NextListId(uint32_t forward, uint32_t& listId)
{
    const OrderSnapshot order = TakeOrder(*this);
    listId = candrows::NextListId(order.View(), forward != 0, listId);
}

uint32_t J_KbEngine::SwitchList(uint32_t direction, uint32_t& listId)
{
    if (direction != 1 && direction != 2) return listId;
    const OrderSnapshot order = TakeOrder(*this);
    // The walk also ends at the current list, so that one can be returned even when it is empty.
    listId = candrows::WalkToListWithCands(order.View(), direction == 1, listId, GetCurListValue(),
                                           [this](uint32_t id) {
                                               J_CandList* l = GetCandList(id);
                                               return l && l->GetCount() > 0;
                                           });
    return listId;
}

// Turns a 1-based place on the mixed page into a list and a 1-based place among that list's
// entries. With vecMixedLists holding 2, 2, 5, position 2 becomes place 2 of list 2 and position 3
// becomes place 1 of list 5. Off the page, the result is null and position is unchanged.
J_CandList* J_KbEngine::MapMixedIndex(uint32_t& position)
{
    uint32_t entry = 0, place = 0;
    if (!candrows::MixedPlace(vecMixedLists, position, entry, place)) return nullptr;
    position = place;
    return GetCandList(entry);
}
