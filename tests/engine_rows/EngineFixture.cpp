/*
 * Connects a real engine to the reference core and turns what passes between them into text that
 * tests can compare. Input goes in through the key handler or straight into the core followed by a
 * query; the engine answers through the callback slots, and the core logs the calls. The row
 * helpers read the engine's own candidate rows, while Trace reads the core's log, so a test can
 * check both sides.
 */
#include "EngineFixture.h"
#include <cctype>
#include <cstdio>
#include "refcore/GbkUtf8.h"

// The configuration and slots are copied from the core and the core is activated before the engine
// is given them. Both copies are members, so their addresses stay valid for as long as the rig
// lives.
EngineRig::EngineRig(const RefCoreSetup& setup) : core(setup), engine(new J_KbEngine)
{
    cfg = core.Config();
    slots = core.Callbacks();
    core.Activate();
    engine->InitCallFuc(&cfg, sizeof(cfg), &slots, sizeof(slots));
}

void EngineRig::Type(const std::string& letters)
{
    // The handler gets the character and its virtual key, which for a letter is the capital: 'n'
    // goes in as 'n' and 'N'. The inner cast keeps a negative char out of toupper, where it would
    // be undefined.
    for (char ch : letters)
        engine->OnEditKey(static_cast<unsigned char>(ch), static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(ch))));
}

void EngineRig::Query(const std::string& input)
{
    Query(input, static_cast<uint32_t>(input.size()));
}

void EngineRig::Query(const std::string& input, uint32_t caret)
{
    core.SetInput(input, caret);
    engine->ResetKBInfo(0);
    engine->UpdateCompStr(1);
}

void EngineRig::Key(uint32_t ch, uint32_t vk)
{
    engine->OnEditKey(ch, vk);
}

std::vector<std::string> EngineRig::RowTexts(size_t i) const
{
    std::vector<std::string> out;
    for (const std::string& e : Row(i)) {
        // Only the first dot is cut, so "2.你" gives "你" and later dots in the text stay. An entry
        // without a dot is returned whole.
        size_t dot = e.find('.');
        out.push_back(dot == std::string::npos ? e : e.substr(dot + 1));
    }
    return out;
}

uint32_t EngineRig::FindOnRow(size_t i, const std::string& text) const
{
    std::vector<std::string> texts = RowTexts(i);
    for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k] == text) return static_cast<uint32_t>(k + 1);
    return 0;
}

std::vector<std::string> EngineRig::Trace() const
{
    std::vector<std::string> out;
    for (const CoreCall& c : core.log) {
        char buf[64];
        if (c.slot == CoreSlot::QueryList) {
            // Text that doesn't fit in the buffer is cut short, so a very long query can't be
            // compared in full here.
            std::snprintf(buf, sizeof buf, "Query %u %s 0x%X", c.id, c.text.c_str(), c.mode);
            out.push_back(buf);
            continue;
        }
        if (c.slot != CoreSlot::SetInfo) continue;
        if (c.category == KBI_COMP) {
            static const char* names[] = {"?", "INSERT", "BACKSPACE", "CLEAR", "DISPLAY", "DELETE", "SETCARET", "UPDATE", "START"};
            // The id indexes the name table, so ids past its nine entries become "?".
            std::string n = c.id < 9 ? names[c.id] : "?";
            if (c.id == KBI_COMP_INSERTCHAR) n += std::string(" ") + static_cast<char>(c.value);
            if (c.id == KBI_COMP_SETCARET) n += " " + std::to_string(c.size);
            out.push_back(n);
        } else if (c.category == KBI_CAND) {
            out.push_back(c.id == KBI_CAND_ADD ? "ADD" : c.id == KBI_CAND_CLEAR ? "CLEAR_LIST" : "DONE");
        } else if (c.category == KBI_RESULT) {
            out.push_back("COMMIT");
        } else {
            out.push_back("CTX");
        }
    }
    return out;
}

// Converts to UTF-8 for messages only; comparisons are made on the GBK bytes.
std::string Show(const std::string& gbk)
{
    return "\"" + GbkToUtf8(gbk) + "\"";
}

std::string Show(const std::vector<std::string>& texts)
{
    std::string s = "[";
    for (size_t i = 0; i < texts.size(); ++i) s += (i ? ", " : "") + Show(texts[i]);
    return s + "]";
}
