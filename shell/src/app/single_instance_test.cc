#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace orvia {
namespace {

// Answers claims and hand-overs from a script, and keeps what was asked.
class ScriptedLock final : public InstanceLock {
 public:
  ScriptedLock(std::deque<Result<Claim>> claims, Status hand_over)
      : claims_(std::move(claims)), hand_over_(std::move(hand_over)) {}
  Result<Claim> claim() override {
    calls.emplace_back("claim");
    Result<Claim> next = claims_.front();
    claims_.pop_front();
    return next;
  }
  Status hand_over() override {
    calls.emplace_back("hand over");
    return hand_over_;
  }
  void serve(std::function<void()>) override { calls.emplace_back("serve"); }

  std::vector<std::string> calls;

 private:
  std::deque<Result<Claim>> claims_;
  Status hand_over_;
};

using Claim = InstanceLock::Claim;

TEST(ClaimOrHandOver, DecidesWhatThisStartIs) {
  const struct {
    std::deque<Result<Claim>> claims;
    Status hand_over;
    std::vector<std::string> calls;
    std::variant<StartRole, std::string> role;  // or the error the start ends with
  } cases[] = {
      {{Claim::Held}, {}, {"claim"}, StartRole::Program},
      {{Claim::Taken}, {}, {"claim", "hand over"}, StartRole::HandedOver},
      // The holder ended while it was asked.
      {{Claim::Taken, Claim::Held},
       Error{"connection refused"},
       {"claim", "hand over", "claim"},
       StartRole::Program},
      {{Claim::Taken, Claim::Taken},
       Error{"no answer"},
       {"claim", "hand over", "claim"},
       "orvia is already running and did not answer: no answer"},
      // A lock that cannot be taken: a running program that answers is shown, and without
      // one the start ends rather than running unguarded.
      {{Error{"unreadable"}}, {}, {"claim", "hand over"}, StartRole::HandedOver},
      {{Error{"unreadable"}},
       Error{"connect: No such file or directory"},
       {"claim", "hand over"},
       "orvia cannot start: its instance lock cannot be taken (unreadable) and no running orvia "
       "answered (connect: No such file or directory)"},
  };
  for (const auto& c : cases) {
    ScriptedLock lock(c.claims, c.hand_over);
    const auto role = claim_or_hand_over(lock);
    EXPECT_EQ(lock.calls, c.calls);
    if (const auto* expected = std::get_if<StartRole>(&c.role)) {
      ASSERT_TRUE(role.ok()) << role.error();
      EXPECT_EQ(role.value(), *expected);
    } else {
      ASSERT_FALSE(role.ok());
      EXPECT_EQ(role.error(), std::get<std::string>(c.role));
    }
  }
}

}  // namespace
}  // namespace orvia
