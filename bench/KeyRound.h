// The key benchmark's typed round: composing, paging, selecting, editing,
// switching libraries, punctuation and committing. Shared with the test that
// checks the key-state screening answers as the unscreened match does on
// every one of its events.
#pragma once
#include <windows.h>
#include "refcore/RefKeys.h"

namespace bench {

inline void TypeKeyRound(RefKeyboard& kb)
{
    kb.Type("nihao ");
    kb.Type("zhongguoren");
    kb.Tap(VK_NEXT);
    kb.Tap(VK_PRIOR);
    kb.Type("=");
    kb.Type("-");
    kb.Type("2");
    kb.Type("1");
    kb.Type("women");
    kb.Tap(VK_TAB);
    kb.Tap(VK_TAB);
    kb.Type("3");
    kb.Type("shijie");
    kb.Tap(VK_BACK);
    kb.Tap(VK_LEFT);
    kb.Tap(VK_RIGHT);
    kb.Tap(VK_END);
    kb.Tap(VK_HOME);
    kb.Type("e ");
    kb.Type("xiexie");
    kb.Tap(VK_ESCAPE);
    kb.Type(",.;");
    kb.Type("nhm");
    kb.Tap(VK_RETURN);
    kb.Type("zg");
    kb.Type("[");
    kb.Type("zgr");
    kb.Type("]");
    kb.Type("ni");
    kb.Type("'hao ");
}

}  // namespace bench
