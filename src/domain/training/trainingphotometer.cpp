/*
 * Simulates the absorbance readings of a photometer. A reading adds up reagent, sample colour,
 * turbidity and chemistry, the last being response times true concentration times reaction
 * progress, and then applies gain, offset and jitter. No random generator state is carried between
 * calls: each random-looking number is hashed from the seed, its purpose and the identity of what
 * is measured, so the same measurement reads the same in whatever order readings are taken. The
 * calibration state decides which response applies and from when it drifts.
 */
#include "domain/training/trainingphotometer.h"

#include "domain/training/westgard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// What each seeded number is drawn for; part of its key, so that draws never share a number.
enum class Draw : std::uint64_t {
    // The values go into the hash keys, so inserting or reordering entries changes the simulated
    // numbers that an existing seed gives.
    SampleOutside = 1,
    SampleSide,
    SampleLevel,
    SampleColour,
    SampleLipemic,
    SampleTurbidity,
    ReagentLevel,
    QcScatter,
    Gain,
    Offset,
    JitterPrimary,
    JitterSecondary,
};

constexpr double kSecondsPerDay = 86400.0;
// Used when a test has no factor, standards, linear range or reference range to derive a response
// from.
constexpr float kDefaultResponse = 0.01f;
// The least signal a test with standards gives at its usual concentration, and how many
// decades its response may be raised to reach it.
constexpr float kUsableSignal = 0.05f;
constexpr int kMaxResponseDecades = 4;
constexpr double kOutsideShare = 1.0 / 6.0;
constexpr double kLipemicShare = 1.0 / 20.0;
constexpr double kOffsetSd = 0.001;  // A, per measurement
constexpr double kGainSd = 0.005;    // relative, per measurement
constexpr double kJitterSd = 0.0001; // A, per reading and wavelength

// The SplitMix64 step used as a mixer: neighbouring inputs such as samples 1 and 2 give unrelated
// outputs. It relies on unsigned arithmetic wrapping around.
std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// FNV-1a over the text's bytes.
std::uint64_t textHash(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A 64-bit number that depends on the seed, the draw and every part of the key.
template <typename... Parts> std::uint64_t drawKey(std::uint64_t seed, Draw draw, Parts... parts) {
    // The parts are folded in one after another, so their order matters: 1 then 2 gives another
    // key than 2 then 1.
    std::uint64_t hash = splitmix64(seed ^ splitmix64(static_cast<std::uint64_t>(draw)));
    ((hash = splitmix64(hash ^ static_cast<std::uint64_t>(parts))), ...);
    return hash;
}

// Uniform in [0, 1), from the top 53 bits.
double uniform(std::uint64_t key) {
    // A double holds 53 bits exactly, so the conversion does not round and the result cannot reach
    // 1.
    return static_cast<double>(key >> 11) * 0x1.0p-53;
}

// A standard normal deviate (Box-Muller) from two numbers derived from the key.
double normal(std::uint64_t key) {
    const double u1 = uniform(splitmix64(key ^ 0x1ull));
    const double u2 = uniform(splitmix64(key ^ 0x2ull));
    // 1 - u1 lies in (0, 1], so the logarithm never gets 0; u1 = 0 simply gives a deviate of 0.
    return std::sqrt(-2.0 * std::log(1.0 - u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// The test named "ABS" reacts as End-point whatever method it is set to.
int methodOf(const TestDefinition& test) {
    return test.name == "ABS" ? EndPoint : test.testMethod;
}

// These are the same blank methods for which measureCalibration reads a reagent blank, so the
// reagent absorbance added to a reaction has a blank reading to be subtracted by.
bool seesReagent(const TestDefinition& test) {
    return test.blankMethod == ReagentBlank || test.blankMethod == SampleBlank;
}

bool isReaction(AspiratedKind kind) {
    return kind == AspiratedKind::Sample || kind == AspiratedKind::Standard ||
           kind == AspiratedKind::QcMaterial;
}

// How far the reaction has gone at second t, as a share of its end value (End-point,
// Fixed-time) or in minutes of linear rise (Kinetics).
double reactionProgress(const TestDefinition& test, int t) {
    const double delay = test.delayTime;
    const double measuring = test.measuringTime;
    switch (methodOf(test)) {
    case Kinetics:
        // With a delay of 60 s, second 120 gives 1.0 minute, so response times concentration is
        // the rise per minute. During the delay the progress stays 0.
        return std::max(0.0, t - delay) / 60.0;
    case FixedTime:
        // Without a measuring time the division below would fail, so the reaction jumps to its end
        // at the delay.
        if (measuring <= 0) {
            return t >= delay ? 1.0 : 0.0;
        }
        // With a delay of 30 s and 120 s of measuring, second 90 gives 0.5, and from second 150 on
        // it stays at 1.
        return std::clamp((t - delay) / measuring, 0.0, 1.0);
    default:
        if (delay <= 0 || t >= delay) {
            return 1.0;
        }
        // Dividing by the value at t = delay makes the curve meet 1 there without a jump; halfway
        // through the delay it is already at about 0.88.
        return (1.0 - std::exp(-4.0 * t / delay)) / (1.0 - std::exp(-4.0));
    }
}

float standardConcentrationOf(const TestDefinition& test, int k) {
    const int count = std::clamp(test.standardCount, 0, static_cast<int>(test.standardConcentrations.size()));
    // A standard that is not in use counts as concentration 0, and the index below stays inside
    // the array.
    if (k < 1 || k > count) {
        return 0;
    }
    return test.standardConcentrations[static_cast<std::size_t>(k - 1)];
}

const QcMaterial* qcMaterialOf(const TestDefinition& test, int m) {
    if (m < 1 || m > static_cast<int>(test.qcMaterials.size())) {
        return nullptr;
    }
    return &test.qcMaterials[static_cast<std::size_t>(m - 1)];
}

} // namespace

std::optional<std::int64_t> calibrationReference(const TrainingModelState& state,
                                                 const std::string& testName) {
    for (const CalibrationReference& reference : state.calibrations) {
        if (reference.testName == testName) {
            return reference.calibratedAt;
        }
    }
    return std::nullopt;
}

// Updating in place keeps one entry per test. A second entry would go unseen, because
// calibrationReference returns the first match.
void recordCalibration(TrainingModelState& state, const std::string& testName, std::int64_t time) {
    for (CalibrationReference& reference : state.calibrations) {
        if (reference.testName == testName) {
            reference.calibratedAt = time;
            return;
        }
    }
    state.calibrations.push_back({testName, time});
}

TrainingPhotometer::TrainingPhotometer(const TrainingModelConfig& config, const TrainingModelState& state)
    : m_config(config), m_state(state) {}

// The response is absorbance per unit of concentration, taken from the first source available:
// factor, highest standard, linear range, reference range, default. Without a factor, the highest
// standard reads 1.0 and the top of the linear range 1.5 when the reaction is complete.
float TrainingPhotometer::baseResponse(const TestDefinition& test) {
    float highest = 0;
    float sum = 0;
    int count = 0;
    for (int k = 1; k <= test.standardCount && k <= static_cast<int>(test.standardConcentrations.size());
         ++k) {
        const float c = standardConcentrationOf(test, k);
        highest = std::max(highest, c);
        sum += c;
        ++count;
    }
    if (test.factor > 0) {
        float response = 1.0f / test.factor;
        // A test with standards is calibrated on the instrument, so its factor follows the
        // response: the response is 1 / factor raised by whole decades until the test's usual
        // concentration reads a usable signal.
        if (highest > 0) {
            // The middle of the reference range comes first, then that of the linear range, then
            // the mean of the standards. The count is at least 1 here because a standard above 0
            // was found.
            const float usual = test.refUpper > test.refLower ? (test.refLower + test.refUpper) / 2
                                : test.linearUpper > test.linearLower
                                    ? (test.linearLower + test.linearUpper) / 2
                                    : sum / static_cast<float>(count);
            // With factor 1000 and a usual concentration of 8, the signal 0.008 is too low; one
            // decade makes it 0.08 and the response 0.01. The limit on decades also ends the loop
            // for a usual concentration of 0, which no raising would help.
            for (int decade = 0; decade < kMaxResponseDecades && usual * response < kUsableSignal; ++decade)
                response *= 10.0f;
        }
        return response;
    }
    if (highest > 0) {
        return 1.0f / highest;
    }
    if (test.linearUpper > 0) {
        return 1.5f / test.linearUpper;
    }
    if (test.refUpper > 0) {
        return 0.5f / test.refUpper;
    }
    return kDefaultResponse;
}

// Once a linear calibration is recorded, the factor already contains the raised response, so it is
// inverted as it is. Going through baseResponse again could add a decade when noise in the
// measured factor puts the usual signal just under the threshold, and readings would no longer
// match the factor.
float TrainingPhotometer::calibratedResponse(const TestDefinition& test) const {
    if (test.factor > 0 && test.calibrationMethod == Linear && calibrationReference(m_state, test.name))
        return 1.0f / test.factor;
    return baseResponse(test);
}

float TrainingPhotometer::response(const TestDefinition& test, std::int64_t time) const {
    const float base = calibratedResponse(test);
    const auto reference = calibrationReference(m_state, test.name);
    // Drift is counted from a calibration, so a test that has none keeps its base response.
    if (!reference || m_config.driftPercentPerDay == 0) {
        return base;
    }
    // A time before the calibration counts as 0 days, not as drift backwards.
    const double days = std::max(0.0, static_cast<double>(time - *reference) / kSecondsPerDay);
    // Drift is linear, not compounded: 2 percent a day over 5 days gives a scale of 1.10. The
    // lower limit keeps a long negative drift from turning the response negative.
    const double scale = std::max(0.0, 1.0 + m_config.driftPercentPerDay / 100.0 * days);
    return static_cast<float>(base * scale);
}

// What goes into the key decides what repeats. A QC draw includes the start time, so each
// measurement of a material scatters anew; a sample draw leaves it out, so measuring the same
// sample number again finds the same concentration.
float TrainingPhotometer::trueConcentration(const TestDefinition& test, const Aspiration& aspiration) const {
    const std::uint64_t seed = m_config.seed;
    const std::uint64_t name = textHash(test.name);
    switch (aspiration.kind) {
    case AspiratedKind::Standard:
        return standardConcentrationOf(test, aspiration.number);
    case AspiratedKind::QcMaterial: {
        const QcMaterial* material = qcMaterialOf(test, aspiration.number);
        if (material == nullptr) {
            return 0;
        }
        const double sd = qcMaterialSd(material->meanValue, material->minValue);
        const double z =
            normal(drawKey(seed, Draw::QcScatter, name, aspiration.number, aspiration.startTime));
        return static_cast<float>(material->meanValue + sd * z);
    }
    case AspiratedKind::Sample: {
        const auto sn = static_cast<std::uint64_t>(static_cast<std::uint32_t>(aspiration.number));
        const double level = uniform(drawKey(seed, Draw::SampleLevel, name, sn));
        const double lower = test.refLower;
        const double upper = test.refUpper;
        // Written as a negation so that a limit that is not a number also takes this branch.
        if (!(upper > lower)) {
            // No range: around the middle of the linear range, else of the standards.
            double centre = 1.0;
            if (test.linearUpper > test.linearLower) {
                centre = (static_cast<double>(test.linearLower) + test.linearUpper) / 2.0;
            } else if (test.standardCount > 0) {
                double sum = 0;
                int count = 0;
                for (int k = 1; k <= test.standardCount && k <= 10; ++k) {
                    sum += standardConcentrationOf(test, k);
                    ++count;
                }
                if (sum > 0) {
                    centre = sum / count;
                }
            }
            // Spreads samples from 75 to 125 percent of the centre, which stays 1.0 when neither
            // source gives one.
            return static_cast<float>(centre * (0.75 + 0.5 * level));
        }
        const double width = upper - lower;
        if (uniform(drawKey(seed, Draw::SampleOutside, name, sn)) >= kOutsideShare) {
            // For a range of 4 to 6 this gives 4.04 up to just under 5.96, keeping 2 percent of
            // the width clear of either limit.
            return static_cast<float>(lower + width * (0.02 + 0.96 * level));
        }
        // The distance beyond the limit is 5 to 50 percent of the width. For a range of 4 to 6, a
        // level of 0.5 gives a depth of 0.275, so 6.55 on the high side or 3.45 on the low side.
        const double depth = 0.05 + 0.45 * level;
        const bool low = lower > 0 && uniform(drawKey(seed, Draw::SampleSide, name, sn)) < 0.5;
        if (low) {
            // Taking the smaller of width and lower limit keeps the result above 0: for a range of
            // 1 to 9 the lowest is about 0.5, where the width alone would lead to about -3.
            return static_cast<float>(lower - depth * std::min(width, lower));
        }
        return static_cast<float>(upper + depth * width);
    }
    default:
        return 0;
    }
}

// Between 0.03 and 0.10, fixed for a seed and test name. With no time in the key, a blank and the
// reactions after it contain the same level.
float TrainingPhotometer::reagentAbsorbance(const TestDefinition& test) const {
    return static_cast<float>(
        0.03 + 0.07 * uniform(drawKey(m_config.seed, Draw::ReagentLevel, textHash(test.name))));
}

// Keyed by the sample number without the test, so a sample has the same colour in all its tests
// and in its sample blank.
float TrainingPhotometer::sampleColour(int sampleSn) const {
    const auto sn = static_cast<std::uint64_t>(static_cast<std::uint32_t>(sampleSn));
    return static_cast<float>(0.005 + 0.025 * uniform(drawKey(m_config.seed, Draw::SampleColour, sn)));
}

// About one sample in twenty is turbid, at 0.02 to 0.08; the rest give exactly 0. Two separate
// draws are used so that being turbid says nothing about how strongly.
float TrainingPhotometer::sampleTurbidity(int sampleSn) const {
    const auto sn = static_cast<std::uint64_t>(static_cast<std::uint32_t>(sampleSn));
    if (uniform(drawKey(m_config.seed, Draw::SampleLipemic, sn)) >= kLipemicShare) {
        return 0;
    }
    return static_cast<float>(0.02 + 0.06 * uniform(drawKey(m_config.seed, Draw::SampleTurbidity, sn)));
}

PhotometerReading TrainingPhotometer::read(const TestDefinition& test, const Aspiration& aspiration,
                                           int second) {
    PhotometerReading reading;
    const bool secondary = hasSecondaryWavelength(test);
    if (aspiration.kind == AspiratedKind::DistilledWater) {
        // The photometer is zeroed on distilled water.
        if (secondary) {
            // The secondary value is set only for tests that have such a wavelength, here as at
            // the end of the method.
            reading.secondary = 0.0f;
        }
        return reading;
    }

    // The noiseless absorbance at the primary wavelength, and the turbidity that both
    // wavelengths see.
    double base = 0;
    double turbidity = 0;
    double chemistry = 0;
    switch (aspiration.kind) {
    case AspiratedKind::ReagentBlank:
        base = reagentAbsorbance(test);
        break;
    case AspiratedKind::SampleBlank:
        base = sampleColour(aspiration.number);
        break;
    default:
        break;
    }
    if (isReaction(aspiration.kind)) {
        if (seesReagent(test)) {
            base += reagentAbsorbance(test);
        }
        if (aspiration.kind == AspiratedKind::Sample) {
            // Colour is added only where the method has a sample blank to take it off again; other
            // tests read their samples without it.
            if (test.blankMethod == SampleBlank) {
                base += sampleColour(aspiration.number);
            }
            turbidity = sampleTurbidity(aspiration.number);
        }
        // A calibration reads the response it captures; everything else the drifted one.
        const double perUnit = aspiration.kind == AspiratedKind::Standard
                                   ? calibratedResponse(test)
                                   : response(test, aspiration.startTime);
        // A response of 0.01, a concentration of 50 and a progress of 0.5 add 0.25.
        chemistry = perUnit * trueConcentration(test, aspiration) * reactionProgress(test, second);
    }

    const std::uint64_t seed = m_config.seed;
    const std::uint64_t name = textHash(test.name);
    const auto kind = static_cast<std::uint64_t>(aspiration.kind);
    const auto number = static_cast<std::uint64_t>(static_cast<std::uint32_t>(aspiration.number));
    const auto start = static_cast<std::uint64_t>(aspiration.startTime);
    const auto at = static_cast<std::uint64_t>(static_cast<std::uint32_t>(second));
    // The second is left out of the gain and offset keys, so both hold still through one
    // measurement, while jitter includes it and changes with each reading. The start time makes a
    // repeated measurement draw new values.
    const double gain = 1.0 + kGainSd * normal(drawKey(seed, Draw::Gain, name, kind, number, start));
    const double offset = kOffsetSd * normal(drawKey(seed, Draw::Offset, name, kind, number, start));
    const double jitter =
        kJitterSd * normal(drawKey(seed, Draw::JitterPrimary, name, kind, number, start, at));
    // Gain scales the signal only; offset and jitter are added afterwards, so they do not grow
    // with the absorbance.
    reading.primary = static_cast<float>((base + turbidity + chemistry) * gain + offset + jitter);
    if (secondary) {
        const double jitter2 =
            kJitterSd * normal(drawKey(seed, Draw::JitterSecondary, name, kind, number, start, at));
        // Turbidity, gain and offset are shared with the primary reading. Primary minus secondary
        // therefore cancels turbidity and offset, and leaves base and chemistry times gain plus
        // the difference of the two jitters.
        reading.secondary = static_cast<float>(turbidity * gain + offset + jitter2);
    }
    return reading;
}
