/*
 * Loads a whole WAV into memory. It walks the RIFF chunks to find fmt and data, checks the format,
 * converts every sample to float and averages the channels to mono. Writing produces mono 16-bit
 * PCM through QSaveFile. WavFileSource loads at construction and then serves slices, repeating the
 * load error on each read.
 */
#include "platform/audio/wavdatei.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

uint32_t le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Little-endian: bytes 01 02 00 00 give 0x0201 = 513.
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(u[0] | u[1] << 8);
}
void put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
void put16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

// Maps one sample to -1..1. Unsigned 8-bit is offset by 128, so byte 0 gives -1 and 255 about
// 0.992. Non-finite floats become 0.
float sampleAt(const char* p, int bits, bool isFloat)
{
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
    switch (bits) {
    case 8: return (static_cast<unsigned char>(*p) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(le16(p)) / 32768.0f;
    case 24: {
        // three bytes, the last one carrying the sign
        const int32_t v = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8
                          | static_cast<signed char>(p[2]) * 65536;
        // Bytes 00 00 80 give -8388608, which is -1.0; FF FF 7F give 8388607, just under 1.
        return v / 8388608.0f;
    }
    // Only 32-bit PCM reaches this branch, since the caller accepts no other widths.
    default: return static_cast<int32_t>(le32(p)) / 2147483648.0f;
    }
}

} // namespace

bool wavLesen(const QString& path, WavInhalt& out, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open the sound file %1").arg(path);
        return false;
    }
    const QByteArray data = f.readAll();
    // Needs "RIFF" at offset 0 and "WAVE" at offset 8.
    if (data.size() < 12 || std::memcmp(data.constData(), "RIFF", 4) != 0
        || std::memcmp(data.constData() + 8, "WAVE", 4) != 0) {
        error = QStringLiteral("Not a WAV file: %1").arg(path);
        return false;
    }
    int channels = 0, bits = 0, rate = 0, format = 0;
    const char* samples = nullptr;
    qsizetype sampleBytes = 0;
    qsizetype pos = 12;
    // Each chunk has an 8-byte header: a four-character id, then the body length. A later chunk
    // with the same id replaces an earlier one's values.
    while (pos + 8 <= data.size()) {
        const char* chunk = data.constData() + pos;
        const qsizetype len = le32(chunk + 4);
        const qsizetype body = pos + 8;
        // Clamps the body to the bytes actually present, so a truncated data chunk still yields
        // the samples it holds.
        const qsizetype avail = std::min<qsizetype>(len, data.size() - body);
        // Body offsets: format at 0, channels at 2, rate at 4, bits per sample at 14.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
            if (format == 0xFFFE && avail >= 26)  // WAVE_FORMAT_EXTENSIBLE: sub-format's first word
                format = le16(chunk + 8 + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = avail;
        }
        // Bodies are padded to even length: a 15-byte body moves the position by 8 + 16.
        pos = body + len + (len & 1);
    }
    // Format 1 is integer PCM and 3 is IEEE float; float is accepted only at 32 bits.
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        error = QStringLiteral("Unsupported WAV format in %1").arg(path);
        return false;
    }
    // Also rejects files with no data chunk.
    if (channels < 1 || channels > 32 || rate < 1000 || rate > 384000 || !samples) {
        error = QStringLiteral("Damaged WAV file: %1").arg(path);
        return false;
    }
    const int frameBytes = channels * bits / 8;
    // A trailing partial frame is dropped.
    const qsizetype frames = sampleBytes / frameBytes;
    out.sampleRate = rate;
    out.samples.assign(static_cast<std::size_t>(frames), 0.0f);
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(samples + i * frameBytes + c * bits / 8, bits, isFloat);
        // Averaging rather than summing keeps the mono result within -1..1.
        out.samples[static_cast<std::size_t>(i)] = sum / channels;
    }
    return true;
}

bool wavSchreiben(const QString& path, const std::vector<float>& samples, int sampleRate)
{
    QByteArray b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.append("RIFF");
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header (36) plus the data.
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    // Then a fmt body of 16 bytes: PCM, one channel, the rate, the byte rate (rate × 2), block
    // align 2, and 16 bits.
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, static_cast<uint32_t>(sampleRate));
    put32(b, static_cast<uint32_t>(sampleRate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
    for (float s : samples) {
        // Scaled by 32767, so -1 becomes -32767 and 1 becomes 32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // QSaveFile replaces the target only when commit succeeds, and a write error makes commit
    // return false, so a failed write leaves any existing file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(b);
    return f.commit();
}

// Loading happens here, so ok() is known right after construction.
WavFileSource::WavFileSource(const QString& path) { m_ok = wavLesen(path, m_inhalt, m_error); }

long WavFileSource::lesen(float* buffer, long count, QString& error)
{
    // Every read after a failed load returns -1 with the same reason.
    if (!m_ok) {
        error = m_error;
        return -1;
    }
    // Slices exactly as BufferSource does: 0 once the samples are used up.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0L, count)),
                                                m_inhalt.samples.size() - m_pos);
    std::copy_n(m_inhalt.samples.begin() + static_cast<std::ptrdiff_t>(m_pos), n, buffer);
    m_pos += n;
    return static_cast<long>(n);
}

} // namespace platform::audio
