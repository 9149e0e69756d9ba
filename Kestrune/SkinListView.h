// The skin chooser: the upper right pane, shown on the interface page only.
#pragma once
#include "ui/afxview.h"

class J_SkinListView : public CListView {
protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                   LVS_NOLABELWRAP | LVS_AUTOARRANGE;
        return TRUE;
    }
};
