// The text of replication messages: records in and out, refusals with
// their reason, and long messages cut into parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/replication/ReplicationMessage.h"

using zv::Record;
using zv::RecordOp;
using zv::ReplicationMessage;

TEST(ReplicationMessageTest, Records_ReadBackAsWritten) {
    ReplicationMessage message("kind:delta,step:7,");
    message.add(RecordOp::CREATE, 12, "type:Ship,pos-x:1.5,");
    message.add(RecordOp::DELETE, 3);
    message.add(RecordOp::EFFECT, 0, "name:boom,x:1,y:2,");
    std::string_view head;
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(ReplicationMessage::read(message.getText(), head, records, error));
    EXPECT_EQ("kind:delta,step:7,", head);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(RecordOp::CREATE, records[0].op);
    EXPECT_EQ(12, records[0].id);
    EXPECT_EQ("type:Ship,pos-x:1.5,", records[0].text);
    EXPECT_EQ(RecordOp::DELETE, records[1].op);
    EXPECT_EQ("", records[1].text);
    EXPECT_EQ(RecordOp::EFFECT, records[2].op);
}

TEST(ReplicationMessageTest, LinesThatAreNoRecord_AreRefusedWithTheirLine) {
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"kind:delta,\n?1 x:1,\n", "line 2 is no record"},          // no such operation
        {"kind:delta,\n~ x:1,\n", "line 2 is no record"},           // no id
        {"kind:delta,\n~1x:1,\n", "line 2 is no record"},           // no blank before the text
        {"kind:delta,\n-1\n\n", "line 3 is no record"},             // an empty line
        {"kind:delta,\n~1073741824 a:1,\n", "line 2 is no record"}, // id past INT_MAX / 2
    };
    for (const auto& c : cases) {
        std::string_view head;
        std::vector<Record> records;
        std::string error;
        EXPECT_FALSE(ReplicationMessage::read(c.body, head, records, error)) << c.body;
        EXPECT_EQ(c.error, error) << c.body;
    }
}

TEST(ReplicationMessageTest, Split_CutsBetweenRecordsAndMarksAllButTheLastPart) {
    ReplicationMessage message("kind:world,step:1,");
    for (int id = 1; id <= 10; id++)
        message.add(RecordOp::CREATE, id, std::string(80, 'a') + ",");
    const std::vector<std::string> parts = message.split(300);
    ASSERT_GT(parts.size(), 3u);
    std::vector<int> ids;
    for (std::size_t i = 0; i < parts.size(); i++) {
        EXPECT_LE(parts[i].size(), 300u);
        std::string_view head;
        std::vector<Record> records;
        std::string error;
        ASSERT_TRUE(ReplicationMessage::read(parts[i], head, records, error));
        EXPECT_EQ(i + 1 < parts.size() ? "kind:world,step:1,more:true," : "kind:world,step:1,",
                  head);
        for (const Record& record : records)
            ids.push_back(record.id);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ids);
    // A record longer than a part goes alone.
    EXPECT_EQ(10u, message.split(10).size());
}
