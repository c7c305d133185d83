/*
 * Checks that a new thread runs beside its creator and that closing its handle neither waits for
 * it nor works twice.
 */
#include <gtest/gtest.h>
#include <platform.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> g_ran{0};
std::atomic<bool> g_release{false};

DWORD Worker(LPVOID parameter) {
    g_ran.fetch_add(*static_cast<int*>(parameter));
    while (!g_release.load())
        std::this_thread::yield();
    return 0;
}

TEST(Threads, RunAtOnceAndClosingTheHandleDoesNotWait) {
    static int step = 5;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, Worker, &step, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // The worker is still spinning: closing its handle returns at once.
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(CloseHandle(thread));
    // A total of 5 proves the worker ran and read its parameter; only then is it released.
    while (g_ran.load() != 5)
        std::this_thread::yield();
    g_release = true;
}

}  // namespace
