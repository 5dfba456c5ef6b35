// The one-pass splitter under match, the configuration and deserialize: the
// same grammar as match, raw values with their blanks, and texts far larger
// than any real one.

#include <string>

#include <gtest/gtest.h>

#include "engine/text/KeyValueList.h"

namespace {

using zv::KeyValueList;

TEST(KeyValueList, ReadsTheGrammarOfMatch) {
    struct Case {
        std::string text;
        std::string key;
        bool present;
        std::string value;
    };
    const Case cases[] = {
        {"a:1,b:2", "b", true, "2"},
        {" a : 1 , b:", "b", true, ""},
        {"a b:c d", "ab", true, "cd"},
        {"a: :1", "a", true, "1"}, // blanks between colons are one separator
        {"::a:1:9", "a", true, "1"},
        {"a:1,a:2", "a", true, "1"},
        {"a:1,::,b:2", "b", false, ""},
        {"a:1, : ,b:2", "b", false, ""},
        {"a:1, ,b:2", "b", true, "2"}, // an element of blanks is empty
        {"a", "a", true, ""},
        {"A:1", "a", false, ""},
        {std::string("k\0:v", 4), std::string("k\0", 2), true, "v"},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.key);
        const KeyValueList items(c.text);
        std::string_view value = "unchanged";
        EXPECT_EQ(items.find(c.key, value), c.present);
        if (c.present) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(items.value(c.key), c.value);
    }
}

TEST(KeyValueList, FindsSeparatorsAtEveryOffset) {
    // Pieces are looked through several bytes at a time: a separator may
    // stand anywhere in such a stretch, and a piece may end the text.
    for (std::size_t size = 1; size <= 20; size++) {
        const std::string key(size, 'k');
        const std::string value(size, 'v');
        const std::string text = key + ":" + value + ":" + value + "x," + value + ":" + key;
        SCOPED_TRACE(text);
        const KeyValueList items(text);
        EXPECT_EQ(items.size(), 2);
        EXPECT_EQ(items.value(key), value);
        EXPECT_EQ(items.value(value), key);
    }
}

TEST(KeyValueList, RawValuesKeepTheirBlanks) {
    const std::string text = " pa th : : 7\t 8 |,path:9 9|,q:1 2:3,e:,";
    const KeyValueList items(text);
    std::string_view raw;
    ASSERT_TRUE(items.findRaw("path", raw));
    EXPECT_EQ(raw, "7\t 8 |");
    ASSERT_TRUE(items.findRaw("q", raw));
    EXPECT_EQ(raw, "1 2");
    ASSERT_TRUE(items.findRaw("e", raw));
    EXPECT_EQ(raw, "");
    EXPECT_FALSE(items.findRaw("x", raw));
}

TEST(KeyValueList, KeepsEachKeyOnceInTextOrder) {
    const KeyValueList items("b:1,a:2,b:3,c,a:4,");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.keyAt(0), "b");
    EXPECT_EQ(items.valueAt(0), "1");
    EXPECT_EQ(items.keyAt(1), "a");
    EXPECT_EQ(items.keyAt(2), "c");
    EXPECT_EQ(items.valueAt(2), "");
}

// Many distinct keys make the index grow; every key is still found.
TEST(KeyValueList, FindsEveryKeyOfALongList) {
    std::string text;
    for (int i = 0; i < 20000; i++)
        text += "k" + std::to_string(i) + ":" + std::to_string(i * 7) + ",";
    const KeyValueList items(text);
    ASSERT_EQ(items.size(), 20000);
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(items.value("k" + std::to_string(i)), std::to_string(i * 7));
    EXPECT_EQ(items.value("k20000"), "");
}

// Texts that once took seconds and gigabytes: separators only, and one item
// repeated a million times, which is kept once.
TEST(KeyValueList, JunkTextsSplitToFewItems) {
    const std::string separators(10'000'000, ',');
    const KeyValueList commas(separators);
    EXPECT_EQ(commas.size(), 0);
    std::string repeated;
    for (int i = 0; i < 1'000'000; i++)
        repeated += "x:y,";
    const KeyValueList items(repeated);
    EXPECT_EQ(items.size(), 1);
    EXPECT_EQ(items.value("x"), "y");
}

} // namespace
