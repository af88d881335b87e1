// The QC parameter dialog driven through the automation interface: what it shows, the
// reading of its numbers, and what OK and Cancel write.
#include "domain/core/appstate.h"
#include "ids/manage.h"
#include "screens/manage/qcparamdlg.h"
#include "support/driver.h"
#include "support/probe.h"

#include <gtest/gtest.h>

using drive::click;
using drive::send;
using drive::text;
using drive::topWindow;

namespace {

// The three arrays run in parallel: index k in each names a control of material k, the same k as
// in qcMaterials[k].
constexpr int kBatch[3] = {qcparam::Batch1, qcparam::Batch2, qcparam::Batch3};
constexpr int kMean[3] = {qcparam::Mean1, qcparam::Mean2, qcparam::Mean3};
constexpr int kMin[3] = {qcparam::Min1, qcparam::Min2, qcparam::Min3};

// The value goes into the JSON unescaped, so it must not hold a double quote or a backslash. The
// reply is dropped; a failed edit shows up only in later expectations.
void setText(AutomationClient& c, int id, const std::string& value) {
    send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}

// The dialog works on the caller's definition by reference, so what OK wrote can be read once run
// has returned.
void run(TestDefinition& test, const std::function<void(AutomationClient&)>& script) {
    probe::Services s;
    QcParamDlg dialog(s.ui, test);
    probe::runDriven(s, dialog, script);
}

// Returns by value because the table it reads from dies with the local state.
TestDefinition glu() {
    AppState state;
    state.fillDefaults();
    return state.tests.slot(state.tests.find("GLU"));
}

} // namespace

TEST(QcParamScreen, ShowsTheMaterialsInGeneralNotation) {
    TestDefinition test = glu();
    test.qcMaterials[1] = {"B 7", 0, 2.5f, 0.1f};
    run(test, [](AutomationClient& c) {
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), dlg::QcParam);
        EXPECT_EQ(w.value("caption").toString(), "QC Parameter");
        EXPECT_EQ(text(w, qcparam::TestName), "GLU");
        // One row for each case: the default, the values set above and an empty material. General
        // notation drops trailing zeros, so 75 has no decimals and 0.1f is not padded.
        const char* shown[3][3] = {{"A1", "75", "60"}, {"B 7", "2.5", "0.1"}, {"", "0", "0"}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(text(w, kBatch[k]), shown[k][0]) << k;
            EXPECT_EQ(text(w, kMean[k]), shown[k][1]) << k;
            EXPECT_EQ(text(w, kMin[k]), shown[k][2]) << k;
        }
        EXPECT_EQ(text(w, qcparam::Group1), "Number One");
        EXPECT_EQ(text(w, qcparam::Group2), "Number Two");
        EXPECT_EQ(text(w, qcparam::Group3), "Number Three");
    });
}

TEST(QcParamScreen, ValuesMustBeWholeDecimalNumbers) {
    // Each text fails in its own way: no digits, trailing letter, empty, comma as decimal sign,
    // and 1e99, which is beyond the float range of about 3.4e38.
    for (const char* typed : {"abc", "7.5x", "", "7,5", "1e99"}) {
        TestDefinition test = glu();
        std::string prompt;
        bool stillOpen = false;
        run(test, [&](AutomationClient& c) {
            // The batch edit is valid and the bad number sits in the last material, so a dialog
            // that stored field by field would leave NEW behind.
            setText(c, kBatch[0], "NEW");
            setText(c, kMin[2], typed);
            click(c, 1);
            const QJsonObject box = topWindow(c);
            prompt = box.value("text").toString().toStdString();
            drive::answer(c, "OK");
            stillOpen = topWindow(c).value("dialog").toInt() == dlg::QcParam;
        });
        EXPECT_EQ(prompt, "Please enter a number.") << typed;
        EXPECT_TRUE(stillOpen) << typed;
        EXPECT_EQ(test.qcMaterials[0].batchNo, "A1") << typed;
    }
}

TEST(QcParamScreen, OkWritesTheValuesAndCancelNothing) {
    TestDefinition test = glu();
    run(test, [](AutomationClient& c) {
        setText(c, kBatch[2], "C3");
        // Blanks around a number are accepted, and so is a negative value below.
        setText(c, kMean[2], " 7.5 ");
        setText(c, kMin[2], "-2");
        setText(c, kMean[0], "80");
        click(c, 1);
    });
    EXPECT_EQ(test.qcMaterials[2].batchNo, "C3");
    EXPECT_FLOAT_EQ(test.qcMaterials[2].meanValue, 7.5f);
    EXPECT_FLOAT_EQ(test.qcMaterials[2].minValue, -2);
    EXPECT_FLOAT_EQ(test.qcMaterials[0].meanValue, 80);
    EXPECT_EQ(test.qcMaterials[0].selected, 1) << "the selection is not the dialog's";

    // This second run starts from what the first one stored, hence 7.5 and not the default 0 after
    // Cancel.
    run(test, [](AutomationClient& c) {
        setText(c, kMean[2], "9");
        setText(c, kBatch[0], "X");
        click(c, 2);
    });
    EXPECT_FLOAT_EQ(test.qcMaterials[2].meanValue, 7.5f);
    EXPECT_EQ(test.qcMaterials[0].batchNo, "A1");
}
