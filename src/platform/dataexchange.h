#pragma once
#include <cstdint>
#include <string>

class Dialog;

// Which way data exchange moves values.
enum class Exchange { Read, Write }; // Read: controls -> members; Write: members -> controls

// Reads a whole decimal integer (blanks may follow); false when the text holds none or one
// beyond the 32-bit range.
bool readWholeInteger(const std::string& text, int& value);

// One data-exchange pass. A failed read shows the framework's prompt, gives the field the
// focus and stops the pass; every later call does nothing. Numbers are written and read in
// the program's own format (a point, no grouping) whatever the desktop's locale.
class DataExchange {
public:
    DataExchange(Dialog& dialog, Exchange direction) : m_dialog(dialog), m_direction(direction) {}
    Exchange direction() const { return m_direction; }
    bool failed() const { return m_failed; }

    void text(int id, std::string& value);
    void integer(int id, int& value);
    void decimal(int id, float& value);
    // A double is written with as many digits as it needs to read back as itself.
    void decimal(int id, double& value);
    void check(int id, int& value);
    void radio(int firstId, int& value); // index in the radio group starting at firstId, -1 = none
    void comboIndex(int id, int& value);
    void comboText(int id, std::string& value);
    void dateTime(int id, std::int64_t& seconds);

private:
    void fail(int id, const char* prompt);
    Dialog& m_dialog;
    Exchange m_direction;
    bool m_failed = false;
};
