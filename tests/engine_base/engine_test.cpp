// The engine object: set-up from the core's record, list ids and lookup,
// later set-ups, hotkey loading, the full reset.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/KbEngine.h"
#include "refcore/RefCore.h"
#include "TestFiles.h"

namespace {

// An engine set up from a reference core; the callback table is emptied again afterwards.
struct EngineFixture {
    // Builds only the core. Init is separate, so a test can change the core's variables before the
    // engine reads them.
    explicit EngineFixture(const RefCoreSetup& setup = RefCoreSetup()) : core(setup) {}
    ~EngineFixture()
    {
        // Runs before engine and core are destroyed, so neither destruction can call into the core
        // through the table.
        J_CallFucSlots none{};
        g_callFuc.Assign(&none, sizeof(none));
    }
    void Init()
    {
        J_KbConfig cfg = core.Config();
        J_CallFucSlots cb = core.Callbacks();
        // Both records are locals: the engine keeps its own copies. The pointers inside cfg lead
        // to the core's variables, which is why later changes in the core are seen without another
        // Init. A second call counts as a later set-up.
        engine.InitCallFuc(&cfg, sizeof(cfg), &cb, sizeof(cb));
    }
    std::vector<uint32_t> ListIds()
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < engine.cfg.nListCount; ++i) {
            J_CandList* l = engine.GetCandList(i);
            // A missing list shows up as a wrong id in the comparison instead of a crash.
            ids.push_back(l ? l->listId : 0xDEADu);
        }
        return ids;
    }
    // Declared before engine and so destroyed after it, because the engine's record points into
    // the core.
    RefCore core;
    J_KbEngine engine;
};

} // namespace

TEST(EngineSetup, ListIdsFollowThePinyinPosition)
{
    // Lists in front of the pinyin position get their index plus one, those from it on get their
    // index. With pinyin at 1 this gives 1, 1, 2: list 0 and the pinyin list share an id. Without
    // pinyin all are index plus one.
    struct { uint32_t pyList; std::vector<uint32_t> ids; } cases[] = {
        {0, {0, 1, 2}},
        {1, {1, 1, 2}},
        {2, {1, 2, 2}},
        {NO_PINYIN_LIST, {1, 2, 3}},
        {3, {1, 2, 3}},  // a pinyin position past the lists means none
        {77, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        EngineFixture f(RefCoreSetup().WithLibraries(3, c.pyList));
        f.Init();
        EXPECT_EQ(c.ids, f.ListIds()) << "pinyin at " << c.pyList;
        const bool hasPinyin = c.pyList < 3;
        EXPECT_EQ(hasPinyin, f.engine.pPyList != nullptr);
        if (hasPinyin) {
            EXPECT_EQ(f.engine.pPyList.get(), f.engine.GetCandList(c.pyList));
            EXPECT_EQ(1u, f.engine.pPyList->bPinyin);
            EXPECT_EQ(f.core.Config().pPyData, f.engine.pPyList->pData);
        } else {
            // A position past the lists is replaced by the "none" value in the engine's copy, so
            // later code has just one value to test.
            EXPECT_EQ(NO_PINYIN_LIST, f.engine.cfg.nPyList);
            EXPECT_EQ(0xFF, f.engine.nPyList);
        }
        // The full reset asks the core to forget each list under its id.
        f.engine.ResetKBInfo(1);
        // The ids come in list order and a shared id is sent twice, once for each list.
        EXPECT_EQ(c.ids, f.core.clearedLists);
    }
}

TEST(EngineSetup, NormalListsPointIntoTheListArray)
{
    EngineFixture f(RefCoreSetup().WithLibraries(4, 1));
    f.Init();
    const uint8_t* base = static_cast<const uint8_t*>(f.core.Config().pListData);
    EXPECT_EQ(base, f.engine.pLists[0].pData);
    // The core's array has no element for the pinyin list. With pinyin at 1, list 2 uses element 1
    // and list 3 element 2, at 32 bytes an element.
    EXPECT_EQ(base + 32, f.engine.pLists[2].pData);
    EXPECT_EQ(base + 64, f.engine.pLists[3].pData);
    EXPECT_EQ(nullptr, f.engine.pLists[1].pData);  // the object at the pinyin position is unused
    // Element 1 of the array is list 2, for the reason above. It is filled after the set-up, and
    // the list sees it at once because it reads the core's data directly.
    f.core.SetListCandidates(1, {"X1", "X2"});
    EXPECT_EQ(2u, f.engine.GetCandList(2)->GetCount());
    // One row for each library, the pinyin one included.
    EXPECT_EQ(4u, f.engine.vecCandRows.size());
    EXPECT_EQ(5u, f.engine.GetCandList(3)->nCurPageSize);
}

TEST(EngineSetup, ListLookup)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3, 0);
    s.curList = 2;
    EngineFixture f(s);
    f.Init();
    // The set-up starts nLastList from the core's current list.
    EXPECT_EQ(2u, f.engine.nLastList);
    J_CandList* l1 = f.engine.GetCandList(1);
    J_CandList* l2 = f.engine.GetCandList(2);
    EXPECT_EQ(l2, f.engine.GetCandList(LIST_CURRENT));
    f.engine.vecMixedLists = {1, 2};
    EXPECT_EQ(l2, f.engine.GetCandList(LIST_CURRENT));  // the mixed page counts only under its option
    f.core.options = OPT_MIXEDPAGE;
    // Under the option, the first entry of the mixed page stands for the current list, although
    // the core's variable still says 2.
    EXPECT_EQ(l1, f.engine.GetCandList(LIST_CURRENT));
    f.engine.vecMixedLists.clear();
    // With the option on but nothing on the mixed page, the lookup falls back to the core's
    // variable.
    EXPECT_EQ(l2, f.engine.GetCandList(LIST_CURRENT));
    // Changed without another set-up: the lookup reads the core's variable at each call.
    f.core.curList = 0;
    EXPECT_EQ(f.engine.pPyList.get(), f.engine.GetCandList(LIST_CURRENT));
    EXPECT_EQ(nullptr, f.engine.GetCandList(3));
    EXPECT_EQ(nullptr, f.engine.GetCandList(0x7FFFFFFF));
    f.core.curList = 9;
    // LIST_CURRENT is checked against the list count like a plain index, so a bad value in the
    // core gives null.
    EXPECT_EQ(nullptr, f.engine.GetCandList(LIST_CURRENT));

    // Without a pinyin library the byte 0xFF names no list.
    EngineFixture none(RefCoreSetup().WithLibraries(2, NO_PINYIN_LIST));
    none.Init();
    EXPECT_EQ(nullptr, none.engine.GetCandList(0xFF));
}

TEST(EngineSetup, LaterSetupsKeepTheFirstListsAndKeyNames)
{
    ScratchDir dir("later");
    dir.Write("tab1.txt", "17\tCtrl\n16\tShift\n");
    dir.Write("tab2.txt", "65\t90\tletters\n");
    RefCoreSetup s = RefCoreSetup().WithLibraries(3, 0);
    s.iniPath = dir.File("list.ini");
    EngineFixture f(s);
    f.Init();
    // The old addresses are kept to prove that the second set-up reuses the objects, since
    // pointers held elsewhere would otherwise dangle.
    J_CandListPY* py = f.engine.pPyList.get();
    J_CandListNormal* lists = f.engine.pLists.get();
    // Moves two lists off page 0 so that the return to page 0 below means something.
    f.engine.GetCandList(1)->SetPage(2);
    f.engine.pPyList->SetPage(1);
    EXPECT_EQ(2u, f.engine.hotKeys.vecKeyNames.size());

    // A third key name is added, so a second reading of the file would give 3 instead of 2.
    dir.Write("tab1.txt", "17\tCtrl\n16\tShift\n18\tAlt\n");
    // Of these four changes only the page size is taken over by the second set-up.
    f.core.pageSize = 3;
    f.core.listCount = 6;  // more lists than the first set-up: not taken
    f.core.pyList = 2;
    f.core.curList = 1;
    f.Init();
    EXPECT_EQ(py, f.engine.pPyList.get());
    EXPECT_EQ(lists, f.engine.pLists.get());
    EXPECT_EQ(3u, f.engine.cfg.nListCount);
    EXPECT_EQ(0u, f.engine.cfg.nPyList);
    // Stays at the first set-up's value although the core now says 1.
    EXPECT_EQ(0u, f.engine.nLastList);
    EXPECT_EQ(2u, f.engine.hotKeys.vecKeyNames.size());  // the key files are read once
    for (uint32_t i = 0; i < 3; ++i) {
        J_CandList* l = f.engine.GetCandList(i);
        EXPECT_EQ(3u, l->nPageSizeCfg) << i;
        EXPECT_EQ(3u, l->nCurPageSize) << i;
        EXPECT_EQ(0u, l->GetPage()) << i;
    }
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), f.ListIds());
    f.core.ClearResults();
    f.engine.ResetKBInfo(1);
    // Still three: a loop over the core's new count of 6 would run past the lists that exist.
    EXPECT_EQ(3u, f.core.clearedLists.size());
    // Index 5 exists for the core but not for the engine, whose own count decides.
    EXPECT_EQ(nullptr, f.engine.GetCandList(5));
}

TEST(EngineSetup, PageSizeZeroIsOne)
{
    EngineFixture f(RefCoreSetup().WithLibraries(2, NO_PINYIN_LIST).WithPage(0));
    f.Init();
    // The correction is made in the engine's copy of the record, so the lists get 1 from there
    // too.
    EXPECT_EQ(1u, f.engine.cfg.nPageSize);
    EXPECT_EQ(1u, f.engine.GetCandList(0)->nCurPageSize);
    f.core.SetListCandidates(0, {"A", "B", "C"});
    EXPECT_EQ(2u, f.engine.GetCandList(0)->GetLastPage());
}

TEST(EngineSetup, RecordAndTableSizes)
{
    EngineFixture f(RefCoreSetup().WithLibraries(3, 0));
    // A record longer than 80 bytes and a table longer than 48: only those are taken.
    struct { J_KbConfig cfg; uint8_t extra[16]; } bigCfg;
    bigCfg.cfg = f.core.Config();
    std::memset(bigCfg.extra, 0xEE, sizeof(bigCfg.extra));
    struct { J_CallFucSlots slots; void* extra[2]; } bigCb{f.core.Callbacks(), {nullptr, nullptr}};
    // A separate engine, so the oversized records are its first set-up; the fixture lends its core
    // and empties the table at the end.
    J_KbEngine engine;
    engine.InitCallFuc(&bigCfg.cfg, sizeof(bigCfg), &bigCb.slots, sizeof(bigCb));
    EXPECT_EQ(3u, engine.cfg.nListCount);
    EXPECT_EQ(0, std::memcmp(&g_callFuc.slots, &bigCb.slots, sizeof(J_CallFucSlots)));

    // A table of 24 bytes replaces slots 0 to 2 and keeps 3 to 5.
    J_CallFucSlots first = f.core.Callbacks();
    // Its slots are all null, so the ones replaced can be told from the ones kept. At 8 bytes a
    // pointer, 24 bytes are the first three.
    J_CallFucSlots other{};
    J_KbConfig cfg = f.core.Config();
    engine.InitCallFuc(&cfg, sizeof(cfg), &other, 24);
    EXPECT_EQ(nullptr, g_callFuc.slots.QueryList);
    EXPECT_EQ(nullptr, g_callFuc.slots.ConvertCode);
    EXPECT_EQ(nullptr, g_callFuc.slots.LearnPhrase);
    EXPECT_EQ(first.SetInfo, g_callFuc.slots.SetInfo);
    EXPECT_EQ(first.GetInfo, g_callFuc.slots.GetInfo);
    EXPECT_EQ(first.SoftKbInfo, g_callFuc.slots.SoftKbInfo);

    // A short record leaves the rest of the engine's copy as it was.
    J_KbConfig part{};
    // The first 16 bytes, which hold the list data pointer, are overwritten with zeros. A null
    // table with size 0 leaves the callbacks alone.
    engine.InitCallFuc(&part, 16, nullptr, 0);
    EXPECT_EQ(nullptr, engine.cfg.pListData);
    // The normal lists are pointed anew at each set-up, so they follow the record to null and read
    // as empty.
    EXPECT_EQ(nullptr, engine.pLists[1].pData);
    EXPECT_EQ(cfg.pPyData, engine.cfg.pPyData);  // the pinyin data stays the first set-up's
    EXPECT_EQ(cfg.pszIniPath, engine.cfg.pszIniPath);
    EXPECT_EQ(cfg.pMaxRows, engine.cfg.pMaxRows);
}

TEST(EngineSetup, NullPointersInTheRecord)
{
    EngineFixture f(RefCoreSetup().WithLibraries(3, 1));
    J_KbConfig cfg = f.core.Config();
    cfg.pListData = nullptr;
    cfg.pPyData = nullptr;
    cfg.pCurList = nullptr;
    cfg.pListOrder = nullptr;
    cfg.pMaxRows = nullptr;
    cfg.pCodeMode = nullptr;
    cfg.pszIniPath = nullptr;
    J_CallFucSlots cb = f.core.Callbacks();
    f.engine.InitCallFuc(&cfg, sizeof(cfg), &cb, sizeof(cb));
    EXPECT_EQ(0u, f.engine.nLastList);
    EXPECT_EQ(&f.engine.pLists[0], f.engine.GetCandList(LIST_CURRENT));  // no current-list variable: list 0
    f.engine.SetCurListValue(2);                                          // nowhere to write: ignored
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0u, f.engine.GetCandList(i)->GetCount()) << i;
        // Without an order array, each position names the list with the same index.
        EXPECT_EQ(i, f.engine.GetListOrderAt(i));
    }
    // Without the core's variable the limit is 3, as many rows as there are lists.
    EXPECT_EQ(3u, f.engine.GetMaxRows());
    EXPECT_EQ(0u, f.engine.GetCodeMode());
    EXPECT_EQ(45u, f.engine.hotKeys.vecIds.size());  // built-in hotkeys
    EXPECT_TRUE(f.engine.hotKeys.vecKeyNames.empty());
    f.engine.ResetKBInfo(1);
    // Lists without data are still reported to the core.
    EXPECT_EQ(3u, f.core.clearedLists.size());

    // With the core's variables the accessors read them afresh.
    EngineFixture g(RefCoreSetup().WithLibraries(3, 0));
    // Set before Init, with only two entries, so that the third lookup below runs past them and
    // has to give its own index.
    g.core.SetListOrder({2, LIST_CURRENT});
    g.core.maxRows = 2;
    g.core.codeMode = CODEMODE_CUT;
    g.Init();
    EXPECT_EQ(2u, g.engine.GetListOrderAt(0));
    EXPECT_EQ(LIST_CURRENT, g.engine.GetListOrderAt(1));
    EXPECT_EQ(2u, g.engine.GetListOrderAt(2));  // past the core's entries
    // Changed after the set-up; GetMaxRows follows because it reads through the pointer.
    g.core.maxRows = 1;
    EXPECT_EQ(1u, g.engine.GetMaxRows());
    EXPECT_EQ(CODEMODE_CUT, g.engine.GetCodeMode());
    g.engine.SetCurListValue(1);
    // The setter writes into the core's own variable, so both sides agree on the current list.
    EXPECT_EQ(1u, g.core.curList);
}

TEST(EngineHotKeys, KeyFilesBesideTheIniAndTheResetFlag)
{
    // The folder and the file name both hold "淺", whose trail byte is 0x5C.
    ScratchDir dir("淺ini");
    dir.Write("tab1.txt", "17\tCtrl\n16\tShift\n");
    dir.Write("tab2.txt", "48\t57\tdigits\n65\t90\tletters\n");
    RefCoreSetup s = RefCoreSetup().WithLibraries(2, 0);
    // The folder must be found by walking whole characters. A plain search for the last backslash
    // byte would stop inside "淺" in the file name and give a folder that doesn't exist, so no key
    // files would load.
    s.iniPath = dir.File("淺.ini");
    // Written before the engine starts, because the hotkeys are read during the set-up. The entry
    // appears below under HK_PAGE_FIRST in place of the built-in "Home".
    WritePrivateProfileStringA("HOTKEY", "200017", "Ctrl + Home", s.iniPath.c_str());
    {
        EngineFixture f(s);
        f.Init();
        EXPECT_EQ(2u, f.engine.hotKeys.vecKeyNames.size());
        EXPECT_EQ(2u, f.engine.hotKeys.vecKeyRanges.size());
        EXPECT_EQ(std::vector<std::string>{"Ctrl + Home"}, f.engine.hotKeys.vecKeyLists[HK_PAGE_FIRST]);
    }
    // The same ini file is used again, still holding the changed entry, which the reset has to
    // overwrite.
    s.resetHotKeys = 1;
    {
        EngineFixture f(s);
        f.Init();
        EXPECT_EQ(std::vector<std::string>{"Home"}, f.engine.hotKeys.vecKeyLists[HK_PAGE_FIRST]);
        for (const HotKeyDefault& d : kHotKeyDefaults) {
            char value[260] = {};
            // The fallback text tells an absent entry from one that is present but empty.
            GetPrivateProfileStringA("HOTKEY", d.id, "<missing>", value, sizeof(value), s.iniPath.c_str());
            // Windows strips blanks around a value when reading it, so a default of one blank
            // can't be compared; only its presence is checked.
            if (std::strcmp(d.text, " ") != 0) {
                EXPECT_STREQ(d.text, value) << d.id;
            } else {
                EXPECT_STRNE("<missing>", value) << d.id;
            }
        }
    }
}

TEST(EngineReset, FullResetSequence)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3, 0);
    EngineFixture f(s);
    f.Init();
    // Gives the engine something in each part that the reset clears, and in three that it keeps.
    f.engine.segments.Push("中", "A-", "zh", "2");
    f.engine.vecCandRows[1] = {"1.X"};
    f.engine.vecMixedLists = {1};
    f.engine.nCurRow = 2;
    f.engine.nMixedPage = 4;
    std::strcpy(f.engine.szResult, "kept");
    f.core.SetInput("zhong");
    f.core.ClearLog();
    f.core.ClearResults();

    f.engine.ResetKBInfo(1);
    std::vector<std::string> calls;
    for (const CoreCall& c : f.core.SetInfoCalls()) calls.push_back(c.Describe());
    // Three list clears, the input clear and the final notice make five. An ASSERT, as sets[4] is
    // read below.
    ASSERT_EQ(5u, calls.size()) << ::testing::PrintToString(calls);
    auto sets = f.core.SetInfoCalls();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sets[i].IsSet(KBI_CAND, KBI_CAND_CLEAR)) << calls[i];
    EXPECT_TRUE(sets[3].IsSet(KBI_COMP, KBI_COMP_CLEAR));
    // The notice comes last, when lists and input are already empty, so the core never hears of a
    // finished list before the clearing.
    EXPECT_TRUE(sets[4].IsSet(KBI_CAND, KBI_CAND_DONE));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), f.core.clearedLists);
    EXPECT_EQ("", f.core.Input());
    EXPECT_EQ(0u, f.engine.segments.Count());
    for (const CandRow& r : f.engine.vecCandRows) EXPECT_TRUE(r.empty());
    EXPECT_TRUE(f.engine.vecMixedLists.empty());
    // Row, mixed page and result text outlive the full reset; code that needs them cleared has to
    // do it itself.
    EXPECT_EQ(2u, f.engine.nCurRow);
    EXPECT_EQ(4u, f.engine.nMixedPage);
    EXPECT_STREQ("kept", f.engine.szResult);

    // Temporary English is switched off by one toggle, and only when it is on.
    f.core.options = OPT_TEMPENGLISH | OPT_MIXEDPAGE;
    f.core.ClearLog();
    f.engine.ResetKBInfo(1);
    // The call flips the option, so sending it while temporary English is off would switch it on.
    // The engine therefore has to read the options first.
    EXPECT_EQ(1u, f.core.CountSet(KBI_CTX, KBI_CTX_TOGGLEOPTIONS));
    // The toggle names one bit, so the mixed page option stays as it was.
    EXPECT_EQ(OPT_MIXEDPAGE, f.core.options);
    f.core.ClearLog();
    f.engine.ResetKBInfo(1);
    EXPECT_EQ(0u, f.core.CountSet(KBI_CTX, KBI_CTX_TOGGLEOPTIONS));
}

TEST(EngineReset, BeforeAnySetup)
{
    J_CallFucSlots none{};
    // The table is global and the engine's constructor doesn't fill it, so the test sets its own
    // starting state.
    g_callFuc.Assign(&none, sizeof(none));
    J_KbEngine engine;
    EXPECT_EQ(NO_PINYIN_LIST, engine.cfg.nPyList);
    EXPECT_EQ(0xFF, engine.nPyList);
    EXPECT_EQ(nullptr, engine.pLists);
    // Both kinds of reset must cope with no lists at all, as pLists is still null.
    engine.ResetKBInfo(1);
    engine.ResetKBInfo(0);
    EXPECT_EQ(nullptr, engine.GetCandList(LIST_CURRENT));
    EXPECT_EQ(nullptr, engine.GetCandList(0));
}

TEST(EngineSetup, LongAndFolderlessIniPaths)
{
    // 3 + 40 * 12 + 8 gives 491 characters, while MAX_PATH is 260.
    std::string longPath = "C:\\";
    for (int i = 0; i < 40; ++i) longPath += "folder_name\\";
    longPath += "list.ini";  // far beyond MAX_PATH: nothing opens, nothing overflows
    for (const std::string& path : {longPath, std::string("list.ini")}) {
        RefCoreSetup s = RefCoreSetup().WithLibraries(2, 0);
        s.iniPath = path;
        EngineFixture f(s);
        f.Init();
        // No folder can be used in either case, so the key files are not found and the names stay
        // empty, while the built-in hotkeys checked next are still there.
        EXPECT_TRUE(f.engine.hotKeys.vecKeyNames.empty()) << path.size();
        EXPECT_EQ(45u, f.engine.hotKeys.vecIds.size());
    }
}
