// The replies that wait: each made once, by what resumed it or by its
// "given up" reply, and never before its handler has returned.
#include <gtest/gtest.h>

#include <string>

#include "server/waits.hpp"

namespace vimbo::test {
namespace {

using server::Waits;
using Clock = Waits::Clock;

// A reply that says which it was.
server::Reply said(const std::string& what, std::string& out) {
    return [what, &out](const server::Arrived&) {
        out = what;
        return true;
    };
}

server::Arrived request(std::uint64_t id) {
    server::Arrived a;
    a.id = id;
    a.fd = 7;
    return a;
}

TEST(Waits, EachReplyIsMadeOnceAndOnlyAfterItsHandlerReturned) {
    const auto now = Clock::now();
    const auto soon = now + std::chrono::seconds(30);
    std::string last;
    Waits w;

    // Resumed before its handler returned: due when it returns.
    w.add(1, soon, said("given up", last));
    EXPECT_FALSE(w.resume(1, said("verdict", last)));
    EXPECT_EQ(w.take_due(now).size(), 0u);
    EXPECT_EQ(w.returned(request(1)), Waits::Returned::due);
    auto due = w.take_due(Clock::time_point::min());
    ASSERT_EQ(due.size(), 1u);
    due[0].reply(due[0].request);
    EXPECT_EQ(last, "verdict");
    EXPECT_TRUE(w.empty());

    // Past its time: given up, and what resumes it afterwards is ignored.
    w.add(2, now, said("given up", last));
    EXPECT_EQ(w.returned(request(2)), Waits::Returned::waiting);
    EXPECT_EQ(w.take_due(Clock::time_point::min()).size(), 0u);
    due = w.take_due(now);
    ASSERT_EQ(due.size(), 1u);
    due[0].reply(due[0].request);
    EXPECT_EQ(last, "given up");
    EXPECT_FALSE(w.resume(2, said("late verdict", last)));
    EXPECT_EQ(w.take_due(Clock::time_point::max()).size(), 0u);

    // The first to resume it makes the reply.
    w.add(3, soon, said("given up", last));
    EXPECT_EQ(w.returned(request(3)), Waits::Returned::waiting);
    EXPECT_TRUE(w.resume(3, said("first", last)));
    EXPECT_FALSE(w.resume(3, said("second", last)));
    due = w.take_due(Clock::time_point::min());
    ASSERT_EQ(due.size(), 1u);
    due[0].reply(due[0].request);
    EXPECT_EQ(last, "first");
    EXPECT_EQ(due[0].request.fd, 7);

    // A request never made to wait.
    EXPECT_EQ(w.returned(request(4)), Waits::Returned::unknown);
    EXPECT_TRUE(w.empty());
}

}  // namespace
}  // namespace vimbo::test
