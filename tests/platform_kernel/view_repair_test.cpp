// A view whose file is cut short under it: its pages past the new end read zeros and the view
// is marked damaged, from any thread, while the pages still covered read the file. A fault
// anywhere else still ends the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <platform.h>

#include "test_files.h"

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// A file of `pages` pages, each filled with its own letter.
std::string PagedBytes(size_t pages) {
    std::string bytes;
    for (size_t page = 0; page < pages; ++page)
        bytes.append(kPage, static_cast<char>('a' + page % 26));
    return bytes;
}

// The whole file mapped through the layer; the handles are closed, the view stays.
const char* MapWhole(const std::u16string& path) {
    HANDLE file = CreateFileForMappingW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    if (!mapping)
        return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    return static_cast<const char*>(view);
}

void CutFile(const std::string& path, off_t size) {
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

TEST(ViewRepair, PagesPastTheNewEndReadZerosAndTheViewIsMarked) {
    qvtest::TempDir dir;
    const std::string bytes = PagedBytes(6);
    qvtest::WriteFile(dir.Host("cut"), bytes);
    qvtest::WriteFile(dir.Host("kept"), bytes);
    const char* cut = MapWhole(dir.Device("cut"));
    const char* kept = MapWhole(dir.Device("kept"));
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(IsViewDamaged(cut));

    const DWORD repairsBefore = GetViewRepairCount();
    CutFile(dir.Host("cut"), static_cast<off_t>(2 * kPage + kPage / 2));
    // A scan over the whole view reaches the pages the file no longer covers.
    EXPECT_EQ(memmem(cut, bytes.size(), "zz", 2), nullptr);
    EXPECT_TRUE(IsViewDamaged(cut));
    EXPECT_GT(GetViewRepairCount(), repairsBefore);
    EXPECT_FALSE(IsViewDamaged(kept));

    // The pages the file still covers read it; past its end (the rest of its last page, as the
    // system gives it, and every later page) the view reads zeros.
    EXPECT_EQ(std::string(cut, 2 * kPage + kPage / 2), bytes.substr(0, 2 * kPage + kPage / 2));
    for (size_t at = 2 * kPage + kPage / 2; at < bytes.size(); ++at)
        ASSERT_EQ(cut[at], 0) << at;
    EXPECT_EQ(std::string(kept, bytes.size()), bytes);

    EXPECT_TRUE(UnmapViewOfFile(cut));
    EXPECT_TRUE(UnmapViewOfFile(kept));
}

TEST(ViewRepair, AFileCutToNothingAndCopiedOverInPlace) {
    qvtest::TempDir dir;
    const std::string bytes = PagedBytes(4);
    qvtest::WriteFile(dir.Host("f"), bytes);
    const char* view = MapWhole(dir.Device("f"));
    ASSERT_NE(view, nullptr);
    // As "cp" does it: emptied, then written again with one page less.
    qvtest::WriteFile(dir.Host("f"), std::string(3 * kPage, 'N'));
    EXPECT_EQ(std::string(view, 3 * kPage), std::string(3 * kPage, 'N'));
    EXPECT_EQ(memchr(view + 3 * kPage, 'a' + 3, kPage), nullptr);
    EXPECT_TRUE(IsViewDamaged(view));
    EXPECT_TRUE(UnmapViewOfFile(view));
}

TEST(ViewRepair, OnlyMappedViewsAreMarked) {
    int local = 0;
    EXPECT_FALSE(IsViewDamaged(nullptr));
    EXPECT_FALSE(IsViewDamaged(&local));
}

// Threads reading one view while its file is cut: every read gives the file's byte or zero.
TEST(ViewRepair, ReadersOnOtherThreadsSeeTheFileOrZeros) {
    qvtest::TempDir dir;
    const size_t pages = 64;
    const std::string bytes = PagedBytes(pages);
    qvtest::WriteFile(dir.Host("f"), bytes);
    const char* view = MapWhole(dir.Device("f"));
    ASSERT_NE(view, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            size_t at = static_cast<size_t>(r) * 977;
            while (!stop.load()) {
                at = (at + 4099) % bytes.size();
                char c = view[at];
                if (c != 0 && c != bytes[at])
                    wrong.fetch_add(1);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CutFile(dir.Host("f"), static_cast<off_t>(kPage));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(memmem(view, bytes.size(), "zz", 2), nullptr);
    EXPECT_TRUE(IsViewDamaged(view));
    EXPECT_TRUE(UnmapViewOfFile(view));
}

// A mapping the layer did not make is not repaired: reading past its file's end still ends
// the process with the fault, after a view of the layer has put the handler in place.
TEST(ViewRepairDeathTest, AFaultOutsideTheViewsStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("ours"), PagedBytes(2));
    qvtest::WriteFile(dir.Host("raw"), PagedBytes(4));
    const char* ours = MapWhole(dir.Device("ours"));
    ASSERT_NE(ours, nullptr);
    EXPECT_DEATH(
        {
            int fd = open(dir.Host("raw").c_str(), O_RDONLY);
            auto* raw = static_cast<const volatile char*>(
                mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, fd, 0));
            if (raw == MAP_FAILED || truncate(dir.Host("raw").c_str(), 0) != 0)
                _exit(0);
            char c = raw[3 * kPage];  // past the end of the file: the fault ends the process
            (void)c;
            _exit(0);
        },
        "");
    EXPECT_TRUE(UnmapViewOfFile(ours));
}

}  // namespace
