#include "afxmodule.h"
