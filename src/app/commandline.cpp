/*
 * Turns the argument list into a CommandLine and holds the help text that goes with it.
 * parseCommandLine walks the arguments once and hands option values to small parsers that give
 * back an empty optional for text they do not take. A refused value becomes a message in error and
 * parsing goes on, so nothing here prints or exits; main does that, and looks at help before it
 * looks at error. The clock mode is settled after the loop, because it depends on two options that
 * may come in either order.
 */
#include "app/commandline.h"

#include "app/keptdata.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

std::optional<std::int64_t> parseLocalTime(const std::string& text) {
    std::tm t{};
    char tail = 0;
    // The seventh conversion, %c, catches text after the seconds: a clean match converts exactly 6
    // fields, while a trailing "Z" makes it 7 and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                    &t.tm_min, &t.tm_sec, &tail) != 6)
        return std::nullopt;
    const int year = t.tm_year, month = t.tm_mon, day = t.tm_mday;
    // The ranges are checked before mktime, which would otherwise carry month 13 into the next
    // year instead of refusing it.
    if (year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1 || day > 31 || t.tm_hour > 23 ||
        t.tm_min > 59 || t.tm_sec > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A negative tm_isdst lets mktime work out whether summer time holds on that date; 0 would
    // read a summer time as standard time.
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    // mktime also normalizes days a month does not have: 30 February 2024 comes back as 1 March,
    // so a changed day of the month shows that the date does not exist.
    if (seconds == static_cast<std::time_t>(-1) || t.tm_mday != day)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

namespace {

// A whole number 0 ... 2^64 - 1 in decimal digits only.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    // The digit check comes first because strtoull itself takes leading blanks and signs, and
    // would turn "-1" into the largest value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success. The returned value alone
    // cannot tell, since 18446744073709551615 is both the overflow result and a valid seed.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// A finite decimal number with a point, such as -1, 0 or 2.5.
std::optional<double> parsePercent(const std::string& text) {
    // Limiting the characters keeps out forms that strtod accepts, such as "inf", "nan", "1e3" and
    // hexadecimal.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    // strtod follows the locale's decimal sign. main parses the arguments before it builds
    // QApplication, so the point of the initial C locale still holds.
    const double value = std::strtod(text.c_str(), &end);
    // A conversion that stops early leaves end before the end of the text: "1.2.3" stops at its
    // second point and is refused.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string commandLineHelp() {
    return "Usage: quorin [options]\n"
           "Quorin, the operator program of a semi-automatic clinical-chemistry photometer\n"
           "(demonstration edition).\n\n"
           "Options:\n"
           "  --fullscreen                 kiosk mode: the 800 x 480 screen fills the display, scaled\n"
           "  --automation                 drive the program through JSON requests on standard input\n"
           "  --virtual-time[=YYYY-MM-DDTHH:MM:SS]\n"
           "                               a virtual clock starting at that local time (or now) that\n"
           "                               moves only through waits and the program's own pauses\n"
           "  --training                   the training instrument: readings are modelled, calibrations\n"
           "                               and QC results are kept while the program runs\n"
           "  --seed=N                     the training instrument's seed (default 1): the same seed\n"
           "                               gives the same readings\n"
           "  --drift=PERCENT_PER_DAY      how the training instrument's response drifts after a\n"
           "                               calibration (default -1, 0 = no drift)\n"
           "  --data[=FILE]                keep the tests, templates, settings and sample records (with\n"
           "                               --training also calibrations, QC results and the model) in\n"
           "                               the SQLite database FILE between starts; the default FILE is\n"
           "                               $XDG_DATA_HOME/quorin/quorin.sqlite, here\n"
           "                               " +
           KeptData::defaultPath() + "\n  --help                       show this help\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool virtualTime = false;
    // Index 0 is the program's own name. When several arguments are wrong, the message of the last
    // one remains.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--fullscreen") {
            line.options.fullscreen = true;
        } else if (a == "--automation") {
            line.options.automation = AppOptions::Front::Stdio;
        } else if (a == "--virtual-time") {
            virtualTime = true;
        } else if (a.rfind("--virtual-time=", 0) == 0) {
            virtualTime = true;
            // 15 is the length of "--virtual-time="; the other substr calls likewise skip their
            // own prefix.
            line.options.startSeconds = parseLocalTime(a.substr(15));
            if (!line.options.startSeconds)
                line.error = "--virtual-time takes a local time as YYYY-MM-DDTHH:MM:SS";
        } else if (a == "--data") {
            // An empty name stands for the default file, which KeptData::openStore fills in; no
            // value at all means that nothing is kept.
            line.options.dataFile = std::string();
        } else if (a.rfind("--data=", 0) == 0) {
            line.options.dataFile = a.substr(7);
            // Without this check "--data=" would quietly mean the default file, just as "--data"
            // does.
            if (line.options.dataFile->empty())
                line.error = "--data= takes a file name";
        } else if (a == "--training") {
            line.options.training = true;
        } else if (a.rfind("--seed=", 0) == 0) {
            if (const auto seed = parseSeed(a.substr(7)))
                line.options.trainingModel.seed = *seed;
            else
                line.error = "--seed takes a whole number 0 or above";
        } else if (a.rfind("--drift=", 0) == 0) {
            if (const auto drift = parsePercent(a.substr(8)))
                line.options.trainingModel.driftPercentPerDay = *drift;
            else
                line.error = "--drift takes a percentage per day, such as -1 or 0";
        } else {
            line.error = "unknown option " + a;
        }
    }
    // Without a driver, nothing would move a virtual clock: it then runs from its start.
    if (virtualTime)
        line.options.timeMode =
            line.options.automation == AppOptions::Front::None ? TimeMode::Host : TimeMode::Virtual;
    return line;
}
