#include <cstdio>
#include "RefCore.h"
int main()
{
    RefPlugin plugin;
    std::printf("plug-in %s: %s\n", plugin.Path().c_str(), plugin.Loaded() ? "loaded" : "not loaded");
    return plugin.Loaded() ? 0 : 1;
}
