#include "CallFuc.h"
#include <cstring>

void J_CallFuc::Assign(const J_CallFucSlots* table, uint32_t size)
{
    if (!table) return;
    std::memcpy(&slots, table, size < sizeof(slots) ? size : sizeof(slots));
}
