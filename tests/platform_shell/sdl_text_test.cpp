// Text between the device and the host desktop's clipboard: UTF-8 with LF lines on the host,
// UTF-16 with CR LF lines on the device.
#include "backend/sdl/sdl_text.h"

#include "gtest/gtest.h"

namespace qv {
namespace {

TEST(HostText, DeviceTextGoesToTheHostAsUtf8WithLfLines) {
    EXPECT_EQ(HostTextFromDevice(u"词典\r\nline two\r\n"), "词典\nline two\n");
    // A lone CR or LF is left as it is; only the pair becomes one LF.
    EXPECT_EQ(HostTextFromDevice(u"a\rb\nc\r\r\nd"), "a\rb\nc\r\nd");
    // The text ends at its first zero unit, as the device's clipboard text does.
    EXPECT_EQ(HostTextFromDevice(std::u16string(u"ab\0cd", 5)), "ab");
    // A character outside the basic plane survives; an unpaired surrogate becomes U+FFFD.
    EXPECT_EQ(HostTextFromDevice(u"\U00020000"), "\xF0\xA0\x80\x80");
    EXPECT_EQ(HostTextFromDevice(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(HostText, HostTextComesToTheDeviceWithCrLfLines) {
    EXPECT_EQ(DeviceTextFromHost("词典\nline two\n"), u"词典\r\nline two\r\n");
    EXPECT_EQ(DeviceTextFromHost("\nx\r\ny"), u"\r\nx\r\ny");
    EXPECT_EQ(DeviceTextFromHost("bad \xFF byte"), u"bad \uFFFD byte");
    EXPECT_EQ(DeviceTextFromHost(""), u"");
}

}  // namespace
}  // namespace qv
