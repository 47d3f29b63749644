// Sound groups from sound.xml, effects, volumes and the music playlist, with sound files
// served by a real repository over a temporary data root.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_manager.h"
#include "engine/media/sound_stream.h"
#include "kit/ogg_tone.h"
#include "kit/temp_root.h"

namespace {

using namespace std::chrono_literals;

// Each attribute of the "sounds" group is exercised here. click keeps every default, and chime's
// "yes" and "T" both read as true. "missing" names a file that is never written, and "broken"
// names one that is not Vorbis. The playlist lists b_second before a_first, so the tests can show
// that tracks are ordered by name and not by document order. Its "false", "0" and "n" values leave
// the tracks chunked and unlooped.
constexpr char kSoundXml[] = R"(<sound>
  <group name="sounds">
    <sound name="click" path="click.ogg"/>
    <sound name="chime" path="chime.ogg" looped="yes" streamed="T" cnt_buffers="4"/>
    <sound name="missing" path="nowhere.ogg"/>
    <sound name="broken" path="broken.ogg"/>
  </group>
  <playlist name="music">
    <track name="b_second" path="tune_b.ogg" streamed="false"/>
    <track name="a_first" path="tune_a.ogg" streamed="0" looped="n"/>
  </playlist>
</sound>)";

// Each test gets a fresh data root and a repository mounted on it, installed as gRepository. It
// also gets an opened device in gSoundDevice that serves as the repository's sound converter, plus
// both groups already loaded. The converter is set before loadGroupSounds runs, so the repository
// can turn the files into streams.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("click.ogg", kit::makeOggTone({.seconds = 1.0}));
        root.write("chime.ogg", kit::makeOggTone({.seconds = 1.0}));
        // 3000 bytes of 'x' are not Vorbis, so this sound ends up with no stream.
        root.write("broken.ogg", std::string(3000, 'x'));
        // Two short chunked tracks (each a little over one 48000-byte chunk).
        root.write("tune_a.ogg", kit::makeOggTone({.channels = 2, .seconds = 0.3}));
        root.write("tune_b.ogg", kit::makeOggTone({.channels = 2, .seconds = 0.3}));
        gRepository = std::make_unique<KCRepository>(root.path());
        ASSERT_EQ(gRepository->mount(""), 1);
        gSoundDevice = std::make_unique<KCSoundDevice>();
        ASSERT_EQ(gSoundDevice->openAudio(), 1);
        gRepository->setSoundConverter(gSoundDevice.get());

        ASSERT_TRUE(document.load_string(kSoundXml));
        manager.loadGroups(document.child("sound"));
        manager.loadGroupSounds(manager.findGroup("music"));
        manager.loadGroupSounds(manager.findGroup("sounds"));
    }

    // Both groups are released and garbage is collected before the check that the device holds no
    // stream. The repository is reset before the device it was given as converter. gApp.frameDelta
    // is global, so the playlist tests' changes to it are undone here.
    void TearDown() override {
        manager.releaseGroupSounds(manager.findGroup("music"));
        manager.releaseGroupSounds(manager.findGroup("sounds"));
        gRepository->collectGarbage();
        EXPECT_EQ(gSoundDevice->streamCount(), 0u);
        gRepository.reset();
        gSoundDevice.reset();
        gApp.frameDelta = 0.0f;
    }

    // Returns null both for an unknown sound and for a sound whose file gave no stream.
    KCSoundStream* stream(const char* group, const char* name) {
        KS_SOUND* sound = manager.findSound(manager.findGroup(group), name);
        return sound ? sound->stream : nullptr;
    }

    kit::TempRoot root;
    pugi::xml_document document;
    KCSoundManager manager;
};

TEST_F(SoundManagerTest, ReadsGroupsAndSoundsFromXml) {
    // One plain group and one playlist.
    ASSERT_EQ(manager.groups.size(), 2u);
    KS_SOUND_GROUP* sounds = manager.findGroup("sounds");
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->volume, 1.0f);
    EXPECT_FALSE(sounds->playlist);

    const KS_SOUND* click = manager.findSound(sounds, "click");
    const KS_SOUND* chime = manager.findSound(sounds, "chime");
    ASSERT_TRUE(click && chime);
    EXPECT_EQ(click->path, "click.ogg");
    EXPECT_FALSE(click->looped);
    EXPECT_FALSE(click->streamed);
    EXPECT_EQ(click->bufferCount, 0);
    EXPECT_TRUE(chime->looped);
    EXPECT_TRUE(chime->streamed);
    EXPECT_EQ(chime->bufferCount, 4);

    KS_SOUND_GROUP* music = manager.findGroup("music");
    ASSERT_NE(music, nullptr);
    // The playlist's sounds are a map keyed by name, so a_first comes first although the XML lists
    // it second.
    EXPECT_EQ(music->sounds.begin()->first, "a_first");  // ordered by name
    EXPECT_EQ(manager.findGroup("nothing"), nullptr);
    EXPECT_EQ(manager.findSound(music, "click"), nullptr);
}

// A second "k" replaces the first within a group. A second group "x" replaces the whole earlier
// "x", so only "only" is left. An element with no name attribute is stored under the empty name.
TEST_F(SoundManagerTest, RepeatedKeysReplaceEarlierOnes) {
    pugi::xml_document again;
    ASSERT_TRUE(again.load_string(R"(<sound><g name="x"><s name="k" path="one.ogg"/>
        <s name="k" path="two.ogg"/></g><g name="x"><s name="only" path="three.ogg"/></g>
        <g><s path="four.ogg"/></g></sound>)"));
    KCSoundManager other;
    other.loadGroups(again.child("sound"));
    ASSERT_NE(other.findGroup("x"), nullptr);
    EXPECT_EQ(other.findGroup("x")->sounds.size(), 1u);
    EXPECT_EQ(other.findSound(other.findGroup("x"), "only")->path, "three.ogg");
    ASSERT_NE(other.findSound(other.findGroup(""), ""), nullptr);  // names default to empty
}

TEST_F(SoundManagerTest, LoadsStreamsThroughTheRepository) {
    ASSERT_NE(stream("sounds", "click"), nullptr);
    EXPECT_FALSE(stream("sounds", "click")->whole());
    ASSERT_NE(stream("sounds", "chime"), nullptr);
    EXPECT_TRUE(stream("sounds", "chime")->whole());  // "streamed" sounds are decoded whole
    EXPECT_TRUE(stream("sounds", "chime")->looped());
    EXPECT_EQ(stream("sounds", "missing"), nullptr);
    EXPECT_EQ(stream("sounds", "broken"), nullptr);
    // The only reference to click.ogg comes from the loaded sound.
    EXPECT_EQ(gRepository->findFile("click.ogg")->refs, 1);

    // Loading again creates nothing new; a collection keeps what is referenced.
    manager.loadGroupSounds(manager.findGroup("sounds"));
    gRepository->collectGarbage();
    // Four streams exist: click, chime and the two tracks; "missing" and "broken" add none.
    EXPECT_EQ(gSoundDevice->streamCount(), 4u);
}

TEST_F(SoundManagerTest, PlayEffectOfUnknownOrSilentSoundFails) {
    // -1 comes both for an unknown name and for a known sound without a stream, and neither takes
    // a source.
    EXPECT_EQ(manager.playEffect("no such sound"), -1);
    EXPECT_EQ(manager.playEffect("missing"), -1);  // no file, no stream
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);
}

TEST_F(SoundManagerTest, PlayEffectRestartsAtTheGroupVolume) {
    // 1 means the effect was started. A second call restarts the same stream, so still only one
    // source is taken.
    EXPECT_EQ(manager.playEffect("click"), 1);
    EXPECT_TRUE(stream("sounds", "click")->isPlaying());
    EXPECT_EQ(manager.playEffect("click"), 1);  // again while sounding: restarts
    EXPECT_TRUE(stream("sounds", "click")->isPlaying());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 1);
}

TEST_F(SoundManagerTest, VolumeZeroSilencesEffects) {
    // At volume 0 playEffect still returns 1, but the stream is neither marked playing nor given a
    // source.
    manager.setVolume("sounds", 0.0f);
    EXPECT_EQ(manager.findGroup("sounds")->volume, 0.0f);
    EXPECT_EQ(manager.playEffect("click"), 1);
    EXPECT_FALSE(stream("sounds", "click")->playing());
    EXPECT_FALSE(stream("sounds", "click")->isPlaying());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);
}

// A chunked, non-looped track ends by itself; the next check moves on to the next track,
// and the last track wraps around to the first.
TEST_F(SoundManagerTest, PlaylistAdvancesWhenATrackEnds) {
    KS_SOUND_GROUP* music = manager.findGroup("music");
    // An unknown playlist gives -1; a known one starts with its first track by name.
    EXPECT_EQ(manager.startPlaylist("nothing"), -1);
    ASSERT_EQ(manager.startPlaylist("music"), 1);
    EXPECT_TRUE(music->playlist);
    ASSERT_NE(music->current, nullptr);
    EXPECT_EQ(music->current->name, "a_first");
    KCSoundStream* first = music->current->stream;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->whole());

    // Checks happen only when enabled. With a 0.5 s interval and 0.25 s per frame, every second
    // tick makes one check.
    manager.enabled = true;
    manager.checkInterval = 0.5f;
    gApp.frameDelta = 0.25f;
    manager.tick();  // half an interval: no check yet
    manager.tick();  // a check while the track still plays: it stays
    EXPECT_EQ(music->current->name, "a_first");

    // No worker thread runs here, so the device is pumped by hand until the chunked track runs
    // out, for at most 2 s.
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (first->playing() && std::chrono::steady_clock::now() < end) {
        gSoundDevice->updateStreams(0.01f);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(first->playing());
    EXPECT_EQ(music->current->name, "a_first") << "moves only at a check";
    // These two ticks add up to 0.5 s, so one check runs; it finds the track stopped and starts
    // b_second.
    manager.tick();
    manager.tick();
    EXPECT_EQ(music->current->name, "b_second");
    EXPECT_TRUE(music->current->stream->isPlaying());

    // A track stopped by hand counts as ended, and the check after the last track wraps around to
    // a_first.
    music->current->stream->stop();
    manager.tick();
    manager.tick();
    EXPECT_EQ(music->current->name, "a_first");
}

// The manager is not enabled in this test, so tick does nothing. Even a 5 s frame leaves
// checkTimer at 0 and the stopped track in place.
TEST_F(SoundManagerTest, SetVolumeAndDisabledTick) {
    ASSERT_EQ(manager.startPlaylist("music"), 1);
    manager.setVolume("music", 0.25f);
    manager.setVolume("nothing", 0.5f);  // unknown groups are ignored
    EXPECT_EQ(manager.findGroup("music")->volume, 0.25f);

    manager.findGroup("music")->current->stream->stop();
    gApp.frameDelta = 5.0f;
    manager.tick();  // not enabled: nothing moves
    EXPECT_EQ(manager.findGroup("music")->current->name, "a_first");
    EXPECT_EQ(manager.checkTimer, 0.0f);
}

}  // namespace
