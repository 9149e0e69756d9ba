// The frame of every export: the body runs in this module's state, and
// nothing leaves it as an exception (the core is not C++ of ours); a body
// that throws yields onError.
#pragma once
#include "afxmodule.h"

template <class R, class Body>
R GuardExport(R onError, Body&& body)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return body();
    } catch (...) {
        return onError;
    }
}

template <class Body>
void GuardExport(Body&& body)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        body();
    } catch (...) {
    }
}
