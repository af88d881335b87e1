#include "domain/store/recordcodec.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Appends each field: "<length>:<bytes>" for a text, "<digits>;" for a number.
class Writer {
public:
    void operator()(const std::string& text) {
        number(static_cast<std::int64_t>(text.size()), ':');
        m_bytes += text;
    }
    void operator()(float value) { number(std::bit_cast<std::uint32_t>(value), ';'); }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int value) { number(static_cast<std::int64_t>(value), ';'); }
    std::string take() { return std::move(m_bytes); }

private:
    void number(std::int64_t value, char end) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        m_bytes.append(digits, result.ptr);
        m_bytes += end;
    }
    std::string m_bytes;
};

// Compares each field with the bytes a Writer made, without making any: a record matches
// when every field is what the bytes hold and nothing is left over.
class Matcher {
public:
    explicit Matcher(const std::string& bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    void operator()(const std::string& text) {
        number(static_cast<std::int64_t>(text.size()), ':');
        if (m_same) {
            if (static_cast<std::size_t>(m_end - m_at) < text.size() ||
                std::memcmp(m_at, text.data(), text.size()) != 0) {
                m_same = false;
                return;
            }
            m_at += text.size();
        }
    }
    void operator()(float value) { number(std::bit_cast<std::uint32_t>(value), ';'); }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int value) { number(static_cast<std::int64_t>(value), ';'); }
    bool same() const { return m_same && m_at == m_end; }

private:
    void number(std::int64_t value, char end) {
        if (!m_same)
            return;
        char digits[25];
        auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
        *result.ptr++ = end;
        const auto length = static_cast<std::size_t>(result.ptr - digits);
        if (static_cast<std::size_t>(m_end - m_at) < length || std::memcmp(m_at, digits, length) != 0) {
            m_same = false;
            return;
        }
        m_at += length;
    }
    const char* m_at;
    const char* m_end;
    bool m_same = true;
};

// Reads the fields back in the same order; once a field does not read, every later one fails.
class Reader {
public:
    explicit Reader(const std::string& bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    void operator()(std::string& text) {
        std::int64_t length = 0;
        if (!number(length, ':') || length < 0 || length > m_end - m_at) {
            m_ok = false;
            return;
        }
        text.assign(m_at, static_cast<std::size_t>(length));
        m_at += length;
    }
    void operator()(float& value) {
        std::int64_t bits = 0;
        if (number(bits, ';') && bits >= 0 && bits <= 0xFFFFFFFFll)
            value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        else
            m_ok = false;
    }
    template <typename Int>
    requires std::is_integral_v<Int>
    void operator()(Int& value) {
        std::int64_t read = 0;
        if (number(read, ';'))
            value = static_cast<Int>(read);
    }
    void fail() { m_ok = false; }
    bool finished() const { return m_ok && m_at == m_end; }

private:
    bool number(std::int64_t& value, char end) {
        if (!m_ok)
            return false;
        const auto result = std::from_chars(m_at, m_end, value);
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
template <typename Io, typename T> void fields(Io& io, T& t);

template <typename Io> void fields(Io& io, QcMaterial& m) {
    io(m.batchNo);
    io(m.selected);
    io(m.meanValue);
    io(m.minValue);
}

template <typename Io> void fields(Io& io, TestDefinition& t) {
    io(t.name);
    io(t.fullName);
    io(t.reagentBatchNo);
    io(t.reagentMaker);
    io(t.unit);
    io(t.testMethod);
    io(t.blankMethod);
    io(t.factor);
    io(t.refUpper);
    io(t.refLower);
    io(t.temperature);
    io(t.primaryWavelength);
    io(t.secondaryWavelength);
    io(t.sampleVolume);
    io(t.reagentVolume);
    io(t.aspirateVolume);
    io(t.delayTime);
    io(t.measuringTime);
    io(t.readPoints);
    io(t.linearUpper);
    io(t.linearLower);
    io(t.linearError);
    for (QcMaterial& m : t.qcMaterials)
        fields(io, m);
    io(t.calibrationMethod);
    io(t.repeatTimes);
    for (float& c : t.standardConcentrations)
        io(c);
    io(t.standardCount);
}

template <typename Io> void fields(Io& io, TestTemplate& t) {
    io(t.name);
    io(t.testCount);
    for (std::string& name : t.testNames)
        io(name);
}

template <typename Io> void fields(Io& io, TestResult& r) {
    io(r.testName);
    io(r.concentration);
    io(r.absorbance);
    io(r.refUpper);
    io(r.refLower);
    io(r.flag);
}

template <typename Io> void fields(Io& io, SampleRecord& s) {
    io(s.sampleSn);
    io(s.bedNo);
    io(s.patientName);
    io(s.sex);
    io(s.age);
    io(s.refBy);
    io(s.testedBy);
    io(s.department);
    io(s.deliverDate);
    io(s.testedDate);
    io(s.resultCount);
    for (TestResult& r : s.results)
        fields(io, r);
}

template <typename Io> void fields(Io& io, ValueList& list) {
    for (std::size_t i = 0; i < ValueList::kSize; ++i) {
        io(list.names[i]);
        io(list.abbreviations[i]);
    }
}

template <typename Io> void fields(Io& io, SystemSettings& s) {
    io(s.printerKind);
    io(s.hospitalName);
    io(s.printInSeries);
    io(s.userLevel);
    io(s.networkOptionsShown);
    io(s.screenCalibrationShown);
    fields(io, s.refByList);
    fields(io, s.testedByList);
    fields(io, s.departmentList);
}

template <typename Io> void fields(Io& io, GeneralSettings& g) {
    io(g.hospitalName);
    io(g.instrumentSn);
    io(g.lampIdleTime);
    io(g.printerKind);
    io(g.printInSeries);
    io(g.astmMode);
    io(g.transmission);
    io(g.colorimetry);
    io(g.positionCheck);
}

template <typename Io> void fields(Io& io, CalibrationRecord& c) {
    io(c.testName);
    io(c.calibrationMethod);
    io(c.repeatTimes);
    io(c.calibrationDate);
    io(c.standardCount);
    for (float& v : c.standardConcentrations)
        io(v);
    for (float& v : c.standardAbsorbances)
        io(v);
}

template <typename Io> void fields(Io& io, QcResult& q) {
    io(q.testName);
    io(q.material);
    io(q.batchNo);
    io(q.meanValue);
    io(q.minValue);
    io(q.result);
    io(q.time);
    io(q.run);
}

template <typename Io> void fields(Io& io, TrainingModelState& m) {
    std::int64_t count = static_cast<std::int64_t>(m.calibrations.size());
    io(count);
    if constexpr (std::is_same_v<Io, Reader>) {
        if (count < 0 || count > 100000) {
            io.fail();
            return;
        }
        m.calibrations.resize(static_cast<std::size_t>(count));
    }
    for (CalibrationReference& c : m.calibrations) {
        io(c.testName);
        io(c.calibratedAt);
    }
}

template <typename T> std::string encode(const T& record) {
    Writer writer;
    fields(writer, const_cast<T&>(record)); // the writer only reads the fields
    return writer.take();
}

template <typename T> bool matches(const std::string& bytes, const T& record) {
    Matcher matcher(bytes);
    fields(matcher, const_cast<T&>(record)); // the matcher only reads the fields
    return matcher.same();
}

template <typename T> bool decode(const std::string& bytes, T& record) {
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

bool recordMatches(const std::string& b, const TestDefinition& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const TestTemplate& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const SampleRecord& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const SystemSettings& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const GeneralSettings& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const CalibrationRecord& r) {
    return matches(b, r);
}
bool recordMatches(const std::string& b, const TrainingModelState& r) {
    return matches(b, r);
}
