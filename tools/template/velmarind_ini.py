#!/usr/bin/env python3
"""Writes data/Velmarind.Ini, the settings template merged into the user settings file at start.

The file is 8-bit (Windows-1252) with CR LF line ends, as every settings file of the program.
Values hold no commas (the merge reads items) and keys read by the plain-text search
(Protokoll, GmSoundAn, UrkundeNutzen) have no blank before "=".
"""
import pathlib
import sys

SECTIONS = [
    ("ProgrammParameter", [
        ("Protokoll", "0"),
        ("NetzwerkPfad", ""),
        ("FilmeZeigen", "1"),
        ("GmSoundAn", "-1"),
        ("ArchivPasswort", ""),
        ("Benutzername", ""),
        ("FernsteuerAn", "0"),
        ("WächterFlag", "0"),
        ("ZeitFehlerWo", "0"),
        ("ZeitFehlerKeyboard", "0"),
        ("ZeitFehlerComputer", "0"),
        ("ZeitFehlerMix", "0"),
        ("DeutschUnd", "und"),
        ("DeutschTaZahl", ""),
        ("DeutschTaUnd", "und"),
        ("DeutschKa", "e"),
        ("DeutschDann", "dann"),
        ("ModernUnd", "di"),
        ("ModernTaZahl", "ta"),
        ("ModernTaUnd", "di"),
        ("ModernKa", "ka"),
        ("ModernDann", "da"),
        ("UserUnd", "und"),
        ("UserTaZahl", ""),
        ("UserTaUnd", "und"),
        ("UserKa", "e"),
        ("UserDann", "dann"),
    ]),
    ("SpielfeldParameter", [
        ("MidiInDevice", ""),
        ("MidiOutDevice", "Velmarind Synthesizer"),
        ("MidiInChannel", "0"),
        ("MusikKanal", "0"),
        ("Metronom1", "76"),
        ("Metronom2", "77"),
        ("MetronomKanal", "9"),
        ("MetronomLaut", "100"),
        ("MusikLaut", "100"),
        ("Spielstufe", "1"),
        ("Zeitdehnung", "100"),
        ("ZeitFenster", "0"),
        ("Bewertung", "0"),
        ("ZeitFehler", "0"),
        ("TastaturTonAn", "-1"),
        ("AnzahlVersuche", "3"),
        ("AnzahlVersucheMin", "2"),
        ("MaximaleSpielzeit", "0"),
        ("MitLänge", "1"),
        ("MitBeat", "1"),
        ("LangsamerRechner", "0"),
        ("SpeedUntergrenze", "40"),
        ("WieZählen", "0"),
        ("Und", "und"),
        ("TaZahl", ""),
        ("TaUnd", "und"),
        ("Ka", "e"),
        ("Dann", "dann"),
    ]),
    ("MdiParameter", [
        ("FensterLeft", "600"),
        ("FensterTop", "600"),
        ("FensterWidth", "15360"),
        ("FensterHeight", "10800"),
        ("WindowState", "0"),
        ("Spielmode", "1"),
        ("Spielepfad", ""),
        ("AktSpielListe", "Grundkurs.VLL"),
        ("AktSpielDatei", "01 Viertel und Halbe.VL1"),
        ("Bibo0", ""),
        ("Bibo1", ""),
        ("Bibo2", ""),
        ("Bibo3", ""),
        ("Lehrerspiel", ""),
    ]),
    ("MainParameter", [
        ("Aktuelle Sammlung", ""),
        ("Pfad", ""),
    ]),
    ("Urkunde", [
        ("UrkundeNutzen", "-1"),
        ("DruckerNutzen", "0"),
        ("RahmenOderInhalt", "3"),
        ("UrkundenVorlage", "urkunde.txt"),
        ("UrkundenOrt", ""),
        ("LehrerVorgabe", ""),
        ("Lehrer 0", ""),
        ("Lehrer 1", ""),
        ("Lehrer 2", ""),
        ("Lehrer 3", ""),
        ("Lehrer 4", ""),
        ("Lehrer 5", ""),
    ]),
    ("Netzwerk", [
        ("TeilnehmerNr", "0"),
    ]),
    ("EingabeBox", [
        ("Passwort", ""),
    ]),
    # Default drum pattern per metre: a pattern file in "Daten/".
    ("Beat", [
        ("Nimm bei 2/4", "Beat 2-4.DRM"),
        ("Nimm bei 3/4", "Beat 3-4.DRM"),
        ("Nimm bei 4/4", "Beat 4-4.DRM"),
        ("Nimm bei 6/8", "Beat 6-8.DRM"),
    ]),
    # Row instruments of the drum editor: index in its instrument list.
    ("Drums", [(f"MyDrum {row}", str(row * 2 - 2)) for row in range(1, 10)]),
    ("ProfilParameter", [
        ("DrumVolumen", "100"),
    ]),
]

# Window texts per child window: toolbar button index or menu tag -> text number. They belong
# to the program, so a newer template replaces them.
TRANSLATE = [
    (0, [("10", "10058"), ("21", "12517"), ("22", "12518"), ("23", "12520"), ("103", "10058")]),
    (1, [("4", "10010"), ("12", "30191"), ("103", "10058")]),
    (3, [("4", "10010"), ("12", "30191")]),
    (4, [("4", "10010"), ("12", "30191"), ("103", "10058")]),
    (5, [("4", "10010"), ("12", "30191"), ("103", "10058")]),
    (6, [("103", "10058")]),
]


def main():
    ziel = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parents[2] / "data" / "Velmarind.Ini"
    zeilen = ["; Velmarind: Vorgabe der Einstellungen", "User"]
    for name, keys in SECTIONS:
        zeilen.append(f"[{name}]")
        zeilen += [f"{k}={v}" for k, v in keys]
    zeilen.append("Replace")
    for nr, keys in TRANSLATE:
        zeilen.append(f"[Translate {nr}]")
        zeilen += [f"{k}={v}" for k, v in keys]
    text = "\r\n".join(zeilen) + "\r\n"
    assert "," not in text
    ziel.write_bytes(text.encode("cp1252"))


if __name__ == "__main__":
    main()
