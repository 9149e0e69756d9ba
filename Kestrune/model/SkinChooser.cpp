/*
 * Filters folder entries down to skins, numbers and orders them for display, and scales previews
 * to a common size. ChooserItems relies on IsSkinFolderEntry for the filter, while FitPreview
 * works alone on pixel arrays and returns a new image. No state is kept between calls.
 */
#include "Kestrune/model/SkinChooser.h"

#include <algorithm>

bool IsSkinFolderEntry(const SkinFolderEntry& entry)
{
    return entry.bFolder && entry.strName != "." && entry.strName != ".." && !entry.strName.empty() &&
           entry.strName.size() <= kMaxSkinNameBytes;
}

std::vector<ChooserItem> ChooserItems(const std::vector<SkinFolderEntry>& entries)
{
    std::vector<ChooserItem> found;
    for (const auto& e : entries)
        if (IsSkinFolderEntry(e) && e.bPreviewLoads) found.push_back({e.strName, static_cast<int>(found.size())});
    // Image numbers are set before the reversal, so a, b, c come out as c with 2, b with 1, a with
    // 0.
    std::reverse(found.begin(), found.end());
    return found;
}

PixelSize ChooserIconSpacing(PixelSize preview) { return {preview.cx + 30, preview.cy + 25}; }

std::vector<uint32_t> FitPreview(const uint32_t* src, int srcW, int srcH, int dstW, int dstH)
{
    if (dstW <= 0 || dstH <= 0) return {};
    std::vector<uint32_t> dst(static_cast<size_t>(dstW) * static_cast<size_t>(dstH), kMagentaPixel);
    if (!src || srcW <= 0 || srcH <= 0) return dst;
    // Scale = min(dstW / srcW, dstH / srcH), kept as a fraction num / den.
    int64_t num, den;
    if (static_cast<int64_t>(dstW) * srcH <= static_cast<int64_t>(dstH) * srcW) {
        num = dstW;
        den = srcW;
    } else {
        num = dstH;
        den = srcH;
    }
    // A 200 x 100 source in a 100 x 100 target has num 100 and den 200, giving w 100, h 50 and top
    // 25. The minimum of 1 keeps a very thin source visible and the divisors below above zero.
    const int64_t w = std::max<int64_t>(1, std::min<int64_t>(dstW, srcW * num / den));
    const int64_t h = std::max<int64_t>(1, std::min<int64_t>(dstH, srcH * num / den));
    const int64_t left = (dstW - w) / 2, top = (dstH - h) / 2;
    for (int64_t y = 0; y < h; ++y) {
        // The source pixel whose area holds the centre of the destination pixel.
        const int64_t sy = std::min<int64_t>(srcH - 1, ((2 * y + 1) * srcH) / (2 * h));
        const uint32_t* row = src + sy * srcW;
        uint32_t* out = &dst[static_cast<size_t>((top + y) * dstW + left)];
        for (int64_t x = 0; x < w; ++x) out[x] = row[std::min<int64_t>(srcW - 1, ((2 * x + 1) * srcW) / (2 * w))];
    }
    return dst;
}
