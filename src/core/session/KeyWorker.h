// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/format/KdfCalibration.h"
#include "core/format/StrongKey.h"
#include "core/base/Secret.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>

// Derives strong keys on a thread of the global thread pool, so that the
// thread that asked goes on answering its events meanwhile. One derivation
// at a time: a new one, Cancel and the destruction of the worker drop the one
// under way, whose key is then wiped unseen when its thread is done.
class TKeyWorker : public QObject
{
    Q_OBJECT

public:
    // How a key is derived (TStrongKey::Derive); a test puts a stand-in here
    // that waits for it. Called on the pool's thread.
    using TDerive = std::function<TStrongKey(const TSecret &password, const TStrongHeader &header)>;
    // What a derivation came to: the key, or the error it threw.
    struct TResult
    {
        TStrongKey Key;
        std::exception_ptr Error;
    };
    using TDone = std::function<void(TResult result)>;

    explicit TKeyWorker(QObject *parent = nullptr);
    ~TKeyWorker() override;

    // Starts deriving password's key (a copy is taken) for header's salt and
    // cost. done runs on this object's thread once the key is there, after
    // busyChanged(false), unless the derivation was dropped first.
    void Start(const TSecret &password, const TStrongHeader &header, TDone done);
    // The same for a new key with a fresh salt, at the cost CalibrateKdf
    // picks in range with the worker's timer, measured on the pool's thread
    // first; the key tells the cost (TStrongKey::Params).
    void StartNew(const TSecret &password, const TKdfRange &range, TDone done);
    bool IsBusy() const { return m_job != nullptr; }
    // Drops the derivation under way, if any.
    void Cancel();

    void SetDerive(TDerive derive) { m_derive = std::move(derive); }
    // How the calibration times a derivation (TimeKdf); a test puts a fake
    // clock here. Called on the pool's thread.
    void SetTimer(TKdfTimer timer) { m_timer = std::move(timer); }

    struct TJob;

signals:
    void busyChanged(bool busy);

private:
    // Queued from the pool's thread once the current job has its result.
    Q_INVOKABLE void Finish();

    // Starts the job with what Header or Range it holds.
    void Run(const std::shared_ptr<TJob> &job, TDone done);

    TDerive m_derive;
    TKdfTimer m_timer;
    std::shared_ptr<TJob> m_job;
    TDone m_done;
};
