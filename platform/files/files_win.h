// What the files room's Windows files share: paths turned wide at the
// edge, and Windows' error codes as the errno numbers the door reports.
// Only platform/files/ includes it.
#pragma once

#include <windows.h>
// windows.h names ReplaceFileW so; ReplaceFile here is the door's own.
#undef ReplaceFile

#include <string>

// Whether c separates a path's parts: Windows takes both slashes.
bool IsSeparator(char c);

// The UTF-8 path as Windows' wide calls take it.
std::wstring WidePath(const std::string& path);
// The errno number nearest a GetLastError code (EIO for the unknown ones).
int ErrnoFromWindows(DWORD error);
