// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyWorker.h"

#include <QMetaObject>
#include <QThreadPool>

#include <mutex>
#include <optional>
#include <utility>

// What the pool's thread and the worker share. Owner is the worker while it
// waits for this job; it is cleared, under the mutex, when the job is
// dropped, so the thread never reaches a worker that is gone.
struct TKeyWorker::TJob
{
    TSecret Password;
    TStrongHeader Header;
    // For a new key: the header gets a cost picked in Range with Timer first.
    std::optional<TKdfRange> Range;
    TKdfTimer Timer;
    TDerive Derive;
    std::mutex Mutex;
    TKeyWorker *Owner = nullptr;
    TResult Result;
    bool Done = false; // Result is there
};

TKeyWorker::TKeyWorker(QObject *parent) : QObject(parent), m_derive(&TStrongKey::Derive), m_timer(&TimeKdf) {}

TKeyWorker::~TKeyWorker()
{
    if (m_job) {
        const std::lock_guard<std::mutex> lock(m_job->Mutex);
        m_job->Owner = nullptr;
        m_job->Result = TResult();
    }
}

void TKeyWorker::Start(const TSecret &password, const TStrongHeader &header, TDone done)
{
    auto job = std::make_shared<TJob>();
    job->Password = password.Clone();
    job->Header = header;
    Run(job, std::move(done));
}

void TKeyWorker::StartNew(const TSecret &password, const TKdfRange &range, TDone done)
{
    auto job = std::make_shared<TJob>();
    job->Password = password.Clone();
    job->Range = range;
    job->Timer = m_timer;
    Run(job, std::move(done));
}

void TKeyWorker::Run(const std::shared_ptr<TJob> &job, TDone done)
{
    const bool wasBusy = IsBusy();
    if (m_job) {
        const std::lock_guard<std::mutex> lock(m_job->Mutex);
        m_job->Owner = nullptr;
    }
    job->Derive = m_derive;
    job->Owner = this;
    m_job = job;
    m_done = std::move(done);
    QThreadPool::globalInstance()->start([job] {
        TResult result;
        try {
            if (job->Range)
                job->Header = NewStrongHeader(CalibrateKdf(*job->Range, job->Timer));
            result.Key = job->Derive(job->Password, job->Header);
        } catch (...) {
            result.Error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(job->Mutex);
        job->Password = TSecret();
        if (!job->Owner)
            return; // dropped: the key goes with result, wiped
        job->Result = std::move(result);
        job->Done = true;
        // Queued to the worker's thread; a worker deleted before it runs
        // takes the call with it, and the job's key goes with the job.
        QMetaObject::invokeMethod(job->Owner, "Finish", Qt::QueuedConnection);
    });
    if (!wasBusy)
        emit busyChanged(true);
}

void TKeyWorker::Cancel()
{
    if (!m_job)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_job->Mutex);
        m_job->Owner = nullptr;
        m_job->Result = TResult();
    }
    m_job.reset();
    m_done = nullptr;
    emit busyChanged(false);
}

void TKeyWorker::Finish()
{
    // A call for a job dropped since finds a later one not done yet, or none.
    const std::shared_ptr<TJob> job = m_job;
    if (!job)
        return;
    TResult result;
    {
        const std::lock_guard<std::mutex> lock(job->Mutex);
        if (!job->Done)
            return;
        job->Owner = nullptr;
        result = std::move(job->Result);
    }
    TDone done = std::move(m_done);
    m_done = nullptr;
    m_job.reset();
    emit busyChanged(false);
    if (done)
        done(std::move(result));
}
