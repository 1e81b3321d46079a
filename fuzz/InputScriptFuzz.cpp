// A scripted-input file from a tester. A script that parses must write text that parses to the
// same script, and it must play into an Input.
#include <cstdio>
#include <cstdlib>

#include "FuzzAssets.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = platform::InputScript::parse(fuzz::asText(data, size), "fuzz.input", error);
    if (!script) {
        if (error.empty()) {
            std::fprintf(stderr, "a refused script has no message\n");
            std::abort();
        }
        return 0;
    }
    const std::string text = script->toText();
    auto again = platform::InputScript::parse(text, "written.input", error);
    if (!again || again->toText() != text) {
        std::fprintf(stderr, "a written script does not read back the same:\n%s\n%s\n",
                     text.c_str(), error.c_str());
        std::abort();
    }
    platform::Input input;
    script->feed(input, script->lastFrame());
    return 0;
}
