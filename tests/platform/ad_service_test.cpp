// The advertising service's local stand-in: it starts only with a well-formed publisher id, its
// loads stay pending without a supply (no network), and with one it caches, shows, reports and
// loads again, retrying failed loads after a pause.
#include <gtest/gtest.h>

#include "platform/services/AdService.h"

namespace tess::test {
namespace {

constexpr const char* kId = "0123456789abcdef0123456789ABCDEF";

/// Answers every load of each kind the same way.
struct FixedSupply : AdSupply {
  int video = -1, inter = -1;
  int asked = 0;
  int answerLoad(AdKind k) override {
    ++asked;
    return k == AdKind::Video ? video : inter;
  }
};

std::vector<AdNotification> polls(AdService& s, int n) {
  std::vector<AdNotification> all, one;
  for (int i = 0; i < n; ++i) {
    s.poll(one);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

TEST(AdService, StartsOnlyWithThirtyTwoHexDigits) {
  for (const char* bad : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdefa",
                          "0123456789abcdef0123456789abcdeg", "0123456789abcdef 123456789abcdef"}) {
    AdService s;
    FixedSupply fill;
    fill.video = fill.inter = 1;
    s.setSupply(&fill);
    s.init(bad, 0);
    EXPECT_FALSE(s.started()) << bad;
    EXPECT_TRUE(polls(s, 3).empty()) << bad;
    EXPECT_EQ(fill.asked, 0) << bad;
  }
  AdService s;
  s.init(kId, 0);
  EXPECT_TRUE(s.started());
}

TEST(AdService, WithoutASupplyNothingEverArrives) {
  AdService s;
  s.init(kId, 0);
  EXPECT_TRUE(polls(s, 600).empty());
  EXPECT_FALSE(s.cached(AdKind::Video));
  EXPECT_FALSE(s.cached(AdKind::Interstitial));
  EXPECT_FALSE(s.show(AdKind::Video));
  EXPECT_TRUE(polls(s, 1).empty());
}

TEST(AdService, CachesShowsReportsAndLoadsTheNext) {
  AdService s;
  FixedSupply fill;
  s.setSupply(&fill);
  s.init(kId, 0);
  EXPECT_TRUE(polls(s, 5).empty());  // pending until the network answers
  fill.video = 1;
  auto n = polls(s, 3);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, AdKind::Video);
  EXPECT_EQ(n[0].event, AdEvent::Cached);
  EXPECT_EQ(n[0].value, 1);
  EXPECT_TRUE(s.cached(AdKind::Video));
  EXPECT_FALSE(s.show(AdKind::Interstitial));  // none cached

  const int asked = fill.asked;
  ASSERT_TRUE(s.show(AdKind::Video));
  EXPECT_FALSE(s.cached(AdKind::Video));
  n = polls(s, 1);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].event, AdEvent::Shown);
  EXPECT_EQ(n[1].event, AdEvent::Hidden);
  EXPECT_EQ(n[2].event, AdEvent::Cached);  // the next one, loaded at once
  EXPECT_GT(fill.asked, asked);
  EXPECT_TRUE(s.cached(AdKind::Video));
}

TEST(AdService, AFailedLoadIsReportedAndTriedAgainAfterAPause) {
  AdService s;
  FixedSupply fill;
  fill.inter = 0;
  s.setSupply(&fill);
  s.init(kId, 0);
  auto n = polls(s, 1);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, AdKind::Interstitial);
  EXPECT_EQ(n[0].value, 0);
  EXPECT_TRUE(polls(s, AdService::kRetryPolls - 1).empty());
  n = polls(s, 1);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].value, 0);
  fill.inter = 1;
  s.setRetryPolls(1);
  EXPECT_TRUE(polls(s, AdService::kRetryPolls - 1).empty());  // the pause already begun runs out
  n = polls(s, 1);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].value, 1);
}

}  // namespace
}  // namespace tess::test
