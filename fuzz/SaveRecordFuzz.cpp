// The save record as a player's device hands it back: any bytes. A record that reads must write
// text that reads as the same record, and writing that again must give the same bytes.
#include <cstdio>
#include <cstdlib>

#include "DataSetting.h"
#include "FuzzAssets.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log log;
    log.setEchoToStderr(false);
    DataSetting record;
    if (!DataSetting::FromJson(fuzz::asText(data, size), record, log)) return 0;

    const std::string written = record.ToJson();
    DataSetting again;
    if (!DataSetting::FromJson(written, again, log)) {
        std::fprintf(stderr, "a written record does not read back:\n%s\n", written.c_str());
        std::abort();
    }
    if (!(again == record)) {
        std::fprintf(stderr, "a written record reads back different:\n%s\n", written.c_str());
        std::abort();
    }
    if (again.ToJson() != written) {
        std::fprintf(stderr, "writing a record twice gives different text:\n%s\n%s\n",
                     written.c_str(), again.ToJson().c_str());
        std::abort();
    }
    return 0;
}
