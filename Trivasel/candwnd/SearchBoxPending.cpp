// Placeholders until the search box code defines these operations (delete
// this file then): no popup, no active box, nothing to cut out.
#include "CandidateWindow.h"

void CCandidateWindow::CreateSearchPopup() {}
void CCandidateWindow::ExcludeEditRegion(CWnd*) {}
BOOL CCandidateWindow::IsEditActive(HWND) const { return FALSE; }
