// The compressed stream under a host's messages: each message comes back
// whole and in order, small when it is like the ones before, and bytes that
// are no such stream, or inflate past the bound, are refused for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/replication/detail/Deflater.h"
#include "engine/replication/detail/Inflater.h"

using zv::detail::Deflater;
using zv::detail::Inflater;

namespace {

// A step's changes of many moving objects, as a host writes them.
std::string changesOfStep(int step) {
    std::string text = "kind:delta,step:" + std::to_string(step) + ",\n";
    for (int id = 100; id < 130; id++)
        text += "~" + std::to_string(id) + " pos-x:" + std::to_string(id % 80 + step * 0.25f) +
                ",pos-y:" + std::to_string(step % 24) +
                ",sprite_index:" + std::to_string(step % 4) + ",\n";
    return text;
}

TEST(DeflateStreamTest, Messages_InflateWholeAndInOrder_AlikeOnesCostAFractionOfTheirText) {
    Deflater deflater;
    Inflater inflater;
    std::string bytes, out, error;
    std::size_t text_bytes = 0, sent_bytes = 0;
    for (int step = 0; step < 100; step++) {
        const std::string message = step % 10 == 9 ? std::string(40000, 'x') : changesOfStep(step);
        deflater.deflate(message, bytes);
        ASSERT_TRUE(inflater.inflate(bytes, out, 65536, error)) << error;
        ASSERT_EQ(message, out) << "step " << step;
        if (step % 10 != 9) text_bytes += message.size(), sent_bytes += bytes.size();
    }
    EXPECT_LT(sent_bytes * 4, text_bytes);
}

TEST(DeflateStreamTest, BytesThatAreNoStream_AreRefusedAndTheStreamStaysBroken) {
    Deflater deflater;
    std::string good;
    deflater.deflate(changesOfStep(1), good);
    std::string flipped = good;
    flipped[0] = static_cast<char>(flipped[0] ^ 0x55);
    const std::vector<std::string> bad = {"plain text, never deflated\n", flipped};
    for (const std::string& bytes : bad) {
        Inflater inflater;
        std::string out, error;
        EXPECT_FALSE(inflater.inflate(bytes, out, 65536, error));
        EXPECT_EQ("the bytes do not inflate", error);
        EXPECT_FALSE(inflater.inflate(good, out, 65536, error));
        EXPECT_EQ("the stream broke before", error);
    }
}

TEST(DeflateStreamTest, MessageInflatingPastTheBound_IsRefused) {
    Deflater deflater;
    Inflater inflater;
    std::string bytes, out, error;
    // A megabyte of one letter deflates to about a kilobyte.
    deflater.deflate(std::string(1 << 20, 'a'), bytes);
    ASSERT_LT(bytes.size(), 8192u);
    EXPECT_FALSE(inflater.inflate(bytes, out, 65536, error));
    EXPECT_EQ("a message inflates past 65536 bytes", error);
    EXPECT_LE(out.size(), 65537u);
    // Exactly the bound is still a message.
    Deflater again;
    Inflater fresh;
    again.deflate(std::string(65536, 'a'), bytes);
    EXPECT_TRUE(fresh.inflate(bytes, out, 65536, error)) << error;
    EXPECT_EQ(65536u, out.size());
}

} // namespace
