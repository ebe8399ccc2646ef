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
}

void TActivityWatch::Start()
{
    m_running = true;
    m_timer5.start();
    UpdateSampler(m_sources.enabled && m_sources.enabled());
}

void TActivityWatch::Stop()
{
    m_running = false;
    m_timer5.stop();
    m_sampler.stop();
}

void TActivityWatch::Tick()
{
    ++m_downtime;
    const bool enabled = m_sources.enabled && m_sources.enabled();
    UpdateSampler(enabled);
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
    if (!m_sources.pointer)
        return;
    const QPoint pos = m_sources.pointer();
    if (pos != m_lastPointer) {
        m_lastPointer = pos;
        m_downtime = 0;
    }
}

void TActivityWatch::NoteActivity()
{
    m_downtime = 0;
}

void TActivityWatch::UpdateSampler(bool enabled)
{
    if (!m_running || enabled == m_sampler.isActive())
        return;
    if (enabled) {
        // The position seen before the pause is stale: take the current one
        // without counting it as movement (the count is at zero anyway).
        if (m_sources.pointer)
            m_lastPointer = m_sources.pointer();
        m_sampler.start();
    } else {
        m_sampler.stop();
    }
}
