// WAV reading for the recogniser's file source.
#include "platform/audio/wavdatei.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::audio;

namespace {

// Builds a minimal WAV file, all numbers little-endian: a 16-byte fmt chunk followed directly by
// the data chunk. The RIFF size is 36 plus the data length, and byte rate and block align follow
// from the arguments; 16-bit stereo at 8000 Hz gives 32000 and 4.
QByteArray wavKopf(int format, int channels, int rate, int bits, const QByteArray& daten)
{
    QByteArray b("RIFF");
    auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
    auto p16 = [&](uint16_t v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
    p32(36 + daten.size());
    b.append("WAVEfmt ");
    p32(16);
    p16(format);
    p16(channels);
    p32(rate);
    p32(rate * channels * bits / 8);
    p16(channels * bits / 8);
    p16(bits);
    b.append("data");
    p32(daten.size());
    b.append(daten);
    return b;
}

} // namespace

// Four samples written at 22050 Hz must come back with their rate and values within 1e-4.
TEST(WavDatei, WrittenSamplesReadBack)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("t.wav"));
    ASSERT_TRUE(wavSchreiben(p, {0.0f, 0.5f, -0.5f, 1.0f}, 22050));
    WavInhalt w;
    QString error;
    ASSERT_TRUE(wavLesen(p, w, error));
    EXPECT_EQ(w.sampleRate, 22050);
    ASSERT_EQ(w.samples.size(), 4u);
    EXPECT_NEAR(w.samples[1], 0.5f, 1e-4);
    EXPECT_NEAR(w.samples[2], -0.5f, 1e-4);
}

// Each case holds one frame, so exactly one mono sample must come out, within 1e-3.
TEST(WavDatei, StereoAndOtherSampleFormatsBecomeMono)
{
    QTemporaryDir dir;
    struct Fall {
        const char* name;
        QByteArray datei;
        float erwartet;
    } faelle[] = {
        // 16-bit stereo: 0.5 and 0 -> 0.25
        {"16 stereo", wavKopf(1, 2, 8000, 16, QByteArray("\x00\x40\x00\x00", 4)), 0.25f},
        // 24-bit mono -0.5
        {"24 mono", wavKopf(1, 1, 8000, 24, QByteArray("\x00\x00\xc0", 3)), -0.5f},
        // 8-bit mono, 192 -> 0.5
        {"8 mono", wavKopf(1, 1, 8000, 8, QByteArray("\xc0", 1)), 0.5f},
        // float mono 0.75
        {"float", wavKopf(3, 1, 8000, 32, QByteArray("\x00\x00\x40\x3f", 4)), 0.75f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString p = dir.filePath(QStringLiteral("f.wav"));
        QFile d(p);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(f.datei);
        d.close();
        WavInhalt w;
        QString error;
        ASSERT_TRUE(wavLesen(p, w, error)) << error.toStdString();
        ASSERT_EQ(w.samples.size(), 1u);
        EXPECT_NEAR(w.samples[0], f.erwartet, 1e-3);
    }
}

// Refused are text with no RIFF header, format 2 at 4 bits, and zero channels, each with a text; a
// file source over a missing file reports not ok, and its read returns -1 with a text.
TEST(WavDatei, WhatIsNotAWavIsRefusedWithAReason)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("x.wav"));
    for (const QByteArray& inhalt : {QByteArray("hello"), wavKopf(2, 1, 8000, 4, QByteArray("\x00", 1)),
                                     wavKopf(1, 0, 8000, 16, QByteArray("\x00\x00", 2))}) {
        QFile d(p);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
        d.close();
        WavInhalt w;
        QString error;
        EXPECT_FALSE(wavLesen(p, w, error));
        EXPECT_FALSE(error.isEmpty());
    }
    WavFileSource fehlt(dir.filePath(QStringLiteral("missing.wav")));
    EXPECT_FALSE(fehlt.ok());
    float b[4];
    QString error;
    EXPECT_EQ(fehlt.lesen(b, 4, error), -1);
    EXPECT_FALSE(error.isEmpty());
}
