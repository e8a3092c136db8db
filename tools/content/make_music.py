#!/usr/bin/env python3
"""Synthesises the four music tracks of the game into res/sound/.

    tools/content/make_music.py            rewrite all four tracks
    tools/content/make_music.py --only rpg rewrite one track

Each track is a short loop in one key and one tempo: a few voices (pads,
bass, arpeggio, melody, drums) written as note lists below, every note
rendered by `sox synth`, the voices mixed, given a little reverb, the
reverb tail folded back onto the start so the loop has no seam, then
encoded by `lame` at a fixed bit rate. sox runs in repeatable mode (-R,
fixed noise seed, no dither), so the same script gives the same bytes.
Needs Debian's sox and lame (scripts/deps/music.txt).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.path.join(ROOT, "res", "sound")
RATE = 44100
BITRATE_KBPS = 64
REVERB_TAIL_S = 3
WAV = ["-e", "floating-point", "-b", "32", "-c", "1", "-r", str(RATE)]

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440.0, 'F#3', 'Bb2'; None for a rest."""
    if name in (None, "-"):
        return None
    step = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        step, rest = step + 1, rest[1:]
    elif rest[0] == "b":
        step, rest = step - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return round(440.0 * 2 ** ((midi - 69) / 12), 3)


# Timbres: sox effect chains after `synth N <wave> F`. Each takes the note
# length in samples and returns (wave, effects).
def _env(attack, release):
    return lambda n: ["fade", "q", str(attack), f"{n}s", str(release)]


TIMBRES = {
    "pluck":    ("pluck", lambda n: _env(0.002, 0.05)(n) + ["lowpass", "4000"]),
    "sine":     ("sine", lambda n: _env(0.01, 0.08)(n)),
    "pad":      ("sine", lambda n: _env(0.35, 0.45)(n)),
    "softpad":  ("triangle", lambda n: _env(0.5, 0.6)(n) + ["lowpass", "1200"]),
    "triangle": ("triangle", lambda n: _env(0.01, 0.06)(n) + ["lowpass", "3000"]),
    "square":   ("square", lambda n: _env(0.005, 0.05)(n) + ["lowpass", "1800"]),
    "bass":     ("triangle", lambda n: _env(0.005, 0.08)(n) + ["lowpass", "600"]),
}

# Drums: (sound length in seconds, wave, frequency, effects). A hit fills its
# step with silence after the sound, or is cut short when the step is shorter.
DRUMS = {
    "K": (0.22, "sine", "130/40", []),
    "S": (0.16, "whitenoise", "", ["vol", "0.5", "highpass", "900", "lowpass", "6000"]),
    "s": (0.08, "whitenoise", "", ["vol", "0.25", "highpass", "1200", "lowpass", "5000"]),
    "H": (0.05, "whitenoise", "", ["vol", "0.25", "highpass", "7000"]),
    "T": (0.3, "sine", "95/60", []),
}


class Renderer:
    """Renders notes into a scratch folder, once per distinct note."""

    def __init__(self, work):
        self.work = work
        self.cache = {}

    def sox(self, *args):
        subprocess.run(["sox", "-R", "-D", *args], check=True)

    def path(self, key):
        if key not in self.cache:
            self.cache[key] = os.path.join(self.work, f"n{len(self.cache)}.wav")
            return self.cache[key], True
        return self.cache[key], False

    def note(self, timbre, f, samples):
        out, fresh = self.path(("note", timbre, f, samples))
        if fresh:
            if f is None:
                self.sox("-n", *WAV, out, "synth", f"{samples}s", "sine", "0", "vol", "0")
            else:
                wave, effects = TIMBRES[timbre]
                self.sox("-n", *WAV, out, "synth", f"{samples}s", wave, str(f), *effects(samples))
        return out

    def drum(self, hit, samples):
        out, fresh = self.path(("drum", hit, samples))
        if fresh:
            length, wave, f, effects = DRUMS[hit]
            sound = min(round(length * RATE), samples)
            fill = ["pad", "0", f"{samples - sound}s"] if samples > sound else []
            self.sox("-n", *WAV, out, "synth", f"{sound}s", wave, *([f] if f else []), *effects,
                     "fade", "q", "0.001", f"{sound}s", f"{sound - 88}s", *fill)
        return out

    def concat(self, parts, name):
        out = os.path.join(self.work, name)
        self.sox(*parts, *WAV, out)
        return out


def samples_for(beats, bpm):
    return round(beats * 60 * RATE / bpm)


def render_voice(r, voice, bpm, name):
    """voice: {timbre, vol, notes: [(note|chord tuple|drum hit, beats)]}.
    Start times are rounded on the beat grid so voices stay in step."""
    parts, t = [], 0.0
    for what, beats in voice["notes"]:
        n = samples_for(t + beats, bpm) - samples_for(t, bpm)
        t += beats
        if voice["timbre"] == "drums":
            parts.append(r.drum(what, n) if what != "-" else r.note("sine", None, n))
        else:
            parts.append(r.note(voice["timbre"], freq(what), n))
    return r.concat(parts, name), t


def render_track(r, track, out_mp3):
    bpm = track["bpm"]
    inputs, lengths = [], set()
    for i, voice in enumerate(track["voices"]):
        wav, beats = render_voice(r, voice, bpm, f"voice{i}.wav")
        lengths.add(beats)
        inputs += ["-v", str(voice["vol"]), wav]
    if len(lengths) != 1:
        raise SystemExit(f"make_music: voices differ in length: {sorted(lengths)}")
    loop_samples = samples_for(lengths.pop(), bpm)
    mixed = os.path.join(r.work, "mixed.wav")
    r.sox("-m", *inputs, *WAV, mixed, "pad", "0", str(REVERB_TAIL_S), "gain", "-n", "-8",
          "reverb", str(track["reverb"]), "50", "80")
    head = os.path.join(r.work, "head.wav")
    tail = os.path.join(r.work, "tail.wav")
    r.sox(mixed, *WAV, head, "trim", "0", f"{loop_samples}s")
    r.sox(mixed, *WAV, tail, "trim", f"{loop_samples}s")
    folded = os.path.join(r.work, "folded.wav")
    r.sox("-m", "-v", "1", head, "-v", "1", tail, "-b", "16", "-e", "signed", folded,
          "gain", "-n", str(track["peak_db"]))
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(BITRATE_KBPS), "--cbr",
                    "-q", "2", "--noreplaygain", folded, out_mp3], check=True)


# ---------------------------------------------------------------- the scores

def chords_to_voices(chords, beats_each, timbre, vol):
    """One voice per chord tone, so a pad is three plain note lists."""
    return [{"timbre": timbre, "vol": vol,
             "notes": [(chord[k], beats_each) for chord in chords]} for k in range(3)]


def arpeggio(chords, pattern, step):
    return [(chord[k], step) for chord in chords for k in pattern]


def background():
    # C major, 72 bpm, 8 bars of 4/4: calm pads, a slow pluck arpeggio, a
    # sine melody that comes back to the tonic at the end of the loop.
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")] * 2
    melody = [("E5", 2), ("D5", 1), ("C5", 1), ("C5", 2), ("E5", 2),
              ("F5", 1.5), ("E5", 0.5), ("D5", 1), ("C5", 1), ("D5", 3), ("-", 1),
              ("G5", 2), ("E5", 1), ("C5", 1), ("A4", 2), ("C5", 2),
              ("A4", 1), ("C5", 1), ("F5", 1), ("E5", 1), ("D5", 2), ("B4", 1), ("-", 1)]
    return {"bpm": 72, "reverb": 70, "peak_db": -3, "voices": [
        *chords_to_voices(chords, 4, "pad", 0.16),
        {"timbre": "bass", "vol": 0.35, "notes": [(c[0][:-1] + "2", 4) for c in chords]},
        {"timbre": "pluck", "vol": 0.3, "notes": arpeggio(chords, [0, 1, 2, 1], 1)},
        {"timbre": "sine", "vol": 0.28, "notes": melody},
    ]}


def battlefield():
    # A minor, 126 bpm, 16 bars: driving drums, pulsing square bass, a
    # terse triangle motif over Am F G E.
    chords = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4"), ("E3", "G#3", "B3")] * 4
    bass = []
    for c in chords:
        root = c[0][:-1] + "2"
        bass += [(root, 0.5)] * 8
    beat = [("K", 0.5), ("H", 0.5), ("S", 0.5), ("H", 0.5), ("K", 0.5), ("K", 0.5), ("S", 0.5), ("H", 0.5)]
    fill = [("K", 0.5), ("H", 0.5), ("S", 0.5), ("H", 0.5), ("S", 0.25), ("s", 0.25), ("S", 0.25), ("s", 0.25),
            ("T", 0.5), ("T", 0.5)]
    drums = (beat * 3 + fill) * 4
    motif_a = [("A4", 1), ("C5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1),
               ("C5", 1), ("A4", 0.5), ("C5", 0.5), ("F5", 2),
               ("D5", 1), ("B4", 0.5), ("D5", 0.5), ("G5", 1.5), ("F5", 0.5),
               ("E5", 1), ("D5", 0.5), ("C5", 0.5), ("B4", 2)]
    motif_b = [("E5", 1.5), ("D5", 0.5), ("C5", 1), ("E5", 1),
               ("F5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 2),
               ("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1),
               ("E5", 1.5), ("D5", 0.5), ("B4", 1), ("G#4", 1)]
    return {"bpm": 126, "reverb": 35, "peak_db": -1.5, "voices": [
        *chords_to_voices(chords, 4, "softpad", 0.14),
        {"timbre": "square", "vol": 0.16, "notes": bass},
        {"timbre": "drums", "vol": 0.6, "notes": drums},
        {"timbre": "triangle", "vol": 0.3, "notes": [("-", 16)] + motif_a + motif_b + motif_a},
    ]}


def begin():
    # D major, 104 bpm, 12 bars: a march with snare rudiments, bass on the
    # beat and a square-wave fanfare that rises and comes home.
    chords = [("D4", "F#4", "A4"), ("G3", "B3", "D4"), ("A3", "C#4", "E4"), ("D4", "F#4", "A4"),
              ("B3", "D4", "F#4"), ("G3", "B3", "D4"), ("E3", "G3", "B3"), ("A3", "C#4", "E4"),
              ("D4", "F#4", "A4"), ("G3", "B3", "D4"), ("A3", "C#4", "E4"), ("D4", "F#4", "A4")]
    bass = []
    for c in chords:
        root, fifth = c[0][:-1] + "2", c[2][:-1] + "2"
        bass += [(root, 1), (fifth, 1), (root, 1), (fifth, 1)]
    march = [("K", 1), ("S", 0.5), ("s", 0.25), ("s", 0.25), ("K", 1), ("S", 0.75), ("s", 0.25)]
    roll = [("K", 1), ("s", 0.25), ("s", 0.25), ("s", 0.25), ("s", 0.25), ("S", 0.5), ("S", 0.5), ("T", 1)]
    drums = (march * 3 + roll) * 3
    fanfare = [("D5", 1), ("D5", 0.5), ("E5", 0.5), ("F#5", 1), ("A5", 1),
               ("G5", 1.5), ("F#5", 0.5), ("E5", 1), ("D5", 1),
               ("E5", 1), ("C#5", 0.5), ("E5", 0.5), ("A5", 1.5), ("G5", 0.5),
               ("F#5", 3), ("-", 1),
               ("F#5", 1), ("F#5", 0.5), ("G5", 0.5), ("A5", 1), ("B5", 1),
               ("B5", 1), ("A5", 0.5), ("G5", 0.5), ("D5", 2),
               ("G5", 1.5), ("F#5", 0.5), ("E5", 1), ("B4", 1),
               ("C#5", 1), ("E5", 1), ("A5", 2),
               ("A5", 1), ("F#5", 0.5), ("A5", 0.5), ("D6", 1.5), ("B5", 0.5),
               ("B5", 1), ("G5", 0.5), ("B5", 0.5), ("D5", 2),
               ("E5", 1), ("F#5", 0.5), ("G5", 0.5), ("E5", 1), ("C#5", 1),
               ("D5", 3), ("-", 1)]
    return {"bpm": 104, "reverb": 45, "peak_db": -1.5, "voices": [
        *chords_to_voices(chords, 4, "pad", 0.13),
        {"timbre": "bass", "vol": 0.42, "notes": bass},
        {"timbre": "drums", "vol": 0.5, "notes": drums},
        {"timbre": "square", "vol": 0.17, "notes": fanfare},
    ]}


def rpg():
    # G major, 100 bpm, 12 bars: light plucked arpeggios, a sine tune and a
    # soft bass, nothing low or loud.
    chords = [("G3", "B3", "D4"), ("E3", "G3", "B3"), ("C4", "E4", "G4"), ("D4", "F#4", "A4")] * 3
    tune = [("B4", 1), ("D5", 1), ("G5", 1.5), ("F#5", 0.5),
            ("E5", 1), ("D5", 1), ("B4", 2),
            ("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1),
            ("D5", 1.5), ("E5", 0.5), ("F#5", 1), ("A5", 1),
            ("G5", 1), ("F#5", 0.5), ("E5", 0.5), ("D5", 1), ("B4", 1),
            ("B4", 1), ("C5", 1), ("E5", 2),
            ("E5", 1), ("G5", 1), ("C6", 1), ("B5", 0.5), ("A5", 0.5),
            ("A5", 2), ("F#5", 1), ("-", 1),
            ("G5", 1.5), ("D5", 0.5), ("B4", 1), ("D5", 1),
            ("E5", 1.5), ("B4", 0.5), ("G4", 2),
            ("C5", 1), ("E5", 0.5), ("G5", 0.5), ("E5", 1), ("C5", 1),
            ("D5", 1), ("F#5", 1), ("D5", 1), ("-", 1)]
    return {"bpm": 100, "reverb": 55, "peak_db": -3, "voices": [
        *chords_to_voices(chords, 4, "pad", 0.1),
        {"timbre": "bass", "vol": 0.3, "notes": [(c[0][:-1] + "2", 2) for c in chords for _ in (0, 1)]},
        {"timbre": "pluck", "vol": 0.3, "notes": arpeggio(chords, [0, 1, 2, 1, 2, 1, 0, 2], 0.5)},
        {"timbre": "sine", "vol": 0.26, "notes": tune},
    ]}


TRACKS = {"background": background, "battlefield": battlefield, "begin": begin, "rpg": rpg}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", choices=sorted(TRACKS), action="append")
    args = parser.parse_args()
    for tool in ("sox", "lame"):
        if not shutil.which(tool):
            print(f"make_music: {tool} is missing (scripts/install-deps)", file=sys.stderr)
            return 1
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in args.only or sorted(TRACKS):
        with tempfile.TemporaryDirectory(prefix="make_music_") as work:
            out = os.path.join(OUT_DIR, name + ".mp3")
            render_track(Renderer(work), TRACKS[name](), out)
            print(f"make_music: wrote {os.path.relpath(out, ROOT)} ({os.path.getsize(out)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
