// What the benchmark programs share: a tick clock, median/p99/mean of a run
// of timings, the texts of a full word library and the core set-up of nine of
// them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <functional>
#include <vector>
#include "refcore/RefCore.h"

namespace bench {

// Ticks of the reference core's clock (refcore/TickClock.h), and ticks as microseconds.
int64_t Now();
double Micro(int64_t ticks);

struct Stats {
    double median, p99, mean;
};

// Microseconds; all zero for an empty run.
Stats Summarise(std::vector<int64_t> v);

// GBK texts of a full library: two or three Chinese characters each, with two
// code letters after them when withCodeLetters.
std::vector<std::string> LibraryTexts(int lib, bool withCodeLetters);

// Nine word libraries (the pinyin one at pyList, or none) on nine rows of
// nine candidates a page.
RefCoreSetup NineLibraries(uint32_t pyList, const std::string& iniPath);

// The process's working set, the busy bytes of all its heaps and its live
// GDI objects (every handle for which GetObjectType answers).
struct ProcessFigures {
    uint64_t workingSet = 0, heapBusy = 0;
    unsigned gdiObjects = 0;
};
ProcessFigures MeasureProcess();

// Points a module's import of dll!func at replacement (the original in
// *original); false when the module does not import it by name.
bool PatchImport(HMODULE module, const char* dll, const char* func, void* replacement, void** original);

// The word libraries of a benchmark: the real dictionaries (unless asked for
// the fixture, or when they cannot be read) and, for the fixture, full
// lists of texts made up for each library.
struct Libraries {
    std::string description;                       // one line: which, and why
    const RefWordLib* real = nullptr;
    std::vector<std::vector<std::string>> texts;   // fixture: the list of each library
};
Libraries LoadLibraries(bool fixture);
// Makes every non-pinyin library of the core answer: the fixture's with its
// made-up list whatever the query, the real ones with the words of the
// pinyin dictionary for the query (library k starting 3k words further on).
void ServeLibraries(RefCore& core, const Libraries& libs);
// The candidate texts the window shows now ("%d.%s" on the current page of
// each of the first nRows non-pinyin libraries), read from the core's lists.
std::vector<std::vector<std::string>> ShownRows(const RefCore& core, int nRows);

}  // namespace bench
