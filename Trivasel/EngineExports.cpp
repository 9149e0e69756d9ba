/*
 * Forwards C-linkage calls to the one engine object, g_kbEngine, each inside GuardExport so that
 * no C++ exception crosses the boundary. Arguments pass through unchanged; pointers and sizes are
 * not checked here.
 */
#include "engine/KbEngine.h"
#include "ExportGuard.h"

extern "C" {

void zemqkb_InitCallFuc(const J_KbConfig* cfg, uint32_t cfgSize,
                                              const J_CallFucSlots* callbacks, uint32_t callbacksSize)
{
    GuardExport([&] { g_kbEngine.InitCallFuc(cfg, cfgSize, callbacks, callbacksSize); });
}

uint32_t zemqkb_ProcessKey(uint32_t vKey, uint64_t lKeyData, const uint8_t* keyState)
{
    // The uint32_t(0) sets both the guard's return type and the result when the engine throws.
    return GuardExport(uint32_t(0), [&] { return g_kbEngine.ProcessKey(vKey, lKeyData, keyState); });
}

void zemqkb_ImeToAsciiEx(uint32_t keyWord, uint32_t scanCode, const uint8_t* keyState)
{
    GuardExport([&] { g_kbEngine.ImeToAsciiEx(keyWord, scanCode, keyState); });
}

void zemqkb_SelectCandClause(uint32_t number, uint32_t listId)
{
    GuardExport([&] { g_kbEngine.SelectCandClause(number, listId); });
}
void zemqkb_ResetKBInfo(uint32_t full)
{
    GuardExport([&] { g_kbEngine.ResetKBInfo(full); });
}

}
