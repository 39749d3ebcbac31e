#!/usr/bin/env python3
"""Writes the byte fixtures of the exercise and bar file tests, field by field with struct,
independently of the C++ serialisation. Re-run after changing a fixture: python3 fixtures.py"""
import struct

SPIELTAKT = 150
SPIEL = 16000
TAKT = 16000


def spieltakt(kennung, laenge=48, zaehler=4, nenner=4, schw=(10, 1, 1, 1, 6), tempo=(100, 120),
              metronom=2, mitspielen=0, zaehlhilfe=2, kuerzeste=12, zweitakte=0, muster=b""):
    b = struct.pack("<17i", kennung, laenge, zaehler, nenner, *schw, tempo[0], tempo[1], metronom,
                    mitspielen, zaehlhilfe, kuerzeste, zweitakte, 0)
    b += muster.ljust(16, b" ") if muster else b"\0" * 16
    b += b"\0" * 66
    assert len(b) == SPIELTAKT
    return b


def spiel(eintraege, name=b"", beschreibung=b"", anzahl=0, reihenfolge=2):
    b = b""
    for i in range(101):
        b += eintraege.get(i, b"\0" * SPIELTAKT)
    b += b"\0" * 30
    b += beschreibung.ljust(255, b" ") if beschreibung else b"\0" * 255
    b += struct.pack("<ii", anzahl, reihenfolge)
    b += name.ljust(50, b" ") if name else b"\0" * 50
    b += b"\0" * 507
    assert len(b) == SPIEL
    return b


def element(nr, typ, untertyp, pos, lang, noteg=0, triog=0, syncg=0, pauseg=0, hoehe=2):
    b = struct.pack("<11i", nr, typ, untertyp, pos, lang, noteg, triog, syncg, pauseg, 0, hoehe)
    return b + b"\0" * 76


def takt(kennung, laenge, zaehler, nenner, elemente, schw=(5, 1, 1, 1, 2), kuerzeste=12, zweitakte=0):
    b = struct.pack("<12i", kennung, laenge, zaehler, nenner, *schw, len(elemente), kuerzeste, zweitakte)
    arten = [e[2] for e in elemente if e[1] < 2][:52]
    b += struct.pack("<52h", *(arten + [0] * (52 - len(arten))))
    b += b"\0" * 120  # slot 0
    for e in elemente:
        b += element(*e)
    b += b"\0" * (120 * (120 - len(elemente)))
    b += b"\0" * 1328
    assert len(b) == TAKT, len(b)
    return b


def schreiben(name, daten):
    with open(name, "wb") as f:
        f.write(daten)


# Seven bars, entry 8 empty, entry 9 filled (ignored), stored count 42.
sieben = {i: spieltakt(10000 + i, tempo=(90 + i, 100 + i), muster=b"DEFAULT" if i == 3 else b"")
          for i in range(1, 8)}
sieben[9] = spieltakt(10009)
schreiben("sieben.VL1", spiel(sieben, name=b"Sieben Takte", beschreibung=b"Fixture mit sieben Takten",
                              anzahl=42))

# Round trip: stored count right, reserved bytes and blank-padded texts filled.
rund = bytearray(spiel({i: spieltakt(75 + i, muster=b"Samba") for i in range(1, 6)}, name=b"Runde",
                       beschreibung=b"Hin und zur\xfcck", anzahl=5, reihenfolge=3))
rund[1 * 150 + 84:1 * 150 + 90] = b"FREI01"
rund[15150:15155] = b"RES01"
rund[15493:15500] = b"RESERVE"
schreiben("rund.VL1", bytes(rund))

# A set of three exercises, told apart by name and first bar.
schreiben("drei.VLS", b"".join(spiel({1: spieltakt(75 + n), 2: spieltakt(75)}, name=b"Satz %d" % (n + 1),
                                      anzahl=2) for n in range(3)))

# Truncated: half a record.
schreiben("halb.VL1", spiel({1: spieltakt(75)})[:9000])
# Garbage: denominator 0 in entry 2, negative length in entry 3.
schreiben("nenner0.VL1", spiel({1: spieltakt(75), 2: spieltakt(76, nenner=0), 3: spieltakt(77, laenge=-48)}))
schreiben("riesig.VL1", spiel({1: spieltakt(75, laenge=2_000_000_000, zaehler=-3)}))

# Bars: four quarters (id 75), a truncated bar, a bar with denominator 0, a bar whose note
# reaches past the bar, one with a negative start.
vier = [(i + 1, 0, 4, 12 * i, 12, 10) for i in range(4)]
schreiben("vier.tkt", takt(75, 48, 4, 4, vier))
schreiben("halb.tkt", takt(75, 48, 4, 4, vier)[:5000])
schreiben("nenner0.tkt", takt(76, 48, 4, 0, vier))
schreiben("zulang.tkt", takt(77, 48, 4, 4, vier[:3] + [(4, 0, 4, 36, 30, 10)]))
schreiben("negativ.tkt", takt(78, 48, 4, 4, [(1, 0, 4, -12, 12, 10)] + vier[1:]))
schreiben("riesig.tkt", takt(79, -5, 4, 4, vier))
