/*
 * Exits with 0 when m_bNotInExcel is set, otherwise with 3.
 */
#include "TrivaselApp.h"

int main()
{
    return theApp.m_wndCand.m_bNotInExcel ? 0 : 3;
}
