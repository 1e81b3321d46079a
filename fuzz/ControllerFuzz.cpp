// An animation controller. The reader reports every mistake in its error string and throws
// nothing.
#include <cstdio>
#include <cstdlib>

#include "FuzzAssets.h"
#include "platform/anim/ControllerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ControllerReader reader(fuzz::registry());
    std::string error;
    auto spec = reader.read(fuzz::asText(data, size), "Assets/Animations/Fuzz.json", error);
    if (!spec && error.empty()) {
        std::fprintf(stderr, "a refused controller has no message\n");
        std::abort();
    }
    return 0;
}
