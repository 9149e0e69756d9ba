// Per-key time of zemqkb_ProcessKey + zemqkb_ImeToAsciiEx over a long typed
// session through the real Trivasel.dll, with nine word libraries whose every
// query fills whole pages. Each key event's time is split into the time spent
// inside the core's callbacks (the reference core) and the engine's own share.
//
//   bench_keys.exe [rounds]      (default 40 rounds of the session text)
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "BenchCommon.h"
#include "KeyRound.h"
#include "refcore/RefCore.h"
#include "refcore/RefInstall.h"

namespace {

using bench::LibraryTexts;
using bench::Now;
using bench::Stats;
using bench::Summarise;

int64_t g_inCallbacks = 0;   // ticks spent in callbacks during the current key event
int64_t g_keyTotal = 0;      // ticks of ProcessKey + ImeToAsciiEx during the current key event
uint64_t g_callbackCount = 0;
J_CallFucSlots g_core{};
PFN_zemqkb_ProcessKey g_processKey = nullptr;
PFN_zemqkb_ImeToAsciiEx g_imeToAscii = nullptr;

// Times one callback into the core and forwards it.
template <class F, class... A>
uint32_t Timed(F f, A... a)
{
    ++g_callbackCount;
    const int64_t t0 = Now();
    const uint32_t r = f ? f(a...) : 0;
    g_inCallbacks += Now() - t0;
    return r;
}

uint32_t QueryList(const char* t, uint32_t i, uint32_t m) { return Timed(g_core.QueryList, t, i, m); }
uint32_t ConvertCode(const char* s, char* d, uint32_t m) { return Timed(g_core.ConvertCode, s, d, m); }
uint32_t LearnPhrase(const char* c, const char* t, uint32_t l) { return Timed(g_core.LearnPhrase, c, t, l); }
uint32_t SetInfo(uint32_t c, uint32_t i, void* d, uint32_t s) { return Timed(g_core.SetInfo, c, i, d, s); }
uint32_t GetInfo(uint32_t c, uint32_t i, void* d, uint32_t s) { return Timed(g_core.GetInfo, c, i, d, s); }
uint32_t SoftKbInfo(uint32_t o, uint32_t* l, uint32_t s) { return Timed(g_core.SoftKbInfo, o, l, s); }

uint32_t TimedProcessKey(uint32_t vk, uint64_t data, const uint8_t* ks)
{
    const int64_t t0 = Now();
    const uint32_t r = g_processKey(vk, data, ks);
    g_keyTotal += Now() - t0;
    return r;
}

void TimedImeToAscii(uint32_t keyWord, uint32_t scan, const uint8_t* ks)
{
    const int64_t t0 = Now();
    g_imeToAscii(keyWord, scan, ks);
    g_keyTotal += Now() - t0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 40;

    RefInstallDir install("bench", false);
    install.WriteSplitKeyFiles();

    RefPlugin plugin;
    if (!plugin.Loaded()) {
        std::printf("Trivasel.dll not found\n");
        return 1;
    }
    RefCore core(bench::NineLibraries(0, install.IniPath()));
    core.logGetInfo = false;

    // Every non-pinyin library answers every query with a full list; the
    // pinyin library answers from the fixture, topped up to whole pages.
    std::vector<std::vector<std::string>> libs;
    for (size_t k = 0; k < core.NormalCount(); ++k) libs.push_back(LibraryTexts(static_cast<int>(k), true));
    core.onQuery = [&core, &libs](const char*, uint32_t listIndex, uint32_t) {
        const int k = core.NormalIndex(listIndex);
        if (k >= 0) {
            core.SetListCandidates(static_cast<size_t>(k), libs[static_cast<size_t>(k)]);
            return;
        }
        RefPyAnswer a;
        a.text = core.PyElement(PYDATA_TEXT);
        a.code = core.PyElement(PYDATA_CODE);
        a.pinyin = core.PyElement(PYDATA_PINYIN);
        a.tones = core.PyElement(PYDATA_TONES);
        if (a.text.empty() || a.text.back().empty()) return;
        // Extra candidates share the pinyin of the first one; group 0 is walked last.
        const std::string code = a.code.back()[0], pinyin = a.pinyin.back()[0], tones = a.tones.back()[0];
        std::vector<std::string> texts = libs[0], codes(texts.size(), code), pys(texts.size(), pinyin),
                                 tns(texts.size(), tones);
        for (std::string& t : texts) t = t.substr(0, 4);
        a.text.insert(a.text.begin(), texts);
        a.code.insert(a.code.begin(), codes);
        a.pinyin.insert(a.pinyin.begin(), pys);
        a.tones.insert(a.tones.begin(), tns);
        core.SetPyCandidates(a);
    };

    g_core = core.Callbacks();
    J_CallFucSlots timed = {&QueryList, &ConvertCode, &LearnPhrase, &SetInfo, &GetInfo, &SoftKbInfo};
    const J_KbConfig cfg = core.Config();
    core.Init(plugin, cfg, sizeof(cfg), timed, sizeof(timed));

    g_processKey = plugin.ProcessKey;
    g_imeToAscii = plugin.ImeToAsciiEx;
    plugin.ProcessKey = &TimedProcessKey;
    plugin.ImeToAsciiEx = &TimedImeToAscii;

    RefKeyboard kb(plugin);
    std::vector<int64_t> total, callbacks, engine, pressTotal, pressCallbacks, pressEngine;
    std::vector<int64_t> releaseTotal, releaseCallbacks, releaseEngine;
    kb.onEvent = [&](const RefKeyEvent& ev) {
        total.push_back(g_keyTotal);
        callbacks.push_back(g_inCallbacks);
        engine.push_back(g_keyTotal - g_inCallbacks);
        (ev.release ? releaseTotal : pressTotal).push_back(g_keyTotal);
        (ev.release ? releaseCallbacks : pressCallbacks).push_back(g_inCallbacks);
        (ev.release ? releaseEngine : pressEngine).push_back(g_keyTotal - g_inCallbacks);
        g_keyTotal = 0;
        g_inCallbacks = 0;
        core.ClearLog();
    };

    auto round = [&kb]() { bench::TypeKeyRound(kb); };
    round();  // warm-up
    for (auto* v : {&total, &callbacks, &engine, &pressTotal, &pressCallbacks, &pressEngine, &releaseTotal,
                    &releaseCallbacks, &releaseEngine})
        v->clear();
    g_callbackCount = 0;
    for (int r = 0; r < rounds; ++r) round();

    std::printf("key events: %zu (%zu presses, %d rounds), callbacks: %llu (%.1f per event)\n", total.size(),
                pressTotal.size(), rounds, static_cast<unsigned long long>(g_callbackCount),
                static_cast<double>(g_callbackCount) / static_cast<double>(total.size()));
    auto table = [](const char* title, const std::vector<int64_t>& tv, const std::vector<int64_t>& cv,
                    const std::vector<int64_t>& ev) {
        const Stats t = Summarise(tv), c = Summarise(cv), e = Summarise(ev);
        std::printf("%-28s %10s %10s %10s\n", title, "median", "p99", "mean");
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "ProcessKey + ImeToAsciiEx", t.median, t.p99, t.mean);
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "  inside core callbacks", c.median, c.p99, c.mean);
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "  engine's own share", e.median, e.p99, e.mean);
    };
    table("every key event (us)", total, callbacks, engine);
    table("key presses (us)", pressTotal, pressCallbacks, pressEngine);
    table("key releases (us)", releaseTotal, releaseCallbacks, releaseEngine);
    return 0;
}
