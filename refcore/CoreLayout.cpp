/*
 * Builds strings, nested vectors and pointer arrays in the core's memory layout and reads them
 * back into standard containers. The vector builders share MakeCoreVector, which takes the element
 * array from a CoreStore and has a maker fill each element; for groups the makers nest down to
 * MakeCoreString, all drawing on the same store. Clearing that store frees the whole structure at
 * once, so a header must be rebuilt right after it.
 */
#include "refcore/CoreLayout.h"
#include <cstring>

namespace {
constexpr size_t kSpareElements = 2;   // junk capacity behind the last element

// The pointers count in elements: n = 3 and cap = 5 put last at first + 3 and endOfStorage at
// first + 5.
template <class T>
void MakeVectorHeader(CoreVector<T>& v, T* first, size_t n, size_t cap)
{
    std::memset(v.unread, kCoreJunkByte, sizeof v.unread);
    v.first = n || cap ? first : nullptr;
    v.last = v.first ? first + n : nullptr;
    v.endOfStorage = v.first ? first + cap : nullptr;
}

// A vector of values.size() elements, each built by make(element, value),
// with spare junk capacity behind the last; all pointers null when empty.
template <class T, class V, class Make>
void MakeCoreVector(CoreVector<T>& seq, const std::vector<V>& values, CoreStore& store, Make make)
{
    if (values.empty()) {
        MakeVectorHeader<T>(seq, nullptr, 0, 0);
        return;
    }
    size_t cap = values.size() + kSpareElements;
    // This is raw junk-filled memory with no constructors run, so make must set every field a
    // reader uses.
    auto* items = static_cast<T*>(store.Alloc(cap * sizeof(T)));
    for (size_t i = 0; i < values.size(); ++i)
        make(items[i], values[i]);
    MakeVectorHeader(seq, items, values.size(), cap);
}
}

void* CoreStore::Alloc(size_t bytes)
{
    // Rounds up generously: 40 bytes give 55 / 8 + 1 = 7 words, and 0 bytes still give 2.
    size_t words = (bytes + 15) / 8 + 1;
    std::unique_ptr<uint64_t[]> block(new uint64_t[words]);
    std::memset(block.get(), kCoreJunkByte, words * 8);
    void* p = block.get();
    // Only the owning pointer moves when blocks_ grows; the block stays put, so addresses handed
    // out earlier remain valid.
    blocks_.push_back(std::move(block));
    return p;
}

void MakeCoreString(CoreString& s, const std::string& text, CoreStore& store)
{
    std::memset(&s, kCoreJunkByte, sizeof s);
    s.size = text.size();
    // Up to 15 characters fit inline, as the closing zero takes the sixteenth byte.
    if (text.size() < 16) {
        s.capacity = 15;
        std::memcpy(s.u.buf, text.data(), text.size());
        s.u.buf[text.size()] = '\0';
    } else {
        // Gives capacities of the form 16k + 15: a text of 20 bytes gets 31, and a block of 32
        // with the zero.
        s.capacity = text.size() | 15;
        char* p = static_cast<char*>(store.Alloc(static_cast<size_t>(s.capacity) + 1));
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\0';
        s.u.ptr = p;
    }
}

void MakeCoreStrings(CoreStringSeq& seq, const std::vector<std::string>& texts, CoreStore& store)
{
    MakeCoreVector(seq, texts, store, [&store](CoreString& s, const std::string& t) { MakeCoreString(s, t, store); });
}

void MakeCoreGroups(CoreGroupSeq& seq, const std::vector<std::vector<std::string>>& groups, CoreStore& store)
{
    MakeCoreVector(seq, groups, store,
                   [&store](CoreStringSeq& s, const std::vector<std::string>& g) { MakeCoreStrings(s, g, store); });
}

void MakeCoreU32s(CoreU32Seq& seq, const std::vector<uint32_t>& values, CoreStore& store)
{
    MakeCoreVector(seq, values, store, [](uint32_t& u, uint32_t v) { u = v; });
}

std::string CoreText(const CoreString& s)
{
    return std::string(s.data(), s.length());
}

std::vector<std::string> CoreTexts(const CoreStringSeq* seq)
{
    std::vector<std::string> out;
    if (!seq)
        return out;
    for (size_t i = 0; i < seq->size(); ++i)
        out.push_back(CoreText((*seq)[i]));
    return out;
}

std::vector<std::vector<std::string>> CoreGroupTexts(const CoreGroupSeq* seq)
{
    std::vector<std::vector<std::string>> out;
    if (!seq)
        return out;
    for (size_t i = 0; i < seq->size(); ++i)
        out.push_back(CoreTexts(&(*seq)[i]));
    return out;
}

CorePyData::CorePyData()
{
    for (uint32_t i = 0; i < PYDATA_ELEMENTS; ++i)
        ptrs_[i] = elems_[i].get();
}

void CorePyData::SetElement(uint32_t element, const std::vector<std::vector<std::string>>& groups)
{
    elems_[element].Assign(groups);
    // Points back at this object's own element, which SetElementNull or ShowFrom may have
    // replaced.
    ptrs_[element] = elems_[element].get();
}

std::vector<std::vector<std::string>> CorePyData::Element(uint32_t element) const
{
    return CoreGroupTexts(ptrs_[element]);
}

// Drops all earlier texts and replaces the header array, so a pointer from get() must be fetched
// again afterwards.
void CoreListArray::Resize(size_t count)
{
    count_ = count;
    // One spare header keeps the array non-empty so the pointer handed out is never null.
    heads_.reset(new CoreStringSeq[count + 1]);
    stores_.reset(new CoreStore[count + 1]);
    for (size_t k = 0; k <= count; ++k)
        MakeCoreStrings(heads_[k], {}, stores_[k]);
}

void CoreListArray::Assign(size_t k, const std::vector<std::string>& texts)
{
    // The spare header must stay empty: with count 3 only 0 to 2 are accepted, and other indexes
    // are ignored.
    if (k >= count_)
        return;
    stores_[k].Clear();
    MakeCoreStrings(heads_[k], texts, stores_[k]);
}
