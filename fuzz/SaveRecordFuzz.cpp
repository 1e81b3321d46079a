// The save record as a player's device hands it back: any bytes. A record that reads must write
// text that reads as the same record, and writing that again must give the same bytes. The
// record the game's check makes of them must be one the check then finds nothing wrong with,
// and its star total the sum of values 0 to 3.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "FuzzAssets.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log log;
    log.setEchoToStderr(false);
    DataSetting checked;
    std::vector<DataSetting::Finding> found;
    std::string error;
    if (DataSetting::Check(fuzz::asText(data, size), checked, found, error)) {
        DataSetting again;
        found.clear();
        if (!DataSetting::Check(checked.ToJson(), again, found, error) || !found.empty() ||
            !(again == checked)) {
            std::fprintf(stderr, "a checked record does not pass the check again:\n%s\n",
                         checked.ToJson().c_str());
            std::abort();
        }
        const int stars = checked.starsOfFirstStages(DataSetting::StageCount);
        if (stars < 0 || stars > 3 * DataSetting::StageCount) std::abort();
    }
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
