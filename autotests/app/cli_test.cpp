// The program itself, started as a driver would start it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The defaults stand for a run that did not start or did not finish in time, so a check of
// exitCode or exitedNormally fails on them without a separate flag.
struct Outcome {
    int exitCode = -1;
    bool exitedNormally = false;
    std::vector<QByteArray> lines; // standard output
    QByteArray errors;             // standard error
};

// Writes the whole script at once, without waiting for a response between requests, then reads the
// output after the process has ended. A start that fails within 5 seconds, or a run longer than
// 20, returns the default Outcome.
Outcome runQuorin(const QStringList& arguments, const std::vector<std::string>& input = {}) {
    QProcess process;
    process.start(QStringLiteral(QUORIN_BINARY), arguments);
    Outcome o;
    if (!process.waitForStarted(5000))
        return o;
    for (const std::string& line : input)
        process.write(QByteArray::fromStdString(line + "\n"));
    // This gives the program its end of input, once the pending lines are written. A script
    // without a quit request relies on it: left open, the channel would keep the program waiting
    // until the 20 second limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        // kill() does not wait, so the process is reaped here before its QProcess is destroyed.
        process.waitForFinished();
        return o;
    }
    o.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    o.exitCode = process.exitCode();
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last newline. Dropping empty
    // pieces makes the size of lines the number of responses.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            o.lines.push_back(line);
    o.errors = process.readAllStandardError();
    return o;
}

// A line that does not parse marks the test failed but does not stop it: the caller gets an empty
// object, whose values read as false or empty.
QJsonObject json(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

// The fixed start makes the times in the responses exact, so tests can compare them as text.
const QStringList kAutomation{"--automation", "--virtual-time=2026-01-05T09:05:03"};

} // namespace

TEST(Program, HelpAndBadOptions) {
    const Outcome help = runQuorin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_TRUE(help.lines.front().startsWith("Usage: quorin"));
    for (const QStringList& bad :
         {QStringList{"--bogus"}, QStringList{"--automation", "--virtual-time=2026-13-01T00:00:00"},
          QStringList{"--automation", "--virtual-time=yesterday"}}) {
        const Outcome o = runQuorin(bad);
        EXPECT_EQ(o.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(o.lines.empty()) << "diagnostics go to standard error only";
        EXPECT_TRUE(o.errors.contains("quorin:"));
    }
}

TEST(Program, OneResponseLinePerRequestAndEndOfInputQuits) {
    const Outcome o = runQuorin(
        kAutomation, {R"({"op":"state"})", "not json", R"({"op":"wait","ms":8000})", R"({"op":"state"})"});
    EXPECT_TRUE(o.exitedNormally);
    EXPECT_EQ(o.exitCode, 0);
    ASSERT_EQ(o.lines.size(), 4u) << o.errors.toStdString();
    const QJsonObject first = json(o.lines[0]);
    EXPECT_TRUE(first.value("ok").toBool());
    EXPECT_EQ(first.value("time").toString(), "2026-01-05T09:05:03");
    EXPECT_FALSE(json(o.lines[1]).value("ok").toBool());
    EXPECT_EQ(json(o.lines[2]), (QJsonObject{{"ok", true}}));
    // The two state requests and the refused line take no program time, so the wait alone counts:
    // 09:05:03 plus 8000 ms is 09:05:11.
    EXPECT_EQ(json(o.lines[3]).value("time").toString(), "2026-01-05T09:05:11");
}

TEST(Program, PowerOffAnswersThePendingRequestAsExited) {
    const Outcome o = runQuorin(kAutomation, {R"({"op":"wait","ms":8000})", R"({"op":"click","id":1084})",
                                              R"({"op":"answer","button":"Yes"})",
                                              R"({"op":"wait","ms":60000})", R"({"op":"state"})"});
    EXPECT_TRUE(o.exitedNormally);
    EXPECT_EQ(o.exitCode, 0);
    // Five requests give four lines: the program ends during the 60000 ms wait, which is answered
    // as exited, and the state request behind it gets nothing.
    ASSERT_EQ(o.lines.size(), 4u) << "nothing is answered after the program has ended";
    EXPECT_EQ(json(o.lines[3]), (QJsonObject{{"ok", true}, {"exited", true}}));
}

TEST(Program, QuitAnswersAndEndsAtOnce) {
    const Outcome o = runQuorin(kAutomation, {R"({"op":"quit"})", R"({"op":"state"})"});
    EXPECT_EQ(o.exitCode, 0);
    ASSERT_EQ(o.lines.size(), 1u);
    EXPECT_EQ(json(o.lines[0]), (QJsonObject{{"ok", true}}));
}

TEST(Program, QcResultsAreTheSameOnEveryRun) {
    // Self-test, SYSTEM, QC Records, Query (CHOL, the first material, the last 28 days).
    const std::vector<std::string> script{R"({"op":"wait","ms":8000})",  R"({"op":"click","id":1082})",
                                          R"({"op":"click","id":1211})", R"({"op":"click","id":1179})",
                                          R"({"op":"state"})",           R"({"op":"quit"})"};
    // Runs the script in a new process and takes the second column of list 1201 from the last
    // window of the fifth response, the state. A shorter session returns an empty list, which the
    // size check below then reports.
    auto results = [&script] {
        const Outcome o = runQuorin(kAutomation, script);
        std::vector<std::string> out;
        if (o.lines.size() < 5)
            return out;
        const QJsonArray windows = json(o.lines[4]).value("windows").toArray();
        for (const QJsonValue c : windows.last().toObject().value("controls").toArray())
            if (c.toObject().value("id").toInt() == 1201)
                for (const QJsonValue row : c.toObject().value("rows").toArray())
                    out.push_back(row.toArray().at(1).toString().toStdString());
        return out;
    };
    const std::vector<std::string> first = results();
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(results(), first);
    // The library generator from its default seed: three draws a record, the first for the
    // first material.
    std::srand(1);
    std::vector<std::string> expected;
    for (int k = 0; k < 20; ++k) {
        // The remainder lies in 0 to 19, so the results range from "178.0" to "197.0".
        expected.push_back(std::to_string(178 + std::rand() % 20) + ".0");
        // These two draws are thrown away to stay in step: record k uses draw 3k, so record 1
        // takes the fourth number, not the second.
        std::rand();
        std::rand();
    }
    EXPECT_EQ(first, expected);
}
