#pragma once

// The screens that one screen can open on top of itself.
enum class Screen {
    SelectTest,
    TestRun,
    TestParameters,
    TemplateParameters,
    SampleRecords,
    CalibrationRecords,
    QcRecords,
    SystemSetting,
    RecordsMenu,
};

// Opens another screen for a screen that knows only the screen's name. The application
// implements it: it alone knows how each screen is built and what it is given.
class Navigator {
public:
    // Shows the screen modally over the current one and returns its end code (IDOK,
    // IDCANCEL) when it closes.
    virtual int open(Screen screen) = 0;

protected:
    ~Navigator() = default;
};
