/*
 * Reads a captured war order back into plain numbers, checking its route, its type and its length
 * on the way.
 */
#include "SentOrders.h"

#include <gtest/gtest.h>

#include "net/MessageNumber.h"

std::vector<int32_t> SentOrderValues(const Request& sent) {
    EXPECT_EQ(sent.route, 2);
    EXPECT_EQ(sent.type, net::ToServer::kWarOrder);
    if (sent.type != net::ToServer::kWarOrder) return {};
    Sm_r body = sent.Body();
    const int32_t count = body.ReadBuff32();
    std::vector<int32_t> values;
    // A count larger than the body ends the loop at the body's end.
    for (int32_t i = 0; i < count && !body.EndIsErr(); ++i) values.push_back(body.ReadBuff32());
    EXPECT_FALSE(body.EndIsErr());
    // The count and each value take 4 bytes, so five values make a body of 24.
    EXPECT_EQ(sent.bytes.size(), sent.bodyAt + 4 + 4 * static_cast<size_t>(count)) << "the body is not its count's";
    return values;
}
