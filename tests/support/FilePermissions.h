// Makes file permissions bind a test thread even when the tests run as root (as CI runs
// them), so that an unreadable or unwritable file can be set up anywhere: the POSIX way
// (FilePermissions_posix.h) and the Windows way (FilePermissions_win.h) behind one name.
#pragma once

#ifdef _WIN32
#include "tests/support/FilePermissions_win.h"
#else
#include "tests/support/FilePermissions_posix.h"
#endif
