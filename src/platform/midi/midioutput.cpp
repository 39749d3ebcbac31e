/*
 * Implements the output control around a priority queue ordered by deadline, then sequence number,
 * guarded by a priority-inheriting mutex. queueMessage pushes entries; a timed port gets them at
 * once via sendAt, and they stay only as markers. The scheduler thread in run() sleeps on a futex
 * until the earliest deadline, spins the last 300 µs and plays due entries with the lock held. Its
 * tag and end reports are batched and posted later as queued signals, where pruefeFertig confirms
 * the end. clearQueue and reset bump m_generation so stale end reports are ignored, and
 * setManualClock swaps the thread for advanceTo.
 */
#include "platform/midi/midioutput.h"

#include <QMetaObject>
#include <QTimer>

#include <pthread.h>
#include <sched.h>
#include <linux/futex.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::midi {

namespace {
constexpr int PlanerPrioritaet = 10;   // SCHED_FIFO priority of the scheduler thread
}

PiMutex::PiMutex()
{
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_setprotocol(&a, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&m_m, &a);
    pthread_mutexattr_destroy(&a);
}

PiMutex::~PiMutex()
{
    pthread_mutex_destroy(&m_m);
}

void PiMutex::lock()
{
    pthread_mutex_lock(&m_m);
}

void PiMutex::unlock()
{
    pthread_mutex_unlock(&m_m);
}

bool PiMutex::try_lock()
{
    // True only when the lock was taken; any error code, EBUSY included, reads as false.
    return pthread_mutex_trylock(&m_m) == 0;
}

int dataLength(std::uint8_t status)
{
    // Bytes below 0x80 are data, not status, and have no data length.
    if (status < 0x80)
        return 0;
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        // Among 0xF0 statuses only song position (0xF2) takes two data bytes, and time code (0xF1)
        // and song select (0xF3) take one; all others count as 0 here.
        return status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
    default:
        // 0x80, 0x90, 0xA0, 0xB0 and 0xE0 take two: for example 0x90 gives 2, while 0xC5 gives 1
        // above.
        return 2;
    }
}

MidiOutput::MidiOutput(MidiSystem& system, QObject* parent) : QObject(parent), m_system(system)
{
    startThread();
}

void MidiOutput::warten(std::unique_lock<PiMutex>& lk, const TimePoint* bis)
{
    // A futex on a wake counter instead of a condition variable: glibc's condition variables
    // take an internal lock without priority inheritance (in a broadcast, and when a timed wait
    // ends), so the scheduler could wait behind a preempted UI thread.
    const std::uint32_t zahl = m_weckZahl.load(std::memory_order_relaxed);
    // The counter is read before unlocking, so a wecken() after the unlock raises it, and
    // FUTEX_WAIT sees a different value and returns at once instead of missing the wake.
    lk.unlock();
    timespec ts{};
    if (bis) {
        // steady_clock is CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET's absolute timeouts.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(bis->time_since_epoch()).count();
        // Example: 1.5 s since the clock's epoch gives 1 s and 500000000 ns.
        ts = timespec{time_t(ns / 1000000000), long(ns % 1000000000)};
    }
    // Returns on a wake, at the deadline, on a signal or spuriously; run() rechecks the queue
    // after each return, so every case is handled alike.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_weckZahl), FUTEX_WAIT_BITSET_PRIVATE, zahl,
            bis ? &ts : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
    lk.lock();
}

void MidiOutput::wecken()
{
    // Called with m_mutex held, so a change cannot fall between the scheduler's look at the
    // queue and its wait.
    m_weckZahl.fetch_add(1, std::memory_order_relaxed);
    // Wakes at most one waiter, and only the scheduler thread waits on this word.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_weckZahl), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

MidiOutput::~MidiOutput()
{
    // The thread is stopped first so it cannot send through m_openPort while the port is closed
    // below.
    stopThread();
    {
        std::lock_guard lk(m_mutex);
        if (m_openPort) {
            // Cleared before close so a timed port keeps no callback into this object after it is
            // destroyed.
            m_openPort->setTagCallback({});
            m_openPort->close();
            m_openPort = nullptr;
        }
    }
}

void MidiOutput::startThread()
{
    // A running thread is left alone, so a repeated setManualClock(false) starts no second thread.
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lk(m_mutex);
        m_stop = false;
    }
    m_thread = std::thread([this] { run(); });
}

void MidiOutput::stopThread()
{
    {
        std::lock_guard lk(m_mutex);
        m_stop = true;
        // Woken with the lock held, so the scheduler either sees m_stop before it waits or is
        // already waiting and gets the wake.
        wecken();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void MidiOutput::setManualClock(bool manual)
{
    m_manual = manual;
    if (manual)
        stopThread();
    else
        startThread();
}

void MidiOutput::setDeviceNumber(int device)
{
    m_system.zugriff(MidiZugriff::DeviceNumber);
    m_device = device;
}

QString MidiOutput::deviceName()
{
    m_system.zugriff(MidiZugriff::DeviceName);
    return m_system.outputName(m_device);
}

int MidiOutput::deviceKind()
{
    m_system.zugriff(MidiZugriff::DeviceName);
    return m_system.outputKind(m_device);
}

int MidiOutput::deviceCount()
{
    return int(m_system.outputNames().size());
}

int MidiOutput::portState()
{
    m_system.zugriff(MidiZugriff::PortState);
    std::lock_guard lk(m_mutex);
    return m_openPort && m_openPort->isOpen() ? 1 : 0;
}

MidiOutPort* MidiOutput::currentPort()
{
    return m_system.outputPort(m_device);
}

void MidiOutput::open()
{
    m_system.zugriff(MidiZugriff::Open);
    MidiOutPort* port = currentPort();
    if (!port)
        throw MidiFehler(2, QStringLiteral("output device %1 is not present").arg(m_device));
    {
        std::lock_guard lk(m_mutex);
        if (m_openPort && m_openPort != port) {
            m_openPort->setTagCallback({});
            m_openPort->close();
            m_openPort = nullptr;
        }
    }
    // Opened without the lock; the scheduler sees the port only at the assignment below, after its
    // tag callback is set.
    port->open();
    if (port->timed())
        port->setTagCallback([this](int tag, TimePoint at) { postTag(tag, at); });
    std::lock_guard lk(m_mutex);
    m_openPort = port;
}

void MidiOutput::close()
{
    m_system.zugriff(MidiZugriff::Close);
    std::lock_guard lk(m_mutex);
    if (m_openPort) {
        m_openPort->setTagCallback({});
        m_openPort->close();
        m_openPort = nullptr;
    }
}

void MidiOutput::clearQueue()
{
    m_system.zugriff(MidiZugriff::ClearQueue);
    std::lock_guard lk(m_mutex);
    m_queue.leeren();
    // Bumping the generation makes end reports already posted for the old queue fail the check in
    // pruefeFertig.
    ++m_generation;
    // Queue time 0 ms is now, and later queueMessage offsets count from here.
    m_origin = Clock::now();
    if (m_openPort)
        m_openPort->clearTimed();
    wecken();
}

void MidiOutput::reset()
{
    m_system.zugriff(MidiZugriff::Reset);
    std::lock_guard lk(m_mutex);
    m_queue.leeren();
    ++m_generation;
    if (m_openPort) {
        m_openPort->clearTimed();
        m_openPort->silence();
    } else if (MidiOutPort* port = currentPort(); port && port->timed()) {
        // The synthesiser may still ring out after a close elsewhere.
        port->clearTimed();
        port->silence();
    }
    wecken();
}

void MidiOutput::queueMessage(const MidiBytes& bytes, int ms, int tag)
{
    m_system.zugriff(MidiZugriff::Queue);
    std::lock_guard lk(m_mutex);
    // Example: origin t0 and ms 250 give deadline t0 + 250 ms, and m_seq breaks ties so equal
    // times play in queue order.
    Entry e{m_origin + std::chrono::milliseconds(ms), m_seq++, MidiAusgabe{bytes, ms, tag, {}}, false};
    e.message.deadline = e.deadline;
    if (m_openPort) {
        m_openPort->queued(e.message);
        if (m_openPort->timed()) {
            m_openPort->sendAt(e.message);
            // A marker counts only for the end of the queue; play() skips sending it.
            e.marker = true;
        }
    }
    // The scheduler sleeps until the earliest entry; only a new earliest one must wake it.
    const bool frueher = m_queue.empty() || Later{}(m_queue.top(), e);
    m_queue.push(e);
    if (frueher)
        wecken();
}

void MidiOutput::sendNow(const MidiBytes& bytes)
{
    m_system.zugriff(MidiZugriff::SendNow);
    std::lock_guard lk(m_mutex);
    if (!m_openPort)
        throw MidiFehler(3, QStringLiteral("output port is not open"));
    // queueMs -1 marks a message sent at once.
    MidiAusgabe m{bytes, -1, 0, Clock::now()};
    m_openPort->send(m);
}

int MidiOutput::pendingCount() const
{
    std::lock_guard lk(m_mutex);
    return int(m_queue.size());
}

TimePoint MidiOutput::queueOrigin() const
{
    std::lock_guard lk(m_mutex);
    return m_origin;
}

void MidiOutput::run()
{
    // Wake-ups as close to the deadline as the system allows: no timer slack, and a real-time
    // priority where the user may have one (refused quietly elsewhere).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param prio{};
    prio.sched_priority = PlanerPrioritaet;
    // On refusal the thread keeps normal scheduling, and m_planerEchtzeit false keeps offeneMelden
    // from changing its class.
    m_planerEchtzeit = pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio) == 0;

    // The last stretch before a deadline is waited out without sleeping.
    constexpr auto vorlauf = std::chrono::microseconds(300);
    std::unique_lock lk(m_mutex);
    while (!m_stop) {
        // Due counts from 300 µs before the deadline, the point where the timed sleep ends.
        const bool faellig = !m_queue.empty() && Clock::now() >= m_queue.top().deadline - vorlauf;
        // Reports are posted only when nothing is due, so a burst of entries at one time is played
        // before any post.
        if (m_offenZahl > 0 && !faellig) {
            // Everything due is played: now the reports, without the lock.
            lk.unlock();
            offeneMelden();
            lk.lock();
            continue;
        }
        if (m_queue.empty()) {
            // With no deadline the wait lasts until a wecken(): a new earliest entry, a clear, a
            // reset or a stop.
            warten(lk, nullptr);
            continue;
        }
        const TimePoint deadline = m_queue.top().deadline;
        const TimePoint jetzt = Clock::now();
        if (jetzt < deadline - vorlauf) {
            const TimePoint bis = deadline - vorlauf;
            warten(lk, &bis);
            continue;
        }
        if (jetzt < deadline) {
            // The spin runs without the lock so other calls can still take it; the loop then
            // rechecks, since the top may have changed meanwhile.
            lk.unlock();
            while (Clock::now() < deadline)
                std::this_thread::yield();
            lk.lock();
            continue;
        }
        Entry e = m_queue.top();
        m_queue.pop();
        // Read before play, which may call melden; the end report carries the generation of the
        // queue this entry came from.
        const bool empty = m_queue.empty();
        const std::uint64_t generation = m_generation;
        // Sent with the lock held, so a reset or clear cannot slip between taking the entry and
        // sending it, and sends from the UI thread never overlap with ours.
        play(e, Clock::now(), m_openPort, true);
        if (empty)
            postFinished(generation, true);
    }
    lk.unlock();
    offeneMelden();
}

void MidiOutput::advanceTo(int ms)
{
    std::unique_lock lk(m_mutex);
    const TimePoint target = m_origin + std::chrono::milliseconds(ms);
    // Entries up to and including target are played, each with its own deadline as the played
    // time.
    while (!m_queue.empty() && m_queue.top().deadline <= target) {
        Entry e = m_queue.top();
        m_queue.pop();
        play(e, e.deadline, m_openPort, false);
        if (m_queue.empty())
            postFinished(m_generation, false);
    }
}

void MidiOutput::postFinished(std::uint64_t generation, bool vomPlaner)
{
    Meldung m;
    m.ende = true;
    m.generation = generation;
    // Any queueMessage after this makes m_seq differ, so pruefeFertig then reports no end.
    m.seq = m_seq;
    melden(m, vomPlaner);
}

void MidiOutput::melden(const Meldung& m, bool vomPlaner)
{
    if (!vomPlaner) {
        posten(m);
        return;
    }
    // With all 64 slots full the batch is posted early, even while entries are still due.
    if (m_offenZahl == int(m_offen.size()))
        offeneMelden();
    m_offen[std::size_t(m_offenZahl++)] = m;
}

void MidiOutput::offeneMelden()
{
    if (m_offenZahl == 0)
        return;
    sched_param prio{};
    if (m_planerEchtzeit)
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &prio);
    for (int i = 0; i < m_offenZahl; ++i)
        posten(m_offen[std::size_t(i)]);
    m_offenZahl = 0;
    // Restored only after every post, so the scheduler is back at real-time priority before it
    // plays again.
    if (m_planerEchtzeit) {
        prio.sched_priority = PlanerPrioritaet;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
    }
}

void MidiOutput::posten(const Meldung& m)
{
    if (m.ende) {
        const std::uint64_t generation = m.generation;
        const std::uint64_t seq = m.seq;
        QMetaObject::invokeMethod(this, [this, generation, seq] { pruefeFertig(generation, seq); },
                                  Qt::QueuedConnection);
    } else {
        postTag(m.tag, m.zeit);
    }
}

void MidiOutput::pruefeFertig(std::uint64_t generation, std::uint64_t seq)
{
    bool still;
    bool spielt = false;
    {
        std::lock_guard g(m_mutex);
        // The end stands only if the queue is still empty and neither a clear or reset
        // (generation) nor a new message (seq) came since the report.
        still = m_queue.empty() && m_generation == generation && m_seq == seq;
        if (still && m_openPort && m_openPort->timed())
            spielt = m_openPort->timedPending();
    }
    if (!still)
        return;
    if (spielt) {
        // The synthesiser's clock is a little behind the steady clock.
        QTimer::singleShot(5, this, [this, generation, seq] { pruefeFertig(generation, seq); });
        return;
    }
    emit queueFinished();
}

void MidiOutput::play(const Entry& e, TimePoint playedAt, MidiOutPort* port, bool vomPlaner)
{
    if (e.marker)
        return;   // the timed port plays it and reports its tag itself
    if (port && port->isOpen()) {
        try {
            MidiAusgabe m = e.message;
            port->send(m);
        } catch (const MidiFehler& f) {
            const int code = f.nummer();
            const QString text = f.text();
            QMetaObject::invokeMethod(this, [this, code, text] { emit portFailed(code, text); },
                                      Qt::QueuedConnection);
        }
    }
    // A tag of 0 or below gives no report.
    if (e.message.tag > 0) {
        Meldung m;
        m.tag = e.message.tag;
        m.zeit = playedAt;
        melden(m, vomPlaner);
    }
}

void MidiOutput::postTag(int tag, TimePoint at)
{
    // Queued, so tagPlayed is emitted on the owner's thread whichever thread calls this.
    QMetaObject::invokeMethod(this, [this, tag, at] { emit tagPlayed(tag, at); },
                              Qt::QueuedConnection);
}

} // namespace platform::midi
