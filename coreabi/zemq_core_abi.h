// Binary interface between the input-method core (zemq.ime) and the plug-in
// library Trivasel.dll: records, callback slots, vocabulary, export signatures
// and read-only views of the core's standard-library layout. Shared by the
// plug-in and by the reference core of the tests.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// The core's standard-library layout. The core's strings and vectors are not
// ours (our std::string is 32 bytes, std::vector 24): core data is read only
// through these views and built by the reference core in the same layout.
// ---------------------------------------------------------------------------

// 40 bytes: 8 unread bytes, a 16-byte inline buffer (or a pointer to the text
// when the capacity is 16 or more), the length, the capacity.
struct CoreString {
    uint8_t  unread[8];
    union {
        char  buf[16];
        char* ptr;
    } u;
    uint64_t size;
    uint64_t capacity;

    const char* data() const { return capacity >= 16 ? u.ptr : u.buf; }
    size_t length() const { return static_cast<size_t>(size); }
};
static_assert(sizeof(CoreString) == 40, "core string is 40 bytes");
static_assert(offsetof(CoreString, u) == 8, "core string buffer at 8");
static_assert(offsetof(CoreString, size) == 24, "core string length at 24");
static_assert(offsetof(CoreString, capacity) == 32, "core string capacity at 32");

// 32 bytes: 8 unread bytes, then the first element, past the last, end of storage.
template <class T>
struct CoreVector {
    uint8_t unread[8];
    T* first;
    T* last;
    T* endOfStorage;

    size_t size() const { return (first && last > first) ? static_cast<size_t>(last - first) : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return first[i]; }
    T& operator[](size_t i) { return first[i]; }
};
static_assert(sizeof(CoreVector<int>) == 32, "core vector is 32 bytes");
static_assert(offsetof(CoreVector<int>, first) == 8, "core vector data at 8");

using CoreStringSeq = CoreVector<CoreString>;   // one non-pinyin library's candidates
using CoreGroupSeq  = CoreVector<CoreStringSeq>; // one element of PyCandData: groups of strings
using CoreU32Seq    = CoreVector<uint32_t>;      // the display order pListOrder

// PyCandData: an array of pointers, one per element, each to a sequence of groups.
// Elements read by the engine: 0 texts, 1 stored codes, 2 stored pinyin, 5 tone digits.
enum : uint32_t {
    PYDATA_TEXT = 0,
    PYDATA_CODE = 1,
    PYDATA_PINYIN = 2,
    PYDATA_TONES = 5,
    PYDATA_ELEMENTS = 6,
};
using PyCandData = CoreGroupSeq* const*;

// ---------------------------------------------------------------------------
// Configuration record, 80 bytes, copied by the engine.
// ---------------------------------------------------------------------------
struct J_KbConfig {
    const void*     pPyData;       // PyCandData
    const void*     pListData;     // array of CoreStringSeq, one per non-pinyin library
    uint32_t        nListCount;
    uint32_t        reserved20;
    uint32_t*       pCurList;
    uint32_t        nPyList;       // 0xFFFFFFFF = no pinyin library
    uint32_t        reserved36;
    const char*     pszIniPath;
    const CoreU32Seq* pListOrder;
    uint32_t        bResetHotKeys;
    uint16_t        nPageSize;
    uint16_t        reserved62;
    const uint32_t* pMaxRows;
    const uint16_t* pCodeMode;     // 2 = cut candidate texts before their code letters
};
static_assert(sizeof(J_KbConfig) == 80, "J_KbConfig is 80 bytes");
static_assert(offsetof(J_KbConfig, pListData) == 8, "");
static_assert(offsetof(J_KbConfig, nListCount) == 16, "");
static_assert(offsetof(J_KbConfig, pCurList) == 24, "");
static_assert(offsetof(J_KbConfig, nPyList) == 32, "");
static_assert(offsetof(J_KbConfig, pszIniPath) == 40, "");
static_assert(offsetof(J_KbConfig, pListOrder) == 48, "");
static_assert(offsetof(J_KbConfig, bResetHotKeys) == 56, "");
static_assert(offsetof(J_KbConfig, nPageSize) == 60, "");
static_assert(offsetof(J_KbConfig, pMaxRows) == 64, "");
static_assert(offsetof(J_KbConfig, pCodeMode) == 72, "");

constexpr uint32_t LIST_CURRENT = 0xFFFFFFFFu;
constexpr uint32_t NO_PINYIN_LIST = 0xFFFFFFFFu;
constexpr uint16_t CODEMODE_CUT = 2;

// ---------------------------------------------------------------------------
// Callback slots, 6 x 8 bytes, in slot order.
// ---------------------------------------------------------------------------
typedef uint32_t (*PFN_QueryList)(const char* text, uint32_t listIndex, uint32_t mode);
typedef uint32_t (*PFN_ConvertCode)(const char* src, char* dst, uint32_t mode);
typedef uint32_t (*PFN_LearnPhrase)(const char* code, const char* textAndTones, uint32_t listId);
typedef uint32_t (*PFN_SetInfo)(uint32_t category, uint32_t id, void* data, uint32_t size);
typedef uint32_t (*PFN_GetInfo)(uint32_t category, uint32_t id, void* data, uint32_t size);
typedef uint32_t (*PFN_SoftKbInfo)(uint32_t op, uint32_t* layout, uint32_t size);

struct J_CallFucSlots {
    PFN_QueryList   QueryList;
    PFN_ConvertCode ConvertCode;
    PFN_LearnPhrase LearnPhrase;
    PFN_SetInfo     SetInfo;
    PFN_GetInfo     GetInfo;
    PFN_SoftKbInfo  SoftKbInfo;
};
static_assert(sizeof(J_CallFucSlots) == 48, "J_CallFuc is 48 bytes");

constexpr uint32_t QUERY_MODE_ONE = 1;
constexpr uint32_t QUERY_MODE_ALL = 0xFFFFFFFFu;
constexpr uint32_t CONVERT_DISPLAY = 1;
constexpr uint32_t CONVERT_TYPED = 2;
constexpr uint32_t SOFTKB_GET = 1;
constexpr uint32_t SOFTKB_SET = 2;
constexpr uint32_t SOFTKB_NONE = 0xFFFFFFFFu;

// Info categories.
enum : uint32_t {
    KBI_COMP = 1,
    KBI_CAND = 2,
    KBI_RESULT = 8,
    KBI_CTX = 16,
    KBI_STATUS = 256,
};

// GetInfo ids (category in the comment).
enum : uint32_t {
    KBI_COMP_CARET = 1,          // KBI_COMP, u32
    KBI_COMP_LENGTH = 2,         // KBI_COMP, u32
    KBI_CTX_INPUT = 1,           // KBI_CTX, const char*
    KBI_CTX_AUXTEXT = 2,         // KBI_CTX, const char*
    KBI_STATUS_OPEN = 1,         // KBI_STATUS, u32
    KBI_STATUS_CONVERSION = 3,   // KBI_STATUS, u32
    KBI_STATUS_OPTIONS = 4,      // KBI_STATUS, u32
};

// SetInfo ids (category in the comment).
enum : uint32_t {
    KBI_COMP_INSERTCHAR = 1,     // KBI_COMP, u16* char, 2
    KBI_COMP_BACKSPACE = 2,      // KBI_COMP
    KBI_COMP_CLEAR = 3,          // KBI_COMP
    KBI_COMP_DISPLAY = 4,        // KBI_COMP, text, size = caret
    KBI_COMP_DELETE = 5,         // KBI_COMP
    KBI_COMP_SETCARET = 6,       // KBI_COMP, input pointer, size = caret
    KBI_COMP_UPDATE = 7,         // KBI_COMP
    KBI_COMP_START = 8,          // KBI_COMP
    KBI_CAND_ADD = 1,            // KBI_CAND, text, size = position on the page
    KBI_CAND_CLEAR = 3,          // KBI_CAND, u32* list id, 4
    KBI_CAND_DONE = 4,           // KBI_CAND
    KBI_RESULT_COMMIT = 0,       // KBI_RESULT, text, length
    KBI_CTX_TOGGLECONVERSION = 1,// KBI_CTX, u32* mask, 4
    KBI_CTX_TOGGLEOPTIONS = 2,   // KBI_CTX, u32* mask, 4
};

// Conversion word.
#ifndef IME_CMODE_NATIVE
#define IME_CMODE_NATIVE 0x0001
#endif
#ifndef IME_CMODE_FULLSHAPE
#define IME_CMODE_FULLSHAPE 0x0008
#endif
#ifndef IME_CMODE_SOFTKBD
#define IME_CMODE_SOFTKBD 0x0080
#endif
#ifndef IME_CMODE_SYMBOL
#define IME_CMODE_SYMBOL 0x0400
#endif
constexpr uint32_t CMODE_ALLROWS = 0x4000;
constexpr uint32_t CMODE_TRADITIONAL = 0x40000;

// Option word.
constexpr uint32_t OPT_MIXEDPAGE = 0x1;
constexpr uint32_t OPT_TEMPENGLISH = 0x200000;
constexpr uint32_t OPT_TONEMARKS = 0x400000;
constexpr uint32_t OPT_DOUBLEPINYIN = 0x800000;
constexpr uint32_t OPT_FIFTHKEYCOMMIT = 0x1000000;
constexpr uint32_t OPT_UNIQUECOMMIT = 0x2000000;
constexpr uint32_t OPT_EMPTYCLEAR = 0x4000000;
constexpr uint32_t OPT_WEBADDRESS = 0x8000000;
constexpr uint32_t OPT_LEARNPHRASE = 0x10000000;
constexpr uint32_t OPT_LEARNWORD = 0x20000000;

// Output mode for punctuation and full-width characters: 0 plain, 1 full width,
// 2 Chinese punctuation, 3 both.
inline uint32_t OutputMode(uint32_t conversion)
{
    return ((conversion & IME_CMODE_FULLSHAPE) ? 1u : 0u) + ((conversion & IME_CMODE_SYMBOL) ? 2u : 0u);
}

// Messages the candidate window sends to the core's windows.
constexpr UINT WM_CAND_TOGGLEROWS = 0x5F9;
constexpr UINT WM_CAND_SELECT = 0x5FA;

// ---------------------------------------------------------------------------
// The fourteen exports of Trivasel.dll, numbered 1..14 in the byte order of
// their names.
// ---------------------------------------------------------------------------
struct UIProperty;

typedef int  (*PFN_LoadUI)(const char* installDir, UINT reload, HWND hwnd);         // 1
typedef int  (*PFN_OnLButtonDownUI)(UINT flags, POINT pt, HWND hwnd);                // 2
typedef int  (*PFN_OnLButtonUpUI)(UINT flags, POINT pt, HWND hwnd);                  // 3
typedef int  (*PFN_OnMouseMoveUI)(UINT flags, POINT pt, HWND hwnd);                  // 4
typedef int  (*PFN_OnPaintUI)(HWND hwnd);                                            // 5
typedef int  (*PFN_OnRButtonUpUI)(UINT flags, POINT pt, HWND hwnd);                  // 6
typedef int  (*PFN_OnSizeUI)(HWND hwnd, UINT type, int cx, int cy);                  // 7
typedef int  (*PFN_SetPropertyUI)(UIProperty* prop);                                 // 8
typedef int  (*PFN_WndProUI)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);             // 9
typedef void (*PFN_zemqkb_ImeToAsciiEx)(uint32_t keyWord, uint32_t scanCode, const uint8_t* keyState); // 10
typedef void (*PFN_zemqkb_InitCallFuc)(const J_KbConfig* cfg, uint32_t cfgSize,
                                       const J_CallFucSlots* callbacks, uint32_t callbacksSize);  // 11
typedef uint32_t (*PFN_zemqkb_ProcessKey)(uint32_t vKey, uint64_t lKeyData, const uint8_t* keyState); // 12
typedef void (*PFN_zemqkb_ResetKBInfo)(uint32_t full);                               // 13
typedef void (*PFN_zemqkb_SelectCandClause)(uint32_t number, uint32_t listId);       // 14
