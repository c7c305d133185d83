// Device paths and host paths. The device writes "\a\b" for the host's "/a/b"; "/" is accepted
// as a separator too. A path without a leading separator is relative to the process's current
// directory on both sides.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The host path (UTF-8) for a device path.
std::string HostPathFromDevice(std::u16string_view devicePath);
// The device path for a host path (UTF-8).
std::u16string DevicePathFromHost(std::string_view hostPath);

}  // namespace qv
