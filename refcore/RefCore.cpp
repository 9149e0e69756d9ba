/*
 * Plays the host side of an input plug-in: it hands over configuration and callbacks, then answers
 * and records what the plug-in calls. Init passes pointers to the core's own data and to six
 * static functions, which forward to the one active RefCore. The On... handlers there change the
 * input buffer, lists, page and status words and append a CoreCall to the log. The counting and
 * naming methods at the end read that log. The most recently activated core receives the
 * callbacks, so switching between cores needs Activate or Init.
 */
#include "refcore/RefCore.h"
#include <cstdio>
#include <cstring>
#include "GbkText.h"
#include "refcore/TickClock.h"

namespace {
// The callbacks are plain functions with no context argument, so this pointer decides which core
// gets them. It is not owned and is null when no core is active.
RefCore* g_activeCore = nullptr;


const char* SlotName(CoreSlot s)
{
    switch (s) {
    case CoreSlot::QueryList: return "QueryList";
    case CoreSlot::ConvertCode: return "ConvertCode";
    case CoreSlot::LearnPhrase: return "LearnPhrase";
    case CoreSlot::SetInfo: return "SetInfo";
    case CoreSlot::GetInfo: return "GetInfo";
    case CoreSlot::SoftKbInfo: return "SoftKbInfo";
    }
    return "?";
}

const char* InfoName(bool set, uint32_t cat, uint32_t id)
{
    // The direction selects the table, since a category such as KBI_COMP has different ids for
    // setting and for getting. An unknown pair ends in nullptr, which Name turns into numbers.
    if (set) {
        switch (cat) {
        case KBI_COMP:
            switch (id) {
            case KBI_COMP_INSERTCHAR: return "COMP_INSERTCHAR";
            case KBI_COMP_BACKSPACE: return "COMP_BACKSPACE";
            case KBI_COMP_CLEAR: return "COMP_CLEAR";
            case KBI_COMP_DISPLAY: return "COMP_DISPLAY";
            case KBI_COMP_DELETE: return "COMP_DELETE";
            case KBI_COMP_SETCARET: return "COMP_SETCARET";
            case KBI_COMP_UPDATE: return "COMP_UPDATE";
            case KBI_COMP_START: return "COMP_START";
            }
            break;
        case KBI_CAND:
            switch (id) {
            case KBI_CAND_ADD: return "CAND_ADD";
            case KBI_CAND_CLEAR: return "CAND_CLEAR";
            case KBI_CAND_DONE: return "CAND_DONE";
            }
            break;
        case KBI_RESULT:
            if (id == KBI_RESULT_COMMIT) return "RESULT_COMMIT";
            break;
        case KBI_CTX:
            if (id == KBI_CTX_TOGGLECONVERSION) return "CTX_TOGGLECONVERSION";
            if (id == KBI_CTX_TOGGLEOPTIONS) return "CTX_TOGGLEOPTIONS";
            break;
        }
    } else {
        switch (cat) {
        case KBI_COMP:
            if (id == KBI_COMP_CARET) return "COMP_CARET";
            if (id == KBI_COMP_LENGTH) return "COMP_LENGTH";
            break;
        case KBI_CTX:
            if (id == KBI_CTX_INPUT) return "CTX_INPUT";
            if (id == KBI_CTX_AUXTEXT) return "CTX_AUXTEXT";
            break;
        case KBI_STATUS:
            if (id == KBI_STATUS_OPEN) return "STATUS_OPEN";
            if (id == KBI_STATUS_CONVERSION) return "STATUS_CONVERSION";
            if (id == KBI_STATUS_OPTIONS) return "STATUS_OPTIONS";
            break;
        }
    }
    return nullptr;
}
}

// ---------------------------------------------------------------------------
// The six trampolines.
// ---------------------------------------------------------------------------
// Each one times itself into the active core's callback counters.
struct RefCoreCallbacks {
    template <class F>
    static uint32_t Timed(F&& f)
    {
        // The core is read once, so the time is booked to the core that took the call even if the
        // handler activates another. With no active core the plug-in gets 0.
        RefCore* core = g_activeCore;
        if (!core)
            return 0;
        const int64_t t0 = TickNow();
        uint32_t r = f(*core);
        const int64_t t1 = TickNow();
        core->callbackTicks += static_cast<uint64_t>(t1 - t0);
        ++core->callbackCalls;
        return r;
    }
    static uint32_t QueryList(const char* text, uint32_t listIndex, uint32_t mode)
    {
        return Timed([&](RefCore& c) { return c.OnQueryList(text, listIndex, mode); });
    }
    static uint32_t ConvertCode(const char* src, char* dst, uint32_t mode)
    {
        return Timed([&](RefCore& c) { return c.OnConvertCode(src, dst, mode); });
    }
    static uint32_t LearnPhrase(const char* code, const char* textAndTones, uint32_t listId)
    {
        return Timed([&](RefCore& c) { return c.OnLearnPhrase(code, textAndTones, listId); });
    }
    static uint32_t SetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
    {
        return Timed([&](RefCore& c) { return c.OnSetInfo(category, id, data, size); });
    }
    static uint32_t GetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
    {
        return Timed([&](RefCore& c) { return c.OnGetInfo(category, id, data, size); });
    }
    static uint32_t SoftKbInfo(uint32_t op, uint32_t* layout, uint32_t size)
    {
        return Timed([&](RefCore& c) { return c.OnSoftKbInfo(op, layout, size); });
    }
};

uint64_t RefCore::CallbackTicks() const
{
    // Adds the clock's own cost for each call, rounded to the nearest tick: 1000 measured ticks
    // and 10 calls at 2.26 ticks give 1000 + 23 = 1023.
    return callbackTicks + static_cast<uint64_t>(static_cast<double>(callbackCalls) * TickClockReadTicks() + 0.5);
}

std::string CoreCall::Name() const
{
    if (slot != CoreSlot::SetInfo && slot != CoreSlot::GetInfo)
        return SlotName(slot);
    if (const char* n = InfoName(slot == CoreSlot::SetInfo, category, id))
        return n;
    // A pair without a name is shown by its numbers, for example "(9,4)".
    return "(" + std::to_string(category) + "," + std::to_string(id) + ")";
}

std::string CoreCall::Describe() const
{
    // snprintf limits what goes through buf, so a long text is cut there; the LearnPhrase branch
    // joins strings and prints its texts whole.
    char buf[160];
    std::string s = SlotName(slot);
    switch (slot) {
    case CoreSlot::QueryList:
        std::snprintf(buf, sizeof buf, "(\"%s\", list %u, mode 0x%X)", text.c_str(), id, mode);
        s += buf;
        break;
    case CoreSlot::ConvertCode:
        std::snprintf(buf, sizeof buf, "(\"%s\", mode %u) -> \"%s\" = %u", text.c_str(), mode, text2.c_str(), result);
        s += buf;
        break;
    case CoreSlot::LearnPhrase:
        s += "(\"" + text + "\", \"" + text2 + "\", list " + std::to_string(id) + ")";
        break;
    case CoreSlot::SetInfo:
    case CoreSlot::GetInfo: {
        s += " " + Name();
        std::snprintf(buf, sizeof buf, " size %u", size);
        s += buf;
        // An added candidate or a commit is quoted even when empty, so that an empty text shows up
        // in the log as "".
        if (!text.empty() || (slot == CoreSlot::SetInfo && (id == KBI_CAND_ADD || category == KBI_RESULT)))
            s += " \"" + text + "\"";
        else if (hasData) {
            std::snprintf(buf, sizeof buf, " value 0x%X", value);
            s += buf;
        }
        break;
    }
    case CoreSlot::SoftKbInfo:
        std::snprintf(buf, sizeof buf, "(op %u, layout %u, size %u)", id, value, size);
        s += buf;
        break;
    }
    return s;
}

// ---------------------------------------------------------------------------
// RefCore
// ---------------------------------------------------------------------------
RefCore::RefCore(const RefCoreSetup& setup)
    : open(setup.open), conversion(setup.conversion), options(setup.options), curList(setup.curList),
      maxRows(setup.maxRows), codeMode(setup.codeMode), pageSize(setup.pageSize),
      resetHotKeys(setup.resetHotKeys), listCount(setup.listCount), pyList(setup.pyList),
      iniPath(setup.iniPath), listSource(setup.listSource),
      wordLib_(setup.wordLib ? setup.wordLib : &RefWordLib::Fixture())
{
    std::vector<uint32_t> order = setup.listOrder;
    // Without a given order the lists stand in their natural one: three lists give 0, 1, 2.
    if (order.empty())
        for (uint32_t i = 0; i < listCount; ++i)
            order.push_back(i);
    listOrder_.Assign(order);
    // The pinyin list has its own storage in py_, so it takes no place in listData_. With
    // listCount 4, pyList 1 leaves 3 normal lists, while pyList 4 or more means there is no pinyin
    // list and leaves 4.
    size_t normal = listCount - (pyList < listCount ? 1 : 0);
    listData_.Resize(normal);
    Activate();
}

RefCore::~RefCore()
{
    // Only the active core clears the pointer, so destroying an older core does not disconnect a
    // newer one. A core that was active earlier is not restored.
    if (g_activeCore == this)
        g_activeCore = nullptr;
}

void RefCore::Activate()
{
    g_activeCore = this;
}

RefCore* RefCore::Active()
{
    return g_activeCore;
}

J_KbConfig RefCore::Config() const
{
    // Most fields point into this object, so the plug-in sees later changes to curList, maxRows
    // and codeMode without a new Init. The core must therefore outlive the plug-in's use of them,
    // and assigning a new iniPath can invalidate the path pointer.
    J_KbConfig c{};
    c.pPyData = py_.get();
    c.pListData = listData_.get();
    c.nListCount = listCount;
    c.pCurList = const_cast<uint32_t*>(&curList);
    c.nPyList = pyList;
    c.pszIniPath = iniPath.empty() ? nullptr : iniPath.c_str();
    c.pListOrder = listOrder_.get();
    c.bResetHotKeys = resetHotKeys;
    c.nPageSize = pageSize;
    c.pMaxRows = &maxRows;
    c.pCodeMode = &codeMode;
    return c;
}

J_CallFucSlots RefCore::Callbacks() const
{
    // The functions are the same for every core; g_activeCore makes the difference when they are
    // called.
    J_CallFucSlots s;
    s.QueryList = &RefCoreCallbacks::QueryList;
    s.ConvertCode = &RefCoreCallbacks::ConvertCode;
    s.LearnPhrase = &RefCoreCallbacks::LearnPhrase;
    s.SetInfo = &RefCoreCallbacks::SetInfo;
    s.GetInfo = &RefCoreCallbacks::GetInfo;
    s.SoftKbInfo = &RefCoreCallbacks::SoftKbInfo;
    return s;
}

void RefCore::Init(const RefPlugin& plugin, uint32_t cfgSize, uint32_t callbacksSize)
{
    Init(plugin, Config(), cfgSize, Callbacks(), callbacksSize);
}

void RefCore::Init(const RefPlugin& plugin, const J_KbConfig& cfg, uint32_t cfgSize,
                   const J_CallFucSlots& callbacks, uint32_t callbacksSize)
{
    // Comes first because the plug-in may already call back from within InitCallFuc.
    Activate();
    // The plug-in receives the addresses of these member copies, which stay valid after this
    // method returns, unlike the temporaries that the shorter overload passes in.
    lastCfg_ = cfg;
    lastSlots_ = callbacks;
    if (plugin.InitCallFuc)
        plugin.InitCallFuc(&lastCfg_, cfgSize, &lastSlots_, callbacksSize);
}

void RefCore::SetInput(const std::string& text)
{
    SetInput(text, static_cast<uint32_t>(text.size()));
}

void RefCore::SetInput(const std::string& text, uint32_t caret)
{
    // One byte stays reserved for the closing zero, so longer text is cut at kInputCapacity - 1
    // bytes. The cut counts bytes, not characters.
    inputLen_ = static_cast<uint32_t>(std::min<size_t>(text.size(), kInputCapacity - 1));
    std::memcpy(input_, text.data(), inputLen_);
    std::memset(input_ + inputLen_, 0, kInputCapacity - inputLen_);
    // A caret beyond the text moves to its end: "abc" with caret 9 gives 3.
    caret_ = std::min(caret, inputLen_);
}

void RefCore::InsertAt(uint32_t pos, const char* bytes, uint32_t n)
{
    // An insertion that would leave no room for the closing zero is refused whole, with nothing
    // changed; callers notice by comparing inputLen_.
    if (inputLen_ + n >= kInputCapacity || pos > inputLen_)
        return;
    // The tail moves first, with memmove because the ranges overlap. Inserting "c" at 2 into "abd"
    // shifts "d" to 3 and then fills the gap, giving "abcd".
    std::memmove(input_ + pos + n, input_ + pos, inputLen_ - pos);
    std::memcpy(input_ + pos, bytes, n);
    inputLen_ += n;
    input_[inputLen_] = '\0';
}

void RefCore::EraseAt(uint32_t pos, uint32_t n)
{
    if (pos >= inputLen_)
        return;
    // Clamps the count to what follows pos. Erasing 2 at 1 from "abcd" moves "d" to 1 and zeroes
    // the last two bytes, which leaves "ad" terminated.
    n = std::min(n, inputLen_ - pos);
    std::memmove(input_ + pos, input_ + pos + n, inputLen_ - pos - n);
    inputLen_ -= n;
    std::memset(input_ + inputLen_, 0, n);
}

int RefCore::NormalIndex(uint32_t position) const
{
    if (position == pyList || position >= listCount)
        return -1;
    // Positions after the pinyin list shift down by one. With pyList 1 and listCount 4, positions
    // 0, 2 and 3 map to 0, 1 and 2, and position 1 gives -1.
    int k = static_cast<int>(position) - (pyList < position ? 1 : 0);
    return k < static_cast<int>(listData_.size()) ? k : -1;
}

namespace {
// Texts with codes, pinyin and tones of the same shape (missing ones empty).
void FillPyData(CorePyData& py, const RefPyAnswer& a)
{
    // Fits a table to the groups and items of a.text, padding with empty strings and dropping
    // extras. For groups of 2 and 1 texts, {{"x"}} becomes {{"x", ""}, {""}}, so one pair of
    // indexes is valid in each element.
    auto shaped = [&a](const std::vector<std::vector<std::string>>& e) {
        std::vector<std::vector<std::string>> out = e;
        out.resize(a.text.size());
        for (size_t g = 0; g < out.size(); ++g)
            out[g].resize(a.text[g].size());
        return out;
    };
    py.SetElement(PYDATA_TEXT, a.text);
    py.SetElement(PYDATA_CODE, shaped(a.code));
    py.SetElement(PYDATA_PINYIN, shaped(a.pinyin));
    py.SetElement(3, shaped({}));
    py.SetElement(4, shaped({}));
    py.SetElement(PYDATA_TONES, shaped(a.tones));
}
}  // namespace

void RefCore::SetPyCandidates(const RefPyAnswer& a)
{
    // Writes to py_ directly and leaves pyCache_ alone; the next pinyin query replaces it if
    // fillOnQuery is set.
    FillPyData(py_, a);
}

void RefCore::FillFromFixture(uint32_t position, const char* text, uint32_t mode)
{
    const RefWordLib& lib = *wordLib_;
    std::string t = text ? text : "";
    // The second test matters when pyList lies outside the lists, which means that there is no
    // pinyin list.
    if (position == pyList && position < listCount) {
        const int64_t t0 = TickNow();
        const bool doublePinyin = (options & OPT_DOUBLEPINYIN) != 0;
        // The same letters have separate answers in the two pinyin modes, so the mode is part of
        // the key: "ni" is kept as "1ni" or "2ni".
        const std::string key = (doublePinyin ? "2" : "1") + t;
        auto kept = pyCache_.find(key);
        // With keepPinyinAnswers off, even a key that is present is built again, and the cache
        // never holds more than the latest answer. Clearing invalidates kept, which is why the
        // insertion below assigns it anew.
        if (kept == pyCache_.end() || !keepPinyinAnswers) {
            if (pyCache_.size() >= kPyCacheLimit || !keepPinyinAnswers)
                pyCache_.clear();   // py_ shows one of them: it is shown anew below
            auto built = std::make_unique<CorePyData>();
            FillPyData(*built, lib.QueryPinyin(t, doublePinyin));
            kept = pyCache_.insert_or_assign(key, std::move(built)).first;
            ++pinyinBuilds;
        }
        // The cached answer sits behind a unique_ptr, so its address does not change when the map
        // grows.
        py_.ShowFrom(*kept->second);
        // The time covers cache hits and builds alike; pinyinQueries minus pinyinBuilds gives the
        // number of hits.
        pinyinQueryTicks += static_cast<uint64_t>(TickNow() - t0);
        ++pinyinQueries;
        return;
    }
    int k = NormalIndex(position);
    if (k < 0)
        return;
    // Normal lists without an entry in listSource alternate between sources 1 and 2: k = 0 gives
    // 1, k = 1 gives 2, k = 2 gives 1. Source 0 leaves the list empty.
    int source = k < static_cast<int>(listSource.size()) ? listSource[k] : (k % 2) + 1;
    // Only the pinyin library continues a partly converted input.
    if (mode == QUERY_MODE_ALL || source == 0)
        listData_.Assign(k, {});
    else
        listData_.Assign(k, lib.QueryLib(source, t));
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------
uint32_t RefCore::OnQueryList(const char* text, uint32_t listIndex, uint32_t mode)
{
    CoreCall c;
    c.slot = CoreSlot::QueryList;
    c.id = listIndex;
    c.mode = mode;
    c.hasData = text != nullptr;
    c.text = text ? text : "";
    // Logged before the lists are filled and the hook runs, so callbacks made from within onQuery
    // appear after this entry.
    log.push_back(c);
    if (fillOnQuery)
        FillFromFixture(listIndex, text, mode);
    // Runs last, so the hook can replace what the fixture filled in. It receives the original
    // pointer, which may be null, while the log holds an empty text.
    if (onQuery)
        onQuery(text, listIndex, mode);
    return 1;
}

uint32_t RefCore::OnConvertCode(const char* src, char* dst, uint32_t mode)
{
    CoreCall c;
    c.slot = CoreSlot::ConvertCode;
    c.mode = mode;
    c.hasData = dst != nullptr;
    c.text = src ? src : "";
    std::string out;
    uint32_t n = wordLib_->Convert(c.text.c_str(), out, mode, (options & OPT_DOUBLEPINYIN) != 0);
    if (dst) {
        // The copy includes the closing zero, and no size is passed in, so dst must have room for
        // the whole converted text plus one byte.
        std::memcpy(dst, out.c_str(), out.size() + 1);
        c.text2 = out;
    }
    // Only CONVERT_TYPED reports the library's number; other modes return 0 even when text was
    // written to dst.
    c.result = mode == CONVERT_TYPED ? n : 0;
    log.push_back(c);
    return c.result;
}

uint32_t RefCore::OnLearnPhrase(const char* code, const char* textAndTones, uint32_t listId)
{
    CoreCall c;
    c.slot = CoreSlot::LearnPhrase;
    c.id = listId;
    c.text = code ? code : "";
    c.text2 = textAndTones ? textAndTones : "";
    c.hasData = code && textAndTones;
    log.push_back(c);
    // Recorded even when a pointer was null, then with an empty string; hasData in the log tells
    // the cases apart. ClearLog keeps this record and ClearResults drops it.
    learned.push_back({c.text, c.text2, listId});
    return 1;
}

namespace {
// The log entry of a SetInfo or GetInfo call, before its data is read.
CoreCall InfoCall(CoreSlot slot, uint32_t category, uint32_t id, const void* data, uint32_t size)
{
    CoreCall c;
    c.slot = slot;
    c.category = category;
    c.id = id;
    c.size = size;
    c.hasData = data != nullptr;
    return c;
}
}  // namespace

uint32_t RefCore::OnSetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
{
    CoreCall c = InfoCall(CoreSlot::SetInfo, category, id, data, size);
    const char* text = static_cast<const char*>(data);
    // Data that is null or shorter than 4 bytes reads as 0.
    auto u32 = [&]() { return data && size >= 4 ? *static_cast<const uint32_t*>(data) : 0u; };

    switch (category) {
    case KBI_COMP:
        // The edits below index input_ by the caret, so it is first brought back within the text.
        if (caret_ > inputLen_)
            caret_ = inputLen_;
        switch (id) {
        case KBI_COMP_INSERTCHAR: {
            // The width follows size: two bytes or more are read as 16 bits, one byte as 8. The
            // log keeps the whole value but only the low byte is inserted, so 0x0161 is logged as
            // such and adds "a". A two-byte character therefore takes two calls.
            uint16_t ch = data && size >= 2 ? *static_cast<const uint16_t*>(data) : (data && size ? *static_cast<const uint8_t*>(data) : 0);
            c.value = ch;
            char b = static_cast<char>(ch & 0xFF);
            if (data) {
                // InsertAt does nothing when the buffer is full, and the caret must not advance
                // then.
                uint32_t before = inputLen_;
                InsertAt(caret_, &b, 1);
                if (inputLen_ > before)
                    ++caret_;
            }
            break;
        }
        case KBI_COMP_BACKSPACE:
            if (caret_ > 0) {
                uint32_t start = static_cast<uint32_t>(GbkCutLength(input_, caret_, caret_ - 1));  // the character before the caret
                // Removes the whole character: with "a" and a two-byte character before caret 3,
                // start is 1, two bytes go and the caret ends at 1.
                EraseAt(start, caret_ - start);
                caret_ = start;
            }
            break;
        case KBI_COMP_CLEAR:
            // Also puts the caret back to 0.
            SetInput("");
            break;
        case KBI_COMP_DISPLAY:
            c.text = text ? text : "";
            display = c.text;
            // For this id size carries the caret position, not a length, so the text must end with
            // a zero.
            displayCaret = size;
            break;
        case KBI_COMP_DELETE:
            // Erases the whole character after the caret, one or two bytes; the caret stays, and
            // at the end of the text nothing happens.
            if (caret_ < inputLen_)
                EraseAt(caret_, static_cast<uint32_t>(GbkCharLen(input_, inputLen_, caret_)));
            break;
        case KBI_COMP_SETCARET:
            c.value = text == input_ ? 1 : 0;   // 1: the engine passed the input pointer back
            // Here size is the wanted position, limited to the text length; data is only compared
            // with the buffer's address.
            caret_ = std::min(size, inputLen_);
            break;
        case KBI_COMP_UPDATE:
            ++compUpdates;
            break;
        case KBI_COMP_START:
            ++compStarts;
            break;
        }
        break;
    case KBI_CAND:
        switch (id) {
        case KBI_CAND_ADD:
            c.text = text ? text : "";
            // The low 16 bits of size must equal the number of candidates already collected, so
            // the third one needs 2; 0x10002 passes as well. A mismatch still adds the text, but
            // pageOrderOk stays false until ClearResults.
            if ((size & 0xFFFF) != pageBuilding.size())
                pageOrderOk = false;
            pageBuilding.push_back(c.text);
            break;
        case KBI_CAND_CLEAR:
            c.value = u32();
            // Only notes the list number; the list data and the page being built are left as they
            // are.
            clearedLists.push_back(c.value);
            break;
        case KBI_CAND_DONE:
            // The collected candidates become visible in page only now; until then page shows the
            // previous complete one.
            page = pageBuilding;
            pageBuilding.clear();
            break;
        }
        break;
    case KBI_RESULT:
        if (id == KBI_RESULT_COMMIT) {
            // Takes exactly size bytes, so the committed text needs no closing zero.
            c.text = text ? std::string(text, size) : std::string();
            commits.push_back(c.text);
        }
        break;
    case KBI_CTX:
        c.value = u32();
        // The value is a mask of bits to flip: conversion 0x5 with mask 0x4 becomes 0x1, and after
        // records that new state.
        if (id == KBI_CTX_TOGGLECONVERSION)
            c.after = conversion ^= c.value;
        else if (id == KBI_CTX_TOGGLEOPTIONS)
            c.after = options ^= c.value;
        break;
    }
    // Added last so that the entry holds the text and values found above. Unknown categories and
    // ids are logged too and also return 1.
    log.push_back(c);
    return 1;
}

uint32_t RefCore::OnGetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
{
    CoreCall c = InfoCall(CoreSlot::GetInfo, category, id, data, size);
    auto put32 = [&](uint32_t v) {
        // The log gets the value even when the caller's buffer is null or too small and nothing is
        // written.
        c.value = v;
        if (data && size >= 4)
            *static_cast<uint32_t*>(data) = v;
    };
    auto putPtr = [&](const char* p) {
        // Only the presence of a pointer is logged, not its address.
        c.value = p ? 1 : 0;
        if (data && size >= sizeof(void*))
            *static_cast<const char**>(data) = p;
    };
    switch (category) {
    case KBI_COMP:
        if (id == KBI_COMP_CARET)
            put32(caret_);
        else if (id == KBI_COMP_LENGTH)
            put32(inputLen_);
        break;
    case KBI_CTX:
        // Hands out the live buffer itself, so later edits show through the same pointer. The
        // auxText pointer holds only until that string changes.
        if (id == KBI_CTX_INPUT)
            putPtr(input_);
        else if (id == KBI_CTX_AUXTEXT)
            putPtr(auxText.c_str());
        break;
    case KBI_STATUS:
        if (id == KBI_STATUS_OPEN)
            put32(open);
        else if (id == KBI_STATUS_CONVERSION)
            put32(conversion);
        else if (id == KBI_STATUS_OPTIONS)
            put32(options);
        break;
    }
    // With logGetInfo off the answers are still given, but CountGet and Calls find nothing for
    // GetInfo.
    if (logGetInfo)
        log.push_back(c);
    return 1;
}

uint32_t RefCore::OnSoftKbInfo(uint32_t op, uint32_t* layout, uint32_t size)
{
    CoreCall c;
    c.slot = CoreSlot::SoftKbInfo;
    c.id = op;
    c.size = size;
    c.hasData = layout != nullptr;
    if (layout) {
        // A get writes the stored layout to the caller and a set stores the caller's; either way
        // the logged value is the layout after the operation.
        if (op == SOFTKB_GET)
            *layout = softKbLayout;
        else if (op == SOFTKB_SET)
            softKbLayout = *layout;
        c.value = *layout;
    }
    log.push_back(c);
    return 1;
}

// ---------------------------------------------------------------------------
// Log helpers
// ---------------------------------------------------------------------------
void RefCore::ClearLog()
{
    log.clear();
}

void RefCore::ClearResults()
{
    // Resets what the callbacks collected, but leaves the log, the input text with its caret, and
    // the status words alone.
    page.clear();
    pageBuilding.clear();
    pageOrderOk = true;
    commits.clear();
    display.clear();
    displayCaret = 0;
    compStarts = compUpdates = 0;
    clearedLists.clear();
    learned.clear();
}

std::vector<CoreCall> RefCore::SetInfoCalls() const
{
    return Calls(CoreSlot::SetInfo);
}

std::vector<CoreCall> RefCore::Calls(CoreSlot slot) const
{
    // The entries are copied, so the result stays usable after ClearLog.
    std::vector<CoreCall> out;
    for (const CoreCall& c : log)
        if (c.slot == slot)
            out.push_back(c);
    return out;
}

size_t RefCore::Count(CoreSlot slot) const
{
    size_t n = 0;
    for (const CoreCall& c : log)
        n += c.slot == slot;
    return n;
}

size_t RefCore::CountSet(uint32_t category, uint32_t id) const
{
    size_t n = 0;
    for (const CoreCall& c : log)
        n += c.Is(CoreSlot::SetInfo, category, id);
    return n;
}

size_t RefCore::CountGet(uint32_t category, uint32_t id) const
{
    size_t n = 0;
    for (const CoreCall& c : log)
        n += c.Is(CoreSlot::GetInfo, category, id);
    return n;
}

std::vector<std::string> RefCore::SetInfoNames() const
{
    std::vector<std::string> out;
    for (const CoreCall& c : log) {
        if (c.slot != CoreSlot::SetInfo)
            continue;
        std::string name = c.Name();
        // List clears and context calls carry their value, so that a sequence shows which list or
        // bits were meant, for example "CAND_CLEAR 2".
        if (c.IsSet(KBI_CAND, KBI_CAND_CLEAR) || c.category == KBI_CTX)
            name += " " + std::to_string(c.value);
        out.push_back(name);
    }
    return out;
}
