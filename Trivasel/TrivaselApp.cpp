// The library's global objects, in their load order: one translation unit
// fixes the order of construction (and so the reverse order of destruction).
#include "KbEngine.h"

J_CallFuc g_callFuc;

// Window tables and the application object come here, between the callback
// table and the engine.

J_KbEngine g_kbEngine;
