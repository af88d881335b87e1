/*
 * Judges QC results against the Westgard multirules and puts the verdict into words. judgeResult
 * turns one observation and its history into a bit mask of broken rules, judgeSeries unites the
 * masks of one material's results, and the two text functions at the end read the mask back. No
 * history is kept between calls, so the caller has to pass the observations in time order each
 * time.
 */
#include "domain/training/westgard.h"

#include "domain/core/valuehelpers.h"

#include <cmath>

namespace {

// Indexed by the enum's value, so the names must stay in the order of WestgardRule.
constexpr const char* kRuleNames[WestgardRuleCount] = {"1-2s", "1-3s", "2-2s", "R-4s", "4-1s", "10-x"};

// The enum's value is the bit position: 1-2s is 1, 2-2s is 4 and 10-x is 32.
unsigned bit(WestgardRule rule) {
    return 1u << static_cast<unsigned>(rule);
}

// Keeps zero, negative, infinite and NaN SDs out of the division in qcZScore.
bool judged(const QcObservation& observation) {
    return std::isfinite(observation.sd) && observation.sd > 0;
}

// The rejection rules, joined by ", ".
std::string rejectionList(const WestgardJudgement& judgement) {
    std::string text;
    for (const WestgardRule rule : judgement.rules()) {
        if (rule == WestgardRule::OneTwoS) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += westgardRuleName(rule);
    }
    return text;
}

} // namespace

const char* westgardRuleName(WestgardRule rule) {
    const int index = static_cast<int>(rule);
    return index >= 0 && index < WestgardRuleCount ? kRuleNames[index] : "";
}

// With mean 100, a min of 90 gives an SD of 5; a min of 100 or more gives 5 as well, by the 5 %
// rule.
float qcMaterialSd(float mean, float min) {
    return min < mean ? (mean - min) / 2.0f : 0.05f * mean;
}

double qcZScore(const QcObservation& observation) {
    // This 0 looks the same as a result exactly on the mean, so judgeResult tests judged() itself
    // before it uses a z.
    if (!judged(observation)) {
        return 0;
    }
    return (static_cast<double>(observation.result) - observation.mean) / observation.sd;
}

void WestgardJudgement::add(WestgardRule rule) {
    m_mask |= bit(rule);
}

void WestgardJudgement::add(const WestgardJudgement& other) {
    m_mask |= other.m_mask;
}

bool WestgardJudgement::breaks(WestgardRule rule) const {
    return (m_mask & bit(rule)) != 0;
}

std::vector<WestgardRule> WestgardJudgement::rules() const {
    std::vector<WestgardRule> list;
    for (int i = 0; i < WestgardRuleCount; ++i) {
        if (breaks(static_cast<WestgardRule>(i))) {
            list.push_back(static_cast<WestgardRule>(i));
        }
    }
    return list;
}

bool WestgardJudgement::outOfControl() const {
    // Breaking 1-2s and 2-2s gives mask 5; without the 1-2s bit 4 remains, so the result is out of
    // control.
    return (m_mask & ~bit(WestgardRule::OneTwoS)) != 0;
}

bool WestgardJudgement::warning() const {
    // Comparing the whole mask makes a warning and out of control exclude each other; an empty
    // mask is neither.
    return m_mask == bit(WestgardRule::OneTwoS);
}

WestgardJudgement judgeResult(std::span<const QcObservation> observations, std::size_t index) {
    WestgardJudgement judgement;
    if (index >= observations.size() || !judged(observations[index])) {
        return judgement;
    }
    const QcObservation& current = observations[index];
    const double z = qcZScore(current);
    if (std::fabs(z) > 2) {
        judgement.add(WestgardRule::OneTwoS);
    }
    if (std::fabs(z) > 3) {
        judgement.add(WestgardRule::OneThreeS);
    }

    // The judged results of the same material, newest first, this one included.
    std::vector<double> row;
    // The decrement in the condition makes the body run from index down to 0 without using a
    // wrapped unsigned value. Ten entries are enough for the longest rule, 10-x.
    for (std::size_t i = index + 1; i-- > 0 && row.size() < 10;) {
        if (observations[i].material == current.material && judged(observations[i])) {
            row.push_back(qcZScore(observations[i]));
        }
    }
    // Tests the newest count entries for lying on one side: z values of 2.3 and -2.4 clear both
    // flags, so they do not break 2-2s. Too short a row breaks nothing.
    auto allBeyond = [&row](std::size_t count, double limit) {
        if (row.size() < count) {
            return false;
        }
        bool above = true;
        bool below = true;
        for (std::size_t i = 0; i < count; ++i) {
            above = above && row[i] > limit;
            below = below && row[i] < -limit;
        }
        return above || below;
    };
    if (allBeyond(2, 2)) {
        judgement.add(WestgardRule::TwoTwoS);
    }
    if (std::fabs(z) > 2) {
        // The whole span is searched, not just the part up to index, so a material measured later
        // in the same run can also break R-4s.
        for (const QcObservation& other : observations) {
            if (other.run == current.run && other.material != current.material && judged(other)) {
                const double otherZ = qcZScore(other);
                if ((z > 2 && otherZ < -2) || (z < -2 && otherZ > 2)) {
                    judgement.add(WestgardRule::RFourS);
                    break;
                }
            }
        }
    }
    if (allBeyond(4, 1)) {
        judgement.add(WestgardRule::FourOneS);
    }
    if (allBeyond(10, 0)) {
        judgement.add(WestgardRule::TenX);
    }
    return judgement;
}

WestgardJudgement judgeSeries(std::span<const QcObservation> observations, int material) {
    WestgardJudgement judgement;
    for (std::size_t i = 0; i < observations.size(); ++i) {
        if (observations[i].material == material) {
            // Each result is judged with its own predecessors, so a rule broken early stays in the
            // union even when later results are back within limits.
            judgement.add(judgeResult(observations, i));
        }
    }
    return judgement;
}

std::string westgardCaption(const WestgardJudgement& judgement) {
    if (judgement.outOfControl()) {
        return "Result: out of control (" + rejectionList(judgement) + ")";
    }
    if (judgement.warning()) {
        return "Result: warning (1-2s)";
    }
    return "Result: under control";
}

std::string qcOutOfControlMessage(int material, const WestgardJudgement& judgement) {
    if (!judgement.outOfControl()) {
        return "";
    }
    return "QC Material " + formatInteger(material) + " out of control: " + rejectionList(judgement) + "!";
}
