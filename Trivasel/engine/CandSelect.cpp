#include <cstring>
#include "GbkText.h"
#include "engine/InputEditing.h"
#include "engine/KbEngine.h"

using inputedit::InputState;

void J_KbEngine::SelectCandClause(uint32_t number, uint32_t listId)
{
    // A number off the page (0, past a short page, from the core or from a
    // short last mixed page) selects nothing: it must not push an empty segment
    // and commit away the input.
    const uint32_t opts = g_callFuc.GetOptions();
    J_CandList* list = nullptr;
    uint32_t index = number;
    uint32_t absolute = 0;
    if (opts & OPT_MIXEDPAGE) {
        if (number == 0 || number > vecMixedLists.size()) return;
        list = MapMixedIndex(index);
        absolute = 1;
    } else {
        list = GetCandList(listId);
        if (!list || number == 0 || number > list->GetPageItemCount()) return;
    }
    uint32_t cand = 0;
    if (!list || !ShownCand(list, index, absolute, cand)) return;

    std::string text = list->GetCandText(nullptr, 0, cand, absolute);
    std::string code = list->GetCandCode(nullptr, 0, cand, absolute);
    std::string consumed, tones;
    const bool pinyin = pPyList && list == pPyList.get();
    if (pinyin) {
        consumed = MatchCandInput(list, cand, absolute);
        tones = pPyList->GetCandTones(nullptr, 0, cand, absolute);
    } else {
        const size_t cut = GbkCodeCutLength(text);
        code += text.substr(cut);
        text.resize(cut);
    }
    segments.Push(text, code, consumed, tones);

    const InputState in = inputedit::ReadInputState(segments);
    if (pinyin && segments.ConvertedLength() < in.n) {
        Requery();
        UpdateCompStr(1);
        return;
    }
    LearnSegments(listId, number - 1);
    const size_t len = GbkCopyToBuffer(szResult, sizeof(szResult), segments.Join(SEG_TEXT));
    CommitResult(szResult, static_cast<uint32_t>(len));
}

std::string J_KbEngine::MatchCandInput(J_CandList* list, uint32_t index, uint32_t absolute)
{
    if (!list || !pPyList || list != pPyList.get()) return std::string();
    // Under double pinyin the input holds the typed keys: the walk goes over
    // the typed-key form, which the display buffer's call leaves in pinyin.
    char pinyin[129], display[129];
    const bool typed = (g_callFuc.GetOptions() & OPT_DOUBLEPINYIN) != 0;
    pPyList->GetCandPinyin(pinyin, sizeof(pinyin), index, nullptr, typed ? display : nullptr, absolute,
                           sizeof(display));
    return inputedit::MatchInputWalk(inputedit::ReadInputState(segments), pinyin);
}

void J_KbEngine::LearnSegments(uint32_t listId, uint32_t pagePos)
{
    uint32_t id = listId;
    const uint32_t opts = g_callFuc.GetOptions();
    if (id == LIST_CURRENT) {
        if ((opts & OPT_MIXEDPAGE) && pagePos < vecMixedLists.size())
            id = vecMixedLists[pagePos];
        else
            id = GetCurListValue();
    }
    const uint32_t count = segments.Count();
    if (!((count > 1 && (opts & OPT_LEARNPHRASE)) || (count == 1 && (opts & OPT_LEARNWORD)))) return;
    // A phrase whose committed text had to be cut to the result buffer is not
    // what the user got: it is not learned. Codes and tones are handed over
    // whole, however long.
    const std::string text = segments.Join(SEG_TEXT);
    if (text.size() >= sizeof(szResult)) return;
    g_callFuc.LearnPhrase(segments.Join(SEG_CODE), text + segments.Join(SEG_TONE), id);
}

void J_KbEngine::OnSelectKey(uint32_t ch, uint32_t vk)
{
    std::memset(szResult, 0, sizeof(szResult));
    const bool space = vk == VK_SPACE;
    const bool digit = ch >= '0' && ch <= '9';
    if (!space && !digit) return;

    if (g_callFuc.GetInputLength() > 0) {
        const uint32_t number = space ? 1 : (ch == '0' ? 10 : ch - '0');
        const uint32_t count = ShownCount(GetCandList(LIST_CURRENT));
        if (number <= count || ((g_callFuc.GetOptions() & OPT_MIXEDPAGE) && number <= vecMixedLists.size()))
            SelectCandClause(number, LIST_CURRENT);
        else if (count == 0)
            CommitUnmatched();
        return;
    }

    const uint32_t mode = OutputMode(g_callFuc.GetConversion());
    std::string out;
    if (mode == 1 || mode == 3) {
        char wide[2];
        out.assign(wide, GbkFullWidth(space ? ' ' : static_cast<unsigned char>(ch), wide));
    } else {
        out = space ? std::string(" ") : std::string(1, static_cast<char>(ch));
        if (ch >= '1' && ch <= '8') bAfterDigit = 1;
    }
    const size_t len = GbkCopyToBuffer(szResult, sizeof(szResult), out);
    CommitResult(szResult, static_cast<uint32_t>(len));
}

void J_KbEngine::CommitUnmatched()
{
    const InputState in = inputedit::ReadInputState(segments);
    bool capital = false;
    for (uint32_t i = 0; i < in.n; ++i)
        if (in.text[i] >= 'A' && in.text[i] <= 'Z') capital = true;
    if (capital) {
        const size_t len = GbkCopyToBuffer(szResult, sizeof(szResult), in.text, in.n);
        CommitResult(szResult, static_cast<uint32_t>(len));
        return;
    }
    if (segments.Count() == 0) {
        CancelInput();
        return;
    }
    const std::string joined = segments.Join(SEG_TEXT);
    const size_t len = GbkCopyToBuffer(szResult, sizeof(szResult), joined.data(), GbkCodeCutLength(joined));
    CommitResult(szResult, static_cast<uint32_t>(len));
}

bool J_KbEngine::ShownCand(J_CandList* list, uint32_t number, uint32_t absolute, uint32_t& index)
{
    if (!list || number == 0) return false;
    if (pPyList && list == pPyList.get()) return pPyList->ShownIndex(number, absolute, index);
    // Other rows show every candidate of their page.
    index = number - 1;
    return true;
}

uint32_t J_KbEngine::ShownCount(J_CandList* list)
{
    if (!list) return 0;
    if (pPyList && list == pPyList.get()) return pPyList->ShownCount();
    return list->GetPageItemCount();
}

void J_KbEngine::CommitResult(const char* text, uint32_t length)
{
    // The full reset empties the core's input, which the text may live in.
    if (text != szResult) GbkCopyToBuffer(szResult, sizeof(szResult), text, BoundedStrLen(text, length));
    const uint32_t len = static_cast<uint32_t>(BoundedStrLen(szResult, text == szResult ? length : sizeof(szResult)));
    ResetKBInfo(1);
    g_callFuc.Commit(szResult, len);
}
