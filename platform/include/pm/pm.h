// Everything the program sees of the window system, in one include.
#pragma once

#include "types.h"
#include "win.h"
#include "controls.h"
#include "container.h"
#include "filedlg.h"
#include "help.h"
#include "profile.h"
#include "dos.h"
