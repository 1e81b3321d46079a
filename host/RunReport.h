#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace host {

// The JSON summary written at the end of a run (--report). It is a list of named sections, each
// a function that reads the finished run and gives one value of the top-level object; the keys
// appear in the order they were added. The standard sections are in ReportSections.cpp, which is
// also where a game system adds its own (for example the state of a stage run).
class RunReport {
public:
    using Json = nlohmann::ordered_json;

    // What a section can read: the engine as the run left it, and the run's own figures.
    struct Context {
        platform::Engine& engine;
        std::int64_t frames;
        std::uint64_t seed;
    };
    using Section = std::function<Json(const Context&)>;

    // Adding a key twice replaces the section in its first place. A section that gives
    // Json(Json::value_t::discarded) leaves its key out of that report.
    void add(std::string key, Section section);
    bool has(const std::string& key) const;
    Json build(const Context& context) const;

    // Writes the report with a final newline to a file, or to standard output for "-".
    static bool write(const Json& report, const std::string& destination, std::string& error);

private:
    std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace host
