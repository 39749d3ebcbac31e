#pragma once
// The bar editor's view of the note-kind catalogue: which kind ids exist (kept in the cache
// "Daten/GibEs.Dat"), which element lengths exist, snapping a length to an existing one and the
// kinds offered for a type and length.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// One entry of the kind list: the text shown and the kind id behind it.
struct KindEintrag {
    QString text;
    int32_t id = 0;
    bool operator==(const KindEintrag&) const = default;
};

class NotenArten {
public:
    static constexpr int32_t MaxArt = 10000;   // kind ids 0..10000
    static constexpr int32_t MaxLaenge = 100;  // lengths 0..100 ticks
    static constexpr int32_t MaxSuchLaenge = 96;

    // The cache: program folder + "Daten/GibEs.Dat", resolved without regard to case.
    static QString CacheDatei();

    // `LaengenTabelleAufbauen`: `KindListeLaden`, then the allowed lengths of the existing kinds.
    void LaengenTabelleAufbauen();
    // `KindListeLaden`: the existing kinds from the cache, or from the catalogue (then the cache
    // is written). A cache older than the catalogue, or one without a usable id, is rebuilt.
    void KindListeLaden();

    bool KindVorhanden(int32_t id) const;
    bool ErlaubteLaenge(int32_t laenge) const;

    // `LaengeEinrasten`: the length to use when `gewuenscht` is asked for coming from `alt`;
    // cut to the bar length first, then the nearest existing length in the direction of the
    // change (upwards up to 96), else `alt`.
    int32_t LaengeEinrasten(int32_t alt, int32_t gewuenscht, int32_t taktLaenge) const;

    // `KindAuswahlFuellen`: the existing kinds of the type (ids type * 1000 .. + 999) whose
    // "Lang" is `laenge`, in id order, with their "Trans" text after `platzhalter` resolved it.
    std::vector<KindEintrag> KindAuswahlFuellen(int32_t typ, int32_t laenge,
                                                const std::function<void(QString&)>& platzhalter) const;

    // True when the last `KindListeLaden` took the cache as it was.
    bool AusCacheGeladen() const { return m_ausCache; }

private:
    bool cacheLesen(const QString& datei);
    void ausKatalogAufbauen();
    void cacheSchreiben(const QString& datei) const;

    std::vector<bool> m_vorhanden = std::vector<bool>(MaxArt + 1, false);
    std::array<bool, MaxLaenge + 1> m_erlaubt{};
    bool m_ausCache = false;
};
