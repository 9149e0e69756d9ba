/*
 * Turns editing keys into changes of the core's input and refreshes what is shown for it.
 * OnEditKey picks the action for a character or virtual key; caret moves and deletions go to the
 * core through g_callFuc, then Requery sends the pending text to the lists again and UpdateCompStr
 * follows. The helpers in inputedit work on an InputState, a clamped snapshot of text, caret and
 * converted position, so it has to be read anew after the core's input or the segments change.
 * CancelInput and CommitInput end the input without choosing a candidate.
 */
#include "engine/InputEditing.h"
#include <cstring>
#include "GbkText.h"
#include "engine/KbEngine.h"
#include "engine/KeyTables.h"

namespace inputedit {

InputState MakeInputState(const char* text, uint32_t reportedLength, uint32_t caret, uint32_t converted)
{
    InputState s;
    if (!text) return s;
    s.text = text;
    s.n = static_cast<uint32_t>(BoundedStrLen(text, reportedLength));
    // A caret or converted position inside a double-byte character stands
    // before that character.
    s.c = static_cast<uint32_t>(GbkCutLength(text, s.n, caret < s.n ? caret : s.n));
    s.v = static_cast<uint32_t>(GbkCutLength(text, s.n, converted < s.n ? converted : s.n));
    return s;
}

InputState ReadInputState(const J_SegmentStack& segments)
{
    const char* text = g_callFuc.GetInputBuffer();
    if (!text) return InputState();
    return MakeInputState(text, g_callFuc.GetInputLength(), g_callFuc.GetCaret(), segments.ConvertedLength());
}

// Example: input "ni'hao" from v = 0 with pinyin "ni hao" compares against "nihao" and yields all
// six bytes "ni'hao". Input "nihk" with the same pinyin stops at k against a, yet yields "nihk",
// because the mismatching byte is counted.
std::string MatchInputWalk(const InputState& in, const std::string& pinyin)
{
    std::string p;
    for (char ch : pinyin)
        if (ch != ' ') p += ch;
    std::string result;
    uint32_t i = in.v;
    size_t j = 0;
    bool ranOut = true;
    while (i < in.n && j < p.size()) {
        const char b = in.text[i];
        result += b;
        if (b == p[j]) {
            ++i;
            ++j;
        } else if (b == '\'') {
            ++i;
        } else {
            // The byte that ends the walk is counted with the rest of its character.
            if (GbkCharLen(in.text, in.n, i) == 2) result += in.text[i + 1];
            ranOut = false;
            break;
        }
    }
    // Only a walk without a mismatch takes trailing apostrophes, so "ni'hao" against "ni" yields
    // "ni'" and the next syllable starts at h.
    if (ranOut)
        while (i < in.n && in.text[i] == '\'') {
            result += '\'';
            ++i;
        }
    // The cut falls on a character boundary, so the result may be one byte shorter than MATCH_MAX.
    if (result.size() > MATCH_MAX) result.resize(GbkCutLength(result.data(), result.size(), MATCH_MAX));
    return result;
}

// Expects c not below v, since c - v is unsigned; MoveCaret calls it only with c > v. Example:
// "nihao" with c = 5, v = 0 and pinyin "ni hao" has its last blank at 2, so the step is 6 - 2 - 1
// = 3 and the caret goes to 2.
uint32_t CaretBackOneSyllable(const InputState& in, const std::string& pinyin)
{
    size_t step;
    if (in.c > 0 && in.text[in.c - 1] == '\'') {
        step = 1;
    } else {
        size_t blank = pinyin.rfind(' ');
        step = blank == std::string::npos ? pinyin.size() : pinyin.size() - blank - 1;
    }
    // The converted part is not the caret's to walk into, nor is a character.
    if (step > in.c - in.v) return in.v;
    return static_cast<uint32_t>(GbkCutLength(in.text, in.n, in.c - step));
}

} // namespace inputedit

using inputedit::InputState;

namespace {

bool IsInputLetter(uint32_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == ';';
}

} // namespace

// Copies the unconverted input, cut to the buffer, and may move the core's caret as a side effect.
// With "nihao" and v = 2, a caret at 4 gives "ha"; a caret at 2 or less is set to 2 and gives
// "hao".
void J_KbEngine::GetPendingInput(char* buf, uint32_t size)
{
    if (!buf || size == 0) return;
    std::memset(buf, 0, size);
    InputState in = inputedit::ReadInputState(segments);
    // Without a core buffer, in.text is only the empty default string, which must not reach
    // SetCaret as if it were the core's input.
    if (!g_callFuc.GetInputBuffer()) return;
    if (in.c <= in.v) {
        g_callFuc.SetCaret(in.text, in.v);
        in.c = in.v;
    }
    const uint32_t end = in.PendingEnd();
    GbkCopyToBuffer(buf, size, in.text + in.v, end - in.v);
}

// Starts every list at its first page again, because the old page numbers belong to the previous
// results. Input that is fully converted still has segments and goes on to the queries with an
// empty pending text.
void J_KbEngine::Requery()
{
    for (uint32_t i = 0; i < cfg.nListCount; ++i)
        if (J_CandList* list = GetCandList(i)) list->SetPage(0);
    nMixedPage = 0;

    char pending[512];
    GetPendingInput(pending, sizeof(pending));
    if (!pending[0] && segments.Count() == 0) {
        // This cannot loop: CancelInput asks ResetKBInfo for the full reset, and only the other
        // kind calls Requery.
        CancelInput();
        return;
    }
    if (cfg.nListCount == 0) {
        RefreshCandLists();
        return;
    }
    const bool converted = segments.Count() > 0;
    for (uint32_t i = 0; i < cfg.nListCount; ++i) {
        // Only the pinyin library continues a partly converted input.
        const uint32_t mode = (!converted || (pPyList && i == nPyList)) ? QUERY_MODE_ONE : QUERY_MODE_ALL;
        g_callFuc.QueryList(pending, i, mode);
    }
    RefreshCandLists();
}

// A result of 1 tells OnArrowKey to requery, 0 that nothing was done. The snapshot is taken once,
// so each case makes at most one change before returning.
uint32_t J_KbEngine::MoveCaret(uint32_t mode)
{
    const InputState in = inputedit::ReadInputState(segments);
    const char* input = g_callFuc.GetInputBuffer();
    switch (mode) {
    case CARET_LEFT: {
        J_CandList* list = GetCandList(LIST_CURRENT);
        const uint32_t opts = g_callFuc.GetOptions();
        const uint32_t absolute = (opts & OPT_MIXEDPAGE) ? 1 : 0;
        uint32_t first = 0;   // the first entry the row shows
        if (in.c > in.v && list && pPyList && list == pPyList.get() && list->GetPageItemCount() > 0 &&
            ShownCand(list, 1, absolute, first)) {
            char form[512], display[512];
            pPyList->GetCandPinyin(form, sizeof(form), first, nullptr,
                                   (opts & OPT_DOUBLEPINYIN) ? display : nullptr, absolute, sizeof(display));
            std::string pinyin = form;
            // A trailing blank would count as the last one in CaretBackOneSyllable and make the
            // step 0.
            if (!pinyin.empty() && pinyin.back() == ' ') pinyin.pop_back();
            // m is how many bytes the first shown candidate covers, p how many lie between v and
            // the caret. With p = 5 and m = 2 the caret goes to v + 2, the end of what the
            // candidate covers; once m reaches p, it steps back a syllable instead.
            const size_t m = MatchCandInput(list, first, absolute).size();
            const size_t p = in.c - in.v;
            const uint32_t caret = m >= p ? inputedit::CaretBackOneSyllable(in, pinyin)
                                          : static_cast<uint32_t>(GbkCutLength(in.text, in.n, in.v + m));
            g_callFuc.SetCaret(input, caret);
            return 1;
        }
        // Without a usable pinyin candidate, or with the caret at v, Left moves by character or
        // drops a segment.
        return MoveCaret(CARET_BACK_CHAR);
    }
    case CARET_BACK_CHAR:
        // By one character: one byte, or two over a double-byte character.
        if (in.c > in.v) {
            // One byte back may land inside a double-byte character; the cut then moves the caret
            // to its start.
            g_callFuc.SetCaret(input, static_cast<uint32_t>(GbkCutLength(in.text, in.n, in.c - 1)));
            return 1;
        }
        if (in.v == 0) return 0;
        segments.Pop();
        return 1;
    case CARET_RIGHT:
        if (in.c < in.n) {
            g_callFuc.SetCaret(input, in.c + static_cast<uint32_t>(GbkCharLen(in.text, in.n, in.c)));
            return 1;
        }
        return 0;
    case CARET_CONVERTED:
        if (in.c > 0) {
            g_callFuc.SetCaret(input, in.v);
            return 1;
        }
        return 0;
    case CARET_END:
        if (in.c < in.n) {
            g_callFuc.SetCaret(input, in.n);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void J_KbEngine::OnArrowKey(uint32_t vk)
{
    uint32_t mode = 0;
    switch (vk) {
    case VK_LEFT: mode = CARET_LEFT; break;
    case VK_UP: mode = CARET_CONVERTED; break;
    case VK_RIGHT: mode = CARET_RIGHT; break;
    case VK_DOWN: mode = CARET_END; break;
    default: return;
    }
    if (MoveCaret(mode)) {
        Requery();
        UpdateCompStr(1);
    }
}

// The character is tested before the virtual key, so letters, the semicolon and Tab never reach
// the switch.
void J_KbEngine::OnEditKey(uint32_t ch, uint32_t vk)
{
    if (IsInputLetter(ch)) {
        if (g_callFuc.GetInputLength() == 0) {
            g_callFuc.ClearInput();
            g_callFuc.StartComposition();
        }
        g_callFuc.InsertChar(static_cast<uint16_t>(ch & 0xFF));
        Requery();
        UpdateCompStr(1);
        // Runs after Requery, so the counts belong to the input with its fourth byte. On the mixed
        // page the candidates of all lists are summed, so a sole candidate must be the only one in
        // any list.
        if (g_callFuc.GetInputLength() == 4) {
            const uint32_t opts = g_callFuc.GetOptions();
            uint64_t count = 0;
            if (opts & OPT_MIXEDPAGE) {
                for (uint32_t i = 0; i < cfg.nListCount; ++i)
                    if (J_CandList* list = GetCandList(i)) count += list->GetCount();
            } else if (J_CandList* list = GetCandList(LIST_CURRENT)) {
                count = list->GetCount();
            }
            if (count == 1 && (opts & OPT_UNIQUECOMMIT)) {
                SelectCandClause(1, LIST_CURRENT);
            } else if (count == 0 && (opts & OPT_EMPTYCLEAR)) {
                CancelInput();
            }
        }
        return;
    }
    if (ch == TAB_CHAR) {
        uint32_t id = GetCurListValue();
        SwitchList(1, id);
        SetCurListValue(id);
        // Read back through the core's pointer, not taken from id: without that pointer nothing
        // was stored and the value is 0.
        nLastList = GetCurListValue();
        RefreshCandLists();
        UpdateCompStr(1);
        return;
    }
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        OnArrowKey(vk);
        return;
    case VK_ESCAPE: CancelInput(); return;
    case VK_RETURN: CommitInput(); return;
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        OnPageKey(vk);
        return;
    case VK_DELETE: OnDeleteKey(); return;
    default: break;
    }
    if (ch == BACKSPACE_CHAR) OnBackspace();
}

// With converted segments and the caret at either end of the pending part, the last segment is
// undone and no input byte is deleted. Elsewhere the core deletes, and the lists are queried again
// only if it reports a change.
void J_KbEngine::OnBackspace()
{
    const InputState in = inputedit::ReadInputState(segments);
    if (segments.Count() > 0 && (in.c == in.n || in.c == in.v)) {
        segments.Pop();
        Requery();
        UpdateCompStr(1);
        return;
    }
    if (g_callFuc.DeleteChar(1)) Requery();
    UpdateCompStr(1);
}

void J_KbEngine::OnDeleteKey()
{
    g_callFuc.DeleteChar(0);
    Requery();
    UpdateCompStr(1);
}

void J_KbEngine::CancelInput()
{
    ResetKBInfo(1);
    g_callFuc.Commit("", 0);
}

// Sends the whole input as typed, from byte 0 and not from v, so converted segments do not affect
// the text.
void J_KbEngine::CommitInput()
{
    const char* input = g_callFuc.GetInputBuffer();
    if (!input) return;
    const InputState in = inputedit::ReadInputState(segments);
    const bool fullWidth = (g_callFuc.GetConversion() & IME_CMODE_FULLSHAPE) != 0;
    std::string text;
    for (uint32_t i = 0; i < in.n;) {
        const size_t len = GbkCharLen(in.text, in.n, i);
        // A double-byte character goes out as it is: its trail byte may be an ASCII letter.
        char wide[2];
        // A width of 0 means no full-width form is used, and the byte is appended unchanged.
        const size_t w = fullWidth && len == 1 ? GbkFullWidth(static_cast<unsigned char>(in.text[i]), wide) : 0;
        if (w)
            text.append(wide, w);
        else
            text.append(in.text + i, len);
        i += static_cast<uint32_t>(len);
    }
    const size_t len = GbkCopyToBuffer(szResult, sizeof(szResult), text);
    CommitResult(szResult, static_cast<uint32_t>(len));
}
