// The key and candidate engine: one global object, g_kbEngine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "zemq_core_abi.h"
#include "CallFuc.h"
#include "CandList.h"
#include "HotKeyTable.h"
#include "SegmentStack.h"

class J_KbEngine {
public:
    J_KbEngine();
    ~J_KbEngine();
    J_KbEngine(const J_KbEngine&) = delete;
    J_KbEngine& operator=(const J_KbEngine&) = delete;

    // ---- entry points, set-up, full reset, list lookup ----
    void InitCallFuc(const J_KbConfig* config, uint32_t cfgSize, const J_CallFucSlots* callbacks,
                     uint32_t callbacksSize);
    void ResetKBInfo(uint32_t full);
    J_CandList* GetCandList(uint32_t listId);
    // The core's variables behind the record's pointers, read afresh at each use;
    // a pointer the core left null reads as the value in the comment.
    uint32_t GetCurListValue() const;              // 0
    void SetCurListValue(uint32_t listId);         // not written
    uint32_t GetListOrderAt(uint32_t row) const;   // row itself (also past the core's entries)
    uint32_t GetMaxRows() const;                   // nListCount (every row)
    uint16_t GetCodeMode() const;                  // 0 (no code cut)
    uint32_t GetPageSize() const { return cfg.nPageSize ? cfg.nPageSize : 1u; }

    // ---- rows and paging, composition display, editing, selection ----
    void Requery();

    // ---- key acceptance, dispatch, hotkey commands, soft keyboard ----

    // CandRowState: read in place by the candidate window; only the engine writes it.
    std::vector<CandRow> vecCandRows;
    uint32_t nCurRow = 0;
    uint32_t nShowRows = 0;
    uint32_t bAllRows = 0;
    uint32_t bPerListRows = 0;

    J_CandListPY* pPyList = nullptr;
    J_CandListNormal* pLists = nullptr;
    uint32_t nLastList = 0;
    uint32_t* pCurList = nullptr;
    uint8_t nPyList = 0xFF;
    J_KbConfig cfg{};
    uint32_t bDoubleQuoteOpen = 0;
    uint32_t bSingleQuoteOpen = 0;
    uint32_t bAfterDigit = 0;
    uint32_t bHotKeyPending = 0;
    uint32_t nHotKey = 0xFFFFFFFFu;
    J_HotKeyTable hotKeys;
    J_SegmentStack segments;
    char szResult[512] = {};
    char szCompDisplay[512] = {};
    uint32_t nMixedPage = 0;
    std::vector<uint32_t> vecMixedLists;
};

extern J_KbEngine g_kbEngine;
