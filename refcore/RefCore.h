// The reference core: plays the input-method core's part for the tests and
// the main job. It owns the input text and caret, the open flag, the
// conversion and option words, the soft-keyboard layout, the aux text, every
// word library's candidate data in the core's layout (refilled by QueryList
// from the fixture word libraries), the variables J_KbConfig points to, and a
// log of every callback in order.
//
// The callbacks are plain function pointers; they reach the one active
// RefCore through a global (the last one constructed or Activate()d).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "zemq_core_abi.h"
#include "refcore/CoreLayout.h"
#include "refcore/RefWordLib.h"
#include "refcore/RefPlugin.h"
#include "refcore/RefKeys.h"
#include "refcore/RefInstall.h"

enum class CoreSlot : uint8_t { QueryList, ConvertCode, LearnPhrase, SetInfo, GetInfo, SoftKbInfo };

// One callback as the core received it.
struct CoreCall {
    CoreSlot slot = CoreSlot::SetInfo;
    uint32_t category = 0;   // SetInfo/GetInfo category
    uint32_t id = 0;         // SetInfo/GetInfo id; QueryList list index; LearnPhrase list id; SoftKbInfo op
    uint32_t size = 0;       // SetInfo/GetInfo/SoftKbInfo size argument
    uint32_t mode = 0;       // QueryList / ConvertCode mode
    uint32_t value = 0;      // the u32 behind data: CAND_CLEAR list id, toggle mask, inserted
                             // character, value GetInfo answered, soft-keyboard layout
    uint32_t result = 0;     // what the callback returned
    uint32_t after = 0;      // the conversion or option word after a toggle
    bool hasData = false;    // data (or dst) pointer was non-null
    std::string text;        // QueryList text, ConvertCode src, LearnPhrase code, SetInfo text
                             // (CAND_ADD, COMP_DISPLAY: up to NUL; RESULT_COMMIT: size bytes)
    std::string text2;       // ConvertCode dst as written, LearnPhrase textAndTones

    bool Is(CoreSlot s, uint32_t cat, uint32_t i) const { return slot == s && category == cat && id == i; }
    bool IsSet(uint32_t cat, uint32_t i) const { return Is(CoreSlot::SetInfo, cat, i); }
    // The vocabulary name of a SetInfo/GetInfo call ("CAND_CLEAR", "STATUS_OPTIONS"),
    // "(category,id)" for an unknown one, else the slot's name.
    std::string Name() const;
    std::string Describe() const;   // one line, texts as GBK bytes
};

struct LearnedPhrase {
    std::string code;
    std::string textAndTones;
    uint32_t listId;
};

// How a RefCore is set up. Non-pinyin library k (0-based among the
// non-pinyin ones) is served by fixture library listSource[k] (1: texts with
// code letters, 2: plain phrases; 0: always empty); an empty listSource
// alternates 1, 2, 1, ...
struct RefCoreSetup {
    uint32_t listCount = 3;
    uint32_t pyList = 0;                 // NO_PINYIN_LIST for none
    uint16_t pageSize = 5;
    uint32_t maxRows = 3;
    uint16_t codeMode = CODEMODE_CUT;
    uint32_t curList = 0;
    std::vector<uint32_t> listOrder;     // empty: 0 .. listCount-1
    std::vector<int> listSource;
    uint32_t resetHotKeys = 0;
    std::string iniPath;                 // GBK; empty: Config() gives a null pszIniPath
    uint32_t open = 1;
    uint32_t conversion = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;
    uint32_t options = 0;
    const RefWordLib* wordLib = nullptr; // null: the fixture's word libraries

    // The one builder of set-ups: RefCoreSetup().WithLibraries(3).WithPage(5).KeepCode().
    RefCoreSetup& WithLibraries(uint32_t count, uint32_t pinyin = NO_PINYIN_LIST)
    {
        listCount = count;
        pyList = pinyin;
        return *this;
    }
    RefCoreSetup& WithPage(uint16_t size) { pageSize = size; return *this; }
    RefCoreSetup& WithRows(uint32_t rows) { maxRows = rows; return *this; }
    RefCoreSetup& KeepCode() { codeMode = 0; return *this; }   // candidate texts keep their code letters
    RefCoreSetup& WithCurList(uint32_t list) { curList = list; return *this; }
    RefCoreSetup& WithOrder(std::vector<uint32_t> order) { listOrder = std::move(order); return *this; }
    RefCoreSetup& WithConversion(uint32_t value) { conversion = value; return *this; }
    RefCoreSetup& WithOptions(uint32_t value) { options = value; return *this; }
};

class RefCore {
public:
    explicit RefCore(const RefCoreSetup& setup = RefCoreSetup());
    ~RefCore();
    RefCore(const RefCore&) = delete;
    RefCore& operator=(const RefCore&) = delete;

    void Activate();
    static RefCore* Active();

    // ---- what the core hands the engine ----
    J_KbConfig Config() const;              // pointers into this core's variables and data
    J_CallFucSlots Callbacks() const;       // the six trampolines
    // zemqkb_InitCallFuc with Config() and Callbacks() (or the given ones).
    void Init(const RefPlugin& plugin, uint32_t cfgSize = sizeof(J_KbConfig),
              uint32_t callbacksSize = sizeof(J_CallFucSlots));
    void Init(const RefPlugin& plugin, const J_KbConfig& cfg, uint32_t cfgSize,
              const J_CallFucSlots& callbacks, uint32_t callbacksSize);

    // ---- the core's state ----
    std::string Input() const { return std::string(input_, inputLen_); }
    uint32_t Caret() const { return caret_; }
    void SetInput(const std::string& text);          // caret at the end
    void SetInput(const std::string& text, uint32_t caret);
    const char* InputBuffer() const { return input_; }
    // A core that lost track of its caret: reported as it is, and taken as the
    // end of the input by the next edit.
    void SetCaretUnchecked(uint32_t caret) { caret_ = caret; }
    static constexpr uint32_t kInputCapacity = 4096;

    uint32_t open;
    uint32_t conversion;
    uint32_t options;
    uint32_t softKbLayout = 0;
    std::string auxText;
    uint32_t curList;                // the variable pCurList points to
    uint32_t maxRows;                // *pMaxRows
    uint16_t codeMode;               // *pCodeMode
    uint16_t pageSize;
    uint32_t resetHotKeys;
    uint32_t listCount;
    uint32_t pyList;
    std::string iniPath;
    void SetListOrder(const std::vector<uint32_t>& order) { listOrder_.Assign(order); }
    const CoreU32Seq* ListOrder() const { return listOrder_.get(); }

    // ---- candidate data ----
    // Non-pinyin ordinal of list position i (-1 for the pinyin position or a position past the data).
    int NormalIndex(uint32_t position) const;
    size_t NormalCount() const { return listData_.size(); }
    // Fill the candidate data directly (tests); QueryList refills it unless fillOnQuery is false.
    void SetListCandidates(size_t k, const std::vector<std::string>& texts) { listData_.Assign(k, texts); }
    std::vector<std::string> ListCandidates(size_t k) const { return listData_.Texts(k); }
    void SetPyElement(uint32_t element, const std::vector<std::vector<std::string>>& groups) { py_.SetElement(element, groups); }
    void SetPyElementNull(uint32_t element) { py_.SetElementNull(element); }
    // Texts with codes, pinyin and tones of the same shape (missing ones empty).
    void SetPyCandidates(const RefPyAnswer& answer);
    std::vector<std::vector<std::string>> PyElement(uint32_t element) const { return py_.Element(element); }
    const CorePyData& PyData() const { return py_; }
    const CoreListArray& ListData() const { return listData_; }
    // The word libraries' answer for list position i (what QueryList does).
    void FillFromFixture(uint32_t position, const char* text, uint32_t mode);
    const RefWordLib& WordLib() const { return *wordLib_; }
    bool fillOnQuery = true;
    std::function<void(const char* text, uint32_t listIndex, uint32_t mode)> onQuery;   // after the fill
    std::vector<int> listSource;

    // ---- time spent inside the callbacks (TickNow ticks) ----
    uint64_t callbackTicks = 0;   // between the two clock reads of each callback
    uint64_t callbackCalls = 0;
    // The whole time inside the callbacks: each callback also spends about one
    // clock read outside the interval its two reads bound (the start of the
    // first, the end of the second), which the caller would otherwise be
    // charged with.
    uint64_t CallbackTicks() const;
    // ... of which in the pinyin library's lookups (FillFromFixture), and how many.
    uint64_t pinyinQueryTicks = 0;
    uint64_t pinyinQueries = 0;
    uint64_t pinyinBuilds = 0;   // lookups whose answer was built (not kept from before)
    // Pinyin answers are built in the core's layout once per query text (and
    // double-pinyin setting) and handed out again when the text comes back;
    // at this many texts the kept answers are dropped and built anew.
    static constexpr size_t kPyCacheLimit = 512;
    bool keepPinyinAnswers = true;   // false: every lookup builds its answer

    // ---- the log ----
    std::vector<CoreCall> log;
    bool logGetInfo = true;          // GetInfo calls are logged too unless cleared
    void ClearLog();
    std::vector<CoreCall> SetInfoCalls() const;
    std::vector<CoreCall> Calls(CoreSlot slot) const;
    size_t Count(CoreSlot slot) const;
    size_t CountSet(uint32_t category, uint32_t id) const;
    size_t CountGet(uint32_t category, uint32_t id) const;
    // The SetInfo calls as names, with the u32 value for CAND_CLEAR and the
    // two toggles ("CAND_CLEAR 2", "COMP_CLEAR", "CTX_TOGGLEOPTIONS 2097152").
    std::vector<std::string> SetInfoNames() const;

    // What the engine delivered (kept across ClearLog; ClearResults() empties them).
    std::vector<std::string> page;          // the last page completed by KBI_CAND_DONE
    std::vector<std::string> pageBuilding;  // KBI_CAND_ADD received since the last KBI_CAND_DONE
    bool pageOrderOk = true;                // every KBI_CAND_ADD carried its position in order
    std::vector<std::string> commits;       // every KBI_RESULT_COMMIT text (empty ones too)
    std::string display;                    // last KBI_COMP_DISPLAY
    uint32_t displayCaret = 0;
    uint32_t compStarts = 0, compUpdates = 0;
    std::vector<uint32_t> clearedLists;     // KBI_CAND_CLEAR list ids
    std::vector<LearnedPhrase> learned;
    void ClearResults();

private:
    friend struct RefCoreCallbacks;
    uint32_t OnQueryList(const char* text, uint32_t listIndex, uint32_t mode);
    uint32_t OnConvertCode(const char* src, char* dst, uint32_t mode);
    uint32_t OnLearnPhrase(const char* code, const char* textAndTones, uint32_t listId);
    uint32_t OnSetInfo(uint32_t category, uint32_t id, void* data, uint32_t size);
    uint32_t OnGetInfo(uint32_t category, uint32_t id, void* data, uint32_t size);
    uint32_t OnSoftKbInfo(uint32_t op, uint32_t* layout, uint32_t size);
    void InsertAt(uint32_t pos, const char* bytes, uint32_t n);
    void EraseAt(uint32_t pos, uint32_t n);

    char input_[kInputCapacity] = {};
    uint32_t inputLen_ = 0;
    uint32_t caret_ = 0;
    CorePyData py_;
    std::unordered_map<std::string, std::unique_ptr<CorePyData>> pyCache_;
    CoreListArray listData_;
    CoreU32List listOrder_;
    const RefWordLib* wordLib_;
    J_KbConfig lastCfg_{};
    J_CallFucSlots lastSlots_{};
};
