// Everything the program sees of the window system, in one include.
#pragma once

#include "container.h"
#include "controls.h"
#include "dos.h"
#include "filedlg.h"
#include "help.h"
#include "profile.h"
#include "types.h"
#include "win.h"
