#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The Westgard multirules, in the order the QC judgement names them.
enum class WestgardRule : int {
    OneTwoS,   // 1-2s: one result beyond ±2 SD (warning)
    OneThreeS, // 1-3s: one result beyond ±3 SD
    TwoTwoS,   // 2-2s: two results in a row beyond the same 2 SD limit
    RFourS,    // R-4s: within one QC run, one material above +2 SD and another below −2 SD
    FourOneS,  // 4-1s: four results in a row beyond the same 1 SD limit
    TenX,      // 10-x: ten results in a row on the same side of the mean
};
inline constexpr int WestgardRuleCount = 6;

// "1-2s", "1-3s", "2-2s", "R-4s", "4-1s", "10-x".
const char* westgardRuleName(WestgardRule rule);

// The SD a QC material's results scatter with: (mean − min) / 2 when min is below the mean,
// otherwise 5 % of the mean.
float qcMaterialSd(float mean, float min);

// One QC result: the material (1 ... 3), the QC run it was measured in (results measured
// together share the number), the result and the material's mean and SD.
struct QcObservation {
    int material = 1;
    std::int64_t run = 0;
    float result = 0;
    float mean = 0;
    float sd = 0;
};

// (result − mean) / SD; 0 when the SD is not a positive finite number.
double qcZScore(const QcObservation& observation);

// A set of broken rules.
class WestgardJudgement {
public:
    void add(WestgardRule rule);
    void add(const WestgardJudgement& other);
    bool breaks(WestgardRule rule) const;
    // The broken rules in table order.
    std::vector<WestgardRule> rules() const;
    // A rule other than 1-2s breaks.
    bool outOfControl() const;
    // Only 1-2s breaks.
    bool warning() const;
    bool operator==(const WestgardJudgement&) const = default;

private:
    unsigned m_mask = 0;
};

// Limits are strict: a z of exactly ±2 (±3, ±1) is not beyond its limit, and a z of 0 lies
// on neither side of the mean. Results whose SD is not positive are not judged and do not
// count in a row.
//
// The rules that the result at `index` breaks together with the results of its material
// before it (observations in time order, of every material of one test). R-4s looks only at
// the other materials' results of the same run.
WestgardJudgement judgeResult(std::span<const QcObservation> observations, std::size_t index);

// Every rule that any result of `material` breaks in the observations (in time order).
WestgardJudgement judgeSeries(std::span<const QcObservation> observations, int material);

// The chart's caption: "Result: under control"; "Result: warning (1-2s)"; or
// "Result: out of control (…)" naming the broken rules other than 1-2s in table order,
// separated by ", " (as in "Result: out of control (1-3s, 2-2s)").
std::string westgardCaption(const WestgardJudgement& judgement);

// After a QC run: "QC Material 1 out of control: 1-3s!" naming the broken rules other than
// 1-2s as the caption does; empty when the judgement is not out of control.
std::string qcOutOfControlMessage(int material, const WestgardJudgement& judgement);
