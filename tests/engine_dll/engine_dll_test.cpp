// The engine as the core sees it through the real Trivasel.dll: its exports,
// set-up (configuration record, callback table, hotkeys and key-name files),
// full reset, and what bad records, bad candidate data and overlong texts do
// to a query and a selection. Every test loads the library afresh, so each
// one starts from the engine's state at load.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "GbkText.h"
#include "refcore/RefCore.h"
#include "refcore/GbkUtf8.h"

namespace {

// The 45 hotkey command ids with their built-in default texts, in command
// order: written out here, apart from the library's own table, so that the
// test sees what the library writes rather than what it believes.
struct HotKeyDefaultEntry {
    const char* id;
    const char* text;
};
const HotKeyDefaultEntry kExpectedHotKeyDefaults[45] = {
    {"200000", "Ctrl + Shift + K"},
    {"200001", " "}, {"200002", " "}, {"200003", " "}, {"200004", " "}, {"200005", " "}, {"200006", " "},
    {"200007", " "}, {"200008", " "}, {"200009", " "}, {"200010", " "}, {"200011", " "}, {"200012", " "},
    {"200013", "Esc"},
    {"210000", "1"}, {"210001", "2"}, {"210002", "3"}, {"210003", "4"}, {"210004", "5"},
    {"210005", "6"}, {"210006", "7"}, {"210007", "8"}, {"210008", "9"},
    {"200014", "Shift"}, {"200015", "-"}, {"200016", "="}, {"200017", "Home"}, {"200018", "End"},
    {"200019", "["}, {"200020", "]"}, {"200021", "`"}, {"200022", "'"}, {"200023", "Ctrl + Shift + C"},
    {"210010", "Shift + 1"}, {"210011", "Shift + 2"}, {"210012", "Shift + 3"},
    {"210013", " "}, {"210014", " "}, {"210015", " "}, {"210016", " "}, {"210017", " "}, {"210018", " "},
    {"200024", "Right Shift + Enter"}, {"200025", "Tab"}, {"200026", "Shift + Tab"},
};

std::vector<std::string> ResetNames(const std::vector<uint32_t>& ids, bool tempEnglish = false)
{
    std::vector<std::string> out;
    for (uint32_t id : ids)
        out.push_back("CAND_CLEAR " + std::to_string(id));
    out.push_back("COMP_CLEAR");
    if (tempEnglish)
        out.push_back("CTX_TOGGLEOPTIONS " + std::to_string(OPT_TEMPENGLISH));
    out.push_back("CAND_DONE");
    return out;
}

std::string Joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& t : v)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

class EngineDll : public ::testing::Test {
protected:
    void SetUp() override { Reload(); }
    void Reload()
    {
        plugin.reset();
        plugin = std::make_unique<RefPlugin>();
        ASSERT_TRUE(plugin->Loaded()) << plugin->Path();
    }
    std::unique_ptr<RefPlugin> plugin;
};

TEST_F(EngineDll, ExportsResolveByNameAndByNumberInNameOrder)
{
    for (int i = 0; i < RefPlugin::kExportCount; ++i) {
        const char* name = RefPlugin::kExportNames[i];
        FARPROC byName = plugin->ByName(name);
        ASSERT_NE(byName, nullptr) << name;
        EXPECT_EQ(plugin->ByOrdinal(i + 1), byName) << name;
        if (i > 0) {
            EXPECT_LT(std::strcmp(RefPlugin::kExportNames[i - 1], name), 0);
        }
    }
    EXPECT_EQ(plugin->ByOrdinal(RefPlugin::kExportCount + 1), nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(plugin->ByOrdinal(10)), reinterpret_cast<void*>(plugin->ImeToAsciiEx));
    EXPECT_EQ(reinterpret_cast<void*>(plugin->ByOrdinal(14)), reinterpret_cast<void*>(plugin->SelectCandClause));
}

TEST_F(EngineDll, InitCallFucCallsNothingBack)
{
    RefCore core;
    core.Init(*plugin);
    EXPECT_TRUE(core.log.empty()) << core.log.front().Describe();
}

TEST_F(EngineDll, FullResetClearsEveryListWithItsListId)
{
    struct Case {
        uint32_t lists, py;
        std::vector<uint32_t> ids;
    } cases[] = {
        {3, 0, {0, 1, 2}},
        {3, 1, {1, 1, 2}},
        {3, 2, {1, 2, 2}},
        {3, NO_PINYIN_LIST, {1, 2, 3}},
        {1, 0, {0}},
        {0, NO_PINYIN_LIST, {}},
        // A pinyin position at or beyond the list count: no pinyin library.
        {3, 3, {1, 2, 3}},
        {3, 7, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lists " + std::to_string(c.lists) + ", pinyin at " + std::to_string(c.py));
        Reload();
        RefCoreSetup s;
        s.listCount = c.lists;
        s.pyList = c.py;
        RefCore core(s);
        core.Init(*plugin);
        core.SetInput("nihao");
        plugin->ResetKBInfo(1);
        EXPECT_EQ(core.SetInfoNames(), ResetNames(c.ids));
        EXPECT_EQ(core.Input(), "");
        EXPECT_EQ(core.commits.size(), 0u);
    }
}

TEST_F(EngineDll, FullResetTurnsTemporaryEnglishOffOnlyWhenItIsOn)
{
    RefCore core;
    core.Init(*plugin);
    core.options = OPT_TEMPENGLISH | OPT_MIXEDPAGE | OPT_LEARNWORD;
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}, true));
    EXPECT_EQ(core.options, OPT_MIXEDPAGE | OPT_LEARNWORD);

    core.ClearLog();
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));
    EXPECT_EQ(core.options, OPT_MIXEDPAGE | OPT_LEARNWORD);
}

TEST_F(EngineDll, ResetFlagWritesTheBuiltInHotKeys)
{
    RefInstallDir dir("hotkeys");
    ASSERT_TRUE(dir.Ok());
    // A value the user saved earlier is replaced by its default.
    WritePrivateProfileStringA("HOTKEY", "200000", "Ctrl + K", dir.IniPath().c_str());
    WritePrivateProfileStringA("main", "iPage", "5", dir.IniPath().c_str());

    RefCoreSetup s;
    s.iniPath = dir.IniPath();
    s.resetHotKeys = 1;
    RefCore core(s);
    core.Init(*plugin);

    auto section = ReadHotKeySection(dir.IniPath());
    ASSERT_EQ(section.size(), 45u);
    for (size_t i = 0; i < 45; ++i) {
        EXPECT_EQ(section[i].first, kExpectedHotKeyDefaults[i].id) << i;
        // Wine trims the one-blank value of the unassigned commands on write.
        EXPECT_EQ(Trim(section[i].second), Trim(kExpectedHotKeyDefaults[i].text)) << kExpectedHotKeyDefaults[i].id;
    }
    char other[16] = {};
    GetPrivateProfileStringA("main", "iPage", "", other, sizeof other, dir.IniPath().c_str());
    EXPECT_STREQ(other, "5");
}

TEST_F(EngineDll, WithoutTheResetFlagNothingIsWritten)
{
    RefInstallDir dir("noreset");
    RefCoreSetup s;
    s.iniPath = dir.IniPath();
    RefCore core(s);
    core.Init(*plugin);
    EXPECT_EQ(GetFileAttributesA(dir.IniPath().c_str()), INVALID_FILE_ATTRIBUTES);

    WritePrivateProfileStringA("HOTKEY", "200014", "Ctrl + Shift", dir.IniPath().c_str());
    core.Init(*plugin);
    auto section = ReadHotKeySection(dir.IniPath());
    ASSERT_EQ(section.size(), 1u);
    EXPECT_EQ(section[0].second, "Ctrl + Shift");
}

TEST_F(EngineDll, NoIniPathWritesNothingAnywhere)
{
    char before[64] = {};
    GetProfileStringA("HOTKEY", "200000", "<none>", before, sizeof before);
    ASSERT_STREQ(before, "<none>");

    RefCoreSetup s;
    s.resetHotKeys = 1;   // and no INI path
    RefCore core(s);
    ASSERT_EQ(core.Config().pszIniPath, nullptr);
    core.Init(*plugin);
    core.Init(*plugin);
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));

    char after[64] = {};
    GetProfileStringA("HOTKEY", "200000", "<none>", after, sizeof after);
    EXPECT_STREQ(after, "<none>");
}

TEST_F(EngineDll, NullPointersInTheRecordAreNoFault)
{
    using Mutate = void (*)(J_KbConfig&);
    struct Case {
        const char* name;
        Mutate mutate;
    } cases[] = {
        {"pPyData", [](J_KbConfig& c) { c.pPyData = nullptr; }},
        {"pListData", [](J_KbConfig& c) { c.pListData = nullptr; }},
        {"pCurList", [](J_KbConfig& c) { c.pCurList = nullptr; }},
        {"pListOrder", [](J_KbConfig& c) { c.pListOrder = nullptr; }},
        {"pMaxRows", [](J_KbConfig& c) { c.pMaxRows = nullptr; }},
        {"pCodeMode", [](J_KbConfig& c) { c.pCodeMode = nullptr; }},
        {"all", [](J_KbConfig& c) {
             c.pPyData = c.pListData = nullptr;
             c.pCurList = nullptr;
             c.pListOrder = nullptr;
             c.pMaxRows = nullptr;
             c.pCodeMode = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        RefCore core;
        J_KbConfig cfg = core.Config();
        c.mutate(cfg);
        core.Init(*plugin, cfg, sizeof cfg, core.Callbacks(), sizeof(J_CallFucSlots));
        core.SetInput("nihao");
        plugin->ResetKBInfo(1);
        EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));
    }
}

TEST_F(EngineDll, ExportsBeforeTheFirstInitCallFucReachNothing)
{
    RefCore core;
    core.SetInput("nihao");
    uint8_t keyState[256] = {};
    plugin->ResetKBInfo(1);
    plugin->ResetKBInfo(0);
    EXPECT_EQ(plugin->ProcessKey('A', RefKeyboard::KeyData('A', false, false, false), keyState), 0u);
    plugin->ImeToAsciiEx('a' << 8 | 'A', 0, keyState);
    plugin->SelectCandClause(1, LIST_CURRENT);
    EXPECT_TRUE(core.log.empty()) << core.log.front().Describe();
    EXPECT_EQ(core.Input(), "nihao");
}

TEST_F(EngineDll, LaterInitCallFucWithMoreListsKeepsTheFirstLists)
{
    RefCoreSetup two;
    two.listCount = 2;
    RefCore core(two);
    core.Init(*plugin);
    core.listCount = 5;   // outside the contract: the engine keeps its two lists
    core.SetListOrder({0, 1, 2, 3, 4});
    core.Init(*plugin);

    core.SetInput("nihao");
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1}));

    core.ClearLog();
    core.SetInput("nihao");
    plugin->ResetKBInfo(0);
    std::vector<uint32_t> queried;
    for (const CoreCall& c : core.Calls(CoreSlot::QueryList))
        queried.push_back(c.id);
    EXPECT_EQ(queried, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Joined(core.page), "你好 你 尼 泥 拟");
    plugin->SelectCandClause(1, LIST_CURRENT);
    EXPECT_EQ(core.commits, std::vector<std::string>{"你好"});
}

TEST_F(EngineDll, RecordSizesAboveTheRecordCopyOnlyTheRecord)
{
    struct {
        J_KbConfig cfg;
        uint8_t junk[120];
    } bigCfg;
    struct {
        J_CallFucSlots slots;
        uint8_t junk[48];
    } bigSlots;
    RefCore core;
    bigCfg.cfg = core.Config();
    bigSlots.slots = core.Callbacks();
    std::memset(bigCfg.junk, 0xDB, sizeof bigCfg.junk);
    std::memset(bigSlots.junk, 0xDB, sizeof bigSlots.junk);
    core.Init(*plugin, bigCfg.cfg, sizeof bigCfg, bigSlots.slots, sizeof bigSlots);
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));
}

TEST_F(EngineDll, ShortRecordsLeaveTheRestAsItWas)
{
    struct Case {
        uint32_t cfgSize;
        std::vector<uint32_t> ids;
    } cases[] = {
        {0, {}},
        {16, {}},            // no list count yet
        {20, {1, 2, 3}},     // the list count, but no pinyin position: three plain lists
        {36, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cfgSize " + std::to_string(c.cfgSize));
        Reload();
        RefCore core;
        core.Init(*plugin, c.cfgSize);
        plugin->ResetKBInfo(1);
        EXPECT_EQ(core.SetInfoNames(), ResetNames(c.ids));
    }
}

TEST_F(EngineDll, ShortCallbackTablesKeepTheSlotsTheyDoNotReach)
{
    {
        // First call with three slots: SetInfo and GetInfo stay empty, nothing reaches the core.
        RefCore core;
        core.options = OPT_TEMPENGLISH;
        core.Init(*plugin, sizeof(J_KbConfig), 24);
        core.SetInput("nihao");
        plugin->ResetKBInfo(1);
        EXPECT_TRUE(core.log.empty()) << core.log.front().Describe();
        EXPECT_EQ(core.Input(), "nihao");
    }
    Reload();
    {
        // A full table, then a short one of empty slots: slots 3 to 5 stay the core's.
        RefCore core;
        core.Init(*plugin);
        J_CallFucSlots empty{};
        core.Init(*plugin, core.Config(), sizeof(J_KbConfig), empty, 24);
        core.Init(*plugin, core.Config(), sizeof(J_KbConfig), empty, 0);
        plugin->ResetKBInfo(1);
        EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));

        // QueryList is gone, SetInfo is not.
        core.ClearLog();
        core.SetInput("nihao");
        plugin->ResetKBInfo(0);
        EXPECT_EQ(core.Count(CoreSlot::QueryList), 0u);
        EXPECT_EQ(core.CountSet(KBI_CAND, KBI_CAND_DONE), 1u);
    }
}

TEST_F(EngineDll, WithoutGetInfoTheOptionWordReadsZero)
{
    RefCore core;
    core.options = OPT_TEMPENGLISH;
    J_CallFucSlots slots = core.Callbacks();
    slots.GetInfo = nullptr;
    core.Init(*plugin, core.Config(), sizeof(J_KbConfig), slots, sizeof slots);
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));
    EXPECT_EQ(core.options, OPT_TEMPENGLISH);

    // The open flag reads 0: a letter is not taken, though the core is open.
    RefKeyboard keys(*plugin);
    EXPECT_EQ(keys.Tap('A'), 0u);
    EXPECT_EQ(core.Input(), "");
}

// The key-name files are read from the INI file's folder, found by its last
// backslash, GBK-aware: a character whose trail byte is 0x5C is no backslash.
TEST_F(EngineDll, KeyNameFilesComeFromTheIniFolder)
{
    struct Case {
        const char* iniName;
        bool keyFiles;
        uint32_t taken;   // Ctrl + Shift + K: a hotkey only when "tab1.txt" named Ctrl and Shift
    } cases[] = {
        {"list.ini", true, 1},
        {"淺.ini", true, 1},          // 0x9C 0x5C
        {"list.ini", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GbkToUtf8(c.iniName) + (c.keyFiles ? " with key files" : " without key files"));
        Reload();
        RefInstallDir dir("词库", c.keyFiles);
        RefCoreSetup s;
        s.iniPath = dir.Path(c.iniName);
        RefCore core(s);
        core.Init(*plugin);
        RefKeyboard keys(*plugin);
        keys.Press(VK_CONTROL);
        keys.Press(VK_SHIFT);
        EXPECT_EQ(keys.Press('K'), c.taken);
        keys.Release('K');
        keys.Release(VK_SHIFT);
        keys.Release(VK_CONTROL);
        EXPECT_EQ((core.conversion & IME_CMODE_SOFTKBD) != 0, c.taken == 1);
    }

    // A path without any folder reads no key files and does not fail.
    RefCoreSetup s;
    s.iniPath = "list.ini";
    Reload();
    RefCore core(s);
    core.Init(*plugin);
    plugin->ResetKBInfo(1);
    EXPECT_EQ(core.SetInfoNames(), ResetNames({0, 1, 2}));
}

TEST_F(EngineDll, WithoutSetInfoTheResetIsSilent)
{
    RefCore core;
    J_CallFucSlots slots = core.Callbacks();
    slots.SetInfo = nullptr;
    core.Init(*plugin, core.Config(), sizeof(J_KbConfig), slots, sizeof slots);
    core.SetInput("ni");
    plugin->ResetKBInfo(1);
    EXPECT_TRUE(core.SetInfoNames().empty());
    EXPECT_EQ(core.Input(), "ni");
}



// After every query the core leaves one element of its pinyin data null.
void NullElementAfterQuery(RefCore& core, uint32_t element)
{
    core.onQuery = [&core, element](const char*, uint32_t, uint32_t) { core.SetPyElementNull(element); };
}

// Bad records and bad candidate data, carried through a query of "nihao" and
// a selection of candidate 1: nothing crashes, and what can still be found is
// found.
TEST_F(EngineDll, BadRecordsAndDataSurviveAQueryAndASelection)
{
    using Mutate = void (*)(J_KbConfig&, RefCore&);
    const std::string pinyinPage = "你好 你 尼 泥 拟";
    struct Case {
        const char* name;
        Mutate mutate;
        std::string page;      // the page the core receives
        uint32_t curList;      // the current list afterwards
        const char* commit;    // null: nothing committed
        const char* code;      // the learned code
        const char* textAndTones;
    } cases[] = {
        {"intact", [](J_KbConfig&, RefCore&) {}, pinyinPage, 0, "你好", "A-B-", "你好44"},
        {"pListData", [](J_KbConfig& c, RefCore&) { c.pListData = nullptr; }, pinyinPage, 0, "你好", "A-B-", "你好44"},
        {"pMaxRows", [](J_KbConfig& c, RefCore&) { c.pMaxRows = nullptr; }, pinyinPage, 0, "你好", "A-B-", "你好44"},
        {"pCodeMode", [](J_KbConfig& c, RefCore&) { c.pCodeMode = nullptr; }, pinyinPage, 0, "你好", "A-B-", "你好44"},
        {"pListOrder", [](J_KbConfig& c, RefCore&) { c.pListOrder = nullptr; }, pinyinPage, 0, "你好", "A-B-", "你好44"},
        {"pCurList", [](J_KbConfig& c, RefCore&) { c.pCurList = nullptr; }, pinyinPage, 0, "你好", "A-B-", "你好44"},
        // Page size 0 counts as 1.
        {"nPageSize 0", [](J_KbConfig& c, RefCore&) { c.nPageSize = 0; }, "你好", 0, "你好", "A-B-", "你好44"},
        // No pinyin data: the code library has candidates and becomes current;
        // its text is cut before the code letters, which go to the code.
        {"pPyData", [](J_KbConfig& c, RefCore&) { c.pPyData = nullptr; }, "你好", 1, "你好", "nihaonihao", "你好"},
        {"texts", [](J_KbConfig&, RefCore& r) { NullElementAfterQuery(r, PYDATA_TEXT); }, "你好", 1, "你好", "nihaonihao", "你好"},
        {"codes", [](J_KbConfig&, RefCore& r) { NullElementAfterQuery(r, PYDATA_CODE); }, pinyinPage, 0, "你好", "", "你好44"},
        {"tones", [](J_KbConfig&, RefCore& r) { NullElementAfterQuery(r, PYDATA_TONES); }, pinyinPage, 0, "你好", "A-B-", "你好"},
        // Without stored pinyin the candidate consumes no input: no commit yet.
        {"pinyin", [](J_KbConfig&, RefCore& r) { NullElementAfterQuery(r, PYDATA_PINYIN); }, pinyinPage, 0, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        RefCore core;
        core.options = OPT_LEARNWORD | OPT_LEARNPHRASE;
        J_KbConfig cfg = core.Config();
        c.mutate(cfg, core);
        core.Init(*plugin, cfg, sizeof cfg, core.Callbacks(), sizeof(J_CallFucSlots));
        core.SetInput("nihao");
        plugin->ResetKBInfo(0);
        EXPECT_EQ(Joined(core.page), c.page);
        EXPECT_EQ(core.curList, c.curList);

        plugin->SelectCandClause(1, LIST_CURRENT);
        if (!c.commit) {
            EXPECT_TRUE(core.commits.empty());
            EXPECT_EQ(core.Input(), "nihao");
            continue;
        }
        ASSERT_EQ(core.commits.size(), 1u);
        EXPECT_EQ(core.commits[0], c.commit);
        EXPECT_EQ(core.Input(), "");
        ASSERT_EQ(core.learned.size(), 1u);
        EXPECT_EQ(core.learned[0].code, c.code);
        EXPECT_EQ(core.learned[0].textAndTones, c.textAndTones);
        EXPECT_EQ(core.learned[0].listId, c.curList);
    }
}

TEST_F(EngineDll, LaterInitCallFucChangesThePageSize)
{
    RefCore core;
    core.Init(*plugin);
    core.SetInput("nihao");
    plugin->ResetKBInfo(0);
    EXPECT_EQ(core.page.size(), 5u);

    core.pageSize = 3;
    core.Init(*plugin);
    plugin->ResetKBInfo(0);
    EXPECT_EQ(Joined(core.page), "你好 你 尼");
}

// Every zemqkb_InitCallFuc reloads the "HOTKEY" section (or takes and writes
// the defaults when the reset flag is set); the key-name files are read once.
TEST_F(EngineDll, InitCallFucReloadsHotKeysButNotTheKeyFiles)
{
    RefInstallDir dir("reload");
    RefCoreSetup s;
    s.iniPath = dir.IniPath();
    RefCore core(s);
    RefKeyboard keys(*plugin);
    const uint32_t chinese = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;
    auto shiftToggles = [&](bool right) {
        core.conversion = chinese;
        keys.Tap(VK_SHIFT, right);
        return core.conversion != chinese;
    };

    WritePrivateProfileStringA("HOTKEY", "200014", "Right Shift", dir.IniPath().c_str());
    core.Init(*plugin);
    EXPECT_FALSE(shiftToggles(false));
    EXPECT_TRUE(shiftToggles(true));

    // The key-name files are gone, yet Ctrl + Shift + K still names its keys.
    DeleteFileA(dir.Path("tab1.txt").c_str());
    DeleteFileA(dir.Path("tab2.txt").c_str());
    core.resetHotKeys = 1;
    core.Init(*plugin);
    EXPECT_TRUE(shiftToggles(false));
    EXPECT_FALSE(shiftToggles(true));
    char value[64] = {};
    GetPrivateProfileStringA("HOTKEY", "200014", "", value, sizeof value, dir.IniPath().c_str());
    EXPECT_STREQ(value, "Shift");

    core.conversion = chinese;
    keys.Press(VK_CONTROL);
    keys.Press(VK_SHIFT);
    EXPECT_EQ(keys.Press('K'), 1u);
    keys.Release('K');
    keys.Release(VK_SHIFT);
    keys.Release(VK_CONTROL);
    EXPECT_NE(core.conversion & IME_CMODE_SOFTKBD, 0u);
}

bool EndsOnCharacter(const std::string& s)
{
    return GbkWholeLength(s.data(), s.size()) == s.size();
}

// Texts longer than the engine's 512-byte work buffers reach the core cut to
// at most 511 bytes, on a character boundary.
TEST_F(EngineDll, LongCandidateTextsAreCutOnACharacterBoundary)
{
    std::string chinese;
    for (int i = 0; i < 300; ++i)
        chinese += "中";
    const std::string longText = "AB" + chinese;   // 602 bytes; 511 would split a character

    RefCoreSetup s;
    s.listCount = 1;
    s.pyList = NO_PINYIN_LIST;
    RefCore core(s);
    core.fillOnQuery = false;
    core.onQuery = [&](const char*, uint32_t, uint32_t) { core.SetListCandidates(0, {longText, "短"}); };
    core.Init(*plugin);
    core.SetInput("ab");
    plugin->ResetKBInfo(0);
    ASSERT_FALSE(core.page.empty());
    EXPECT_LE(core.page[0].size(), 511u);
    EXPECT_GE(core.page[0].size(), 500u);
    EXPECT_TRUE(EndsOnCharacter(core.page[0]));
    EXPECT_EQ(longText.compare(0, core.page[0].size(), core.page[0]), 0);

    plugin->SelectCandClause(1, LIST_CURRENT);
    ASSERT_EQ(core.commits.size(), 1u);
    EXPECT_LE(core.commits[0].size(), 511u);
    EXPECT_TRUE(EndsOnCharacter(core.commits[0]));
}

// A core whose ConvertCode writes far more than 512 bytes (a stored pinyin of
// 255 syllables) does not overrun the engine; the display stays in its buffer.
TEST_F(EngineDll, LongConvertedCodesStayInsideTheEngine)
{
    std::string stored, tones;
    for (int i = 0; i < 255; ++i) {
        stored += "C-";
        tones += "2";
    }
    RefCore core;
    core.fillOnQuery = false;
    core.options = OPT_TONEMARKS | OPT_LEARNWORD;
    core.onQuery = [&](const char*, uint32_t list, uint32_t) {
        if (list == 0)
            core.SetPyCandidates({{{"中"}}, {{stored}}, {{stored}}, {{tones}}});
    };
    core.Init(*plugin);
    core.SetInput("zhong");
    plugin->ResetKBInfo(0);
    EXPECT_EQ(core.page, std::vector<std::string>{"中"});
    RefKeyboard keys(*plugin);
    keys.Type("g");   // an edit: the display is built from the converted pinyin
    size_t longest = 0;
    for (const CoreCall& c : core.Calls(CoreSlot::ConvertCode))
        longest = std::max(longest, c.text2.size());
    EXPECT_EQ(longest, 255u * 6);   // "zhong " 255 times
    EXPECT_LE(core.display.size(), 511u);
    EXPECT_TRUE(EndsOnCharacter(core.display));
    plugin->SelectCandClause(1, LIST_CURRENT);
    keys.Tap(VK_ESCAPE);
    EXPECT_EQ(core.Input(), "");
}

// Key-range files that do not follow the format, or name huge or negative
// ranges, neither hang a key event nor stop typing.
TEST_F(EngineDll, BadKeyRangesDoNotHangKeyEvents)
{
    const char* files[] = {
        "0\t2147483647\tAll\n",
        "-2147483647\t-1\tNegative\n65\t90\tLetters\n",
        "48\t57\n65\t90\n\nabc\tdef\tghi\n65\t90\tLetters extra words\n",
    };
    for (const char* tab2 : files) {
        SCOPED_TRACE(tab2);
        Reload();
        RefInstallDir dir("ranges");
        dir.WriteFile("tab2.txt", tab2);
        RefCoreSetup s;
        s.iniPath = dir.IniPath();
        RefCore core(s);
        core.Init(*plugin);
        RefKeyboard keys(*plugin);
        keys.Type("ni");
        EXPECT_EQ(core.Input(), "ni");
        keys.Press(VK_CONTROL);
        keys.Press(VK_SHIFT);
        keys.Press('K');
        keys.ReleaseAll();
        keys.Tap(VK_ESCAPE);
        EXPECT_EQ(core.Input(), "");
    }
}

}  // namespace
