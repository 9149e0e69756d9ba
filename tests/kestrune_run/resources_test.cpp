// The library's resources as the system reads them: GBK strings under code
// page 936, the never-visible dialog 140, the raw toolbar layout, the version.
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"

namespace {

// LoadStringA returns the number of bytes copied, without the terminator, and 0 when the id is
// absent, so a missing string comes back empty and fails its comparison below.
std::string String(HMODULE lib, UINT id)
{
    char buf[512] = {};
    const int n = ::LoadStringA(lib, id, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

// Takes the type before the name, the reverse of FindResourceA. The result points into the mapped
// module, so it is never released and is valid only until FreeLibrary; a missing resource gives
// null and size 0.
const void* Resource(HMODULE lib, const char* type, const char* name, DWORD* size)
{
    HRSRC r = ::FindResourceA(lib, name, type);
    *size = r ? ::SizeofResource(lib, r) : 0;
    return r ? ::LockResource(::LoadResource(lib, r)) : nullptr;
}

TEST(KestruneResources, StringsToolbarDialogAndVersion)
{
    // String resources are stored as UTF-16 and LoadStringA converts them to the ANSI code page,
    // so the expected texts match only under 936.
    ASSERT_EQ(::GetACP(), 936u);
    HMODULE lib = ::LoadLibraryExA(KestruneDllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(lib, nullptr);
    const struct { UINT id; const char* text; } strings[] = {
        {128, "Borvane拼音\n功能设置\nKestrune\n\n\nKestrune.Document\nKestrune.Document"},
        {57344, "Borvane拼音功能设置"},
        {57345, "就绪"},
        {32775, "恢复默认设置\n恢复默认"},
        {32776, "保存当前页面设置\n保存"},
        {57664, "显示程序信息、版本号和版权\n关于"},
        {57665, "退出应用程序；提示保存文档\n退出"},
        {61700, "Failed to create empty document."},
    };
    for (const auto& s : strings) EXPECT_EQ(String(lib, s.id), s.text) << s.id;

    DWORD size = 0;
    auto* tb = static_cast<const WORD*>(Resource(lib, MAKEINTRESOURCEA(241), MAKEINTRESOURCEA(128), &size));
    ASSERT_NE(tb, nullptr);
    // Eight WORDs make 16 bytes: version 1, button width 24, height 24, 4 items, then four command
    // ids. The size must hold before the loop reads tb[7].
    ASSERT_EQ(size, 16u);
    const WORD layout[] = {1, 24, 24, 4, 32776, 32775, 57664, 57665};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tb[i], layout[i]) << i;

    // dialog 140: an extended template whose style lacks WS_VISIBLE
    auto* dlg = static_cast<const DWORD*>(Resource(lib, RT_DIALOG, MAKEINTRESOURCEA(140), &size));
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg[0], 0xFFFF0001u);  // version 1, signature 0xFFFF
    // In an extended template the version and signature, the help id and the extended style come
    // first, which makes the style the fourth DWORD.
    const DWORD style = dlg[3];
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    EXPECT_EQ(style & WS_VISIBLE, 0u);
    for (const char* name : {"BUTTONUP", "BUTTONDOWN", "BUTTONDISABLE"})
        EXPECT_NE(::FindResourceA(lib, name, RT_BITMAP), nullptr) << name;
    EXPECT_NE(::FindResourceA(lib, MAKEINTRESOURCEA(130), RT_MENU), nullptr);
    EXPECT_NE(::FindResourceA(lib, MAKEINTRESOURCEA(100), RT_DIALOG), nullptr);
    EXPECT_NE(::FindResourceA(lib, MAKEINTRESOURCEA(128), RT_GROUP_ICON), nullptr);
    EXPECT_NE(::FindResourceA(lib, MAKEINTRESOURCEA(128), RT_ACCELERATOR), nullptr);
    for (int id : {137, 141}) EXPECT_NE(::FindResourceA(lib, MAKEINTRESOURCEA(id), RT_BITMAP), nullptr) << id;
    ::FreeLibrary(lib);

    DWORD handle = 0;
    const DWORD n = ::GetFileVersionInfoSizeA(KestruneDllPath().c_str(), &handle);
    ASSERT_GT(n, 0u);
    std::vector<char> info(n);
    ASSERT_TRUE(::GetFileVersionInfoA(KestruneDllPath().c_str(), 0, n, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    // The high WORD is the major part and the low WORD the minor: 0x00020000 is 2.0 and 0x00000001
    // is 0.1, together 2.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
}

}  // namespace
