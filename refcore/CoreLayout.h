// Builders of data in the core's standard-library layout (CoreString 40 bytes,
// CoreVector 32 bytes). Every builder owns the memory it hands out; nothing
// moves once built, so the engine may keep the pointers until the next refill.
// The 8 unread bytes of every string and vector, and the spare capacity behind
// the last element, hold a junk pattern: a reader that takes the data for our
// own std::string / std::vector layout, or walks to the end of the storage
// instead of the last element, reads wild pointers and fails loudly.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "zemq_core_abi.h"

constexpr uint8_t kCoreJunkByte = 0xDB;

// Owns the heap blocks behind core-layout strings and vectors.
class CoreStore {
public:
    void* Alloc(size_t bytes);   // 16-byte aligned, filled with the junk pattern
    void Clear() { blocks_.clear(); }

private:
    std::vector<std::unique_ptr<uint64_t[]>> blocks_;
};

// Writes text into s in the core's layout: inline below 16 bytes of capacity,
// heap (from store) at 16 or more.
void MakeCoreString(CoreString& s, const std::string& text, CoreStore& store);
// Fills a vector header with copies of the texts (empty: all three pointers null).
void MakeCoreStrings(CoreStringSeq& seq, const std::vector<std::string>& texts, CoreStore& store);
void MakeCoreGroups(CoreGroupSeq& seq, const std::vector<std::vector<std::string>>& groups, CoreStore& store);
void MakeCoreU32s(CoreU32Seq& seq, const std::vector<uint32_t>& values, CoreStore& store);

// Reads back (for tests and printing).
std::string CoreText(const CoreString& s);
std::vector<std::string> CoreTexts(const CoreStringSeq* seq);
std::vector<std::vector<std::string>> CoreGroupTexts(const CoreGroupSeq* seq);

class CoreStringBuf {
public:
    explicit CoreStringBuf(const std::string& text = std::string()) { Assign(text); }
    CoreStringBuf(const CoreStringBuf&) = delete;
    CoreStringBuf& operator=(const CoreStringBuf&) = delete;
    void Assign(const std::string& text) { store_.Clear(); MakeCoreString(s_, text, store_); }
    const CoreString* get() const { return &s_; }

private:
    CoreString s_{};
    CoreStore store_;
};

// One candidate sequence: a vector of strings.
class CoreStringList {
public:
    CoreStringList() { Assign({}); }
    CoreStringList(const CoreStringList&) = delete;
    CoreStringList& operator=(const CoreStringList&) = delete;
    void Assign(const std::vector<std::string>& texts) { store_.Clear(); MakeCoreStrings(seq_, texts, store_); }
    const CoreStringSeq* get() const { return &seq_; }
    std::vector<std::string> Texts() const { return CoreTexts(&seq_); }

private:
    CoreStringSeq seq_{};
    CoreStore store_;
};

// One element of PyCandData: a vector of groups, each a vector of strings.
class CoreGroupList {
public:
    CoreGroupList() { Assign({}); }
    CoreGroupList(const CoreGroupList&) = delete;
    CoreGroupList& operator=(const CoreGroupList&) = delete;
    void Assign(const std::vector<std::vector<std::string>>& groups) { store_.Clear(); MakeCoreGroups(seq_, groups, store_); }
    CoreGroupSeq* get() { return &seq_; }
    const CoreGroupSeq* get() const { return &seq_; }

private:
    CoreGroupSeq seq_{};
    CoreStore store_;
};

// The display order pListOrder: a vector of u32.
class CoreU32List {
public:
    CoreU32List() { Assign({}); }
    CoreU32List(const CoreU32List&) = delete;
    CoreU32List& operator=(const CoreU32List&) = delete;
    void Assign(const std::vector<uint32_t>& values) { store_.Clear(); MakeCoreU32s(seq_, values, store_); }
    const CoreU32Seq* get() const { return &seq_; }

private:
    CoreU32Seq seq_{};
    CoreStore store_;
};

// PyCandData: an array of six element pointers (elements 0 texts, 1 codes,
// 2 pinyin, 5 tones are read by the engine; 3 and 4 are filled but unread).
class CorePyData {
public:
    CorePyData();
    CorePyData(const CorePyData&) = delete;
    CorePyData& operator=(const CorePyData&) = delete;
    void SetElement(uint32_t element, const std::vector<std::vector<std::string>>& groups);
    void SetElementNull(uint32_t element) { ptrs_[element] = nullptr; }
    // Hands out another holder's elements (in place: the array pointer the
    // engine keeps stays); that holder must outlive their showing.
    void ShowFrom(const CorePyData& other)
    {
        for (uint32_t i = 0; i < PYDATA_ELEMENTS; ++i) ptrs_[i] = other.ptrs_[i];
    }
    PyCandData get() const { return ptrs_; }
    std::vector<std::vector<std::string>> Element(uint32_t element) const;

private:
    CoreGroupList elems_[PYDATA_ELEMENTS];
    CoreGroupSeq* ptrs_[PYDATA_ELEMENTS];
};

// pListData: a contiguous array of candidate sequences (stride 32 bytes), one
// per non-pinyin library.
class CoreListArray {
public:
    explicit CoreListArray(size_t count = 0) { Resize(count); }
    CoreListArray(const CoreListArray&) = delete;
    CoreListArray& operator=(const CoreListArray&) = delete;
    void Resize(size_t count);
    void Assign(size_t k, const std::vector<std::string>& texts);
    size_t size() const { return count_; }
    const CoreStringSeq* get() const { return heads_.get(); }
    std::vector<std::string> Texts(size_t k) const { return CoreTexts(&heads_[k]); }

private:
    size_t count_ = 0;
    std::unique_ptr<CoreStringSeq[]> heads_;
    std::unique_ptr<CoreStore[]> stores_;
};
