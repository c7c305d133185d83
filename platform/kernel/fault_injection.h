// A test hook in the file calls: it lets a test make writes fail part-way, as a full disk or
// a crash in the middle of a save would. Nothing but tests arms it.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace qv::fault {

// After `bytes` more bytes have been written by WriteFile (all files, all threads), every
// further write writes nothing and fails with ERROR_DISK_FULL. A negative budget disarms.
void SetWriteBudget(int64_t bytes);

// How many of `wanted` bytes the next write may write; used by WriteFile.
DWORD AllowedWriteBytes(DWORD wanted);

// While set, CreateFileMappingW maps nothing and fails with ERROR_NOT_ENOUGH_MEMORY, so that a
// test can reach the paths that read a file instead of mapping it.
void SetMappingFails(bool fail);
bool MappingFails();

// While set, CreateThread starts nothing and fails with ERROR_NOT_ENOUGH_MEMORY.
void SetThreadCreationFails(bool fail);
bool ThreadCreationFails();

// A function every thread started by CreateThread runs first, before its start routine (none
// when null); the test kit uses it to hold new threads.
using ThreadStartHook = void (*)();
void SetThreadStartHook(ThreadStartHook hook);
ThreadStartHook CurrentThreadStartHook();

}  // namespace qv::fault
