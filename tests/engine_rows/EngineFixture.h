// One engine object per test, driven in-process against the reference core's
// callbacks (the engine reaches the core only through g_callFuc).
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/KbEngine.h"
#include "refcore/RefCore.h"

struct EngineRig {
    explicit EngineRig(const RefCoreSetup& setup = RefCoreSetup());

    RefCore core;
    std::unique_ptr<J_KbEngine> engine;
    J_KbConfig cfg{};
    J_CallFucSlots slots{};

    // Each letter through the editing key handler, as the dispatcher would.
    void Type(const std::string& letters);
    // The core's input set directly, then a query as zemqkb_ResetKBInfo(0) does
    // and the display update that an edit sends after it.
    void Query(const std::string& input);
    void Query(const std::string& input, uint32_t caret);
    void Key(uint32_t ch, uint32_t vk);

    const CandRow& Row(size_t i) const { return engine->vecCandRows.at(i); }
    // Texts of a row without their "%d." numbers.
    std::vector<std::string> RowTexts(size_t i) const;
    // 1-based number of the entry whose text is text on row i, 0 when none.
    uint32_t FindOnRow(size_t i, const std::string& text) const;
    // The SetInfo and QueryList calls of the log, one short name each.
    std::vector<std::string> Trace() const;
};

// Names of GBK byte strings in messages.
std::string Show(const std::string& gbk);
std::string Show(const std::vector<std::string>& texts);
