#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reads a whole regular file into `text`. A directory, FIFO, device or socket is refused without
// blocking (a FIFO with no writer included), as is a file of more than `maxBytes`. On a mistake:
// false, `text` untouched, and `error` holds the reason without the path ("not a regular file",
// "larger than 8 MiB", "No such file or directory").
bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                     std::string& error);

// Writes `bytes` as the whole of `file` so that a crash or a kill at any moment leaves either the
// previous file or the new one, never a part: they go to a temporary file in the same folder,
// which is flushed to the disk and renamed over `file`. A destination that exists and is not a
// regular file (a device such as /dev/stdout, a FIFO) is written in place. Every write is checked;
// on failure: false, the previous file untouched, and `error` reads "<path>: <reason>".
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

// "2 MiB", "300 bytes": a size as messages show it.
std::string byteSize(std::size_t bytes);

}  // namespace platform
