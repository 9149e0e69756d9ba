// TEMPORARY: placeholder until the input-editing work defines
// J_KbEngine::Requery; delete this file together with that definition.
#include "KbEngine.h"

void J_KbEngine::Requery() {}
