#include "ActivityWatch.h"

#include <algorithm>
#include <utility>

TActivityWatch::TActivityWatch(TSources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    m_timer5.setObjectName(QStringLiteral("Timer5"));
    m_timer5.setParent(this);
    m_timer5.setInterval(TickInterval);
    m_sampler.setObjectName(QStringLiteral("PointerSampler"));
    m_sampler.setParent(this);
    m_sampler.setInterval(SampleInterval);
    connect(&m_timer5, &QTimer::timeout, this, &TActivityWatch::Tick);
    connect(&m_sampler, &QTimer::timeout, this, &TActivityWatch::SamplePointer);
    if (m_sources.sense)
        connect(m_sources.sense, &TPointerSense::moved, this, &TActivityWatch::SenseMoved);
}

void TActivityWatch::Start()
{
    m_running = true;
    m_timer5.start();
    UpdateSensing(m_sources.enabled && m_sources.enabled());
}

void TActivityWatch::Stop()
{
    UpdateSensing(false);
    m_running = false;
    m_timer5.stop();
}

void TActivityWatch::Tick()
{
    const bool enabled = m_sources.enabled && m_sources.enabled();
    UpdateSensing(enabled);
    // What the sense saw counts before this second does, as movement seen
    // between two ticks would.
    if (m_sensing && m_sources.sense)
        SenseTick();
    ++m_downtime;
    if (enabled) {
        // Never less than a minute, so a bad source cannot end the program at once.
        const int minutes = m_sources.minutes ? std::max(m_sources.minutes(), 1) : 1;
        if (m_downtime >= int64_t(minutes) * 60)
            emit quitRequested();
    } else {
        m_downtime = 0;
    }
}

void TActivityWatch::SamplePointer()
{
    if (m_sources.pointer)
        Compare(m_sources.pointer());
}

void TActivityWatch::NoteActivity()
{
    m_downtime = 0;
}

void TActivityWatch::Compare(QPoint pos)
{
    if (pos != m_lastPointer) {
        m_lastPointer = pos;
        m_downtime = 0;
    }
}

void TActivityWatch::UpdateSensing(bool enabled)
{
    if (!m_running || enabled == m_sensing)
        return;
    m_sensing = enabled;
    TPointerSense *sense = m_sources.sense;
    if (enabled) {
        // The position seen before the pause is stale: take the current one
        // without counting it as movement (the count is at zero anyway).
        if (sense) {
            m_senseFired = false;
            sense->Arm();
            m_lastPointer = sense->Position();
        } else {
            if (m_sources.pointer)
                m_lastPointer = m_sources.pointer();
            m_sampler.start();
        }
    } else if (sense) {
        sense->Disarm();
    } else {
        m_sampler.stop();
    }
}

void TActivityWatch::SenseMoved()
{
    // A device moved: the position decides (a wheel or a push against the
    // screen edge moves nothing). The sense stays quiet until the next tick,
    // so a moving pointer costs one look a second.
    if (!m_sensing)
        return;
    m_senseFired = true;
    Compare(m_sources.sense->Position());
}

void TActivityWatch::SenseTick()
{
    TPointerSense *sense = m_sources.sense;
    if (m_senseFired) {
        // Movement after the report is not reported: look once more now.
        m_senseFired = false;
        sense->Arm();
        Compare(sense->Position());
    } else if (const std::optional<QPoint> pos = sense->Answer()) {
        // The position of the tick before: a warp moves the pointer without a
        // device event.
        Compare(*pos);
    }
    sense->Ask();
}
