// The single-instance registry's messages: what is encoded decodes to the same request, and
// every kind of damaged message is refused.
#include <cstring>
#include <functional>

#include "gtest/gtest.h"
#include "shell/instance_protocol.h"

namespace qv {
namespace {

TEST(InstanceProtocol, RequestsSurviveTheRoundTrip) {
    InstanceRequest find;
    find.className = u"Tobrim";
    find.title = u"词典 Quelvar";
    InstanceRequest any;  // both names absent: matches any window
    InstanceRequest emptyTitle;
    // A title that is present but empty must not come back as an absent one, which would match any
    // title.
    emptyTitle.className = u"Tobrim";
    emptyTitle.title = u"";
    InstanceRequest raise;
    raise.op = InstanceOp::Raise;
    // Needs more than 32 bits, so a handle cut to 32 bits on the way would show.
    raise.window = 0x123456789ABCull;
    InstanceRequest copy;
    copy.op = InstanceOp::CopyData;
    copy.window = 0x5A5A0;
    copy.data = 0x51560001;
    copy.bytes = {1, 2, 0, 255};
    InstanceRequest emptyCopy = copy;
    emptyCopy.bytes.clear();
    // Exactly the largest data allowed: it must pass here and still fit kMaxRequestBytes, while
    // one byte more, in tooMuch below, makes the encoder return an empty vector.
    InstanceRequest fullCopy = copy;
    fullCopy.bytes.assign(kMaxCopyBytes, 7);

    for (const InstanceRequest& request :
         {find, any, emptyTitle, raise, copy, emptyCopy, fullCopy}) {
        std::vector<unsigned char> bytes = EncodeRequest(request);
        ASSERT_FALSE(bytes.empty());
        InstanceRequest decoded;
        ASSERT_TRUE(DecodeRequest(bytes.data(), bytes.size(), &decoded));
        EXPECT_EQ(decoded.op, request.op);
        EXPECT_EQ(decoded.window, request.window);
        EXPECT_EQ(decoded.className, request.className);
        EXPECT_EQ(decoded.title, request.title);
        EXPECT_EQ(decoded.data, request.data);
        EXPECT_EQ(decoded.bytes, request.bytes);
        EXPECT_LE(bytes.size(), kMaxRequestBytes);
    }
    InstanceRequest tooMuch = fullCopy;
    tooMuch.bytes.push_back(0);
    EXPECT_TRUE(EncodeRequest(tooMuch).empty());
}

TEST(InstanceProtocol, NamesLongerThanTheLimitAreNotSent) {
    InstanceRequest request;
    // One unit over the limit; the encoder reports the refusal by an empty result.
    request.title = std::u16string(kMaxNameUnits + 1, u'x');
    EXPECT_TRUE(EncodeRequest(request).empty());
    request.title = std::u16string(kMaxNameUnits, u'x');
    std::vector<unsigned char> bytes = EncodeRequest(request);
    EXPECT_LE(bytes.size(), kMaxRequestBytes);
}

// Writes a 32-bit field of the header (offsets: magic 0, op 4, class units 16, title 20).
void Put(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
    // Overwrites four bytes in place in the machine's own byte order and checks no bounds, so the
    // caller must keep offset + 4 within the message.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(InstanceProtocol, DamagedRequestsAreRefused) {
    InstanceRequest request;
    request.className = u"Tobrim";
    request.title = u"Quelvar";
    const std::vector<unsigned char> good = EncodeRequest(request);

    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // Each case spoils a fresh copy of one good find request: a 24-byte header, then 6 class units
    // and 7 title units, 26 bytes of names. A class length of 7 would need 28 bytes, and 23 bytes
    // are one short of the header. A length of 0x80000000 units doubles to 0 in 32-bit arithmetic,
    // so it must be caught before it is turned into bytes.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header cut short", [](auto& b) { b.resize(23); }},
        {"name cut short", [](auto& b) { b.pop_back(); }},
        {"trailing bytes", [](auto& b) { b.push_back(0); }},
        {"wrong magic", [](auto& b) { Put(b, 0, 0x12345678); }},
        {"unknown operation", [](auto& b) { Put(b, 4, 9); }},
        {"a find taken for data without its count", [](auto& b) { Put(b, 4, 3); }},
        {"class longer than the data", [](auto& b) { Put(b, 16, 7); }},
        {"title longer than the limit", [](auto& b) { Put(b, 20, kMaxNameUnits + 1); }},
        {"title length that would wrap", [](auto& b) { Put(b, 20, 0x80000000u); }},
        {"class absent but its units still there", [](auto& b) { Put(b, 16, 0xFFFFFFFFu); }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        InstanceRequest decoded;
        EXPECT_FALSE(DecodeRequest(bytes.data(), bytes.size(), &decoded)) << c.what;
    }
    InstanceRequest decoded;
    EXPECT_FALSE(DecodeRequest(nullptr, 0, &decoded));

    // Data whose count differs from the bytes that follow, or passes the limit.
    InstanceRequest copy;
    copy.op = InstanceOp::CopyData;
    copy.bytes = {1, 2, 3};
    const std::vector<unsigned char> goodCopy = EncodeRequest(copy);
    ASSERT_TRUE(DecodeRequest(goodCopy.data(), goodCopy.size(), &decoded));
    // The count lies just before the 3 data bytes at the end, so its 4 bytes start 7 from the end.
    const size_t countAt = goodCopy.size() - 3 - 4;
    // With 3 bytes present, a count of 2 leaves one over and 4 asks for one too many; the last two
    // pass the limit.
    for (uint32_t count : {2u, 4u, static_cast<uint32_t>(kMaxCopyBytes + 1), 0xFFFFFFFFu}) {
        std::vector<unsigned char> bytes = goodCopy;
        Put(bytes, countAt, count);
        EXPECT_FALSE(DecodeRequest(bytes.data(), bytes.size(), &decoded)) << count;
    }
    // With no names the good message has 31 bytes (24 of header, 4 of count, 3 of data), so 30
    // drops just the last data byte.
    std::vector<unsigned char> cut(goodCopy.begin(), goodCopy.begin() + 30);
    EXPECT_FALSE(DecodeRequest(cut.data(), cut.size(), &decoded));
}

}  // namespace
}  // namespace qv
