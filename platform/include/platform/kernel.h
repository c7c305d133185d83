// The kernel services: files, memory-mapped files, directory enumeration, the module's own
// path, threads, local memory, the thread's last error and code page 936 (GBK) conversion.
//
// Paths are device paths: backslashes, absolute from the device root ("\a\b" is the host's
// "/a/b"); "/" is accepted as a separator too, and a relative path is relative to the process's
// current directory. Every call that fails sets the calling thread's last error.
#pragma once

#include "platform/types.h"

// ---- Last error -------------------------------------------------------------------------

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_BAD_PATHNAME 161
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILE_INVALID 1006
#define ERROR_TIMEOUT 1460

// The last error of the calling thread.
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Files ------------------------------------------------------------------------------

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// Opens or creates a file (never a directory). Returns INVALID_HANDLE_VALUE on failure; the
// last error is ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED or, for
// CREATE_NEW over an existing file, ERROR_FILE_EXISTS. CREATE_ALWAYS and OPEN_ALWAYS over an
// existing file succeed and set ERROR_ALREADY_EXISTS. The handle is closed with CloseHandle.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);

// Extension of the layer: opens an existing file that the program reads by a fixed name (its
// settings, its caches) for reading, as CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL,
// OPEN_EXISTING, 0, NULL) does; the handle may be mapped too. Opening never blocks. A path that
// names no regular file (a FIFO, a device, a socket, a folder) is named in one line on standard
// error, once per process, and refused as a missing file is (ERROR_FILE_NOT_FOUND); a symbolic
// link to a regular file is followed.
HANDLE OpenFixedNameFileW(LPCWSTR path);

// Reads up to `toRead` bytes at the file position; `*read` receives the count (0 at the end of
// the file). FALSE on a read error or a bad handle.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);

// Writes `toWrite` bytes at the file position; `*written` receives the count, which may be
// short when the medium is full. FALSE on a write error (ERROR_DISK_FULL when nothing fitted).
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);

// Moves the file position; returns the new position's low 32 bits, or INVALID_SET_FILE_POINTER
// with the last error set on failure. `distanceHigh`, when given, holds and receives the high
// 32 bits of a 64-bit distance.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);

// The file's size in bytes (low 32 bits; `sizeHigh` receives the rest when given), or
// 0xFFFFFFFF on a bad handle.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Flushes the file's data to the medium.
BOOL FlushFileBuffers(HANDLE file);

// Closes a file, mapping, find or thread handle. FALSE for a stale or unknown handle.
BOOL CloseHandle(HANDLE handle);

BOOL DeleteFileW(LPCWSTR path);

// Creates one folder (its parent must exist), with the host's default permissions for a new
// folder (the umask applies). FALSE with ERROR_ALREADY_EXISTS when something of that name
// exists, ERROR_PATH_NOT_FOUND when the parent folder does not, ERROR_ACCESS_DENIED when it
// takes no new entry. `security` must be NULL.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);

// Returns the attributes of a file or directory, or INVALID_FILE_ATTRIBUTES.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
DWORD GetFileAttributesW(LPCWSTR path);

// Cuts the file (opened for writing) at its position, or extends it with zero bytes to it.
BOOL SetEndOfFile(HANDLE file);

#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_WRITE_THROUGH 0x8u

// Renames a file (or folder) in one step: at no moment is `newName` missing or half
// written. Without MOVEFILE_REPLACE_EXISTING an existing `newName` fails the call
// (ERROR_ALREADY_EXISTS); with it, a file at `newName` is replaced (a symbolic link there is
// replaced itself, not its target). MOVEFILE_WRITE_THROUGH returns only once the rename has
// been flushed to the medium. Both paths must lie on one volume (ERROR_NOT_SAME_DEVICE).
BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags);

// Writes the device path of the file an open handle names, after every symbolic link, with a
// terminating zero, and returns its length without the zero; when `size` units are too few,
// returns the size needed, zero included. 0 on failure (the file has been deleted, or the
// system cannot tell). `flags` must be 0.
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);

// Extension of the layer: the permission bits of an open file (the host's mode bits: owner,
// group and others' read, write and execute, and the set-id and sticky bits, 07777 at most),
// so that a file written anew can keep those of the file it replaces.
BOOL GetFilePermissionBits(HANDLE file, DWORD* permissions);
BOOL SetFilePermissionBits(HANDLE file, DWORD permissions);

// ---- Memory-mapped files ----------------------------------------------------------------

#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x4u

// Opens a file for mapping; the arguments are those of CreateFileW.
HANDLE CreateFileForMappingW(LPCWSTR path, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                             HANDLE templateFile);

// Creates a read-only mapping of the whole file (sizes 0). Returns NULL on failure; an empty
// file cannot be mapped.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);

// Maps a view of the whole mapping (offset and size 0). The view stays valid until
// UnmapViewOfFile, also after the mapping and file handles are closed. NULL on failure.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);

BOOL UnmapViewOfFile(LPCVOID view);

// Extension of the layer: a file cut short (or copied over in place) while a view of it is
// mapped does not end the process when the view is read. From the first page the file no
// longer covers to its end, the view reads zeros, and it is marked damaged; the pages before
// keep reading the file. A fault on any other memory ends the process as it always would.
//
// GetViewRepairCount: how many times, in this process so far, a view has been damaged; one
// atomic read, so that a reader can poll it between steps and ask IsViewDamaged only when it
// has moved. IsViewDamaged: whether a page of `view` (as MapViewOfFile returned it) has read
// zeros in place of its file; FALSE for anything that is not a mapped view.
DWORD GetViewRepairCount();
BOOL IsViewDamaged(LPCVOID view);

// ---- Directory enumeration --------------------------------------------------------------

#define MAX_PATH 260

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

// Lists the entries of one directory whose names match the pattern's last component ("*" and
// "?" wildcards, ASCII letters matched without regard to case). Names come sorted by their
// code units with ASCII letters upper-cased (ties by the raw units), never "." or "..";
// symbolic links are followed. Names longer than MAX_PATH - 1 units are left out. Returns
// INVALID_HANDLE_VALUE (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND) when nothing matches;
// the handle is closed with FindClose.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);  // FALSE + ERROR_NO_MORE_FILES at the end
BOOL FindClose(HANDLE find);

// Identifies the real folder or file a path leads to, after symbolic links, so that a scan
// can visit each real folder once. FALSE when the path does not exist.
BOOL GetFileIdentityW(LPCWSTR path, ULONGLONG* volume, ULONGLONG* index);

// Extension of the layer: what tells one state of a file from another, so that a reader of
// the file can notice that it changed since it last looked: the size, the times of the last
// change of its bytes and of its entry (in 100-nanosecond units), and the identity of the
// real file behind the path, after symbolic links. Two stamps are equal when nothing of that
// changed. FALSE (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND) when the path leads to nothing.
struct FILE_STAMP {
    ULONGLONG size;
    ULONGLONG writeTime;
    ULONGLONG changeTime;
    ULONGLONG volume;
    ULONGLONG index;
    bool operator==(const FILE_STAMP&) const = default;
};
BOOL GetFileStampW(LPCWSTR path, FILE_STAMP* stamp);

// ---- The module -------------------------------------------------------------------------

// Writes the program's own path in device form, cut to `size` - 1 units, and returns its
// length; 0 on failure. `module` must be NULL or the program's instance.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// ---- Threads ----------------------------------------------------------------------------

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Starts a thread running `start(parameter)` at once (`flags` 0). Returns a handle that only
// names the thread: closing it neither waits for nor stops the thread. NULL on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);

DWORD GetCurrentThreadId();

void Sleep(DWORD milliseconds);

// ---- Local memory -----------------------------------------------------------------------

#define LMEM_FIXED 0x0u
#define LMEM_ZEROINIT 0x40u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Allocates a fixed block; the handle is the block's address. NULL when out of memory.
HLOCAL LocalAlloc(UINT flags, size_t bytes);
// The size of a block from LocalAlloc, or 0 for NULL.
size_t LocalSize(HLOCAL block);
// Frees a block; returns NULL on success.
HLOCAL LocalFree(HLOCAL block);

// ---- Code page 936 ----------------------------------------------------------------------

#define CP_ACP 0
#define CP_GBK 936
#define CP_UTF8 65001

// Converts between GBK (code page 936, also the system code page CP_ACP) and UTF-16, or between
// UTF-8 (CP_UTF8) and UTF-16.
// Decoding never fails and never reads past its input: a byte that cannot start a character,
// a lead byte at the end, and a lead byte whose next byte does not complete a defined
// character each give one U+FFFD, and decoding goes on at the next byte. Encoding writes
// `defaultChar` (or "?") for a character with no GBK form.
//
// A length of -1 means the input is zero-terminated and the terminator is converted too.
// With an output size of 0 the functions return the size needed; otherwise the number of
// units or bytes written, or 0 (ERROR_INSUFFICIENT_BUFFER) when the output is too small.
#define ERROR_INSUFFICIENT_BUFFER 122
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest,
                        int destUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceUnits, LPSTR dest,
                        int destBytes, LPCSTR defaultChar, BOOL* usedDefault);

// The C runtime's multibyte conversions in their UTF-16 form, on the system code page (936).
// mbstowcs converts the zero-terminated GBK string `source`, writing at most `units` units
// to `dest` (terminated only when there is room), and returns the number of units written
// without the terminator; with `dest` NULL it returns the full length. wcstombs is the
// reverse and never splits a double-byte character.
size_t mbstowcs(WCHAR* dest, const char* source, size_t units);
size_t wcstombs(char* dest, const WCHAR* source, size_t bytes);
