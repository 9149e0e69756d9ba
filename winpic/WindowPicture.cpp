/*
 * Reads a window's pixels through GDI and turns them into a PNG without a compression library.
 * CaptureWindow fills a WindowPicture, WritePng checks it and saves the bytes that EncodePng
 * builds, and the helpers in the unnamed namespace supply big-endian numbers, checksums and chunk
 * framing. UnixPathOf stands apart and only translates a path under Wine.
 */
#include "winpic/WindowPicture.h"
#include <algorithm>
#include <cstdio>
#include "afxgdi.h"

namespace {

// The inversions on entry and exit cancel between calls, so passing an earlier result as crc
// continues that checksum. The table is built on the first call.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::string& s, uint32_t v)
{
    s += char(v >> 24);
    s += char(v >> 16);
    s += char(v >> 8);
    s += char(v);
}

// The length counts data alone, while the CRC covers the type and the data. The empty IEND chunk
// thus has length 0 but a CRC over its four type bytes.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    Put32(out, uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    Put32(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

}  // namespace

HBITMAP CreateTopDownDib(int w, int h, uint32_t** bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 comes first in memory.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint32_t*>(p);
    return bmp;
}

bool CaptureWindow(HWND hWnd, WindowPicture& out)
{
    if (!IsWindow(hWnd))
        return false;
    // RDW_UPDATENOW has the painting done before the call returns, so the copy below sees fresh
    // content.
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return false;
    uint32_t* bits = nullptr;
    ScopedGdiObject<HBITMAP> bmp(CreateTopDownDib(w, h, &bits));
    ScopedMemDC mem(nullptr);
    ScopedGetDC wdc(hWnd, ScopedGetDC::WholeWindow);
    if (!bmp || !mem || !wdc)
        return false;
    bool ok;
    {
        ScopedSelectObject sel(mem, bmp);
        ok = BitBlt(mem, 0, 0, w, h, wdc, 0, 0, SRCCOPY) != 0;
        // GDI may batch drawing; the flush completes the blit before bits is read directly.
        GdiFlush();
    }
    if (ok) {
        out.w = w;
        out.h = h;
        out.px.assign(bits, bits + size_t(w) * h);
        // The top byte of a BI_RGB pixel carries no colour, so it is cleared to keep the
        // 0x00RRGGBB form.
        for (uint32_t& v : out.px)
            v &= 0xFFFFFF;
    }
    return ok;
}

std::string EncodePng(const WindowPicture& pic)
{
    std::string raw;
    // Each row takes one filter byte plus three per pixel: a 2 x 2 picture needs 14 bytes.
    raw.reserve(size_t(pic.h) * (size_t(pic.w) * 3 + 1));
    for (int y = 0; y < pic.h; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < pic.w; ++x) {
            uint32_t v = pic.px[size_t(y) * pic.w + x];
            raw += char(v >> 16);
            raw += char(v >> 8);
            raw += char(v);
        }
    }
    // zlib stream of stored deflate blocks, at most 65535 bytes each.
    std::string z;
    z += char(0x78);
    z += char(0x01);
    size_t pos = 0;
    do {
        // 70000 raw bytes become blocks of 65535 and 4465, and just the second is flagged as last.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        // The length is repeated as its complement, low byte first: 4465 (0x1171) is stored as 71
        // 11 8E EE.
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 runs over the raw rows, not the block headers, and is stored big-endian.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, uint32_t(pic.w));
    Put32(ihdr, uint32_t(pic.h));
    ihdr += char(8);  // bit depth
    ihdr += char(2);  // colour type: RGB
    ihdr += char(0);
    ihdr += char(0);
    ihdr += char(0);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", std::string());
    return png;
}

bool WritePng(const std::string& path, const WindowPicture& pic)
{
    // EncodePng indexes px unchecked, so its size must match the dimensions.
    if (pic.w <= 0 || pic.h <= 0 || pic.px.size() != size_t(pic.w) * pic.h)
        return false;
    const std::string png = EncodePng(pic);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // catches failed flushing.
    return std::fclose(f) == 0 && ok;
}

std::string UnixPathOf(const std::string& path)
{
    using Fn = char* (*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // Ordinary Windows lacks this export, which gives the empty result.
    if (!fn)
        return std::string();
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    char* unix = fn(wide);
    std::string out = unix ? unix : "";
    if (unix)
        HeapFree(GetProcessHeap(), 0, unix);
    return out;
}
