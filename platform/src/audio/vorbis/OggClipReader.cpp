/*
 * Opens an Ogg Vorbis file with libvorbisfile and divides its total frames by its sample rate to
 * get the length, so 44100 frames at 22050 Hz give 2 seconds; the clip is left untouched on
 * failure.
 */
#include "audio/vorbis/OggClipReader.h"

#include <vorbis/vorbisfile.h>

#include "platform/audio/AudioClip.h"

namespace platform {

bool readOggClip(const std::filesystem::path& file, AudioClip& clip, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file: " + file.string();
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    // The total counts frames, not samples times channels, so stereo does not double the length.
    // An error comes back negative and fails the test below.
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    bool ok = info && info->rate > 0 && frames > 0;
    if (ok) {
        clip.sampleRate = int(info->rate);
        clip.channels = info->channels;
        clip.lengthSeconds = double(frames) / double(info->rate);
    } else {
        error = "no samples in " + file.string();
    }
    ov_clear(&vf);
    return ok;
}

}  // namespace platform
