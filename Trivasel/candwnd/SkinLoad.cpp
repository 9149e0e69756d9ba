// Skin settings: "skin.ini" of the installation folder, the skin folder's
// "skinProperty.ini" and the word-library names of "zemq.bin".
#include "candwnd/CandidateWindow.h"
#include <cstdlib>
#include <cstring>
#include "GbkText.h"
#include "IniFile.h"

namespace {
const char kGlobal[] = "GloBal";
// No real installation has more than a few dozen word libraries; a damaged
// "zemq.bin" must not make every skin load read millions of keys. 256 is also
// what the 8-bit row field of a hit value can tell apart.
constexpr int kMaxWordLibCount = 256;
constexpr size_t kHzFontMax = 29;
// Font heights and layout distances are pixels that the layout adds up for
// every candidate of every row: a damaged file's 2^31 would overflow the
// window's size. Heights keep their sign (the platform's rule for negative
// heights); so do distances (a divider line of -1 draws the rows one pixel up).
constexpr int kMaxFontHeight = 256;
constexpr int kMaxDistance = 256;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A skin name is the name of one folder under "skin\": a name that holds a
// path separator or a drive colon, or that is only dots (and blanks), would
// lead the skin folder out of "skin\". Trail bytes of double-byte characters
// (0x5C among them) are no separators; a name cut inside a character is no
// folder name either. The empty name (the "skin\" folder itself) is allowed.
bool IsSkinFolderName(const CString& name)
{
    const char* s = name.c_str();
    const size_t len = name.size();
    bool onlyDots = true;
    for (size_t i = 0; i < len;) {
        const size_t n = GbkCharLen(s, len, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (n == 1) {
            if (c == '\\' || c == '/' || c == ':') return false;
            if (c != '.' && c != ' ') onlyDots = false;
        } else {
            onlyDots = false;
        }
        i += n;
    }
    return GbkWholeLength(s, len) == len && (len == 0 || !onlyDots);
}

bool PathExists(const CString& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int DefaultInt(int key) { return std::atoi(g_strSkinDefaults[key].c_str()); }
}  // namespace

int CCandidateWindow::LoadSkin(const char* pszInstallDir, UINT nReload, CWnd* /*pWnd*/)
{
    m_strInstallDir = pszInstallDir ? pszInstallDir : "";

    FreeSkinObjects();
    ForgetWindowShapes();
    m_fontHz.DeleteObject();
    m_fontEn.DeleteObject();
    m_fontTip.DeleteObject();

    const CString skinIni = m_strInstallDir + "skin.ini";
    if (!PathExists(skinIni) || nReload == 1) WriteGlobalDefaults(m_strInstallDir);

    m_strSkinName = IniReadText(kGlobal, g_strSkinKeys[SK_SKINNAME].c_str(), g_strSkinDefaults[SK_SKINNAME].c_str(),
                             skinIni);
    m_strSkinDir = m_strInstallDir + "skin\\" + m_strSkinName;
    if (!IsSkinFolderName(m_strSkinName) || !PathExists(m_strSkinDir)) {
        m_strSkinName = g_strSkinDefaults[SK_SKINNAME];
        m_strSkinDir = m_strInstallDir + "skin\\" + m_strSkinName;
    }

    ReadSkinSettings(m_strSkinDir);

    if (m_nDrawMethod == 1)
        m_bHorizontal = 1;  // a bar skin lays its candidates out side by side
    else if (!LoadSkinBitmaps())
        return 0;

    const CString colorFile = m_strSkinDir + "\\SkinProperty.ini";
    for (int i = 0; i < COLOR_KEY_COUNT; ++i)
        m_crColors[i] = static_cast<COLORREF>(
            IniReadInt(kGlobal, g_strColorKeys[i].c_str(), static_cast<int>(g_colorDefaults[i]), colorFile));

    CreateSkinFonts(nullptr);

    if (m_bNotInExcel && !::IsWindow(m_hPopup)) CreateSearchPopup();
    return 1;
}

void CCandidateWindow::WriteGlobalDefaults(CString strInstallDir)
{
    if (strInstallDir.empty()) return;
    const CString skinIni = strInstallDir + "skin.ini";
    if (!IniPathUsable(skinIni)) return;
    for (int i = 0; i < SKIN_KEY_COUNT; ++i) {
        if (i == SK_EDITSHOW) continue;  // the user's choice of search boxes survives a reset
        IniWriteText(kGlobal, g_strSkinKeys[i].c_str(), g_strSkinDefaults[i].c_str(), skinIni);
    }
}

void CCandidateWindow::ReadSkinSettings(CString strSkinDir)
{
    const CString skinIni = m_strInstallDir + "skin.ini";
    const CString propIni = strSkinDir + "\\skinProperty.ini";
    const CString wordLibs = m_strInstallDir + "zemq.bin";

    m_bHorizontal = IniReadText(kGlobal, g_strSkinKeys[SK_HORIZON].c_str(), g_strSkinDefaults[SK_HORIZON].c_str(),
                             skinIni) == "竖列显示" ? 0 : 1;

    m_nFontSize = Clamp(IniReadInt(kGlobal, g_strSkinKeys[SK_FONTSIZE].c_str(), DefaultInt(SK_FONTSIZE), skinIni),
                        -kMaxFontHeight, kMaxFontHeight);
    m_strHzFont = IniReadText(kGlobal, g_strSkinKeys[SK_HZFONT].c_str(), g_strSkinDefaults[SK_HZFONT].c_str(), skinIni);
    // Cut at a character boundary: half a character is no face name.
    if (m_strHzFont.size() > kHzFontMax)
        m_strHzFont.resize(GbkCutLength(m_strHzFont.data(), m_strHzFont.size(), kHzFontMax));
    m_strEnFont = IniReadText(kGlobal, g_strSkinKeys[SK_ENFONT].c_str(), g_strSkinDefaults[SK_ENFONT].c_str(), skinIni);

    m_nTipSize = Clamp(IniReadInt(kGlobal, "TipSize", 12, propIni), -kMaxFontHeight, kMaxFontHeight);
    m_strWndPicturePath = strSkinDir + "\\zemq_wb.bmp";

    m_nLeft = IniReadInt("BACKGROUND", "nLeft", 0, propIni);
    m_nTop = IniReadInt("BACKGROUND", "nTop", 0, propIni);
    m_nRight = IniReadInt("BACKGROUND", "nRight", 0, propIni);
    m_nBottom = IniReadInt("BACKGROUND", "nBottom", 0, propIni);
    m_nDrawMethod = IniReadInt("BACKGROUND", "nDrawMethod", 0, propIni);

    m_nPYHeight = Clamp(IniReadInt("Distance", "nPYHeight", 3, propIni), -kMaxDistance, kMaxDistance);
    m_nPYleftDistance = Clamp(IniReadInt("Distance", "nPYleftDistance", 10, propIni), -kMaxDistance, kMaxDistance);
    m_nHZleftDistance = Clamp(IniReadInt("Distance", "nHZleftDistance", 10, propIni), -kMaxDistance, kMaxDistance);
    m_nDivLine = Clamp(IniReadInt("Distance", "nDivLine", 3, propIni), -kMaxDistance, kMaxDistance);

    int count = IniReadInt("ZEMQ", "WordLibCount", 0, wordLibs);
    if (count < 0) count = 0;
    if (count > kMaxWordLibCount) count = kMaxWordLibCount;
    m_nWordLibCount = count;
    m_vecLibNames.clear();
    for (int i = 0; i < count; ++i) {
        const CString key = "LibName" + std::to_string(i);
        m_vecLibNames.push_back(IniReadText("ZEMQ", key.c_str(), "", wordLibs));
    }

    m_bTag = IniReadText(kGlobal, g_strSkinKeys[SK_TAG].c_str(), g_strSkinDefaults[SK_TAG].c_str(), skinIni) == "√" ? 1
                                                                                                                 : 0;
    m_bEditShow = IniReadInt(kGlobal, g_strSkinKeys[SK_EDITSHOW].c_str(), DefaultInt(SK_EDITSHOW), skinIni);
}
