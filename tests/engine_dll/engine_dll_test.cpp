// The engine's set-up and full reset as the core sees them through the real
// Trivasel.dll. Every test loads the library afresh, so each one starts from
// the engine's state at load.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "RefCore.h"

namespace {

// The SetInfo calls of the log, as short names ("CAND_CLEAR 2", "COMP_CLEAR").
std::vector<std::string> SetInfoNames(const RefCore& core)
{
    std::vector<std::string> out;
    for (const CoreCall& c : core.log) {
        if (c.slot != CoreSlot::SetInfo)
            continue;
        std::string d = c.Describe();
        std::string name = d.substr(8, d.find(' ', 8) - 8);
        if (c.IsSet(KBI_CAND, KBI_CAND_CLEAR) || c.category == KBI_CTX)
            name += " " + std::to_string(c.value);
        out.push_back(name);
    }
    return out;
}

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
        EXPECT_EQ(SetInfoNames(core), ResetNames(c.ids));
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
    EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}, true));
    EXPECT_EQ(core.options, OPT_MIXEDPAGE | OPT_LEARNWORD);

    core.ClearLog();
    plugin->ResetKBInfo(1);
    EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));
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
        EXPECT_EQ(section[i].first, kRefHotKeyDefaults[i].id) << i;
        // Wine trims the one-blank value of the unassigned commands on write.
        EXPECT_EQ(Trim(section[i].second), Trim(kRefHotKeyDefaults[i].text)) << kRefHotKeyDefaults[i].id;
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
    EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));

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
        EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));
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
    RefCore first(two);
    first.Init(*plugin);

    RefCoreSetup five;
    five.listCount = 5;
    RefCore second(five);
    second.Init(*plugin);
    second.SetInput("nihao");
    plugin->ResetKBInfo(1);
    EXPECT_EQ(SetInfoNames(second), ResetNames({0, 1}));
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
    EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));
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
        EXPECT_EQ(SetInfoNames(core), ResetNames(c.ids));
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
        EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));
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
    EXPECT_EQ(SetInfoNames(core), ResetNames({0, 1, 2}));
    EXPECT_EQ(core.options, OPT_TEMPENGLISH);
}

TEST_F(EngineDll, WithoutSetInfoTheResetIsSilent)
{
    RefCore core;
    J_CallFucSlots slots = core.Callbacks();
    slots.SetInfo = nullptr;
    core.Init(*plugin, core.Config(), sizeof(J_KbConfig), slots, sizeof slots);
    core.SetInput("ni");
    plugin->ResetKBInfo(1);
    EXPECT_TRUE(SetInfoNames(core).empty());
    EXPECT_EQ(core.Input(), "ni");
}

}  // namespace
