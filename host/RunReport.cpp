/*
 * Keeps the sections in a list, calls them one after another to build a JSON object, and writes
 * that object as indented text. Building and writing are separate steps, so the finished object
 * can be used without being written.
 */
#include "host/RunReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Files.h"

namespace host {

void RunReport::add(std::string key, Section section) {
    // A linear search through a vector rather than a map, since the order of adding must be kept.
    for (auto& [existing, current] : sections_)
        if (existing == key) {
            current = std::move(section);
            return;
        }
    sections_.emplace_back(std::move(key), std::move(section));
}

bool RunReport::has(const std::string& key) const {
    for (const auto& section : sections_)
        if (section.first == key) return true;
    return false;
}

RunReport::Json RunReport::build(const Context& context) const {
    Json report = Json::object();
    for (const auto& [key, section] : sections_) {
        // Sections run at each build, so two builds can differ if the engine moved on in between.
        Json value = section(context);
        if (!value.is_discarded()) report[key] = std::move(value);
    }
    return report;
}

bool RunReport::write(const Json& report, const std::string& destination, std::string& error) {
    const std::string text = report.dump(2) + "\n";
    if (destination == "-") {
        // Cleared so that an older error is not reported as the cause; if the failing call sets
        // none, EIO stands in. The flush is part of the test because buffered text may fail only
        // when it is really written.
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            error = std::string("standard output: cannot write the report: ") +
                    std::strerror(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    if (!platform::writeFileAtomically(destination, text, error)) {
        // Puts the context in front of the text that writeFileAtomically left in error.
        error = "cannot write the report " + error;
        return false;
    }
    return true;
}

}  // namespace host
