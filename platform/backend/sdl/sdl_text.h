// Text between the device (UTF-16, lines ended by CR LF) and the host desktop (UTF-8, lines
// ended by LF). Pure functions, no SDL: the backend's clipboard uses them.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// UTF-16 to UTF-8 with every CR LF turned into LF; the text ends at its first zero unit.
std::string HostTextFromDevice(std::u16string_view text);
// UTF-8 (invalid bytes become U+FFFD) to UTF-16 with every LF not already after a CR turned
// into CR LF.
std::u16string DeviceTextFromHost(std::string_view text);

}  // namespace qv
