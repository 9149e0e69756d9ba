#include "engine/KbEngine.h"
#include <cstddef>
#include <cstring>
#include "GbkText.h"

namespace {

// The bytes of a record of cfgSize bytes that hold whole fields (at most the
// whole record): a field the record holds only in part, a pointer cut in
// two, is not taken.
uint32_t WholeFieldsOfRecord(uint32_t cfgSize)
{
    static const uint32_t kFieldEnds[] = {8, 16, 20, 24, 32, 36, 40, 48, 56, 60, 62, 64, 72, 80};
    uint32_t whole = 0;
    for (uint32_t end : kFieldEnds)
        if (end <= cfgSize) whole = end;
    return whole;
}
static_assert(sizeof(J_KbConfig) == 80, "the record's fields end at the offsets above");

} // namespace

J_KbEngine::J_KbEngine()
{
    cfg.nPyList = NO_PINYIN_LIST;
}

J_KbEngine::~J_KbEngine() = default;

void J_KbEngine::InitCallFuc(const J_KbConfig* config, uint32_t cfgSize, const J_CallFucSlots* callbacks,
                             uint32_t callbacksSize)
{
    g_callFuc.Assign(callbacks, callbacksSize);

    const bool firstCall = pLists == nullptr;
    const J_KbConfig kept = cfg;
    const uint32_t copied = config ? WholeFieldsOfRecord(cfgSize) : 0;
    if (copied) std::memcpy(&cfg, config, copied);
    if (cfg.nPageSize == 0) cfg.nPageSize = 1;
    // The candidate sequences behind pListData: one per non-pinyin library of
    // the record. A record too short to give pListData keeps the lists' data.
    const bool listsGiven = firstCall || copied >= offsetof(J_KbConfig, pListData) + sizeof(cfg.pListData);
    const uint32_t normalLists =
        cfg.nListCount - (cfg.nPyList < cfg.nListCount && cfg.nPyList < 0xFF ? 1 : 0);

    if (firstCall) {
        // A pinyin position outside the lists (or beyond what the byte can name) means none.
        if (cfg.nPyList >= cfg.nListCount || cfg.nPyList >= 0xFF) cfg.nPyList = NO_PINYIN_LIST;
        pLists.reset(new J_CandListNormal[cfg.nListCount]);
        if (cfg.nPyList != NO_PINYIN_LIST) {
            pPyList.reset(new J_CandListPY);
            pPyList->pData = cfg.pPyData;
            nPyList = static_cast<uint8_t>(cfg.nPyList & 0xFF);
        }
        pCurList = cfg.pCurList;
        nLastList = GetCurListValue();
        std::string folder = GbkPathFolder(cfg.pszIniPath);
        if (!folder.empty()) hotKeys.LoadKeyNameFiles(folder.c_str());
        vecCandRows.assign(cfg.nListCount, CandRow());
    } else {
        // The lists were created for the first call's libraries: later calls
        // keep their number, the pinyin position and data, and the current-list pointer.
        cfg.nListCount = kept.nListCount;
        cfg.nPyList = kept.nPyList;
        cfg.pPyData = kept.pPyData;
        cfg.pCurList = kept.pCurList;
    }

    const uint8_t* listData = static_cast<const uint8_t*>(cfg.pListData);
    uint32_t k = 0;
    for (uint32_t i = 0; i < cfg.nListCount; ++i) {
        if (pPyList && i == cfg.nPyList) {
            pPyList->Init(cfg.nPageSize, i, 1);
            continue;
        }
        // A later record of fewer libraries must not make a list read past its array.
        if (listsGiven) pLists[i].pData = listData && k < normalLists ? listData + sizeof(CoreStringSeq) * k : nullptr;
        ++k;
        pLists[i].Init(cfg.nPageSize, k, 0);
    }

    hotKeys.LoadHotKeys(cfg.pszIniPath, cfg.bResetHotKeys);
    if (cfg.bResetHotKeys) hotKeys.SaveHotKeys(cfg.pszIniPath);
}

void J_KbEngine::ResetKBInfo(uint32_t full)
{
    if (!full) {
        Requery();
        return;
    }
    segments.Clear();
    ClearEveryList();
    g_callFuc.ClearInput();
    if (g_callFuc.GetOptions() & OPT_TEMPENGLISH) g_callFuc.ToggleOption(OPT_TEMPENGLISH);
    g_callFuc.CandListDone();
}

void J_KbEngine::ClearEveryList()
{
    for (uint32_t i = 0; i < cfg.nListCount; ++i) {
        if (J_CandList* list = GetCandList(i)) g_callFuc.ClearCandList(*list);
        if (i < vecCandRows.size()) vecCandRows[i].clear();
    }
    vecMixedLists.clear();
}

J_CandList* J_KbEngine::GetCandList(uint32_t listId)
{
    if (listId == LIST_CURRENT) {
        if ((g_callFuc.GetOptions() & OPT_MIXEDPAGE) && !vecMixedLists.empty())
            listId = vecMixedLists.front();
        else
            listId = GetCurListValue();
    }
    if (listId == nPyList) return pPyList.get();
    if (pLists && listId < cfg.nListCount) return &pLists[listId];
    return nullptr;
}

uint32_t J_KbEngine::GetCurListValue() const
{
    return pCurList ? *pCurList : 0;
}

void J_KbEngine::SetCurListValue(uint32_t listId)
{
    if (pCurList) *pCurList = listId;
}

uint32_t J_KbEngine::GetListOrderAt(uint32_t row) const
{
    const CoreU32Seq* order = cfg.pListOrder;
    if (order && row < order->size()) return (*order)[row];
    return row;
}

uint32_t J_KbEngine::GetMaxRows() const
{
    return cfg.pMaxRows ? *cfg.pMaxRows : cfg.nListCount;
}

uint16_t J_KbEngine::GetCodeMode() const
{
    return cfg.pCodeMode ? *cfg.pCodeMode : 0;
}
