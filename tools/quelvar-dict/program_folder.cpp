/*
 * Derives the program's folder from the path of the running executable and points the frequency
 * ranking at it, with a callback that reports trouble on standard error.
 */
#include "tools/quelvar-dict/program_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "keys/frequency_source.h"
#include "tools/quelvar-dict/text_output.h"

std::u16string InstalledProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // For /usr/bin/quelvar-dict, toolDir is /usr/bin and the folder tried is /usr/lib/quelvar.
    const std::filesystem::path toolDir = self.parent_path();
    const std::filesystem::path installed = toolDir.parent_path() / "lib" / "quelvar";
    // With an error code, is_directory returns false instead of throwing, so a check that fails
    // also falls back to the tool's own folder.
    const std::filesystem::path programDir =
        std::filesystem::is_directory(installed, error) ? installed : toolDir;
    return DevicePathFromHostArgument(programDir.string());
}

void UseProgramFrequencyFile() {
    SetFrequencyFolder(InstalledProgramFolder());
    SetFrequencyComplaint([](const std::u16string& path, const std::string& why) {
        // The device path's backslashes are the host's slashes.
        std::u16string host = path;
        for (char16_t& unit : host) {
            if (unit == u'\\')
                unit = u'/';
        }
        fprintf(stderr,
                "quelvar-dict: %s: %s; hits keep the order of the search within each rank\n",
                ToUtf8(host).c_str(), why.c_str());
    });
}
