#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>

// Ends the program after a number of minutes without pointer movement. Timer5
// counts whole seconds (Tick); a light sampler compares the pointer position a
// few times a second (SamplePointer), and any movement starts the count again.
// Keys and clicks without movement do not count. Whether the watch is on and
// the number of minutes are asked at every tick, so a change acts at once.
//
// Where the desktop gives no global pointer position (Wayland), the window
// calls NoteActivity() on pointer movement over its own windows.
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
    };

    explicit TActivityWatch(TSources sources, QObject *parent = nullptr);

    // Starts and stops the two timers (objectName "Timer5" and "PointerSampler").
    // The sampler only runs while the watch is on, so a watch that is off costs
    // one wake-up a second.
    void Start();
    void Stop();

    // The one-second tick: counts a second; when the watch is on and the count
    // has reached minutes * 60, asks to quit (at every such tick until the
    // program ends); when it is off, keeps the count at zero.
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
    void UpdateSampler(bool enabled);

    TSources m_sources;
    QTimer m_timer5;
    QTimer m_sampler;
    bool m_running = false;
    int32_t m_downtime = 0; // whole seconds since movement was last seen
    QPoint m_lastPointer;   // the position seen last; 0, 0 at start
};
