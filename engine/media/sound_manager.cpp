/*
 * Turns the "sound.xml" group description into named sound descriptors and drives them on the main
 * thread. loadGroups fills the map of groups; loadGroupSounds then attaches a repository-made
 * stream to each sound and takes one file reference for it, and releaseGroupSounds gives those
 * references back and forgets the streams. playEffect and startPlaylist both go through restart,
 * and tick advances running playlists on a shared timer. While a playlist runs, tick also asks the
 * application loop to wake in time for the next check.
 */
#include "engine/media/sound_manager.h"

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/text/text_reading.h"
#include "engine/core/repository.h"
#include "engine/media/sound_stream.h"

void KCSoundManager::loadGroups(const pugi::xml_node& element) {
    for (pugi::xml_node groupNode : element.children()) {
        // Text, comment and other non-element children are skipped, so only element tags become
        // groups or sounds.
        if (groupNode.type() != pugi::node_element) continue;
        KS_SOUND_GROUP group;
        for (pugi::xml_node soundNode : groupNode.children()) {
            if (soundNode.type() != pugi::node_element) continue;
            KS_SOUND sound;
            sound.name = soundNode.attribute("name").as_string();
            sound.path = soundNode.attribute("path").as_string();
            sound.looped = KEZ::text::readFlag(soundNode.attribute("looped").as_string());
            sound.streamed = KEZ::text::readFlag(soundNode.attribute("streamed").as_string());
            // strtol gives 0 for text that does not start with a number, so a bad count reads as
            // 0.
            sound.bufferCount =
                static_cast<int>(std::strtol(soundNode.attribute("cnt_buffers").as_string(), nullptr, 10));
            // The key is copied first because in C++17 the moved-from right side of the assignment
            // is evaluated before operator[], which would otherwise read the emptied name.
            const std::string key = sound.name;
            group.sounds[key] = std::move(sound);
        }
        groups[groupNode.attribute("name").as_string()] = std::move(group);
    }
}

void KCSoundManager::loadGroupSounds(KS_SOUND_GROUP* group) {
    if (group == nullptr || !gRepository) return;
    for (auto& [name, sound] : group->sounds) {
        // Already-loaded sounds are skipped, so calling this twice takes no second repository
        // reference.
        if (sound.stream != nullptr) continue;
        KCFileEntry* entry = gRepository->findFile(sound.path);
        if (entry == nullptr) continue;
        KCSoundStream* stream = gRepository->loadSound(*entry, sound.bufferCount, sound.streamed);
        if (stream == nullptr) continue;
        stream->setLooped(sound.looped);
        // The reference is taken only after a stream was made, so a missing or undecodable file
        // holds none.
        ++entry->refs;
        sound.stream = stream;
    }
}

void KCSoundManager::releaseGroupSounds(KS_SOUND_GROUP* group) {
    if (group == nullptr) return;
    for (auto& [name, sound] : group->sounds) {
        if (sound.stream == nullptr) continue;
        if (gRepository) gRepository->release(sound.stream);
        // Garbage collection may now destroy the stream: forget it.
        sound.stream = nullptr;
    }
    // The playlist's current sound has just lost its stream, so tick and wakeForNextCheck stop
    // treating this group as running.
    group->current = nullptr;
}

KS_SOUND_GROUP* KCSoundManager::findGroup(const std::string& name) {
    auto it = groups.find(name);
    // Map nodes do not move on insertion, so the returned pointer stays valid until its group is
    // erased or replaced.
    return it == groups.end() ? nullptr : &it->second;
}

KS_SOUND* KCSoundManager::findSound(KS_SOUND_GROUP* group, const std::string& name) {
    if (group == nullptr) return nullptr;
    auto it = group->sounds.find(name);
    return it == group->sounds.end() ? nullptr : &it->second;
}

void KCSoundManager::setVolume(const std::string& name, float volume) {
    KS_SOUND_GROUP* group = findGroup(name);
    if (group == nullptr) return;
    group->volume = volume;
    for (auto& [key, sound] : group->sounds) {
        // Sounds without a source get the group volume later, when restart sets the gain after
        // playing.
        if (sound.stream != nullptr) sound.stream->setGain(volume);  // no source: nothing
    }
}

void KCSoundManager::restart(const KS_SOUND_GROUP& group, KS_SOUND& sound) {
    if (sound.stream == nullptr || group.volume <= 0.0f) return;
    // Stopping first is needed because play returns at once for a stream already marked playing;
    // stop also rewinds it to the start.
    sound.stream->stop();
    sound.stream->play();
    // The gain is set after play because a source exists only once play has obtained one.
    sound.stream->setGain(group.volume);
}

std::int32_t KCSoundManager::playEffect(const std::string& name) {
    KS_SOUND_GROUP* group = findGroup("sounds");
    KS_SOUND* sound = findSound(group, name);
    if (sound == nullptr || sound->stream == nullptr) return KCResult::kFailure;
    restart(*group, *sound);
    return KCResult::kSuccess;
}

std::int32_t KCSoundManager::startPlaylist(const std::string& name) {
    KS_SOUND_GROUP* group = findGroup(name);
    if (group == nullptr || group->sounds.empty()) return KCResult::kFailure;
    // std::map keeps its keys sorted, so the first sound is the alphabetically first name.
    group->current = &group->sounds.begin()->second;
    restart(*group, *group->current);
    group->playlist = true;
    return KCResult::kSuccess;
}

void KCSoundManager::tick() {
    if (!enabled) return;
    checkTimer += frameDelta();
    // For example, with checkInterval 1.0 and 0.4 s frames the timer reads 0.4, 0.8, then 1.2, and
    // the check runs on the third frame.
    if (checkTimer < checkInterval) {
        wakeForNextCheck();
        return;
    }
    // Any overshoot is dropped: the next check is a full interval after this one.
    checkTimer = 0.0f;
    wakeForNextCheck();
    for (auto& [name, group] : groups) {
        if (!group.playlist || group.current == nullptr) continue;
        const KCSoundStream* stream = group.current->stream;
        // playing() is the stream's own flag, which the worker clears when a sound ends. At volume
        // 0 restart plays nothing, so such a playlist moves on by one sound at every check.
        if (stream != nullptr && stream->playing()) continue;
        auto it = group.sounds.find(group.current->name);
        if (it != group.sounds.end()) ++it;
        // The last sound, or a current name no longer in the map, wraps around to the first one.
        if (it == group.sounds.end()) it = group.sounds.begin();
        group.current = &it->second;
        restart(group, *group.current);
    }
}

void KCSoundManager::wakeForNextCheck() const {
    // A loop at rest waits between steps; the next playlist check is one of its deadlines.
    for (const auto& [name, group] : groups) {
        if (group.playlist && group.current != nullptr) {
            // One shared timer covers every group, so the first running playlist settles the
            // deadline; for example, interval 1.0 with timer 0.4 asks for a wake in 0.6 s.
            gApplication.wakeAfter(checkInterval - checkTimer);
            return;
        }
    }
}
