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

    // Opens a new log file. The previous one, which may hold the last crash's lines, is kept
    // beside it as "<name>.1<ext>" (log.txt: log.1.txt), replacing the one before. Returns false
    // and logs an error naming the path and the reason when the file cannot be made.
    bool openFile(const std::filesystem::path& path);
    // Why writing the log file failed ("<path>: No space left on device"), empty while it works.
    // The first failure is logged once (to standard error) and the file is given up.
    const std::string& fileError() const { return fileError_; }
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
    void fileFailed(int code);

    std::FILE* file_ = nullptr;
    std::filesystem::path filePath_;
    std::string fileError_;
    bool echo_ = true;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
    int warnings_ = 0;
    int errors_ = 0;
};

}  // namespace platform
