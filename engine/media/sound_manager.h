// KCSoundManager: the game's sound groups, effects, the music playlist and the volumes.
//
// Streams come from the repository (which converts file bytes through the sound device) and
// belong to the sound device; the manager only holds them through its descriptors and one
// repository reference each. Everything here runs on the main thread.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "engine/media/sound_group.h"

class KCSoundManager {
public:
    std::map<std::string, KS_SOUND_GROUP> groups;
    bool enabled = false;
    float checkInterval = 1.0f;  // seconds between two playlist checks
    float checkTimer = 0.0f;

    // Reads every child of `element` as a group (keyed by its "name") and every child of a
    // group as a sound. A repeated key replaces the earlier one.
    void loadGroups(const pugi::xml_node& element);
    // Creates the stream of every sound of the group that has none (through the repository,
    // taking one reference each). Missing or undecodable files stay silent.
    void loadGroupSounds(KS_SOUND_GROUP* group);
    // Gives back the repository reference of every loaded sound of the group.
    void releaseGroupSounds(KS_SOUND_GROUP* group);

    KS_SOUND_GROUP* findGroup(const std::string& name);
    KS_SOUND* findSound(KS_SOUND_GROUP* group, const std::string& name);

    // Sets the group's volume and the gain of each of its sounds that holds a source.
    void setVolume(const std::string& group, float volume);
    // Plays the sound `name` of the group "sounds" from its start at the group's volume.
    // 1 (also at volume 0, when nothing sounds), -1 when there is no such playable sound.
    std::int32_t playEffect(const std::string& name);
    // Starts the group as a playlist at its first sound (by name). -1 for an empty or unknown
    // group, 1 otherwise.
    std::int32_t startPlaylist(const std::string& group);
    // Once per frame: every checkInterval seconds, each playlist whose current sound has
    // ended moves on to the next sound (after the last, the first). While a playlist runs it
    // asks the frame loop to wake for the next check.
    void tick();

private:
    // With a playlist running, asks the frame loop for a step when the next check is due.
    void wakeForNextCheck() const;
    // Stops and restarts the sound's stream at the group volume (nothing at volume 0).
    static void restart(const KS_SOUND_GROUP& group, KS_SOUND& sound);
};
