#!/usr/bin/env python3
"""Writes the default drum patterns named by [Beat] "Nimm bei" in the settings template into
data/Daten/ ("Beat 2-4.DRM", ...), in the file form of the drum editor (one line, CR LF)."""
import pathlib

ROWS = [36, 38, 42, 46, 49, 45, 48, 50, 51]   # row instruments (General MIDI percussion keys)
KICK, SNARE, HIHAT = 36, 38, 42
LOUD = {KICK: 100, SNARE: 90, HIHAT: 70}

# name -> (numerator, denominator, {tick: [notes]}) at resolution 8 (one column per eighth).
PATTERNS = {
    "Beat 2-4.DRM": (2, 4, {0: [KICK, HIHAT], 12: [HIHAT], 24: [SNARE, HIHAT], 36: [HIHAT]}),
    "Beat 3-4.DRM": (3, 4, {0: [KICK, HIHAT], 12: [HIHAT], 24: [SNARE, HIHAT], 36: [HIHAT],
                            48: [SNARE, HIHAT], 60: [HIHAT]}),
    "Beat 4-4.DRM": (4, 4, {0: [KICK, HIHAT], 12: [HIHAT], 24: [SNARE, HIHAT], 36: [HIHAT],
                            48: [KICK, HIHAT], 60: [HIHAT], 72: [SNARE, HIHAT], 84: [HIHAT]}),
    "Beat 6-8.DRM": (6, 8, {0: [KICK, HIHAT], 12: [HIHAT], 24: [HIHAT], 36: [SNARE, HIHAT],
                            48: [HIHAT], 60: [HIHAT]}),
}


def tok(letter, value):
    return f"{letter}{value % 1000:03d}"


def pattern(num, den, events):
    out = ["H052", tok("R", 8), tok("U", den), tok("O", num)] + [tok("I", n) for n in ROWS]
    out += [tok("M", 1), tok("T", 100)]
    velocity = 0
    for tick in sorted(events):
        out.append(tok("Z", tick))
        for note in sorted(events[tick], key=ROWS.index):
            if LOUD[note] != velocity:
                velocity = LOUD[note]
                out.append(tok("V", velocity))
            out.append(tok("S", note))
    return "".join(out) + "\r\n"


def main():
    folder = pathlib.Path(__file__).resolve().parents[2] / "data" / "Daten"
    folder.mkdir(parents=True, exist_ok=True)
    for name, (num, den, events) in PATTERNS.items():
        (folder / name).write_bytes(pattern(num, den, events).encode("ascii"))


if __name__ == "__main__":
    main()
