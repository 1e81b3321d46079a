// The command line, one argument per line of the input. Whatever parses must give a frame budget
// the headless runner can count to.
#include <string>
#include <vector>

#include "FuzzAssets.h"
#include "host/CommandLine.h"
#include "host/HeadlessRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view text = fuzz::asText(data, size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    host::RunOptions options;
    std::string error;
    if (host::parseCommandLine(args, options, error)) host::HeadlessRunner::frameBudget(options);
    return 0;
}
