#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The platform log: plain UTF-8 lines, each with a level, written to standard error and, once a
// data path is known, to "log.txt" under it. Counts warnings and errors for the run report.
// Tests capture lines instead of (or besides) printing them.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Opens (truncating) the log file; returns false and logs a warning when it cannot.
    bool openFile(const std::filesystem::path& path);
    void setEchoToStderr(bool echo) { echo_ = echo; }
    // Every line from now on is also appended here.
    void startCapture() {
        capturing_ = true;
        captured_.clear();
    }
    const std::vector<LogLine>& captured() const { return captured_; }
    // True when a captured line contains the text.
    bool capturedContains(std::string_view text) const;

    int warningCount() const { return warnings_; }
    int errorCount() const { return errors_; }

    static const char* levelName(LogLevel level);

private:
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
    int warnings_ = 0;
    int errors_ = 0;
};

}  // namespace platform
