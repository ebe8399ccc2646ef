// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QEvent;

// What a desktop can tell about the pointer beyond its position (X11): that a
// pointing device moved. With it the watch needs no sampling timer, and a
// window left alone does not wake at all until the idle limit passes.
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
    virtual QPoint Position() = 0;

signals:
    void moved();
};

// Ends the program after a number of minutes without activity: movement of
// the pointer, or a key pressed in one of our own windows (a user typing into
// the editor is not idle). Clicks and wheel turns without movement do not
// count.
//
// Nothing ticks. One single-shot timer (Timer5) is armed for the moment the
// limit would pass; activity only notes the time, and when the timer fires
// early because of it, it is armed once more for the rest. The timer is the
// only wake-up of a window left alone.
//
// Movement is seen in one of three ways:
// - with a TPointerSense (X11): the first device movement is reported at once
//   and checked against the position; the sense is then quiet until the timer
//   re-arms it a second later, so a moving mouse costs one wake-up a second.
//   A pointer moved by a program (a warp) makes no device event and is not
//   activity;
// - otherwise a light sampler compares the pointer position twice a second
//   while the watch is on (a desktop without XInput 2);
// - pointer movement and key presses over our own windows arrive as events
//   (WatchInput), which is all a Wayland desktop tells.
//
// Whether the watch is on and the number of minutes are told to it
// (SetLimit) by the window, at start and whenever the options page changes
// either, so a change acts at once, before Apply.
class TActivityWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleInterval = 500; // ms, pointer sampling without a sense
    static constexpr int RearmInterval = 1000; // ms, the sense is re-armed at most this often
    static constexpr int QuitRepeat = 1000;    // ms, the quit request is repeated until the program ends

    struct TSources
    {
        std::function<QPoint()> pointer; // pointer position in screen pixels
        TPointerSense *sense = nullptr;  // when set, replaces the sampler (not owned)
        std::function<int64_t()> clock;  // monotonic milliseconds; steady_clock when empty
    };

    explicit TActivityWatch(TSources sources, QObject *parent = nullptr);
    ~TActivityWatch() override;

    // Starts and stops the watch. While the option is off nothing runs:
    // no timer, no sampler, no sense. The watch starts off.
    void Start();
    void Stop();
    // The option (enabled) and the minutes without activity before the
    // program ends (at least 1). A change turns the watch on or off (on, the
    // time starts from now) and moves the timer to the new limit; a limit
    // already passed asks to quit in the loop's next turn. The same values
    // again change nothing.
    void SetLimit(bool enabled, int minutes);

    // Counts key presses and pointer movement that reach target (the
    // application: every window of ours) as activity.
    void WatchInput(QObject *target);

    // The timer's handler: re-arms a sense that has reported, then either
    // asks to quit (the limit has passed; asked again every QuitRepeat until
    // the program ends) or arms the timer for the rest of the time.
    void Expire();
    // Compares the pointer position with the one seen last; a change is
    // movement: the position is kept and the time starts again.
    void SamplePointer();
    // Activity seen some other way (events of our own windows).
    void NoteActivity();

    // Whole seconds since activity was last seen; 0 while the watch is off.
    int32_t Downtime() const;
    QPoint LastPointer() const { return m_lastPointer; }
    // The clock time at which the timer fires, when it is armed.
    std::optional<int64_t> WakeAt() const;

signals:
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int64_t Now() const;
    int64_t LimitMs() const;
    void LimitChanged();
    void UpdateSensing(bool enabled);
    void ArmAt(int64_t at);
    void Compare(QPoint pos);
    void SenseMoved();

    TSources m_sources;
    QTimer m_timer5;
    QTimer m_sampler;
    QObject *m_inputTarget = nullptr;
    bool m_running = false;
    bool m_enabled = false;     // the option, as told
    int m_minutes = 1;          // the limit, as told
    bool m_sensing = false;     // the option is on and activity is watched
    bool m_senseQuiet = false;  // the sense reported and waits for the timer to re-arm it
    int64_t m_lastActivity = 0; // clock time of the activity seen last
    int64_t m_wakeAt = 0;       // clock time the timer is armed for
    QPoint m_lastPointer;       // the position seen last; 0, 0 at start
};
