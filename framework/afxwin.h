// The framework in one include: module state, application, windows, GDI.
#pragma once
#include <string>
#include "afxmodule.h"
#include "afxapp.h"
#include "afxwnd.h"
#include "afxgdi.h"

// Text of the window classes: 8-bit GBK bytes.
using CString = std::string;
