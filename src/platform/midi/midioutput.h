#pragma once
// The output control: one output device chosen by number (-1 the built-in synthesiser), opened
// and closed on command, with a time-stamped queue played by a scheduler thread. Queued messages
// are sent in time order (equal times in queue order) when their absolute deadline on the steady
// clock (queue origin + ms) is reached. Tags and the end of the queue are reported on the thread
// that owns this object (the UI thread) by queued signals.
#include "platform/midi/midiport.h"

#include <QObject>

#include <pthread.h>

#include <array>
#include <atomic>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace platform::midi {

// A mutex with priority inheritance: the scheduler thread runs at a real-time priority where it
// may, and must not wait behind a UI thread that was preempted while holding the queue lock.
class PiMutex {
public:
    PiMutex();
    ~PiMutex();
    PiMutex(const PiMutex&) = delete;
    PiMutex& operator=(const PiMutex&) = delete;
    void lock();
    void unlock();
    bool try_lock();
    pthread_mutex_t* native() { return &m_m; }

private:
    pthread_mutex_t m_m;
};

class MidiOutput : public QObject {
    Q_OBJECT
public:
    explicit MidiOutput(MidiSystem& system, QObject* parent = nullptr);
    ~MidiOutput() override;

    // Every member below counts as one access of the control and may throw MidiFehler.
    void setDeviceNumber(int device);
    int deviceNumber() const { return m_device; }
    QString deviceName();        // of the device deviceNumber names, also while closed
    int deviceKind();
    int deviceCount();           // devices 0..n-1, the mapper not counted
    int portState();             // 1 while open
    void open();                 // command 1
    void close();                // command 2: silences and releases the device
    void clearQueue();           // command 4: empty the queue, queue clock back to 0 ms
    void reset();                // command 5: nothing queued or sounding afterwards
    void queueMessage(const MidiBytes& bytes, int ms, int tag);   // command 6
    void sendNow(const MidiBytes& bytes);                          // command 7

    // Tests: no scheduler thread; advanceTo plays everything due at ms on the queue clock.
    void setManualClock(bool manual);
    void advanceTo(int ms);
    // Messages queued and not yet played.
    int pendingCount() const;
    TimePoint queueOrigin() const;

signals:
    void tagPlayed(int tag, platform::midi::TimePoint playedAt);
    void queueFinished();
    void portFailed(int code, const QString& text);

private:
    struct Entry {
        TimePoint deadline;
        std::uint64_t seq;
        MidiAusgabe message;
        bool marker;   // handed to a timed port already; kept only to know the queue's end
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.seq > b.seq;
        }
    };
    // The queue keeps its storage when emptied, so the UI thread rarely allocates while it
    // holds the lock the scheduler waits for.
    struct Schlange : std::priority_queue<Entry, std::vector<Entry>, Later> {
        Schlange() { c.reserve(4096); }
        void leeren() { c.clear(); }
    };

    void run();
    void startThread();
    void stopThread();
    // Plays one entry (scheduler thread, or advanceTo on the owner's thread: vomPlaner false).
    void play(const Entry& e, TimePoint playedAt, MidiOutPort* port, bool vomPlaner);
    void postFinished(std::uint64_t generation, bool vomPlaner);
    // A played tag, or the end of the queue (ende) as it was at generation and seq.
    struct Meldung {
        bool ende = false;
        int tag = 0;
        TimePoint zeit{};
        std::uint64_t generation = 0;
        std::uint64_t seq = 0;
    };
    // From the owner's thread posted at once; from the scheduler kept until everything due has
    // been played, then posted by offeneMelden.
    void melden(const Meldung& m, bool vomPlaner);
    // The scheduler's reports, posted with its real-time class dropped just around the posts: a
    // wake from a real-time thread moves the UI thread to another, idle CPU (1-3 ms at the tail).
    void offeneMelden();
    void posten(const Meldung& m);
    // On the owner's thread: reports the end when nothing was queued since and a timed port
    // has played out what it was handed (else it looks again shortly).
    void pruefeFertig(std::uint64_t generation, std::uint64_t seq);
    void postTag(int tag, TimePoint at);
    MidiOutPort* currentPort();

    MidiSystem& m_system;
    int m_device = -1;
    MidiOutPort* m_openPort = nullptr;   // guarded by m_mutex

    // The scheduler's sleep until an absolute deadline (or none) or a wake; m_mutex is held
    // before and after.
    void warten(std::unique_lock<PiMutex>& lk, const TimePoint* bis);
    void wecken();

    mutable PiMutex m_mutex;
    std::atomic<std::uint32_t> m_weckZahl{0};   // futex word: raised on every wake
    Schlange m_queue;
    std::uint64_t m_seq = 0;
    std::uint64_t m_generation = 0;
    TimePoint m_origin = Clock::now();
    bool m_stop = false;
    bool m_manual = false;
    // The scheduler thread's own: whether it got its real-time class, and its unposted reports.
    bool m_planerEchtzeit = false;
    std::array<Meldung, 64> m_offen{};
    int m_offenZahl = 0;
    std::thread m_thread;
};

} // namespace platform::midi
