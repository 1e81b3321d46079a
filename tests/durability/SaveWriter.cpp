// The writer side of the durability harness (sigkill.sh). "write DIR" commits numbered records
// to the saved game "file.dat" one after another, printing "committed N" once the completion of
// commit N has arrived; the harness kills it with SIGKILL at a random moment. "check DIR" reads
// the store as the game would and prints the record's number (0 for none), or fails when the
// record is damaged: each record's padding is derived from its number and spans several pages,
// so a torn write cannot pass.
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "StoreSession.h"

using namespace platform;

namespace {

std::string padding(long long n) {
    const std::size_t length = 1000 + static_cast<std::size_t>(n * 7919 % 9000);
    return std::string(length, static_cast<char>('a' + n % 26));
}

using Session = durability::StoreSession;

// The stored record's number (0 for none); false with the message when it cannot be read or is
// damaged.
bool readStored(Session& session, const SavedGame& game, long long& n, std::string& error) {
    GameServices::Bytes bytes;
    if (!session.read(game, bytes, error)) return false;
    n = 0;
    if (bytes.empty()) return true;
    const auto record = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (record.is_discarded() || !record.contains("n") || !record["n"].is_number_integer() ||
        !record.contains("pad") || record["pad"] != padding(record["n"].get<long long>())) {
        error = "the stored record is damaged (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    n = record["n"].get<long long>();
    return true;
}

int write(const char* dir) {
    Session session(dir);
    SavedGame game;
    std::string error;
    long long stored = 0;
    if (!session.start(game, error) || !readStored(session, game, stored, error)) {
        std::fprintf(stderr, "writer: %s\n", error.c_str());
        return 1;
    }
    // Numbering goes on from the stored record, so a record never seems older than it is.
    for (long long n = stored + 1;; ++n) {
        const std::string text = nlohmann::json{{"n", n}, {"pad", padding(n)}}.dump();
        std::optional<ServiceStatus> status;
        session.services.games().commit(game, GameServices::Bytes(text.begin(), text.end()),
                                        [&](ServiceStatus s) { status = s; });
        if (!session.await(status) || !status->ok()) {
            std::fprintf(stderr, "writer: commit %lld: %s\n", n,
                         status ? status->reason().c_str() : "no answer");
            return 1;
        }
        std::printf("committed %lld\n", n);
        std::fflush(stdout);
    }
}

int check(const char* dir) {
    Session session(dir);
    SavedGame game;
    std::string error;
    long long stored = 0;
    if (!session.start(game, error) || !readStored(session, game, stored, error)) {
        std::fprintf(stderr, "check: %s\n", error.c_str());
        return 1;
    }
    std::printf("%lld\n", stored);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return write(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2]);
    std::fprintf(stderr, "usage: save_writer write|check DIR\n");
    return 2;
}
