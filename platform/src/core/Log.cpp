#include "platform/core/Log.h"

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
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
        std::fflush(file_);
    }
    if (capturing_) captured_.push_back({level, std::string(text)});
}

bool Log::openFile(const std::filesystem::path& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        warning("cannot open the log file " + path.string());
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
