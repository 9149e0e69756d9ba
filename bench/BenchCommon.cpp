/*
 * Turns clock ticks into statistics, makes up or serves candidate lists, and looks into the
 * running process through its heaps, GDI handles and import tables. LoadLibraries picks the data
 * first: a pointer to real dictionaries, or nine generated lists. ServeLibraries then ties that
 * choice to a RefCore, either as lists set once or as an onQuery callback that looks words up by
 * the typed text. ShownRows later reads the lists back from the core and cuts out the current
 * page. The callback holds a reference to the core and a pointer to the dictionaries, so both have
 * to outlive the queries.
 */
#include "BenchCommon.h"
#include "refcore/GbkUtf8.h"
#include "refcore/TickClock.h"
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace bench {

int64_t Now()
{
    return TickNow();
}

double Micro(int64_t ticks)
{
    return TickMicros(ticks);
}

Stats Summarise(std::vector<int64_t> v)
{
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (int64_t x : v) sum += Micro(x);
    // Ranks are taken by index in the sorted run: 200 timings give v[100] as the median and v[198]
    // as p99.
    return {Micro(v[v.size() / 2]), Micro(v[std::min(v.size() - 1, v.size() * 99 / 100)]), sum / v.size()};
}

std::vector<std::string> LibraryTexts(int lib, bool withCodeLetters)
{
    static const char* const kChars[] = {"中", "国", "人", "民", "你", "好", "我", "们", "世", "界",
                                         "时", "间", "天", "地", "山", "水", "风", "云", "日", "月"};
    std::vector<std::string> out;
    for (int i = 0; i < 60; ++i) {
        // Fixed arithmetic makes the texts the same on each run: lib 2, i 3 picks characters 5, 7
        // and 15 and, with code letters, "d" and "p".
        std::string t = kChars[(i + lib) % 20];
        t += kChars[(i * 7 + lib * 3) % 20];
        if (i % 3 == 0) t += kChars[(i * 11 + lib) % 20];
        if (withCodeLetters) {
            t += "abcdefghij"[i % 10];
            t += "klmnopqrst"[(i + lib) % 10];
        }
        out.push_back(t);
    }
    return out;
}

RefCoreSetup NineLibraries(uint32_t pyList, const std::string& iniPath)
{
    RefCoreSetup setup;
    setup.listCount = 9;
    setup.pyList = pyList;
    setup.pageSize = 9;
    setup.maxRows = 9;
    setup.iniPath = iniPath;
    return setup;
}

ProcessFigures MeasureProcess()
{
    ProcessFigures f;
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) f.workingSet = pmc.WorkingSetSize;
    // The 16 spare places take heaps created between the two calls; the second call's count then
    // trims the vector.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        // The lock keeps other threads from changing the heap during the walk, which starts from a
        // zeroed entry.
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heap, &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) f.heapBusy += e.cbData;
        HeapUnlock(heap);
    }
    // GDI handles are indexes into one table of 65536 entries; the type query
    // accepts an index alone.
    for (uintptr_t i = 1; i < 0x10000; ++i)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++f.gdiObjects;
    return f;
}

bool PatchImport(HMODULE module, const char* dll, const char* func, void* replacement, void** original)
{
    if (!module) return false;
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return false;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        // Binding overwrites FirstThunk with addresses, so names are read from OriginalFirstThunk
        // where the module has one, in step with the slots.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk
                                                                                         : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), func) != 0) continue;
            DWORD old = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old)) return false;
            *original = reinterpret_cast<void*>(slots->u1.Function);
            // *original is already set here, so a replacement that forwards through that variable
            // can be called as soon as the slot changes.
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
            return true;
        }
    }
    return false;
}

Libraries LoadLibraries(bool fixture)
{
    Libraries libs;
    std::string line;
    const RefWordLib& lib = RefWordLib::Choose(fixture, std::string(), line);
    libs.description = GbkToUtf8(line);
    if (lib.Real()) {
        libs.real = &lib;
        return libs;
    }
    libs.description += " (and full lists made up for the benchmark)";
    for (int k = 0; k < 9; ++k) libs.texts.push_back(LibraryTexts(k, false));
    return libs;
}

void ServeLibraries(RefCore& core, const Libraries& libs)
{
    core.fillOnQuery = false;
    if (!libs.real) {
        for (size_t k = 0; k < core.NormalCount() && k < libs.texts.size(); ++k)
            core.SetListCandidates(k, libs.texts[k]);
        return;
    }
    const RefWordLib* lib = libs.real;
    // The words of a text are looked up once while the core keeps its pinyin answers.
    auto known = std::make_shared<std::unordered_map<std::string, std::vector<std::string>>>();
    // known is captured by value, so the shared map lives as long as the callback does.
    core.onQuery = [&core, lib, known](const char* text, uint32_t listIndex, uint32_t) {
        const int k = core.NormalIndex(listIndex);
        if (k < 0) return;
        const std::string key = text ? text : "";
        auto at = known->find(key);
        if (at == known->end() || !core.keepPinyinAnswers) {
            // A full map is emptied whole; when answers are not kept it is emptied at each lookup,
            // so the cost of building comes back each time.
            if (known->size() >= RefCore::kPyCacheLimit || !core.keepPinyinAnswers) known->clear();
            std::vector<std::string> all;
            const RefPyAnswer a = lib->QueryPinyin(key, false);
            for (auto g = a.text.rbegin(); g != a.text.rend(); ++g) all.insert(all.end(), g->begin(), g->end());
            at = known->insert_or_assign(key, std::move(all)).first;
        }
        std::vector<std::string> words = at->second;
        // Rotates a copy, so the kept order stays: with 10 words library 2 starts at word 6 and
        // library 4 at 12 % 10 = 2. The test for empty avoids a modulo by zero.
        if (!words.empty()) std::rotate(words.begin(), words.begin() + (size_t(3 * k) % words.size()), words.end());
        core.SetListCandidates(size_t(k), words);
    };
}

std::vector<std::vector<std::string>> ShownRows(const RefCore& core, int nRows)
{
    // Page turning turns every list: the current list's page tells the page of all.
    size_t page = 0;
    const int cur = core.NormalIndex(core.curList);
    if (cur >= 0 && !core.page.empty() && core.pageSize) {
        const std::vector<std::string> texts = core.ListCandidates(size_t(cur));
        auto at = std::find(texts.begin(), texts.end(), core.page.front());
        if (at != texts.end()) page = size_t(at - texts.begin()) / core.pageSize;
    }
    std::vector<std::vector<std::string>> rows;
    for (int k = 0; k < nRows && size_t(k) < core.NormalCount(); ++k) {
        const std::vector<std::string> texts = core.ListCandidates(size_t(k));
        std::vector<std::string> row;
        // With 9 a page and the first shown text at index 18, page is 2 and indexes 18 to 26 are
        // numbered 1 to 9. A list that ends before the page gives an empty row, which keeps rows
        // in step with k.
        for (size_t i = page * core.pageSize; i < texts.size() && i < (page + 1) * core.pageSize; ++i)
            row.push_back(std::to_string(i - page * core.pageSize + 1) + "." + texts[i]);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bench
