// The skin chooser's arithmetic: which folder entries are skins, the order of
// the items, the icon spacing, and previews of another size fitted into the
// image size of the first one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Skin names are passed to the frame in a text of at most 255 bytes.
constexpr size_t kMaxSkinNameBytes = 255;

// An entry under the "skin" folder, in the order the file system gives them.
struct SkinFolderEntry {
    std::string strName;
    bool bFolder = false;
    bool bPreviewLoads = false;  // its "All.bmp" loads as a bitmap
};

// A folder entry that can be a skin: a folder other than "." and "..", with
// a name of at most kMaxSkinNameBytes bytes.
bool IsSkinFolderEntry(const SkinFolderEntry& entry);

// One chooser item: the skin's name and its image in the image list (the
// number of skins found before it).
struct ChooserItem {
    std::string strName;
    int nImage = 0;
};
// The items in display order: every skin is inserted in front of the ones
// found before it, so the last skin found comes first.
std::vector<ChooserItem> ChooserItems(const std::vector<SkinFolderEntry>& entries);

// Icon spacing of previews of width x height: (width + 30, height + 25).
struct PixelSize {
    int cx = 0;
    int cy = 0;
};
PixelSize ChooserIconSpacing(PixelSize preview);

// Magenta, the transparent colour of the previews, as a 32-bit pixel (the
// byte order does not matter: red and blue are equal). The top byte is ignored.
constexpr uint32_t kMagentaPixel = 0x00FF00FF;
inline bool IsMagentaPixel(uint32_t p) { return (p & 0x00FFFFFF) == kMagentaPixel; }

// A preview of srcW x srcH pixels (rows top-down) as one image of dstW x dstH:
// scaled by the larger factor that fits, centred, nearest pixel (no colour is
// made up, so magenta stays exact and no other colour becomes magenta), the
// rest magenta. Empty for a destination without pixels.
std::vector<uint32_t> FitPreview(const uint32_t* src, int srcW, int srcH, int dstW, int dstH);
