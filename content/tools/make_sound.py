#!/usr/bin/env python3
"""Synthesises one sound of the game with sox and encodes it to Ogg Vorbis.

  make_sound.py RECIPE OUT.ogg [--sox PATH] [--oggenc PATH]

RECIPE is either
- NAME.sox: the arguments of one sox command line (after "sox"), spread over lines, '#'
  comments allowed; the word OUT stands for the output file. Piped inputs ("|sox ...") are
  allowed for mixing layers.
- NAME.music: a short description of a slow pentatonic piece ("key: value" lines: tempo in
  beats per minute, root frequency, bars of 4/4, seed, scale major|minor, chords as semitone
  offsets from the root, one per bar in turn). The piece is rendered bar by bar with sox
  (plucked melody and bass, a soft sine pad) and the bars are overlapped into one track.

Every sound and track is brought to one loudness (RMS level LEVEL_DB, so no effect jumps
out over another or over the music) and must keep its peaks below PEAK_LIMIT_DB; a recipe
whose peaks would clip at that level fails. A music track is made to loop: the release and
reverb tail that rings past the last bar is mixed back over the first bars instead of being
faded out, and the step from the last sample to the first is checked to be no larger than
the track's own steps, so the loop has no click. The figures are printed (--quiet hides them).

Everything is deterministic (sox runs in repeatable mode, oggenc gets a fixed serial) so an
unchanged recipe gives the same file.
"""
import argparse
import array
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile
import wave

RATE = 44100
LEVEL_DB = -20.0        # RMS level of every sound and track, dBFS
PEAK_LIMIT_DB = -1.0    # no sample may come closer to full scale than this
SCALES = {"major": [0, 2, 4, 7, 9], "minor": [0, 3, 5, 7, 10]}


def run(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)}\n{result.stderr.strip()}")
    return result


def levels(path, sox):
    """(RMS level, peak level) of a file in dBFS, from sox's stats."""
    text = run([sox, path, "-n", "stats"]).stderr
    found = {}
    for key in ("RMS lev dB", "Pk lev dB"):
        m = re.search(re.escape(key) + r"\s+(-?[0-9.]+|-inf)", text)
        if not m:
            raise RuntimeError(f"sox stats gave no '{key}' for {path}")
        found[key] = float(m.group(1))
    return found["RMS lev dB"], found["Pk lev dB"]


def to_level(wav, sox):
    """Scales the file to LEVEL_DB; fails when its peaks would then clip."""
    rms, peak = levels(wav, sox)
    gain = LEVEL_DB - rms
    if peak + gain > PEAK_LIMIT_DB:
        raise RuntimeError(f"at {LEVEL_DB:g} dB RMS the peaks reach {peak + gain:.1f} dBFS "
                           f"(limit {PEAK_LIMIT_DB:g}); soften the attack or lower the crest")
    scaled = wav + ".level.wav"
    run([sox, "-R", wav, "-b", "16", scaled, "gain", f"{gain:.3f}"])
    os.replace(scaled, wav)


def samples(wav):
    with wave.open(wav, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise RuntimeError(f"{wav}: expected 16-bit mono")
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return data


def loop_step_ok(wav):
    """Whether the step from the last sample back to the first is no larger than the
    largest step inside the track (a click is a step far beyond the signal's own)."""
    x = samples(wav)
    largest = max(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    return abs(x[0] - x[-1]) <= largest, abs(x[0] - x[-1]), largest


def sox_recipe_args(path, out_wav, sox):
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                lines.append(line)
    args = shlex.split(" ".join(lines))
    if "OUT" not in args:
        raise RuntimeError(f"{path}: recipe has no OUT")
    fixed = []
    for a in args:
        if a == "OUT":
            fixed += ["-b", "16", out_wav]
        elif a.startswith("|sox "):
            fixed.append("|" + shlex.quote(sox) + " -R " + a[len("|sox "):])
        else:
            fixed.append(a)
    return [sox, "-R"] + fixed


def read_music(path):
    settings = {"scale": "major"}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if ":" not in line:
                raise RuntimeError(f"{path}:{number}: expected 'key: value'")
            k, v = line.split(":", 1)
            settings[k.strip()] = v.strip()
    try:
        return {
            "tempo": float(settings["tempo"]),
            "root": float(settings["root"]),
            "bars": int(settings["bars"]),
            "seed": int(settings["seed"]),
            "scale": SCALES[settings["scale"]],
            "chords": [int(c) for c in settings["chords"].split()],
        }
    except (KeyError, ValueError) as e:
        raise RuntimeError(f"{path}: bad or missing setting {e}")


def freq(root, semitones):
    return root * 2.0 ** (semitones / 12.0)


def compose(m):
    """Returns per bar: (chord offset, [(onset beats, semitones, gain)], bass semitones)."""
    rng = random.Random(m["seed"])
    scale = m["scale"]
    # Melody pitches: the pentatonic scale over two octaves starting at the root.
    pitches = [d + 12 * o for o in (0, 1) for d in scale] + [24]
    pos = len(scale)  # start on the upper root
    rhythms = [[0, 1, 2, 3], [0, 1.5, 2, 3], [0, 2, 3], [0, 1, 2], [0, 2.5, 3], [0, 1, 1.5, 2, 3], [0, 2]]
    bars = []
    for b in range(m["bars"]):
        chord = m["chords"][b % len(m["chords"])]
        # Every fourth bar breathes: fewer notes, ending on a chord tone.
        rhythm = rng.choice(rhythms[-2:] if b % 4 == 3 else rhythms)
        notes = []
        for onset in rhythm:
            step = rng.choice([-2, -1, -1, 0, 1, 1, 2])
            pos = max(0, min(len(pitches) - 1, pos + step))
            notes.append((onset, pitches[pos], 0.55 + 0.25 * rng.random()))
        bars.append((chord, notes, chord - 12))
    return bars


def render_bar(bar, beat, root, out_wav, sox):
    chord, notes, bass = bar
    bar_len = 4 * beat
    tail = 2.5
    length = bar_len + tail
    # Plucked voices: the bass on beat one and the melody notes, one sox channel each,
    # shifted to their onsets with "delay" and mixed down with "remix -".
    voices = [(0.0, freq(root, bass), 0.9)] + [(o * beat, freq(root, p), g) for o, p, g in notes]
    synth = []
    delays = []
    gains = []
    for onset, f, g in voices:
        synth += ["pluck", f"{f:.2f}"]
        delays.append(f"{onset:.3f}")
        gains.append(g)
    plucks = out_wav + ".plucks.wav"
    mix = ",".join(f"{i + 1}v{g:.2f}" for i, g in enumerate(gains))
    run([sox, "-R", "-r", str(RATE), "-c", str(len(voices)), "-n", "-c", "1", "-b", "16", plucks,
         "synth", f"{length:.3f}"] + synth + ["delay"] + delays +
        ["remix", mix, "fade", "0", f"{length:.3f}", f"{tail:.3f}"])
    # The pad: root, fifth and octave as quiet sines that swell in and fade out.
    pad = out_wav + ".pad.wav"
    run([sox, "-R", "-r", str(RATE), "-c", "3", "-n", "-c", "1", "-b", "16", pad,
         "synth", f"{length:.3f}",
         "sine", f"{freq(root, chord - 12):.2f}", "sine", f"{freq(root, chord - 5):.2f}",
         "sine", f"{freq(root, chord):.2f}",
         "remix", "1v0.5,2v0.35,3v0.25", "fade", "h", f"{beat:.3f}", f"{length:.3f}", f"{tail + beat:.3f}",
         "tremolo", "0.3", "20"])
    run([sox, "-R", "-m", "-v", "1.0", plucks, "-v", "0.45", pad, "-b", "16", out_wav])
    os.remove(plucks)
    os.remove(pad)


def render_music(path, out_wav, sox, workdir):
    m = read_music(path)
    beat = 60.0 / m["tempo"]
    bars = compose(m)
    bar_files = []
    for i, bar in enumerate(bars):
        wav = os.path.join(workdir, f"bar{i:03}.wav")
        render_bar(bar, beat, m["root"], wav, sox)
        bar_files.append(wav)
    # Overlap the bars (each carries its own release tail) by padding each to its start time.
    inputs = []
    for i, wav in enumerate(bar_files):
        start = i * 4 * beat
        inputs += ["-v", "1", f"|{shlex.quote(sox)} -R {shlex.quote(wav)} -p pad {start:.4f}"]
    # The loop is exactly the bars; what rings on after them (note releases, then the reverb)
    # is cut off and mixed back over the start, where it would sound if the piece went round.
    loop = len(bars) * 4 * beat
    ringing = os.path.join(workdir, "ringing.wav")
    run([sox, "-R", "-m"] + inputs + ["-b", "16", ringing,
         "lowpass", "4000", "reverb", "40", "pad", "0", "4", "gain", "-n", "-9"])
    body = os.path.join(workdir, "body.wav")
    tail = os.path.join(workdir, "tail.wav")
    run([sox, "-R", ringing, body, "trim", "0", f"{loop:.4f}"])
    run([sox, "-R", ringing, tail, "trim", f"{loop:.4f}"])
    run([sox, "-R", "-m", "-v", "1", body, "-v", "1", tail, "-b", "16", out_wav])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("recipe")
    ap.add_argument("output")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--oggenc", default="oggenc")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    try:
        with tempfile.TemporaryDirectory() as work:
            wav = os.path.join(work, "sound.wav")
            music = args.recipe.endswith(".music")
            if music:
                render_music(args.recipe, wav, args.sox, work)
            else:
                run(sox_recipe_args(args.recipe, wav, args.sox))
            to_level(wav, args.sox)
            rms, peak = levels(wav, args.sox)
            figures = f"RMS {rms:.1f} dBFS, peak {peak:.1f} dBFS"
            if music:
                ok, step, largest = loop_step_ok(wav)
                if not ok:
                    raise RuntimeError(f"the loop point jumps by {step} (largest step inside {largest})")
                seconds = len(samples(wav)) / RATE
                figures += f", {seconds:.1f} s, loop step {step} (largest inside {largest})"
            if not args.quiet:
                print(f"make_sound: {os.path.basename(args.output)}: {figures}")
            tmp_out = args.output + ".tmp"
            run([args.oggenc, "-Q", "-q", "3", "--serial", "1", "-o", tmp_out, wav])
            os.replace(tmp_out, args.output)
    except (OSError, RuntimeError) as e:
        print(f"make_sound: {args.recipe}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
