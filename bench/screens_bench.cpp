// Every screen opened and painted once, against its plain-Qt twin: the same controls at the
// same geometry, built from the same template rows with Qt's own widgets, with no handlers,
// no data exchange and no screen logic. Both run the same way: a modal run whose first event
// grabs the window (a full paint of it and its controls) and ends the run. The figure of a
// screen is its time over its twin's, from the same run; the goal is 1.5 at most.
//
// A screen is added with one line in kScreens below.
//
// The screens need the program's defaults step (tables and charts), which runs when the
// application starts its main menu; the benchmarks run inside the main menu's modal loop,
// and the program then ends as Power Off would. Virtual time keeps the main menu's self-test
// and the header clock from running meanwhile.
#include "app/analyzerapp.h"
#include "app/appstyle.h"
#include "domain/charts/chartcontext.h"
#include "domain/core/testdefinition.h"
#include "dialogs/manage/calibparam.h"
#include "dialogs/manage/qcparam.h"
#include "dialogs/records/records.h"
#include "dialogs/manage/selecttest.h"
#include "dialogs/settings/settings.h"
#include "dialogs/manage/templateparam.h"
#include "dialogs/manage/testparam.h"
#include "dialogs/measure/testrun.h"
#include "screens/manage/calibparamdlg.h"
#include "screens/manage/qcparamdlg.h"
#include "screens/manage/selecttestdlg.h"
#include "screens/manage/templateparamdlg.h"
#include "screens/manage/testparamdlg.h"
#include "screens/manage/valueinputdlg.h"
#include "screens/measure/testrundlg.h"
#include "platform/artwork.h"
#include "platform/dialog.h"
#include "screens/records/addresultdlg.h"
#include "screens/records/addsampledlg.h"
#include "screens/records/calibrecordsdlg.h"
#include "screens/records/qcrecordsdlg.h"
#include "screens/records/queryconditiondlg.h"
#include "screens/records/samplerecordsdlg.h"
#include "screens/settings/datamaintenancedlg.h"
#include "screens/settings/instrumentmaintenancedlg.h"
#include "screens/records/recordsmenudlg.h"
#include "screens/settings/systemsettingdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads a test of the default table as Select Test would, for screens that show it.
void loadTest(AnalyzerApp& app, const char* name) {
    const int slot = app.state().tests.find(name);
    if (slot >= 0)
        copyTestDefinition(app.state().currentTest, app.state().tests.slot(slot));
}

// A few samples with results, for the sample records screen.
void loadSamples(AnalyzerApp& app) {
    const char* names[] = {"Maria Gonzalez", "John Smith", "Li Wei", "Ahmed Karimi", "Anna Novak"};
    for (int i = 0; i < 5; ++i) {
        SampleRecord r;
        r.sampleSn = std::to_string(1001 + i);
        r.patientName = names[i];
        r.testedDate = app.clock().nowSeconds();
        app.state().samples.storeSample(r);
        app.state().samples.storeResult(r.sampleSn, TestResult{"GLU", 5.4f, 0.1f, 6.11f, 3.89f, FlagNone});
    }
}

// Loads a template of the default table as Select Test would.
void loadTemplate(AnalyzerApp& app, const char* name) {
    const int slot = app.state().templates.find(name);
    if (slot >= 0)
        copyTemplate(app.state().currentTemplate, app.state().templates.slot(slot));
}

struct ScreenCase {
    const char* name;
    const DialogTemplate& tpl;
    std::function<std::unique_ptr<Dialog>(AnalyzerApp&)> open;
    int chart = 0; // the placeholder of a chart the screen draws as it opens, if any
};

// One line a screen.
const ScreenCase kScreens[] = {
    {"SelectTest", kSelectTestTemplate, [](AnalyzerApp& a) { return a.createScreen(Screen::SelectTest); }},
    {"TestScreen", kTestRunTemplate,
     [](AnalyzerApp& a) { return loadTest(a, "GLU"), a.createScreen(Screen::TestRun); }, testrun::Chart},
    {"CalibRecords", kCalibRecordsTemplate,
     [](AnalyzerApp& a) { return a.createScreen(Screen::CalibrationRecords); }},
    {"QcRecords", kQcRecordsTemplate, [](AnalyzerApp& a) { return a.createScreen(Screen::QcRecords); }},
    {"RecordsMenu", kRecordsMenuTemplate, [](AnalyzerApp& a) { return a.createScreen(Screen::RecordsMenu); }},
    {"TestParam", kTestParamTemplate,
     [](AnalyzerApp& a) { return loadTest(a, "GLU"), a.createScreen(Screen::TestParameters); }},
    {"SystemSetting", kSystemSettingTemplate,
     [](AnalyzerApp& a) { return std::make_unique<SystemSettingDlg>(a.ui(), a.state().settings); }},
    {"DataMaintenance", kDataMaintenanceTemplate,
     [](AnalyzerApp& a) { return std::make_unique<DataMaintenanceDlg>(a.ui()); }},
    {"InstrumentMaintenance", kInstrumentMaintenanceTemplate,
     [](AnalyzerApp& a) { return std::make_unique<InstrumentMaintenanceDlg>(a.ui()); }},
    // Sample records and their dialogs.
    {"SampleRecords", kSampleRecordsTemplate,
     [](AnalyzerApp& a) { return loadSamples(a), a.createScreen(Screen::SampleRecords); }},
    {"AddSample", kAddSampleTemplate,
     [](AnalyzerApp& a) { return std::make_unique<AddSampleDlg>(a.ui(), a.state().settings); }},
    {"AddResult", kAddResultTemplate,
     [](AnalyzerApp& a) {
         return std::make_unique<AddResultDlg>(a.ui(), a.state().tests, AddResultDlg::Mode::Add, "1001");
     }},
    {"QueryCondition", kQueryConditionTemplate,
     [](AnalyzerApp& a) { return std::make_unique<QueryConditionDlg>(a.ui(), a.state().tests); }},
    {"CalibParam", kCalibParamTemplate,
     [](AnalyzerApp& a) {
         return loadTest(a, "PHOS"), std::make_unique<CalibParamDlg>(a.ui(), a.state().currentTest);
     }},
    {"ValueInput", kValueInputTemplate,
     [](AnalyzerApp& a) { return std::make_unique<ValueInputDlg>(a.ui()); }},
    {"QcParam", kQcParamTemplate,
     [](AnalyzerApp& a) {
         return loadTest(a, "GLU"), std::make_unique<QcParamDlg>(a.ui(), a.state().currentTest);
     }},
    {"TemplateParam", kTemplateParamTemplate,
     [](AnalyzerApp& a) {
         return loadTemplate(a, "Liver function"), std::make_unique<TemplateParamDlg>(a.ui(), a.state());
     }},
};

QRect pixelRect(const ControlTemplate& c) {
    const int left = duToPixelsX(c.x);
    const int top = duToPixelsY(c.y);
    return QRect(left, top, duToPixelsX(c.x + c.w) - left, duToPixelsY(c.y + c.h) - top);
}

// The widget Qt itself offers for a template row, set up as it shows.
QWidget* plainControl(const ControlTemplate& c, QWidget* parent) {
    const QString text = c.text ? QString::fromUtf8(c.text) : QString();
    switch (c.kind) {
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::OwnerButton: // a button that shows a picture: Qt's tool button
        return new QToolButton(parent);
    case ControlKind::Static: {
        auto* l = new QLabel(text, parent);
        l->setTextFormat(Qt::PlainText);
        Qt::Alignment a = (c.style & Style::Centre)  ? Qt::AlignHCenter
                          : (c.style & Style::Right) ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        l->setAlignment(a | ((c.style & Style::VCentre) ? Qt::AlignVCenter : Qt::AlignTop));
        l->setWordWrap(!(c.style & Style::VCentre));
        if (c.style & Style::Border)
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (c.style & Style::Large) {
            QFont f = l->font();
            f.setPixelSize(17);
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    }
    case ControlKind::Picture: {
        auto* l = new QLabel(parent);
        l->setPixmap(artwork::pixmap(text, pixelRect(c).size()));
        return l;
    }
    case ControlKind::Group:
        return new QGroupBox(text, parent);
    case ControlKind::Check:
        return new QCheckBox(text, parent);
    case ControlKind::Radio:
        return new QRadioButton(text, parent);
    case ControlKind::Edit: {
        auto* e = new QLineEdit(text, parent);
        e->setReadOnly(c.style & Style::ReadOnly);
        return e;
    }
    case ControlKind::Combo:
    case ControlKind::ComboList: {
        auto* cb = new QComboBox(parent);
        cb->setEditable(c.kind == ControlKind::Combo);
        return cb;
    }
    case ControlKind::List: {
        auto* l = new QTreeWidget(parent);
        l->setHeaderHidden(c.style & (Style::ListMode | Style::NoHeader));
        l->setRootIsDecorated(false);
        return l;
    }
    case ControlKind::Tab:
        return new QTabWidget(parent);
    case ControlKind::DateTime:
        return new QDateTimeEdit(parent);
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        return p;
    }
    case ControlKind::HScrollBar:
        return new QScrollBar(Qt::Horizontal, parent);
    case ControlKind::VScrollBar:
        return new QScrollBar(Qt::Vertical, parent);
    }
    return new QWidget(parent);
}

// What the screen's lists and tab controls show once it is open: the twin shows the same,
// so that both paint the same rows and tabs. Read from the screen through Qt's own widget
// classes, which the screen's controls derive from.
struct ListContent {
    QStringList titles;
    std::vector<int> widths;
    std::vector<QStringList> rows;
    std::vector<int> checks; // per row: -1 none, else a Qt::CheckState
};
// A chart as a plain Qt program would show it: its background picture (grid and axes) drawn
// from an image, its texts in their boxes and its lines drawn over it with QPainter, in the
// chart's own coordinates.
struct ChartContent {
    QImage background;
    std::vector<std::pair<QString, QRect>> texts;
    std::vector<QLine> lines;
};
struct TwinContent {
    std::map<int, ListContent> lists;
    std::map<int, QStringList> tabs;
    std::map<int, ChartContent> charts;
};

// The twin's chart: a widget that paints the chart's texts and lines with QPainter.
class PlainChart : public QWidget {
public:
    PlainChart(const ChartContent& content, QWidget* parent) : QWidget(parent), m_content(content) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_content.background);
        for (const QLine& line : m_content.lines)
            painter.drawLine(line);
        for (const auto& [text, box] : m_content.texts)
            painter.drawText(box, Qt::AlignCenter, text);
    }

private:
    const ChartContent& m_content;
};

TwinContent readContent(Dialog& screen, const DialogTemplate& t, int chartId) {
    TwinContent content;
    for (const ControlTemplate& c : t.controls) {
        if (c.kind == ControlKind::List)
            if (const auto* tree = qobject_cast<const QTreeWidget*>(screen.control(c.id))) {
                ListContent& list = content.lists[c.id];
                for (int col = 0; col < tree->columnCount(); ++col) {
                    list.titles << tree->headerItem()->text(col);
                    list.widths.push_back(tree->columnWidth(col));
                }
                for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                    const QTreeWidgetItem* item = tree->topLevelItem(row);
                    QStringList texts;
                    for (int col = 0; col < tree->columnCount(); ++col)
                        texts << item->text(col);
                    list.rows.push_back(texts);
                    list.checks.push_back((item->flags() & Qt::ItemIsUserCheckable) ? item->checkState(0)
                                                                                    : -1);
                }
            }
        if (c.kind == ControlKind::Tab)
            if (const auto* tabs = qobject_cast<const QTabWidget*>(screen.control(c.id)))
                for (int i = 0; i < tabs->count(); ++i)
                    content.tabs[c.id] << tabs->tabText(i);
        if (const ChartContext* chart = c.id == chartId ? screen.chartAt(c.id) : nullptr) {
            ChartContent& drawn = content.charts[c.id];
            drawn.background = screen.grab(pixelRect(c).translated(screen.client()->pos()))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            for (const DrawnText& text : chart->lastDrawing().texts)
                drawn.texts.emplace_back(
                    QString::fromStdString(text.text),
                    QRect(text.rect.left, text.rect.top, text.rect.width(), text.rect.height()));
            for (const DrawnLine& l : chart->lastDrawing().lines)
                drawn.lines.emplace_back(l.x1, l.y1, l.x2, l.y2);
        }
    }
    return content;
}

void fillTwinControl(QWidget* widget, int id, const TwinContent& content) {
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        const auto list = content.lists.find(id);
        if (list == content.lists.end())
            return;
        tree->setColumnCount(static_cast<int>(list->second.titles.size()));
        tree->setHeaderLabels(list->second.titles);
        for (std::size_t col = 0; col < list->second.widths.size(); ++col)
            tree->setColumnWidth(static_cast<int>(col), list->second.widths[col]);
        QList<QTreeWidgetItem*> items;
        for (std::size_t row = 0; row < list->second.rows.size(); ++row) {
            auto* item = new QTreeWidgetItem(list->second.rows[row]);
            if (list->second.checks[row] >= 0)
                item->setCheckState(0, static_cast<Qt::CheckState>(list->second.checks[row]));
            items << item;
        }
        tree->addTopLevelItems(items);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        const auto titles = content.tabs.find(id);
        if (titles != content.tabs.end())
            for (const QString& title : titles->second)
                tabs->addTab(new QWidget(), title);
    }
}

// The screen's plain-Qt twin: a frameless dialog of the same size with the template's rows,
// its lists and tabs given what the screen's show.
void buildTwin(QDialog& dialog, const DialogTemplate& t, const TwinContent& content) {
    dialog.setWindowFlag(Qt::FramelessWindowHint, true);
    const int captionHeight = t.frame == DialogFrame::Captioned ? kCaptionHeight : 0;
    const int w = std::min(800, duToPixelsX(t.w));
    const int h = std::min(480, duToPixelsY(t.h));
    dialog.setFixedSize(w, h + captionHeight);
    auto* client = new QWidget(&dialog);
    client->setGeometry(0, captionHeight, w, h);
    for (const ControlTemplate& c : t.controls) {
        // A chart is drawn where the screen draws one, whatever the row says.
        const auto chart = content.charts.find(c.id);
        if (chart != content.charts.end()) {
            auto* plain = new PlainChart(chart->second, client);
            plain->setGeometry(pixelRect(c));
            continue;
        }
        QWidget* widget = plainControl(c, client);
        widget->setGeometry(pixelRect(c));
        widget->setVisible(!(c.style & Style::Hidden));
        widget->setEnabled(!(c.style & Style::Disabled));
        fillTwinControl(widget, c.id, content);
    }
}

// Runs dialog modally through run(); the first event of its modal loop paints it into a
// picture and closes it.
template <typename Run> void openPaintClose(QDialog& dialog, Run run) {
    QTimer::singleShot(0, &dialog, [&dialog] {
        QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture);
        dialog.done(QDialog::Rejected);
    });
    run();
}

// The program's look as it was first given, as an application style sheet; the program now
// draws the same look in its own style (app/appstyle.cpp), and this measures what that saves.
const char* const kStyleSheetLook =
    "QPushButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fbfcfe, stop:1 #d5dde7);"
    " border: 1px solid #7d8fa3; border-radius: 5px; padding: 2px 4px; color: #16324f; font-weight: bold;"
    " font-size: 12px; }"
    "QPushButton:pressed { background: #c3cfdc; }"
    "QPushButton:disabled { color: #9aa3ad; border-color: #b7c0ca; background: #e7ebf0; }"
    "QPushButton:focus { border: 2px solid #1f5fa8; }"
    "QGroupBox { border: 1px solid #9fb0c2; border-radius: 4px; margin-top: 8px; font-weight: bold;"
    " color: #1f5fa8; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }";

// Opens and paints the screen, `look` set as the application style sheet meanwhile.
void openScreen(benchmark::State& state, const ScreenCase& s, AnalyzerApp& app, const char* look) {
    if (look)
        qApp->setStyleSheet(look);
    for (auto _ : state) {
        std::unique_ptr<Dialog> screen = s.open(app);
        openPaintClose(*screen, [&screen] { screen->doModal(); });
    }
    if (look)
        qApp->setStyleSheet(QString());
}

void openTwin(benchmark::State& state, const ScreenCase& s, AnalyzerApp& app) {
    // The screen opened once, unmeasured, for what its lists and tabs show.
    TwinContent content;
    {
        std::unique_ptr<Dialog> screen = s.open(app);
        QTimer::singleShot(0, screen.get(), [&screen, &content, &s] {
            screen->grab(); // a chart's picture is what its first paint drew
            content = readContent(*screen, s.tpl, s.chart);
            screen->done(QDialog::Rejected);
        });
        screen->doModal();
    }
    for (auto _ : state) {
        QDialog twin;
        buildTwin(twin, s.tpl, content);
        openPaintClose(twin, [&twin] { twin.exec(); });
    }
}

void registerScreen(const ScreenCase& s, AnalyzerApp& app) {
    const std::string name = s.name;
    benchmark::RegisterBenchmark((name + "/Quorin").c_str(), [&s, &app](benchmark::State& state) {
        openScreen(state, s, app, nullptr);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/PlainQt").c_str(), [&s, &app](benchmark::State& state) {
        openTwin(state, s, app);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/QuorinStyleSheet").c_str(), [&s, &app](benchmark::State& state) {
        openScreen(state, s, app, kStyleSheetLook);
    })->Unit(benchmark::kMillisecond);
}

// The console report, then every screen's time over its twin's.
class TwinRatioReporter : public benchmark::ConsoleReporter {
public:
    // With --benchmark_repetitions, the median of the repetitions counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !m_medians.contains(run.run_name.function_name))
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_medians.insert(run.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const ScreenCase& s : kScreens) {
            const auto ours = m_times.find(std::string(s.name) + "/Quorin");
            const auto sheet = m_times.find(std::string(s.name) + "/QuorinStyleSheet");
            const auto twin = m_times.find(std::string(s.name) + "/PlainQt");
            if (ours == m_times.end() || twin == m_times.end() || twin->second <= 0)
                continue;
            const double ratio = ours->second / twin->second;
            std::printf("%s / plain Qt = %.2f (goal <= 1.5%s)\n", s.name, ratio, ratio <= 1.5 ? ", met" : "");
            if (sheet != m_times.end() && sheet->second > 0)
                std::printf("%s with the style sheet / drawn look = %.2f\n", s.name,
                            sheet->second / ours->second);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's own event loop, as quorin runs it.
    setenv("QT_NO_GLIB", "1", 1);
    QApplication qtApp(argc, argv);
    applyAppStyle(qtApp);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    AppOptions options;
    options.timeMode = TimeMode::Virtual;
    AnalyzerApp app(options);
    for (const ScreenCase& s : kScreens)
        registerScreen(s, app);
    TwinRatioReporter reporter;
    // The first event of the main menu's modal loop.
    QTimer::singleShot(0, [&app, &reporter] {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        app.quitWithoutPrompts();
    });
    const int status = app.run();
    benchmark::Shutdown();
    return status;
}
