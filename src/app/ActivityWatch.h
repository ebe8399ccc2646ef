#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

// What a desktop can tell about the pointer beyond its position (X11): that a
// pointing device moved, and the position without waiting for the answer.
// With it the watch needs no sampling timer; a window left alone wakes once a
// second for the count.
class TPointerSense : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks for one moved() at the next movement of a pointing device anywhere
    // on the screen; after it the sense is disarmed until the next Arm().
    virtual void Arm() = 0;
    virtual void Disarm() = 0;
    // The pointer position now, in screen pixels (a round trip to the desktop).
    // An answer still on its way is older and is dropped.
    virtual QPoint Position() = 0;
    // Asks for the position without waiting; Answer() gives it once it has
    // arrived (one answer per Ask, nothing while one is still on its way).
    virtual void Ask() = 0;
    virtual std::optional<QPoint> Answer() = 0;

signals:
    void moved();
};

// Ends the program after a number of minutes without pointer movement. Timer5
// counts whole seconds (Tick), and any movement starts the count again. Keys
// and clicks without movement do not count. Whether the watch is on and the
// number of minutes are asked at every tick, so a change acts at once.
//
// Movement is seen in one of three ways:
// - with a TPointerSense (X11): a device movement is reported at once and
//   checked against the position; the tick re-arms the sense and also compares
//   the position asked for at the tick before, which catches a pointer moved
//   by a program (a warp makes no device event) one second later;
// - otherwise a light sampler compares the pointer position a few times a
//   second (SamplePointer);
// - where the desktop gives no global position (Wayland), the window calls
//   NoteActivity() on pointer movement over its own windows.
class TActivityWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickInterval = 1000;  // ms, one count
    static constexpr int SampleInterval = 500; // ms, pointer sampling: twice a second

    struct TSources
    {
        std::function<QPoint()> pointer; // pointer position in screen pixels
        std::function<bool()> enabled;   // the option is ticked
        std::function<int()> minutes;    // minutes without movement before quitting
        TPointerSense *sense = nullptr;  // when set, replaces the sampler (not owned)
    };

    explicit TActivityWatch(TSources sources, QObject *parent = nullptr);

    // Starts and stops Timer5 and the sampler (objectName "PointerSampler").
    // Pointer sensing only runs while the watch is on, so a watch that is off
    // costs one wake-up a second.
    void Start();
    void Stop();

    // The one-second tick: looks at what the sense saw, counts a second; when
    // the watch is on and the count has reached minutes * 60, asks to quit (at
    // every such tick until the program ends); when it is off, keeps the count
    // at zero.
    void Tick();
    // Compares the pointer position with the one seen last; a change is
    // movement: the position is kept and the count starts again.
    void SamplePointer();
    // Movement seen some other way (pointer events over our own windows).
    void NoteActivity();

    int32_t Downtime() const { return m_downtime; }
    QPoint LastPointer() const { return m_lastPointer; }

signals:
    void quitRequested();

private:
    void UpdateSensing(bool enabled);
    void Compare(QPoint pos);
    void SenseMoved();
    void SenseTick();

    TSources m_sources;
    QTimer m_timer5;
    QTimer m_sampler;
    bool m_running = false;
    bool m_sensing = false;    // the pointer is watched (the option is on)
    bool m_senseFired = false; // the sense reported a movement since the last tick
    int32_t m_downtime = 0;    // whole seconds since movement was last seen
    QPoint m_lastPointer;      // the position seen last; 0, 0 at start
};
