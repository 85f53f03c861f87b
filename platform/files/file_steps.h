// What the files room's POSIX and Windows files share: reading a regular
// file's bytes under a cap, and a written file's flush, sync and close.
// Only platform/files/ includes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/files/files.h"

// Reads what readSome yields into bytes, for a file that said it holds
// read.size bytes: room for that and one byte more, which tells a file that
// grew; it grows further only up to one byte past maxBytes. readSome reads
// up to want bytes into into and returns how many, 0 at the end, or -1 with
// the system's error number in error. Sets read's status to Failed,
// TooLarge or Shrank when so.
void ReadUnderCap(FileRead& read, int64_t maxBytes, std::vector<unsigned char>& bytes,
                  int64_t (*readSome)(void* source, unsigned char* into, size_t want, int& error), void* source);

// Runs the writer, then flushes, syncs with syncFile when asked and closes
// the file; on failure the error is the writer's errno, or the flush's,
// sync's or close's.
bool WriteAndClose(std::FILE* file, bool sync, bool (*syncFile)(std::FILE* file, int& error),
                   bool (*write)(std::FILE* file, void* user), void* user, int& error);
