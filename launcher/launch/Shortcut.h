#pragma once

#include <afx.h>

// A shortcut of the shortcut folder by its file name, in place of %s.
extern const TCHAR SHORTCUT_PATH_FORMAT[];

// Writes the shell's text shortcut for pszTarget into the shortcut folder; mode 1 adds the
// setup switch to its command. TRUE when the shortcut file was written.
BOOL WriteShortcutFile(LPCTSTR pszTarget, int nMode);
