/*
 * Turns kept records into byte strings and back, and compares two records without building their
 * strings. For each record type one fields template lists the members in order; encode runs a
 * Writer through that list, decode a Reader, and equal an Equal that is handed both records at
 * once. The string holds no field names and no version, only values in list order, so it reads
 * back correctly only through the list that wrote it. The public overloads at the end pick the
 * record type and pass on to these templates.
 */
#include "domain/store/recordcodec.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <type_traits>

namespace {

// Appends each field: "<length>:<bytes>" for a text, "<digits>;" for a number.
class Writer {
public:
    // The length counts bytes and comes first, so the text may itself hold ':' or ';' without
    // escaping: "Na;K" is written as "4:Na;K", and an empty text as "0:".
    void operator()(const std::string& text) {
        number(static_cast<std::int64_t>(text.size()), ':');
        m_bytes += text;
    }
    // Keeps the exact bits as an unsigned decimal, so nothing is lost to rounding and NaN or
    // negative zero survive: 1.0f has the bits 0x3F800000 and is written as "1065353216;".
    void operator()(float value) { number(std::bit_cast<std::uint32_t>(value), ';'); }
    // Also takes bool, which is an integral type: true becomes "1;" and false "0;".
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int value) { number(static_cast<std::int64_t>(value), ';'); }
    // Moves the buffer out, so call it once, after the last field.
    std::string take() { return std::move(m_bytes); }

private:
    void number(std::int64_t value, char end) {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 are enough
        // and to_chars cannot run out of room.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        m_bytes.append(digits, result.ptr);
        m_bytes += end;
    }
    std::string m_bytes;
};

// Compares the fields of two records of a kind as their bytes would: floats by their bits.
class Equal {
public:
    // m_same is tested first, so after the first difference later texts are no longer compared,
    // although the field list still runs to its end.
    void operator()(const std::string& a, const std::string& b) { m_same = m_same && a == b; }
    // With a plain == a NaN would differ from itself, and such a record would look changed at
    // every comparison. By bits it equals itself, while 0.0 and -0.0 count as different.
    void operator()(float a, float b) {
        m_same = m_same && std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int a, Int b) { m_same = m_same && a == b; }
    bool same() const { return m_same; }

private:
    bool m_same = true;
};

// Reads the fields back in the same order; once a field does not read, every later one fails.
class Reader {
public:
    // Keeps pointers into bytes, not a copy, so the string must outlive the reader and stay
    // unchanged meanwhile.
    explicit Reader(const std::string& bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    void operator()(std::string& text) {
        std::int64_t length = 0;
        // By now m_at stands just past the ':', so m_end - m_at is what is left for the text.
        // "9:abc" fails here, because 9 bytes are asked for and 3 remain.
        if (!number(length, ':') || length < 0 || length > m_end - m_at) {
            m_ok = false;
            return;
        }
        text.assign(m_at, static_cast<std::size_t>(length));
        m_at += length;
    }
    void operator()(float& value) {
        std::int64_t bits = 0;
        // The range is checked before narrowing to 32 bits; without that, "4294967296;" would wrap
        // to 0 and pass as 0.0f.
        if (number(bits, ';') && bits >= 0 && bits <= 0xFFFFFFFFll)
            value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        else
            m_ok = false;
    }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int& value) {
        std::int64_t read = 0;
        // No else is needed: number() has already recorded the failure, and value keeps what it
        // had.
        if (number(read, ';'))
            value = static_cast<Int>(read);
    }
    // Lets a field list reject a number that is well formed but unusable, such as a count out of
    // range.
    void fail() { m_ok = false; }
    // Reading every field is not enough: bytes left over mean the string was written with another
    // list, so they fail too.
    bool finished() const { return m_ok && m_at == m_end; }

private:
    bool number(std::int64_t& value, char end) {
        if (!m_ok)
            return false;
        const auto result = std::from_chars(m_at, m_end, value);
        // from_chars stops at the first character that is not part of the number, and this must be
        // the expected end mark. The test against m_end comes before the dereference, so "12" with
        // its ';' cut off fails instead of reading past the end. Missing digits and overflow
        // arrive as result.ec.
        if (result.ec != std::errc() || result.ptr == m_end || *result.ptr != end) {
            m_ok = false;
            return false;
        }
        m_at = result.ptr + 1;
        return true;
    }
    const char* m_at;
    const char* m_end;
    bool m_ok = true;
};

// The fields of each record, in their kept order; one list serves writing and reading.

template <typename Io, typename... More> void fields(Io& io, QcMaterial& m, More&... more) {
    // more is empty for Writer and Reader and holds the second record for Equal, so this line
    // becomes io(m.batchNo) or io(m.batchNo, other.batchNo).
    io(m.batchNo, more.batchNo...);
    io(m.selected, more.selected...);
    io(m.meanValue, more.meanValue...);
    io(m.minValue, more.minValue...);
}

// The order here is the stored format. Adding, removing or moving a line makes strings written
// earlier fail or, where two neighbours of the same type swap places, load silently into the wrong
// members.
template <typename Io, typename... More> void fields(Io& io, TestDefinition& t, More&... more) {
    io(t.name, more.name...);
    io(t.fullName, more.fullName...);
    io(t.reagentBatchNo, more.reagentBatchNo...);
    io(t.reagentMaker, more.reagentMaker...);
    io(t.unit, more.unit...);
    io(t.testMethod, more.testMethod...);
    io(t.blankMethod, more.blankMethod...);
    io(t.factor, more.factor...);
    io(t.refUpper, more.refUpper...);
    io(t.refLower, more.refLower...);
    io(t.temperature, more.temperature...);
    io(t.primaryWavelength, more.primaryWavelength...);
    io(t.secondaryWavelength, more.secondaryWavelength...);
    io(t.sampleVolume, more.sampleVolume...);
    io(t.reagentVolume, more.reagentVolume...);
    io(t.aspirateVolume, more.aspirateVolume...);
    io(t.delayTime, more.delayTime...);
    io(t.measuringTime, more.measuringTime...);
    io(t.readPoints, more.readPoints...);
    io(t.linearUpper, more.linearUpper...);
    io(t.linearLower, more.linearLower...);
    io(t.linearError, more.linearError...);
    // No entry count is written; reading goes by the size a fresh record has, so that size is part
    // of the format as well.
    for (std::size_t i = 0; i < t.qcMaterials.size(); ++i)
        fields(io, t.qcMaterials[i], more.qcMaterials[i]...);
    io(t.calibrationMethod, more.calibrationMethod...);
    io(t.repeatTimes, more.repeatTimes...);
    // Runs over all entries, not just the first standardCount.
    for (std::size_t i = 0; i < t.standardConcentrations.size(); ++i)
        io(t.standardConcentrations[i], more.standardConcentrations[i]...);
    io(t.standardCount, more.standardCount...);
}

template <typename Io, typename... More> void fields(Io& io, TestTemplate& t, More&... more) {
    io(t.name, more.name...);
    io(t.testCount, more.testCount...);
    // Names past testCount are kept too, so two templates that differ only there do not compare as
    // the same.
    for (std::size_t i = 0; i < t.testNames.size(); ++i)
        io(t.testNames[i], more.testNames[i]...);
}

template <typename Io, typename... More> void fields(Io& io, TestResult& r, More&... more) {
    io(r.testName, more.testName...);
    io(r.concentration, more.concentration...);
    io(r.absorbance, more.absorbance...);
    io(r.refUpper, more.refUpper...);
    io(r.refLower, more.refLower...);
    io(r.flag, more.flag...);
}

template <typename Io, typename... More> void fields(Io& io, SampleRecord& s, More&... more) {
    io(s.sampleSn, more.sampleSn...);
    io(s.bedNo, more.bedNo...);
    io(s.patientName, more.patientName...);
    io(s.sex, more.sex...);
    io(s.age, more.age...);
    io(s.refBy, more.refBy...);
    io(s.testedBy, more.testedBy...);
    io(s.department, more.department...);
    io(s.deliverDate, more.deliverDate...);
    io(s.testedDate, more.testedDate...);
    io(s.resultCount, more.resultCount...);
    // Each result's fields follow one another directly, with no mark between results.
    for (std::size_t i = 0; i < s.results.size(); ++i)
        fields(io, s.results[i], more.results[i]...);
}

// A name and its abbreviation are written as a pair, entry by entry, up to kSize.
template <typename Io, typename... More> void fields(Io& io, ValueList& list, More&... more) {
    for (std::size_t i = 0; i < ValueList::kSize; ++i) {
        io(list.names[i], more.names[i]...);
        io(list.abbreviations[i], more.abbreviations[i]...);
    }
}

template <typename Io, typename... More> void fields(Io& io, SystemSettings& s, More&... more) {
    io(s.printerKind, more.printerKind...);
    io(s.hospitalName, more.hospitalName...);
    io(s.printInSeries, more.printInSeries...);
    io(s.userLevel, more.userLevel...);
    io(s.networkOptionsShown, more.networkOptionsShown...);
    io(s.screenCalibrationShown, more.screenCalibrationShown...);
    fields(io, s.refByList, more.refByList...);
    fields(io, s.testedByList, more.testedByList...);
    fields(io, s.departmentList, more.departmentList...);
}

// hospitalName, printerKind and printInSeries also occur in SystemSettings; each record writes its
// own copy, so the two can hold different values.
template <typename Io, typename... More> void fields(Io& io, GeneralSettings& g, More&... more) {
    io(g.hospitalName, more.hospitalName...);
    io(g.instrumentSn, more.instrumentSn...);
    io(g.lampIdleTime, more.lampIdleTime...);
    io(g.printerKind, more.printerKind...);
    io(g.printInSeries, more.printInSeries...);
    io(g.astmMode, more.astmMode...);
    io(g.transmission, more.transmission...);
    io(g.colorimetry, more.colorimetry...);
    io(g.positionCheck, more.positionCheck...);
}

template <typename Io, typename... More> void fields(Io& io, CalibrationRecord& c, More&... more) {
    io(c.testName, more.testName...);
    io(c.calibrationMethod, more.calibrationMethod...);
    io(c.repeatTimes, more.repeatTimes...);
    io(c.calibrationDate, more.calibrationDate...);
    io(c.standardCount, more.standardCount...);
    for (std::size_t i = 0; i < c.standardConcentrations.size(); ++i)
        io(c.standardConcentrations[i], more.standardConcentrations[i]...);
    for (std::size_t i = 0; i < c.standardAbsorbances.size(); ++i)
        io(c.standardAbsorbances[i], more.standardAbsorbances[i]...);
}

// Carries its own batchNo, meanValue and minValue, so a result reads back without the test's
// definition.
template <typename Io, typename... More> void fields(Io& io, QcResult& q, More&... more) {
    io(q.testName, more.testName...);
    io(q.material, more.material...);
    io(q.batchNo, more.batchNo...);
    io(q.meanValue, more.meanValue...);
    io(q.minValue, more.minValue...);
    io(q.result, more.result...);
    io(q.time, more.time...);
    io(q.run, more.run...);
}

template <typename Io, typename... More> void fields(Io& io, TrainingModelState& m, More&... more) {
    // This list's length varies, so it is written first: two calibrations give "2;" and then two
    // pairs of testName and calibratedAt. When reading, io(count) replaces the initial value,
    // which is 0 for a fresh record.
    std::int64_t count = static_cast<std::int64_t>(m.calibrations.size());
    io(count);
    if constexpr (std::is_same_v<Io, Reader>) {
        // Checked before resize, so a damaged count cannot demand a huge allocation; 100000 is
        // still accepted, 100001 is not.
        if (count < 0 || count > 100000) {
            io.fail();
            return;
        }
        m.calibrations.resize(static_cast<std::size_t>(count));
    }
    // Two states may hold different numbers of calibrations, and the loop below could not walk
    // them in step. For this reason equal does not compile for this type, and sameRecord has no
    // overload for it.
    static_assert(sizeof...(More) == 0, "one model state at a time");
    for (CalibrationReference& c : m.calibrations) {
        io(c.testName);
        io(c.calibratedAt);
    }
}

// fields takes its record by non-const reference because Reader assigns through the same list,
// hence the cast here and in equal.
template <typename T> std::string encode(const T& record) {
    Writer writer;
    fields(writer, const_cast<T&>(record)); // the writer only reads the fields
    return writer.take();
}

template <typename T> bool equal(const T& a, const T& b) {
    Equal equal;
    fields(equal, const_cast<T&>(a), const_cast<T&>(b)); // only read
    return equal.same();
}

template <typename T> bool decode(const std::string& bytes, T& record) {
    // Reads into a fresh record, so a string that fails halfway leaves the caller's record
    // untouched.
    T read{};
    Reader reader(bytes);
    fields(reader, read);
    if (!reader.finished())
        return false;
    record = std::move(read);
    return true;
}

} // namespace

std::string encodeRecord(const TestDefinition& r) {
    return encode(r);
}
std::string encodeRecord(const TestTemplate& r) {
    return encode(r);
}
std::string encodeRecord(const SampleRecord& r) {
    return encode(r);
}
std::string encodeRecord(const SystemSettings& r) {
    return encode(r);
}
std::string encodeRecord(const GeneralSettings& r) {
    return encode(r);
}
std::string encodeRecord(const CalibrationRecord& r) {
    return encode(r);
}
std::string encodeRecord(const QcResult& r) {
    return encode(r);
}
std::string encodeRecord(const TrainingModelState& r) {
    return encode(r);
}

// Returns false when the string is cut short, malformed or too long; r is assigned only on
// success.
bool decodeRecord(const std::string& b, TestDefinition& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, TestTemplate& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, SampleRecord& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, SystemSettings& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, GeneralSettings& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, CalibrationRecord& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, QcResult& r) {
    return decode(b, r);
}
bool decodeRecord(const std::string& b, TrainingModelState& r) {
    return decode(b, r);
}

bool sameRecord(const TestDefinition& a, const TestDefinition& b) {
    return equal(a, b);
}
bool sameRecord(const TestTemplate& a, const TestTemplate& b) {
    return equal(a, b);
}
bool sameRecord(const SampleRecord& a, const SampleRecord& b) {
    return equal(a, b);
}
bool sameRecord(const SystemSettings& a, const SystemSettings& b) {
    return equal(a, b);
}
bool sameRecord(const GeneralSettings& a, const GeneralSettings& b) {
    return equal(a, b);
}
// Compares every concentration and absorbance entry, including those past standardCount.
bool sameRecord(const CalibrationRecord& a, const CalibrationRecord& b) {
    return equal(a, b);
}
