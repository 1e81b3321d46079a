// Damages a data path's saved games one byte at a time and checks that the newest record always
// survives. "flip_check DIR FLIPS SEED" reads the record stored in DIR, then for each flip copies
// DIR, changes one byte of the copy's saves.sqlite (or, every fourth flip, of its second copy
// saved-games/file.dat) at a seeded place to another seeded value, opens the copy as the game
// does and compares what it reads with the record. Prints each flip that lost it and exits 1
// if any did.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "StoreSession.h"

namespace fs = std::filesystem;
using platform::GameServices;

namespace {

bool readStored(const fs::path& dir, GameServices::Bytes& bytes, std::string& error,
                std::size_t* warnings = nullptr) {
    durability::StoreSession session(dir.string());
    platform::SavedGame game;
    const bool ok = session.start(game, error) && session.read(game, bytes, error);
    if (warnings) *warnings = session.warnings.size();
    return ok;
}

bool flipByte(const fs::path& file, std::mt19937_64& random, std::size_t& at) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof()) return false;
    if (bytes.empty()) return false;
    at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    const int change = std::uniform_int_distribution<int>(1, 255)(random);
    stream.clear();
    stream.seekp(static_cast<std::streamoff>(at));
    stream.put(static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ change));
    return stream.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: flip_check DIR FLIPS SEED\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const int flips = std::atoi(argv[2]);
    std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));
    GameServices::Bytes record;
    std::string error;
    if (!readStored(dir, record, error) || record.empty()) {
        std::fprintf(stderr, "flip_check: no record to damage in %s %s\n", dir.c_str(),
                     error.c_str());
        return 2;
    }
    const fs::path work = dir.string() + ".flipped";
    int lost = 0, noticed = 0;
    for (int i = 0; i < flips; ++i) {
        fs::remove_all(work);
        fs::copy(dir, work, fs::copy_options::recursive);
        const fs::path target =
            i % 4 == 3 ? work / "saved-games" / "file.dat" : work / "saves.sqlite";
        std::size_t at = 0;
        if (!flipByte(target, random, at)) {
            std::fprintf(stderr, "flip_check: cannot change %s\n", target.c_str());
            return 2;
        }
        GameServices::Bytes read;
        std::size_t warnings = 0;
        if (!readStored(work, read, error, &warnings) || read != record) {
            ++lost;
            std::printf("flip %d, byte %zu of %s: the record is lost (%s)\n", i, at,
                        target.filename().c_str(),
                        read != record ? "other contents" : error.c_str());
        }
        if (warnings > 0) ++noticed;
    }
    fs::remove_all(work);
    std::printf("%d of %d flips lost the record; %d were noticed and mended\n", lost, flips,
                noticed);
    return lost == 0 ? 0 : 1;
}
