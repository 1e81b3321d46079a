/*
 * Passes each line to stderr, the log file and an in-memory list, each of which can be on or off
 * by itself, and counts warnings and errors whichever are on. When the file fails it is closed and
 * dropped, and logging carries on with the others.
 */
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

namespace platform {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) ++warnings_;
    if (level == LogLevel::Error) ++errors_;
    // A string_view need not end in a null byte, so the length is passed as the precision.
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (file_) {
        // Clearing errno lets fileFailed() tell a failure that set no code, which it reports as
        // EIO. Flushing each line keeps those already written if the program crashes.
        errno = 0;
        if (std::fprintf(file_, "[%s] %.*s\n", levelName(level), int(text.size()), text.data()) <
                0 ||
            std::fflush(file_) != 0)
            fileFailed(errno);
    }
    if (capturing_) captured_.push_back({level, std::string(text)});
}

void Log::fileFailed(int code) {
    std::fclose(file_);
    // The file is dropped before error() is called, so the report cannot go to the failing file
    // and end up here again.
    file_ = nullptr;
    fileError_ = filePath_.string() + ": " + std::strerror(code ? code : EIO);
    error("cannot write the log file " + fileError_);
}

bool Log::openFile(const std::filesystem::path& path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    filePath_ = path;
    fileError_.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        // One earlier log is kept: "run.log" is renamed to "run.1.log", replacing an older one. A
        // failed rename is ignored, and the fopen() below then empties the existing file.
        std::filesystem::path previous = path;
        previous.replace_extension();
        previous += ".1" + path.extension().string();
        std::filesystem::rename(path, previous, ec);
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        fileError_ = path.string() + ": " + std::strerror(errno);
        error("cannot open the log file " + fileError_);
        return false;
    }
    return true;
}

bool Log::capturedContains(std::string_view text) const {
    for (const LogLine& line : captured_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
