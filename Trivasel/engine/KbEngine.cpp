#include "KbEngine.h"

J_KbEngine::J_KbEngine()
{
    cfg.nPyList = NO_PINYIN_LIST;
}

J_KbEngine::~J_KbEngine()
{
    delete pPyList;
    delete[] pLists;
}

void J_KbEngine::InitCallFuc(const J_KbConfig*, uint32_t, const J_CallFucSlots*, uint32_t) {}
void J_KbEngine::ResetKBInfo(uint32_t) {}
J_CandList* J_KbEngine::GetCandList(uint32_t) { return nullptr; }
