#!/usr/bin/env python3
"""Text numbers of Velmarind and the German language file.

  textnummern.py sammeln  --quellen DIR   list the text numbers cited in the design notes (*.md in DIR)
  textnummern.py pruefen  --quellen DIR   fail when a cited number has no text in texte.tsv
  textnummern.py schreiben                   write data/Daten/Translation.dat from texte.tsv

texte.tsv (UTF-8) holds one text per line: number, TAB, text. Lines starting with '#' are
comments. keine_textnummern.tsv lists five-digit numbers of the documents that are no text
numbers (sizes, offsets, examples), each with its reason.

The language file is 8-bit Windows-1252 with CR LF lines and TAB-separated fields. A ';' would
cut the text, so texts must not contain one.
"""
import argparse
import pathlib
import re
import sys

HIER = pathlib.Path(__file__).resolve().parent
REPO = HIER.parent.parent
TEXTE = HIER / "texte.tsv"
KEINE = HIER / "keine_textnummern.tsv"
ZIEL = REPO / "data" / "Daten" / "Translation.dat"

KOPF = [
    "; Velmarind: Sprachdatei Deutsch",
    "; Nummer TAB Text (oder Nummer TAB Verweis TAB Text); alles ab einem Semikolon entfällt.",
    " 1\tDeutsch\tx",
    " 5\tLiberation Sans\tx",
    " 6\t11\tx",
    " 7\t0\tx",
]
MAX_TEXT = 455
MAX_EINTRAEGE = 1000

ZAHL = re.compile(r"(?<![0-9.,&])([1-9][0-9]{4})(?![0-9])")
BEREICH = re.compile(r"(?<![0-9.,&])([1-9][0-9]{4}) to ([1-9][0-9]{4})(?![0-9])")
# "item k = 1 to 3, text 32560 + k" and "item k (k = 0 to 12) is text 32544 + k"
FAMILIE = re.compile(r"k = (\d+) to (\d+)\)?[^|]*?text ([1-9][0-9]{4}) \+ k")
# "the seven texts numbered from 32537 on, one per type 0 to 6"
AB = re.compile(r"numbered from ([1-9][0-9]{4}) on, one per \w+ (\d+) to (\d+)")


def ersatznummer(nr):
    return (nr // 10000) * 10000 + nr % 1000


def sammeln(quellen):
    """Every five-digit number cited, with the first place it appears."""
    gefunden = {}
    for pfad in sorted(quellen.glob("*.md")):
        name = pfad.name
        for zeilennr, zeile in enumerate(pfad.read_text(encoding="utf-8").splitlines(), 1):
            ort = f"{name}:{zeilennr}"
            for m in ZAHL.finditer(zeile):
                gefunden.setdefault(int(m.group(1)), ort)
            for m in BEREICH.finditer(zeile):
                a, b = int(m.group(1)), int(m.group(2))
                if 0 < b - a <= 20:
                    for n in range(a, b + 1):
                        gefunden.setdefault(n, ort)
            for m in FAMILIE.finditer(zeile):
                von, bis, basis = int(m.group(1)), int(m.group(2)), int(m.group(3))
                for k in range(von, bis + 1):
                    gefunden.setdefault(basis + k, ort)
            for m in AB.finditer(zeile):
                basis, von, bis = int(m.group(1)), int(m.group(2)), int(m.group(3))
                for k in range(0, bis - von + 1):
                    gefunden.setdefault(basis + k, ort)
    return gefunden


def keine_textnummern():
    keine = {}
    for zeile in KEINE.read_text(encoding="utf-8").splitlines():
        if not zeile.strip() or zeile.startswith("#"):
            continue
        nr, _, grund = zeile.partition("\t")
        keine[int(nr)] = grund
    return keine


def texte_lesen():
    texte = {}
    fehler = []
    for zeilennr, zeile in enumerate(TEXTE.read_text(encoding="utf-8").splitlines(), 1):
        if not zeile.strip() or zeile.startswith("#"):
            continue
        nr, tab, text = zeile.partition("\t")
        if not tab or not nr.strip().isdigit():
            fehler.append(f"texte.tsv:{zeilennr}: keine Nummer und kein TAB")
            continue
        nr = int(nr)
        if nr in texte:
            fehler.append(f"texte.tsv:{zeilennr}: {nr} doppelt")
        if not 10000 <= nr <= 99998:
            fehler.append(f"texte.tsv:{zeilennr}: {nr} ist keine Textnummer")
        if ";" in text or "\t" in text:
            fehler.append(f"texte.tsv:{zeilennr}: ';' oder TAB im Text")
        if len(text) > MAX_TEXT:
            fehler.append(f"texte.tsv:{zeilennr}: länger als {MAX_TEXT} Zeichen")
        try:
            text.encode("cp1252")
        except UnicodeEncodeError:
            fehler.append(f"texte.tsv:{zeilennr}: Zeichen außerhalb von Windows-1252")
        if text.count("[") != text.count("]"):
            fehler.append(f"texte.tsv:{zeilennr}: Klammern unvollständig")
        texte[nr] = text
    # A variant number is shadowed by its base number: never define both.
    for nr in texte:
        e = ersatznummer(nr)
        if e != nr and e in texte:
            fehler.append(f"{nr} wird von {e} verdeckt: nur eine der beiden Nummern anlegen")
    if len(texte) > MAX_EINTRAEGE:
        fehler.append(f"{len(texte)} Texte, die Tabelle fasst {MAX_EINTRAEGE}")
    return texte, fehler


def pruefen(quellen):
    gefunden = sammeln(quellen)
    keine = keine_textnummern()
    texte, fehler = texte_lesen()
    for nr, ort in sorted(gefunden.items()):
        if nr in keine:
            continue
        if nr not in texte and ersatznummer(nr) not in texte:
            fehler.append(f"{nr} ({ort}) hat keinen Text")
    for nr in sorted(keine):
        if nr in texte:
            fehler.append(f"{nr} steht in keine_textnummern.tsv und hat einen Text")
    for f in fehler:
        print(f, file=sys.stderr)
    print(f"{len(gefunden) - len(keine.keys() & gefunden.keys())} zitierte Textnummern, "
          f"{len(texte)} Texte")
    return 1 if fehler else 0


def schreiben():
    texte, fehler = texte_lesen()
    if fehler:
        for f in fehler:
            print(f, file=sys.stderr)
        return 1
    zeilen = list(KOPF)
    zeilen += [f"{nr}\t{text}" for nr, text in sorted(texte.items())]
    daten = ("\r\n".join(zeilen) + "\r\n").encode("cp1252")
    ZIEL.parent.mkdir(parents=True, exist_ok=True)
    ZIEL.write_bytes(daten)
    print(f"{ZIEL.relative_to(REPO)}: {len(texte)} Texte")
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("befehl", choices=["sammeln", "pruefen", "schreiben"])
    p.add_argument("--quellen", type=pathlib.Path)
    a = p.parse_args()
    if a.befehl != "schreiben" and a.quellen is None:
        p.error("--quellen fehlt")
    if a.befehl == "sammeln":
        keine = keine_textnummern() if KEINE.exists() else {}
        for nr, ort in sorted(sammeln(a.quellen).items()):
            if nr not in keine:
                print(f"{nr}\t{ort}")
        return 0
    if a.befehl == "pruefen":
        return pruefen(a.quellen)
    return schreiben()


if __name__ == "__main__":
    sys.exit(main())
