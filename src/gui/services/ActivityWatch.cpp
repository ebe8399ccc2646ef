// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityWatch.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

TActivityWatch::TActivityWatch(TSources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    m_timer5.setObjectName(QStringLiteral("Timer5"));
    m_timer5.setParent(this);
    m_timer5.setSingleShot(true);
    // One wake-up that should come on time: the program ends within the second
    // the limit passes, not within the few per cent a coarse timer may drift.
    m_timer5.setTimerType(Qt::PreciseTimer);
    m_sampler.setObjectName(QStringLiteral("PointerSampler"));
    m_sampler.setParent(this);
    m_sampler.setInterval(SampleInterval);
    connect(&m_timer5, &QTimer::timeout, this, &TActivityWatch::Expire);
    connect(&m_sampler, &QTimer::timeout, this, &TActivityWatch::SamplePointer);
    if (m_sources.sense)
        connect(m_sources.sense, &TPointerSense::moved, this, &TActivityWatch::SenseMoved);
}

TActivityWatch::~TActivityWatch()
{
    if (m_inputTarget)
        m_inputTarget->removeEventFilter(this);
}

int64_t TActivityWatch::Now() const
{
    if (m_sources.clock)
        return m_sources.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t TActivityWatch::LimitMs() const
{
    return int64_t(m_minutes) * 60 * 1000;
}

void TActivityWatch::Start()
{
    m_running = true;
    LimitChanged();
}

void TActivityWatch::Stop()
{
    UpdateSensing(false);
    m_running = false;
}

void TActivityWatch::SetLimit(bool enabled, int minutes)
{
    // Never less than a minute, so a bad value cannot end the program at once.
    minutes = std::max(minutes, 1);
    if (enabled == m_enabled && minutes == m_minutes)
        return;
    m_enabled = enabled;
    m_minutes = minutes;
    LimitChanged();
}

void TActivityWatch::LimitChanged()
{
    UpdateSensing(m_enabled);
    if (!m_sensing)
        return;
    // A sense waiting to be re-armed keeps its earlier wake-up.
    const int64_t deadline = m_lastActivity + LimitMs();
    ArmAt(m_senseQuiet ? std::min(m_wakeAt, deadline) : deadline);
}

void TActivityWatch::WatchInput(QObject *target)
{
    if (m_inputTarget)
        m_inputTarget->removeEventFilter(this);
    m_inputTarget = target;
    if (target)
        target->installEventFilter(this);
}

bool TActivityWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A key that a shortcut takes arrives only as ShortcutOverride. A move is
    // counted only when it came from the desktop: the program sends itself
    // one when a widget appears under a still pointer.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        NoteActivity();
        break;
    case QEvent::MouseMove:
        if (event->spontaneous())
            NoteActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TActivityWatch::Expire()
{
    if (!m_running || !m_sensing)
        return;
    if (m_senseQuiet) {
        m_senseQuiet = false;
        m_sources.sense->Arm();
    }
    const int64_t now = Now();
    if (now >= m_lastActivity + LimitMs()) {
        emit quitRequested();
        ArmAt(now + QuitRepeat);
    } else {
        ArmAt(m_lastActivity + LimitMs());
    }
}

void TActivityWatch::ArmAt(int64_t at)
{
    m_wakeAt = at;
    m_timer5.start(int(std::clamp<int64_t>(at - Now(), 0, std::numeric_limits<int>::max())));
}

std::optional<int64_t> TActivityWatch::WakeAt() const
{
    if (!m_timer5.isActive())
        return std::nullopt;
    return m_wakeAt;
}

int32_t TActivityWatch::Downtime() const
{
    return m_sensing ? int32_t((Now() - m_lastActivity) / 1000) : 0;
}

void TActivityWatch::SamplePointer()
{
    if (m_sensing && m_sources.pointer)
        Compare(m_sources.pointer());
}

void TActivityWatch::NoteActivity()
{
    // Only the time is noted: the armed timer finds it when it fires.
    m_lastActivity = Now();
}

void TActivityWatch::Compare(QPoint pos)
{
    if (pos != m_lastPointer) {
        m_lastPointer = pos;
        NoteActivity();
    }
}

void TActivityWatch::UpdateSensing(bool enabled)
{
    if (!m_running || enabled == m_sensing)
        return;
    m_sensing = enabled;
    TPointerSense *sense = m_sources.sense;
    if (enabled) {
        // The time starts from now, at the pointer's current position (the one
        // seen before a pause is stale; taking it is not movement).
        m_lastActivity = Now();
        m_senseQuiet = false;
        if (sense) {
            sense->Arm();
            m_lastPointer = sense->Position();
        } else {
            if (m_sources.pointer)
                m_lastPointer = m_sources.pointer();
            m_sampler.start();
        }
    } else {
        if (sense)
            sense->Disarm();
        m_sampler.stop();
        m_timer5.stop();
        m_senseQuiet = false;
    }
}

void TActivityWatch::SenseMoved()
{
    // A device moved: the position decides (a wheel or a push against the
    // screen edge moves nothing). The sense stays quiet until the timer
    // re-arms it, at most a second from now, so a moving pointer costs one
    // look a second; the watch may thus see the end of a movement up to a
    // second early, which ends the program no later than the limit.
    if (!m_sensing)
        return;
    m_senseQuiet = true;
    Compare(m_sources.sense->Position());
    const int64_t rearm = Now() + RearmInterval;
    if (!m_timer5.isActive() || m_wakeAt > rearm)
        ArmAt(rearm);
}
