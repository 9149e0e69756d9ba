// A first call without a folder uses the built-in installation folder. The
// only test program that creates that folder.
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"

TEST(KestruneFirstCall, NullFolderUsesTheBuiltInFolder)
{
    ::CreateDirectoryA("C:\\Program Files\\Grenmoor", nullptr);
    InstallFolder builtIn("C:\\Program Files\\Grenmoor\\zemq1\\", true);
    builtIn.WriteSample();
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    RunDriver driver;
    driver.Step("shown, then closed", [] {
        HWND f = FindFrame();
        if (!f || !::IsWindowVisible(f)) return false;
        ::PostMessageA(f, WM_CLOSE, 0, 0);
        return true;
    });
    bool stackKept = false;
    EXPECT_EQ(RunOnce(lib, driver, nullptr, 2, &stackKept), 0);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    EXPECT_EQ(builtIn.Ini("list.ini", "STATUS", "iItemLast"), "2");
}
