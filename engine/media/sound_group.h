// Sound groups as described by "sound.xml": named sounds, a group volume, and an optional
// playlist position. The game uses the group "sounds" for effects and "music" for a playlist.
#pragma once

#include <map>
#include <string>

class KCSoundStream;

// One sound of a group.
struct KS_SOUND {
    std::string name;
    std::string path;  // repository name of the Ogg Vorbis file
    bool looped = false;
    // Decoded whole into one buffer at load; otherwise played in chunks from the bytes.
    bool streamed = false;
    int bufferCount = 0;  // "cnt_buffers": kept, playback always uses two buffers
    KCSoundStream* stream = nullptr;  // owned by the sound device; null until loaded
};

struct KS_SOUND_GROUP {
    std::map<std::string, KS_SOUND> sounds;  // by name
    float volume = 1.0f;
    bool playlist = false;
    KS_SOUND* current = nullptr;  // the playlist's current sound
};
