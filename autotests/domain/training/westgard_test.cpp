/*
 * Checks which control rules a quality-control result breaks, and how the broken rules are worded
 * for the user. Most cases start as z scores, which series() turns into observations of material 1
 * for judgeResult or judgeSeries to judge. Rule lists are compared in order as well as content, so
 * the expected lists follow the order in which rules() returns them. The test of caption and
 * message skips the judging and fills its judgements by hand through add().
 */
#include "domain/training/westgard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum WestgardRule;

// Material 1 results with mean 100 and SD 10, one run each, from z scores.
std::vector<QcObservation> series(const std::vector<double>& zs) {
    std::vector<QcObservation> observations;
    std::int64_t run = 0;
    for (const double z : zs) {
        // Each result gets a run of its own, so the range rule cannot join two of them: 2.5
        // followed by -2.5 breaks only 1-2s. A z of 2.0 becomes exactly 120 and 2.05 becomes
        // 120.5, so the cases on a limit really lie on it.
        observations.push_back({1, ++run, static_cast<float>(100 + 10 * z), 100, 10});
    }
    return observations;
}

std::vector<double> repeated(double z, int count) {
    return std::vector<double>(static_cast<std::size_t>(count), z);
}

// The older results come first: then({1.0}, repeated(1.5, 3)) gives 1.0, 1.5, 1.5, 1.5.
std::vector<double> then(std::vector<double> first, const std::vector<double>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(Westgard, EachRuleAtAndBesideItsLimitJudgesTheNewestResult) {
    struct Case {
        const char* what;
        std::vector<double> zs;
        std::vector<WestgardRule> rules;
    };
    const Case cases[] = {
        {"on the mean", {0}, {}},
        {"on +2 SD", {2.0}, {}},
        {"beyond +2 SD", {2.05}, {OneTwoS}},
        {"beyond -2 SD", {-2.05}, {OneTwoS}},
        {"on +3 SD", {3.0}, {OneTwoS}},
        {"beyond +3 SD", {3.05}, {OneTwoS, OneThreeS}},
        {"beyond -3 SD", {-3.05}, {OneTwoS, OneThreeS}},
        {"two beyond +2 SD", {2.05, 2.05}, {OneTwoS, TwoTwoS}},
        {"two beyond -2 SD", {-2.5, -2.5}, {OneTwoS, TwoTwoS}},
        {"the first of two on +2 SD", {2.0, 2.5}, {OneTwoS}},
        {"two beyond opposite limits", {2.5, -2.5}, {OneTwoS}},
        {"the older pair only", {2.5, 2.5, 0.5}, {}},
        {"four beyond +1 SD", repeated(1.05, 4), {FourOneS}},
        {"four beyond -1 SD", repeated(-1.5, 4), {FourOneS}},
        {"the first of four on +1 SD", then({1.0}, repeated(1.5, 3)), {}},
        {"four beyond 1 SD, one on the other side", {1.5, 1.5, -1.5, 1.5}, {}},
        {"four beyond +2 SD", repeated(2.5, 4), {OneTwoS, TwoTwoS, FourOneS}},
        {"ten above the mean", repeated(0.1, 10), {TenX}},
        {"ten below the mean", repeated(-0.1, 10), {TenX}},
        {"nine above the mean", repeated(0.1, 9), {}},
        {"nine above, then one on the mean", then(repeated(0.1, 9), {0}), {}},
        {"one below, then ten above", then({-0.1}, repeated(0.1, 10)), {TenX}},
        {"one on the mean, then nine above", then({0}, repeated(0.1, 9)), {}},
    };
    for (const Case& c : cases) {
        const auto observations = series(c.zs);
        // The last index is the newest result. Every row needs at least one z score, since size()
        // - 1 would wrap around for an empty one.
        EXPECT_EQ(judgeResult(observations, observations.size() - 1).rules(), c.rules) << c.what;
    }
}

TEST(Westgard, RangeRuleLooksOnlyWithinOneRun) {
    // Material 1 beyond +2 SD and material 2 beyond -2 SD.
    std::vector<QcObservation> observations = {{1, 7, 125, 100, 10}, {2, 7, 35, 50, 5}};
    // The values lie at +2.5 SD and, for material 2, at (35 - 50) / 5 = -3 SD, which is on the
    // limit and breaks no 1-3s. Both indexes report the range, although the partner of index 0
    // comes later in the vector.
    EXPECT_EQ(judgeResult(observations, 0).rules(), (std::vector{OneTwoS, RFourS}));
    EXPECT_EQ(judgeResult(observations, 1).rules(), (std::vector{OneTwoS, RFourS}));

    // The same results in two runs: no range rule.
    observations[1].run = 8;
    EXPECT_EQ(judgeResult(observations, 1).rules(), (std::vector{OneTwoS}));

    // Within one run, but the other material is exactly on -2 SD.
    observations[1] = {2, 7, 40, 50, 5};
    EXPECT_EQ(judgeResult(observations, 0).rules(), (std::vector{OneTwoS}));

    // Both on the same side is no range.
    observations[1] = {2, 7, 65, 50, 5};
    EXPECT_FALSE(judgeResult(observations, 0).breaks(RFourS));
}

TEST(Westgard, SeriesJudgesEveryResultOfTheMaterialAndNoOther) {
    std::vector<QcObservation> observations = series({3.5, 0.2, -0.3});
    // Material 2 results between them break rules of their own, not of material 1.
    observations.insert(observations.begin() + 1, {2, 11, 0, 50, 5});
    observations.insert(observations.begin() + 2, {2, 12, 0, 50, 5});
    EXPECT_EQ(judgeSeries(observations, 1).rules(), (std::vector{OneTwoS, OneThreeS}));
    // Both results of material 2 lie at (0 - 50) / 5 = -10 SD, so the second one adds 2-2s to what
    // each breaks alone.
    EXPECT_EQ(judgeSeries(observations, 2).rules(), (std::vector{OneTwoS, OneThreeS, TwoTwoS}));
    EXPECT_TRUE(judgeSeries(observations, 3).rules().empty());

    // A result without an SD is not judged and does not break a row.
    std::vector<QcObservation> withGap = series({2.5, 0, 2.5});
    withGap[1].sd = 0;
    EXPECT_EQ(judgeResult(withGap, 1).rules(), std::vector<WestgardRule>{});
    EXPECT_TRUE(judgeResult(withGap, 2).breaks(TwoTwoS));
}

TEST(Westgard, CaptionAndMessageNameTheBrokenRules) {
    auto judgement = [](std::initializer_list<WestgardRule> rules) {
        WestgardJudgement j;
        for (const WestgardRule rule : rules) {
            j.add(rule);
        }
        return j;
    };
    struct Case {
        WestgardJudgement judgement;
        const char* caption;
        const char* message;
    };
    const Case cases[] = {
        {judgement({}), "Result: under control", ""},
        {judgement({OneTwoS}), "Result: warning (1-2s)", ""},
        {judgement({OneTwoS, TwoTwoS}), "Result: out of control (2-2s)",
         "QC Material 1 out of control: 2-2s!"},
        {judgement({OneTwoS, OneThreeS}), "Result: out of control (1-3s)",
         "QC Material 1 out of control: 1-3s!"},
        {judgement({TenX, OneThreeS, OneTwoS, TwoTwoS}), "Result: out of control (1-3s, 2-2s, 10-x)",
         "QC Material 1 out of control: 1-3s, 2-2s, 10-x!"},
        {judgement({FourOneS, RFourS}), "Result: out of control (R-4s, 4-1s)",
         "QC Material 1 out of control: R-4s, 4-1s!"},
    };
    for (const Case& c : cases) {
        // A lone 1-2s only warns. Beside a stricter rule it is left out of the text, and the rest
        // appear in a fixed order, not in that of add().
        EXPECT_EQ(westgardCaption(c.judgement), c.caption);
        EXPECT_EQ(qcOutOfControlMessage(1, c.judgement), c.message);
    }
    EXPECT_EQ(qcOutOfControlMessage(3, judgement({OneThreeS})), "QC Material 3 out of control: 1-3s!");
}

TEST(Westgard, MaterialSdFromMeanAndMin) {
    EXPECT_FLOAT_EQ(qcMaterialSd(75, 60), 7.5f);
    // Half the distance from mean to minimum would be 0 here and -5 in the next case, so 1.5 is
    // expected instead.
    EXPECT_FLOAT_EQ(qcMaterialSd(30, 30), 1.5f);
    EXPECT_FLOAT_EQ(qcMaterialSd(30, 40), 1.5f);
}

} // namespace
