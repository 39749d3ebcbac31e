#pragma once
// Hands small records from a real-time thread (audio callback, output scheduler) to a thread of
// ordinary scheduling. The real-time side neither locks nor allocates nor throws: the ring is
// allocated up front, and the reader is woken by a futex. Waking the UI thread straight from a
// real-time thread costs 1-3 ms at the tail (it is moved to another, idle CPU); a wake from an
// ordinary thread does not.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::midi {

// One writer thread, one reader thread.
template <class T>
class MeldeRing {
public:
    explicit MeldeRing(std::size_t kapazitaet) : m_platz(kapazitaet) {}
    MeldeRing(const MeldeRing&) = delete;
    MeldeRing& operator=(const MeldeRing&) = delete;

    // Writer. False when the ring is full (the record is dropped and counted).
    bool legen(const T& wert) noexcept
    {
        const std::uint64_t kopf = m_kopf.load(std::memory_order_relaxed);
        if (kopf - m_schwanz.load(std::memory_order_acquire) >= m_platz.size()) {
            m_verworfen.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        m_platz[kopf % m_platz.size()] = wert;
        m_kopf.store(kopf + 1, std::memory_order_release);
        return true;
    }

    // Reader.
    bool nehmen(T& wert) noexcept
    {
        const std::uint64_t schwanz = m_schwanz.load(std::memory_order_relaxed);
        if (schwanz == m_kopf.load(std::memory_order_acquire))
            return false;
        wert = m_platz[schwanz % m_platz.size()];
        m_schwanz.store(schwanz + 1, std::memory_order_release);
        return true;
    }

    bool leer() const noexcept
    {
        return m_schwanz.load(std::memory_order_acquire) == m_kopf.load(std::memory_order_acquire);
    }

    std::uint64_t verworfen() const noexcept { return m_verworfen.load(std::memory_order_relaxed); }

private:
    std::vector<T> m_platz;
    alignas(64) std::atomic<std::uint64_t> m_kopf{0};
    alignas(64) std::atomic<std::uint64_t> m_schwanz{0};
    std::atomic<std::uint64_t> m_verworfen{0};
};

// A ring with its own reader thread, which passes every record to `weiter`.
template <class T>
class Melder {
public:
    Melder(std::size_t kapazitaet, std::function<void(const T&)> weiter)
        : m_ring(kapazitaet), m_weiter(std::move(weiter))
    {
        m_thread = std::thread([this] { lesen(); });
    }
    ~Melder()
    {
        m_stop.store(true, std::memory_order_release);
        wecken();
        m_thread.join();
    }
    Melder(const Melder&) = delete;
    Melder& operator=(const Melder&) = delete;

    // From the one writer thread; real-time safe.
    bool melden(const T& wert) noexcept
    {
        const bool ok = m_ring.legen(wert);
        wecken();
        return ok;
    }
    std::uint64_t verworfen() const noexcept { return m_ring.verworfen(); }

private:
    void wecken() noexcept
    {
        m_signal.fetch_add(1, std::memory_order_seq_cst);
        if (m_schlaeft.load(std::memory_order_seq_cst))
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_signal), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
    void lesen()
    {
        T wert;
        while (true) {
            const std::uint32_t signal = m_signal.load(std::memory_order_acquire);
            while (m_ring.nehmen(wert))
                m_weiter(wert);
            if (m_stop.load(std::memory_order_acquire))
                return;
            // Sleeps unless a record or a stop came after `signal` was read.
            m_schlaeft.store(true, std::memory_order_seq_cst);
            if (m_signal.load(std::memory_order_seq_cst) == signal)
                syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_signal), FUTEX_WAIT_PRIVATE, signal, nullptr,
                        nullptr, 0);
            m_schlaeft.store(false, std::memory_order_relaxed);
        }
    }

    MeldeRing<T> m_ring;
    std::function<void(const T&)> m_weiter;
    std::atomic<std::uint32_t> m_signal{0};
    std::atomic<bool> m_schlaeft{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace platform::midi
