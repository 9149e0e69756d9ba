// The skin chooser: the upper right pane, shown on the interface page only;
// one preview per skin folder, labelled with the folder's name.
#pragma once
#include <string>
#include <vector>
#include "ui/afxctrls.h"

class J_SkinListView : public CListCtrlView {
public:
    // Lists every folder under installDir + "skin\" whose "All.bmp" loads;
    // 1 when at least one skin was listed.
    int FillSkins(const std::string& installDir);

    CImageList m_imageList;
    std::vector<std::string> m_arrSkinNames;  // in the order found

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void OnItemChanged(const NMLISTVIEW& nm);
    void OnDblClk(const NMITEMACTIVATE& nm);
    // The bitmap as one image of the list's size (the first preview's).
    int AddPreview(HBITMAP bmp, SIZE size);
    SIZE m_sizePreview{};
};
