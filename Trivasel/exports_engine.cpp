/*
 * Passes each exported call to the one engine object g_kbEngine, after switching MFC to this
 * library's module state and with exceptions stopped at the boundary. Apart from zemqkb_ProcessKey
 * the exports return nothing, so their caller gets no sign of a failure.
 */
#include "KbEngine.h"
#include "afxmodule.h"

// Nothing may leave an export as an exception: the core is not C++ of ours.
#define TRV_EXPORT_BODY(body) \
    try {                     \
        body;                 \
    } catch (...) {           \
    }

extern "C" {

void zemqkb_InitCallFuc(const J_KbConfig* cfg, uint32_t cfgSize,
                                              const J_CallFucSlots* callbacks, uint32_t callbacksSize)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TRV_EXPORT_BODY(g_kbEngine.InitCallFuc(cfg, cfgSize, callbacks, callbacksSize));
}

uint32_t zemqkb_ProcessKey(uint32_t vKey, uint64_t lKeyData, const uint8_t* keyState)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // The macro drops the value of its body, so this export has its own try and answers an
        // exception with 0.
        return g_kbEngine.ProcessKey(vKey, lKeyData, keyState);
    } catch (...) {
        return 0;
    }
}

void zemqkb_ImeToAsciiEx(uint32_t keyWord, uint32_t scanCode, const uint8_t* keyState)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TRV_EXPORT_BODY(g_kbEngine.ImeToAsciiEx(keyWord, scanCode, keyState));
}

void zemqkb_SelectCandClause(uint32_t number, uint32_t listId)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TRV_EXPORT_BODY(g_kbEngine.SelectCandClause(number, listId));
}
void zemqkb_ResetKBInfo(uint32_t full)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TRV_EXPORT_BODY(g_kbEngine.ResetKBInfo(full));
}

}
