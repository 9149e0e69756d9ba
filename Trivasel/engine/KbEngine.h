// The key and candidate engine: one global object, g_kbEngine. Its members
// live in the files named at each group below (all in Trivasel/engine).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "zemq_core_abi.h"
#include "engine/CallFuc.h"
#include "engine/CandRows.h"
#include "engine/CandList.h"
#include "engine/HotKeyTable.h"
#include "engine/SegmentStack.h"

// Modes of J_KbEngine::MoveCaret.
enum CaretMove : uint32_t {
    CARET_LEFT = 1,       // Left: back one syllable, or to the end of what candidate 1 covers
    CARET_BACK_CHAR = 2,  // back one character, or the last converted segment dropped
    CARET_RIGHT = 3,      // Right: one character on
    CARET_CONVERTED = 4,  // Up: to the end of the converted part
    CARET_END = 5,        // Down: to the end of the input
};

class J_KbEngine {
public:
    J_KbEngine();
    ~J_KbEngine();
    J_KbEngine(const J_KbEngine&) = delete;
    J_KbEngine& operator=(const J_KbEngine&) = delete;

    // ---- entry points, set-up, full reset, list lookup: KbEngine.cpp ----
    void InitCallFuc(const J_KbConfig* config, uint32_t cfgSize, const J_CallFucSlots* callbacks,
                     uint32_t callbacksSize);
    void ResetKBInfo(uint32_t full);
    void ClearEveryList();  // every list at the core, every candidate row, the mixed page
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
    // Rows and paging: CandRows.cpp.
    uint32_t RefreshCandLists();
    uint32_t TurnPage(uint32_t direction);           // a PageTurn
    void OnPageKey(uint32_t vk);                     // VK_PRIOR, VK_NEXT, VK_HOME, VK_END
    void NextListId(uint32_t forward, uint32_t& listId);
    uint32_t SwitchList(uint32_t direction, uint32_t& listId); // 1 next, 2 previous
    J_CandList* MapMixedIndex(uint32_t& position);   // 1-based position on the mixed page
    // Composition display: CompDisplay.cpp.
    void UpdateCompStr(uint32_t unused = 1);
    uint32_t MarkTones(const char* storedPinyin, const char* display, const char* tones,
                       uint32_t toneCount, char* out, uint32_t outSize = 512);
    // Editing: InputEditing.cpp.
    void OnEditKey(uint32_t ch, uint32_t vk);
    void Requery();
    void GetPendingInput(char* buf, uint32_t size);
    uint32_t MoveCaret(uint32_t mode);               // a CaretMove
    void OnBackspace();
    void OnDeleteKey();
    void OnArrowKey(uint32_t vk);                    // VK_LEFT to VK_DOWN
    void CancelInput();                              // full reset, empty commit: the composition ends
    void CommitInput();
    // Selection and commit: CandSelect.cpp.
    void SelectCandClause(uint32_t number, uint32_t listId);
    void OnSelectKey(uint32_t ch, uint32_t vk);
    void CommitUnmatched();
    std::string MatchCandInput(J_CandList* list, uint32_t index, uint32_t absolute);
    void LearnSegments(uint32_t listId, uint32_t pagePos);
    void CommitResult(const char* text, uint32_t length);
    // The getters' index of the number-th (1-based) entry that list's row
    // shows (absolute: counted from the list's first candidate on the mixed
    // page); false when the row shows no such entry.
    bool ShownCand(J_CandList* list, uint32_t number, uint32_t absolute, uint32_t& index);
    // Entries the row of the list's current page shows (0 without a list).
    uint32_t ShownCount(J_CandList* list);

    // ---- key acceptance, dispatch, hotkey commands, soft keyboard ----
    // Key acceptance: KeyAccept.cpp.
    uint32_t ProcessKey(uint32_t vKey, uint64_t lKeyData, const uint8_t* keyState);
    // Key classification and dispatch, the soft keyboard: KeyDispatch.cpp.
    void ImeToAsciiEx(uint32_t keyWord, uint32_t scanCode, const uint8_t* keyState);
    uint32_t ClassifyKey(uint32_t keyWord, const uint8_t* keyState);  // KEY_EDIT, KEY_SELECT, KEY_DIRECT or 0
    uint32_t OnSoftKbKey(uint32_t keyWord, const uint8_t* keyState);
    uint32_t OnTempModeKey(uint32_t keyWord);
    uint32_t OnUrlKey(uint32_t keyWord);
    void OnPunctKey(uint32_t ch);
    // Hotkey commands: HotKeyCommands.cpp.
    uint32_t CanDoHotkey(uint32_t index);
    void DoHotkey(uint32_t index);
    void ToggleChinese();
    void CommitCharOfWord(uint32_t which);  // 1 first, 2 last character
    void CommitAuxText();

    // CandRowState: read in place by the candidate window; only the engine writes it.
    std::vector<CandRow> vecCandRows;
    uint32_t nCurRow = 0;
    uint32_t nShowRows = 0;
    uint32_t bAllRows = 0;
    uint32_t bPerListRows = 0;

    std::unique_ptr<J_CandListPY> pPyList;
    std::unique_ptr<J_CandListNormal[]> pLists;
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
