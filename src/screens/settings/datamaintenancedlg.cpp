/*
 * Runs four maintenance options from one Start button. The chosen radio option decides which
 * controls show, and start() reads the fields and passes control to the job of that option.
 * Backup, import and deletion ask first, call m_data and get back a failure text, where empty
 * means success; report() turns it into a message. They set a working text through showStatus()
 * and clear it at the end. Transmission only switches texts and buttons.
 */
#include "screens/settings/datamaintenancedlg.h"

#include "dialogs/settings/settings.h"
#include "platform/clock.h"

using namespace datamaint;

namespace {
constexpr const char* kWorking = "Backup...this need a few minute,Please wait!";
constexpr const char* kDeleting = "Delete...this need a few minute,Please wait!";
constexpr int kOptionIds[] = {Backup, Import, Delete, Transmission};
} // namespace

DataMaintenanceDlg::DataMaintenanceDlg(UiContext& ui, DataMaintenance* data)
    : Dialog(kDataMaintenanceTemplate, ui), m_data(data) {
    for (int id : kOptionIds)
        bind(id, Notify::Clicked, [this] { optionChosen(); });
    bind(Start, Notify::Clicked, [this] { start(); });
    m_date = ui.clock.nowSeconds();
}

DataMaintenanceDlg::~DataMaintenanceDlg() = default;

void DataMaintenanceDlg::exchange(DataExchange& dx) {
    // The group goes by its first button, and m_option is the position within it; it starts at -1,
    // with no option chosen.
    dx.radio(Backup, m_option);
    dx.text(Status, m_status);
    dx.text(Total, m_count);
    dx.dateTime(Date, m_date);
}

void DataMaintenanceDlg::onInitDialog() {
    updateData(Exchange::Write);
}

void DataMaintenanceDlg::optionChosen() {
    // The four buttons share this handler, so only the radio group tells which one was clicked; it
    // has to be read before the layout is looked up.
    updateData(Exchange::Read);
    const DataOptionControls shown = dataOptionControls(static_cast<DataOption>(m_option));
    for (int id : {Progress, StatusLabel, Status, TotalLabel, Total})
        show(id, shown.status);
    show(DateLabel, shown.date);
    show(Date, shown.date);
}

// A working text shows the status line while it stands; the empty text gives the line back
// to the chosen option's layout.
void DataMaintenanceDlg::showStatus(const std::string& text) {
    m_status = text;
    setText(Status, text);
    const bool shown = !text.empty() || dataOptionControls(static_cast<DataOption>(m_option)).status;
    show(StatusLabel, shown);
    show(Status, shown);
}

void DataMaintenanceDlg::start() {
    // The jobs use m_option and m_date as they stand at this click, so deleteRecords() can hide
    // the date field and still have its value.
    updateData(Exchange::Read);
    switch (static_cast<DataOption>(m_option)) {
    case DataOption::Backup:
        backup();
        break;
    case DataOption::Import:
        import();
        break;
    case DataOption::Delete:
        deleteRecords();
        break;
    case DataOption::Transmission:
        transmission();
        break;
    case DataOption::None:
        break;
    }
}

bool DataMaintenanceDlg::report(const std::string& failure, const char* success, const char* failed) {
    if (failure.empty())
        messageBox(success);
    else
        messageBox(std::string(failed) + ": " + failure + "!");
    return failure.empty();
}

void DataMaintenanceDlg::backup() {
    if (messageBox("Sure to backup the data?", Buttons::YesNo) != IDYES)
        return;
    showStatus(kWorking);
    pause(3000);
    report(m_data ? m_data->backup() : std::string(), "Backup database file succeed!", "Backup failed");
    showStatus("");
}

// The backup to import is chosen first: the current data are then backed up, so nothing is
// lost, and the chosen backup replaces them.
void DataMaintenanceDlg::import() {
    if (messageBox("Sure to import the data?", Buttons::YesNo) != IDYES)
        return;
    showStatus(kWorking);
    pause(3000);
    // The returned text is a failure, not the choice: m_data itself remembers the chosen backup
    // for importChosenBackup(). Choosing has to come before the backup below, because afterwards
    // the newest one could be the copy just written.
    const std::string chosen = m_data ? m_data->chooseNewestBackup() : std::string();
    if (!chosen.empty()) {
        report(chosen, "", "Import failed");
        showStatus("");
        return;
    }
    // A failed backup ends the import here, before the current data are replaced.
    if (!report(m_data ? m_data->backup() : std::string(), "Backup database file succeed!",
                "Backup failed")) {
        showStatus("");
        return;
    }
    pause(100);
    report(m_data ? m_data->importChosenBackup() : std::string(), "Import database file succeed!",
           "Import failed");
    showStatus("");
}

void DataMaintenanceDlg::deleteRecords() {
    if (messageBox("Sure to delete the data?", Buttons::YesNo) != IDYES)
        return;
    // Samples and QC results are confirmed and deleted separately: Cancel here still leads to the
    // QC question, and so does a failed deletion.
    if (messageBox("Sure to delete sample records?", Buttons::OkCancel) == IDOK) {
        showStatus(kDeleting);
        show(DateLabel, false);
        show(Date, false);
        report(m_data ? m_data->deleteSamplesBefore(m_date) : std::string(), "Delete sample records succeed!",
               "Delete sample records failed");
    }
    if (messageBox("Sure to delete QC records?", Buttons::OkCancel) == IDOK) {
        showStatus(kDeleting);
        show(DateLabel, false);
        show(Date, false);
        report(m_data ? m_data->deleteQcResultsBefore(m_date) : std::string(), "Delete QC records succeed!",
               "Delete QC records failed");
    }
    showStatus("");
}

void DataMaintenanceDlg::transmission() {
    // The button's own text holds the state: "Start" means idle, "Stop" means running. While it
    // runs the other three options are disabled, so the next click on the button comes back here
    // and not to another job.
    if (text(Start) == "Start") {
        setText(Start, "Stop");
        for (int id : {Backup, Import, Delete})
            enable(id, false);
        m_status = "Wait!";
    } else {
        if (messageBox("Sure to stop transmitting the data?", Buttons::YesNo) != IDYES)
            return;
        setText(Start, "Start");
        for (int id : {Backup, Import, Delete})
            enable(id, true);
        m_status = "Transmission suspend!";
    }
    m_count = "0";
    updateData(Exchange::Write);
}
